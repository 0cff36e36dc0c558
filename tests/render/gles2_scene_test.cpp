// A small known scene drawn through the director into the GLES2 renderer headless, checked at a few
// pixels: placement, rotation, opacity, additive blending and z-order; and the saved scene picture
// of a squeezed activity, taken through the headless driver with the GLES2 renderer plugged in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <filesystem>

#include "engine/core/Director.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Layer.h"

using namespace engine;

namespace {

Sprite* square(Color4B c, float size) {
  std::vector<uint8_t> px(4 * 4 * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = c.r;
    px[i + 1] = c.g;
    px[i + 2] = c.b;
    px[i + 3] = c.a;
  }
  Sprite* s = Sprite::createWithTexture(Texture::createFromPixels(4, 4, std::move(px), "square"));
  s->setScale(size / 4);
  return s;
}

::testing::AssertionResult nearScene(Color4B got, Color4B want, int tol = 4) {
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
      std::abs(got.b - want.b) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << ","
                                       << int(got.b) << ") want (" << int(want.r) << ","
                                       << int(want.g) << "," << int(want.b) << ")";
}

TEST(Gles2Scene, AKnownSceneLandsWhereItShould) {
  // A drawable of half the design size: every design point (x, y) is pixel (x / 2, (768 - y) / 2).
  auto gl = Gles2Renderer::createHeadless(512, 384);
  ASSERT_TRUE(gl) << Gles2Renderer::lastError();
  Director& d = Director::shared();
  d.setFrameSize({512, 384});
  d.setDesignResolution({1024, 768});
  d.setRenderer(gl.get());

  Scene* scene = Scene::create();
  Sprite* bg = square({40, 40, 40, 255}, 1);
  bg->setScale(1024 / 4.0f, 768 / 4.0f);
  bg->setPosition(512, 384);
  scene->addChild(bg, -10);

  Sprite* placed = square({220, 0, 0, 255}, 100);  // centred on (200, 200)
  placed->setPosition(200, 200);
  scene->addChild(placed);

  Sprite* bar = square({255, 255, 255, 255}, 1);   // 200 x 20, turned a quarter clockwise
  bar->setScale(50, 5);
  bar->setPosition(600, 600);
  bar->setRotation(90);
  scene->addChild(bar);

  Sprite* faded = square({0, 0, 255, 255}, 100);   // half opacity over the grey
  faded->setPosition(850, 200);
  faded->setOpacity(128);
  scene->addChild(faded);

  Sprite* under = square({200, 0, 0, 255}, 100);   // additive green over red gives yellow
  under->setPosition(200, 500);
  scene->addChild(under);
  Sprite* glow = square({0, 200, 0, 255}, 100);
  glow->setPosition(240, 500);
  glow->setBlendMode(BlendMode::Additive);
  scene->addChild(glow, 1);

  Sprite* front = square({255, 255, 0, 255}, 100);  // added first but higher z: drawn on top
  front->setPosition(600, 250);
  scene->addChild(front, 5);
  Sprite* back = square({0, 255, 255, 255}, 100);
  back->setPosition(650, 250);
  scene->addChild(back, 4);

  d.runWithScene(scene);
  gl->captureNextFrame();
  d.mainLoop(1.0f / 60);
  PixelImage img;
  ASSERT_TRUE(gl->takeCapture(img));
  auto at = [&](float x, float y) { return img.at(static_cast<int>(x / 2), static_cast<int>((768 - y) / 2)); };

  const Color4B grey{40, 40, 40, 255};
  EXPECT_TRUE(nearScene(at(200, 200), {220, 0, 0, 255}));
  EXPECT_TRUE(nearScene(at(160, 240), {220, 0, 0, 255}));
  EXPECT_TRUE(nearScene(at(270, 200), grey));
  EXPECT_TRUE(nearScene(at(200, 270), grey));

  EXPECT_TRUE(nearScene(at(600, 680), {255, 255, 255, 255}));  // the bar now runs up and down
  EXPECT_TRUE(nearScene(at(600, 520), {255, 255, 255, 255}));
  EXPECT_TRUE(nearScene(at(680, 600), grey));

  EXPECT_TRUE(nearScene(at(850, 200), {20, 20, 148, 255}));    // 40·(1 − ½) and 255·½ (+ 40·½)

  EXPECT_TRUE(nearScene(at(170, 500), {200, 0, 0, 255}));      // red alone
  EXPECT_TRUE(nearScene(at(220, 500), {200, 200, 0, 255}));    // red + green
  EXPECT_TRUE(nearScene(at(280, 500), {40, 240, 40, 255}));    // grey + green

  EXPECT_TRUE(nearScene(at(620, 250), {255, 255, 0, 255}));    // overlap: the higher z wins
  EXPECT_TRUE(nearScene(at(690, 250), {0, 255, 255, 255}));

  d.purge();
  d.setRenderer(nullptr);
}

// The settings panel's picture: the activity drawn at full height although the host squeezed it,
// without the panel, into a 1024 x 768 file.
TEST(Gles2Scene, TheScenePictureIsFullHeightWithoutThePanel) {
  engine::HeadlessOptions opts;
  opts.makeRenderer = [] { return Gles2Renderer::createHeadless(1280, 720); };
  engine::HeadlessDriver driver(opts);
  ASSERT_NE(dynamic_cast<Gles2Renderer*>(driver.renderer()), nullptr) << Gles2Renderer::lastError();
  const std::filesystem::path dir =
      std::filesystem::path(SORVELLA_BINARY_DIR) / "test-output" / "gles2_scene";
  std::filesystem::remove_all(dir);
  setWritableDir(dir.string());

  Scene* scene = Scene::create();
  Layer* activity = Layer::create();
  scene->addChild(activity);
  Sprite* bg = square({0, 120, 200, 255}, 1);  // the whole design rectangle
  bg->setScale(1024 / 4.0f, 768 / 4.0f);
  bg->setPosition(512, 384);
  activity->addChild(bg);
  Sprite* floor = square({250, 200, 0, 255}, 1);  // the bottom 40 units
  floor->setScale(1024 / 4.0f, 10);
  floor->setPosition(512, 20);
  activity->addChild(floor, 1);
  Layer* panel = Layer::create();  // the settings panel, top-left
  Sprite* button = square({255, 0, 255, 255}, 100);
  button->setPosition(50, 713);
  panel->addChild(button);
  activity->addChild(panel, 500);
  // The host's banner squeeze: 70 % height, kept at the top edge.
  activity->setAnchorPoint({0.5f, 1});
  activity->setScaleY(0.7f);
  driver.run(scene);
  driver.step();

  RenderTexture* rt = RenderTexture::create(1024, 768);
  const float sx = activity->getScaleX(), sy = activity->getScaleY();
  activity->setScale(1, 1);
  panel->setVisible(false);
  rt->begin();
  rt->visitNode(activity);
  rt->end();
  activity->setScale(sx, sy);
  panel->setVisible(true);
  ASSERT_TRUE(rt->saveToFile("Image_Save.png"));
  EXPECT_TRUE(driver.hasEvent("picture", "Image_Save.png"));

  PixelImage img;
  ASSERT_TRUE(readPicture((dir / "Image_Save.png").string(), img));
  EXPECT_EQ(img.width, 1024);
  EXPECT_EQ(img.height, 768);
  EXPECT_TRUE(nearScene(img.at(512, 767 - 20), {250, 200, 0, 255}));  // the floor: full height
  EXPECT_TRUE(nearScene(img.at(50, 768 - 713), {0, 120, 200, 255}));  // no panel button
  EXPECT_TRUE(nearScene(img.at(900, 100), {0, 120, 200, 255}));
  // The scene on screen is still squeezed and shows its panel.
  EXPECT_FLOAT_EQ(activity->getScaleY(), 0.7f);
}

}  // namespace
