// Sprites and the draw-call recorder: pictures from files, missing pictures, replacing a picture,
// texture rectangles and flips, and what reaches the renderer (vertices, tint, blend, order).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/testing/TestPictures.h"

using namespace engine;

namespace {

// Checks sprites without a GPU: a headless driver runs a scene, and its recorder keeps the draw
// calls for the tests to read back. The constructor writes two pictures of different sizes before
// the scene runs, so tests can load them by name. A test that looks at drawing adds its sprite to
// the scene and calls step() before it reads the recorder. Members are built in the order declared
// and destroyed in reverse, so the asset folder outlives the driver. The last case needs none of
// this and drives a recorder by hand.
struct Fixture {
  TestAssetFolder assets;
  HeadlessDriver driver;
  Scene* scene = Scene::create();
  Fixture() {
    assets.addPicture("dress1.png", 80, 120, {200, 0, 0, 255});
    assets.addPicture("dress2.png", 100, 150, {0, 0, 200, 255});
    driver.run(scene);
  }
};

void expectNear(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3);
  EXPECT_NEAR(got.y, want.y, 1e-3);
}

TEST(Sprite, FromAFileTakesThePicturesSize) {
  Fixture f;
  Sprite* s = Sprite::create("dress1.png");
  EXPECT_TRUE(s->hasPicture());
  EXPECT_EQ(s->textureName(), "dress1.png");
  EXPECT_EQ(s->getContentSize(), Size(80, 120));
  EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(Sprite::create("dress1.png")->getTexture(), s->getTexture()) << "one picture, cached";
}

TEST(Sprite, AMissingPictureLogsOneLineAndGivesAnEmptySprite) {
  Fixture f;
  Sprite* s = Sprite::create("no such dress.png");
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->hasPicture());
  EXPECT_EQ(s->getContentSize(), Size(0, 0));
  EXPECT_EQ(f.driver.countLogged("no such dress.png"), 1);
  f.scene->addChild(s);
  f.driver.step();
  EXPECT_TRUE(f.driver.recorder().calls().empty()) << "an empty sprite draws nothing";
}

TEST(Sprite, ABrokenPictureFileIsTreatedLikeAMissingOne) {
  Fixture f;
  // The file exists but can't be decoded, so this fails later than a missing file, with the same
  // result: an empty sprite and one log line.
  f.assets.addFile("broken.png", "not a picture at all");
  Sprite* s = Sprite::create("broken.png");
  EXPECT_FALSE(s->hasPicture());
  EXPECT_EQ(f.driver.countLogged("broken.png"), 1);
}

TEST(Sprite, ReplacingThePictureKeepsTheSizeUnlessToldOtherwise) {
  Fixture f;
  Sprite* s = Sprite::create("dress1.png");
  // Without the second argument the new picture is drawn at the old 80 x 120; passing true takes
  // over its own 100 x 150.
  s->setTexture("dress2.png");
  EXPECT_EQ(s->textureName(), "dress2.png");
  EXPECT_EQ(s->getContentSize(), Size(80, 120));
  s->setTexture("dress2.png", true);
  EXPECT_EQ(s->getContentSize(), Size(100, 150));
  s->setTexture("gone.png");  // a missing picture leaves the sprite as it was
  EXPECT_EQ(s->textureName(), "dress2.png");
  Sprite* empty = Sprite::create();
  empty->setTexture("dress1.png");
  EXPECT_EQ(empty->getContentSize(), Size(80, 120)) << "an empty sprite takes the whole picture";
}

TEST(Sprite, DrawsItsQuadInWorldSpaceWithItsTintAndBlend) {
  Fixture f;
  // The parent's offset adds to the sprite's position: (100 + 200, 50 + 300) puts its centre at
  // (300, 350) in the world.
  Node* holder = Node::create();
  holder->setPosition({100, 50});
  f.scene->addChild(holder);
  Sprite* s = Sprite::create("dress1.png");
  s->setPosition({200, 300});
  s->setScale(0.5f);
  s->setColor({255, 128, 0});
  s->setOpacity(200);
  s->setBlendMode(BlendMode::Additive);
  holder->addChild(s);
  f.driver.step();
  ASSERT_EQ(f.driver.recorder().calls().size(), 1u);
  const DrawCall& c = f.driver.recorder().calls()[0];
  EXPECT_EQ(c.texture, "dress1.png");
  EXPECT_EQ(c.blend, BlendMode::Additive);
  // Colour and opacity reach the renderer together, the opacity as the vertices' alpha.
  EXPECT_EQ(c.color(), Color4B(255, 128, 0, 200));
  Rect b = c.bounds();
  // Half scale makes 80 x 120 into 40 x 60, and the anchor is the centre, so the box starts half
  // of that away: at (280, 320).
  EXPECT_NEAR(b.origin.x, 300 - 20, 1e-3);
  EXPECT_NEAR(b.origin.y, 350 - 30, 1e-3);
  EXPECT_NEAR(b.size.width, 40, 1e-3);
  EXPECT_NEAR(b.size.height, 60, 1e-3);
  ASSERT_EQ(c.vertices.size(), 4u);
  // Corners bottom-left, bottom-right, top-right, top-left; v = 0 is the picture's top row.
  expectNear(c.vertices[0].uv, {0, 1});
  expectNear(c.vertices[2].uv, {1, 0});
  EXPECT_EQ(c.indices.size(), 6u);
}

