// A small known scene drawn through the director into the GLES2 renderer headless, checked at a few
// pixels: placement, rotation, opacity, additive blending and z-order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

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

::testing::AssertionResult near(Color4B got, Color4B want, int tol = 4) {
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
  EXPECT_TRUE(near(at(200, 200), {220, 0, 0, 255}));
  EXPECT_TRUE(near(at(160, 240), {220, 0, 0, 255}));
  EXPECT_TRUE(near(at(270, 200), grey));
  EXPECT_TRUE(near(at(200, 270), grey));

  EXPECT_TRUE(near(at(600, 680), {255, 255, 255, 255}));  // the bar now runs up and down
  EXPECT_TRUE(near(at(600, 520), {255, 255, 255, 255}));
  EXPECT_TRUE(near(at(680, 600), grey));

  EXPECT_TRUE(near(at(850, 200), {20, 20, 148, 255}));    // 40·(1 − ½) and 255·½ (+ 40·½)

  EXPECT_TRUE(near(at(170, 500), {200, 0, 0, 255}));      // red alone
  EXPECT_TRUE(near(at(220, 500), {200, 200, 0, 255}));    // red + green
  EXPECT_TRUE(near(at(280, 500), {40, 240, 40, 255}));    // grey + green

  EXPECT_TRUE(near(at(620, 250), {255, 255, 0, 255}));    // overlap: the higher z wins
  EXPECT_TRUE(near(at(690, 250), {0, 255, 255, 255}));

  d.purge();
  d.setRenderer(nullptr);
}

}  // namespace