// Rectangles are in picture pixels from the top-left corner, while the expected uv pairs are
// fractions of the picture at two corners of the quad.
struct RectCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  Rect rect;
  bool flipX, flipY;
  Vec2 uvBottomLeft, uvTopRight;
};

class TextureRectTable : public ::testing::TestWithParam<RectCase> {};

TEST_P(TextureRectTable, PicksThePartOfThePicture) {
  const RectCase& c = GetParam();
  Fixture f;
  Sprite* s = Sprite::create("dress1.png", c.rect);  // 80 × 120
  s->setFlipX(c.flipX);
  s->setFlipY(c.flipY);
  f.scene->addChild(s);
  EXPECT_EQ(s->getContentSize(), c.rect.size);
  f.driver.step();
  ASSERT_EQ(f.driver.recorder().calls().size(), 1u);
  const DrawCall& d = f.driver.recorder().calls()[0];
  // Opposite corners are enough: they fix the range of u and v and show a flip on either axis.
  expectNear(d.vertices[0].uv, c.uvBottomLeft);
  expectNear(d.vertices[2].uv, c.uvTopRight);
}

// For bottomRightQuarter, u runs from 40 / 80 = 0.5 to 1 and v from 60 / 120 = 0.5 at the top to 1
// at the bottom, giving {0.5, 1} and {1, 0.5}. A flip swaps the two ends of its own axis only.
INSTANTIATE_TEST_SUITE_P(
    Sprite, TextureRectTable,
    ::testing::Values(RectCase{"whole", {0, 0, 80, 120}, false, false, {0, 1}, {1, 0}},
                      RectCase{"topLeftQuarter", {0, 0, 40, 60}, false, false, {0, 0.5f}, {0.5f, 0}},
                      RectCase{"bottomRightQuarter", {40, 60, 40, 60}, false, false, {0.5f, 1}, {1, 0.5f}},
                      RectCase{"flipX", {0, 0, 80, 120}, true, false, {1, 1}, {0, 0}},
                      RectCase{"flipY", {0, 0, 80, 120}, false, true, {0, 0}, {1, 1}}),
    [](const ::testing::TestParamInfo<RectCase>& i) { return std::string(i.param.name); });

TEST(Sprite, ATransparentSpriteIsNotDrawn) {
  Fixture f;
  Sprite* s = Sprite::create("dress1.png");
  s->setOpacity(0);
  f.scene->addChild(s);
  f.driver.step();
  EXPECT_TRUE(f.driver.recorder().calls().empty());
}

TEST(Sprite, TheRecorderKeepsDrawOrderAndRenderTargets) {
  RecordingRenderer r;
  Texture* a = Texture::createFromPixels(1, 1, {255, 255, 255, 255}, "a");
  // Zeroed corners will do, as only the order, texture and target of the calls are checked.
  Vertex q[4] = {};
  r.beginFrame({1024, 768});
  r.drawQuad(a, q, BlendMode::Normal);
  r.beginTarget(nullptr, {0, 0, 0, 0});
  r.drawQuad(nullptr, q, BlendMode::Premultiplied);
  r.endTarget();
  r.drawQuad(a, q, BlendMode::Normal);
  r.endFrame();
  EXPECT_EQ(r.frameCount(), 1);
  EXPECT_EQ(r.calls().size(), 3u);
  // The middle call was made between beginTarget and endTarget, so it carries a target number and
  // is left out of textureOrder().
  EXPECT_EQ(r.calls()[1].target, 1);
  EXPECT_EQ(r.textureOrder(), (std::vector<std::string>{"a", "a"})) << "the screen's calls only";
  EXPECT_EQ(r.count("a"), 2);
  EXPECT_EQ(r.indexOf(""), 1);
  // A new frame clears the calls, so they have to be read before the next one begins; endFrame
  // leaves them in place.
  r.beginFrame({1024, 768});
  EXPECT_TRUE(r.calls().empty());
  AutoreleasePool::drain();
}

}  // namespace
