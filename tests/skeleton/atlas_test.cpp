// The atlas reader: both syntaxes, turned and whitespace-stripped regions, and files it must refuse.
#include <gtest/gtest.h>

#include "engine/skeleton/SkeletonData.h"
#include "tests/skeleton/SkeletonTestUtil.h"

using namespace engine;
using namespace engine::skel;
using skeltest::atlasFrom;
using skeltest::readData;

namespace {

// Atlas text goes through the reader, and the tests compare the pages and regions it returns with
// values worked out by hand. Two fixture files hold the same atlas in the old and the new syntax
// and run through one shared test. The later tests build small atlases inline, so the numbers
// behind each expected corner are in view. The last test turns to refusals, where the reader must
// return null and fill in an error text. Texture coordinates are pixels divided by page size,
// compared within 1e-6.
void expectUv(Vec2 got, float u, float v, const char* what) {
  EXPECT_NEAR(got.x, u, 1e-6) << what;
  EXPECT_NEAR(got.y, v, 1e-6) << what;
}

// The parameter is a fixture's file name, so both syntaxes must satisfy the same expectations.
class AtlasSyntax : public ::testing::TestWithParam<const char*> {};

TEST_P(AtlasSyntax, ReadsPagesRegionsTurnsAndStrippedWhitespace) {
  auto atlas = atlasFrom(readData(GetParam()));
  ASSERT_TRUE(atlas);
  // A wrong page count ends the test here, before pages()[0] is read.
  ASSERT_EQ(atlas->pages().size(), 1u);
  const AtlasPage& page = atlas->pages()[0];
  EXPECT_EQ(page.name, "page.png");
  EXPECT_EQ(page.width, 64);
  EXPECT_EQ(page.height, 32);
  EXPECT_EQ(page.minFilter, "Linear");
  EXPECT_FALSE(page.premultiplied);
  EXPECT_EQ(atlas->regions().size(), 7u);

  // A plain region: corners bottom-left, bottom-right, top-right, top-left; v = 0 at the top.
  const AtlasRegion* flag = atlas->findRegion("flag");
  ASSERT_TRUE(flag);
  expectUv(flag->picture.uv[0], 0, 0.5f, "flag bottom-left");
  expectUv(flag->picture.uv[1], 0.125f, 0.5f, "flag bottom-right");
  expectUv(flag->picture.uv[2], 0.125f, 0, "flag top-right");
  expectUv(flag->picture.uv[3], 0, 0, "flag top-left");

  // The 8 × 16 flag stored turned a quarter counter-clockwise occupies 16 × 8 at (16, 0): its top
  // edge lies along the footprint's left side, so its top-left corner is the footprint's
  // bottom-left.
  const AtlasRegion* turned = atlas->findRegion("flag_rot");
  ASSERT_TRUE(turned);
  EXPECT_EQ(turned->degrees, 90);
  EXPECT_EQ(turned->width, 8);
  EXPECT_EQ(turned->height, 16);
  // On the 64 × 32 page the footprint spans u 16/64 = 0.25 to 32/64 = 0.5 and v 0 to 8/32 = 0.25.
  // The corner order stays that of the upright picture, so bottom-left lands on the footprint's
  // bottom-right.
  expectUv(turned->picture.uv[0], 0.5f, 0.25f, "turned bottom-left");
  expectUv(turned->picture.uv[1], 0.5f, 0, "turned bottom-right");
  expectUv(turned->picture.uv[2], 0.25f, 0, "turned top-right");
  expectUv(turned->picture.uv[3], 0.25f, 0.25f, "turned top-left");

  const AtlasRegion* trimmed = atlas->findRegion("trimmed");
  ASSERT_TRUE(trimmed);
  // The packed 6 × 10 sits 1 in from the left and 2 up from the bottom of the 10 × 16 original,
  // which leaves 3 stripped on the right and 4 at the top.
  EXPECT_EQ(trimmed->picture.packedWidth, 6);
  EXPECT_EQ(trimmed->picture.packedHeight, 10);
  EXPECT_EQ(trimmed->picture.originalWidth, 10);
  EXPECT_EQ(trimmed->picture.originalHeight, 16);
  EXPECT_EQ(trimmed->picture.offsetX, 1);
  EXPECT_EQ(trimmed->picture.offsetY, 2);

  // No offsets given: the original size is the packed size.
  const AtlasRegion* hair = atlas->findRegion("hair");
  ASSERT_TRUE(hair);
  EXPECT_EQ(hair->picture.originalWidth, 8);
  EXPECT_EQ(hair->picture.offsetX, 0);
  EXPECT_EQ(atlas->findRegion("nothing"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(OldAndNew, AtlasSyntax, ::testing::Values("girl_old.atlas", "girl_new.atlas"));

TEST(Atlas, HalfAndThreeQuarterTurnsMoveEveryCorner) {
  // One 4 × 2 region on a 10 × 10 page at (2, 4), turned 180° and 270°.
  struct Case {
    const char* rotate;
    Vec2 bottomLeft, topLeft;
  } cases[] = {
      {"180", {0.6f, 0.4f}, {0.6f, 0.6f}},  // footprint 4 × 2: upside down
      {"270", {0.2f, 0.4f}, {0.4f, 0.4f}},  // footprint 2 × 4: top edge on the right
      {"0", {0.2f, 0.6f}, {0.2f, 0.4f}},
  };
  for (const Case& c : cases) {
    auto atlas = atlasFrom(std::string("p.png\nsize: 10, 10\nr\n  bounds: 2, 4, 4, 2\n  rotate: ") + c.rotate + "\n");
    ASSERT_TRUE(atlas);
    const TextureRegion& p = atlas->findRegion("r")->picture;
    // Bottom-left and top-left together tell the turns apart. At 180° the footprint spans u 0.2 to
    // 0.6 and v 0.4 to 0.6, so the picture's bottom-left is the footprint's top-right, (0.6, 0.4).
    expectUv(p.uv[0], c.bottomLeft.x, c.bottomLeft.y, c.rotate);
    expectUv(p.uv[3], c.topLeft.x, c.topLeft.y, c.rotate);
  }
}

TEST(Atlas, KeepsUnknownKeysAndReadsSeveralPages) {
  // The text opens with a blank line, and a later blank line ends the first page, so "two.png" is
  // read as a page and not as another region.
  auto atlas = atlasFrom(
      "\none.png\nsize: 4,4\nformat: RGBA4444\nfilter: Nearest,Nearest\nrepeat: xy\nglow: strong\n"
      "a\n  xy: 0, 0\n  size: 2, 2\n  pad: 1, 1, 1, 1\n  index: 3\n\n"
      "two.png\nsize: 8,8\npma: true\nb\n  xy: 4, 4\n  size: 4, 4\n");
  ASSERT_TRUE(atlas);
  ASSERT_EQ(atlas->pages().size(), 2u);
  EXPECT_EQ(atlas->pages()[0].format, "RGBA4444");
  EXPECT_EQ(atlas->pages()[0].repeat, "xy");
  // Keys that have their own field, such as format and repeat, stay out of otherKeys; only "glow"
  // is left over.
  ASSERT_EQ(atlas->pages()[0].otherKeys.size(), 1u);
  EXPECT_EQ(atlas->pages()[0].otherKeys[0].first, "glow");
  EXPECT_TRUE(atlas->pages()[1].premultiplied);
  const AtlasRegion* a = atlas->findRegion("a");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->index, 3);
  ASSERT_EQ(a->otherKeys.size(), 1u);
  EXPECT_EQ(a->otherKeys[0].first, "pad");
  const AtlasRegion* b = atlas->findRegion("b");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->page, 1);
  EXPECT_TRUE(b->picture.premultiplied);
  // Region b ends at x = 8 and starts at y = 4, so 8/8 = 1 and 4/8 = 0.5. Dividing by the first
  // page's size of 4 would give 2 and 1.
  expectUv(b->picture.uv[2], 1, 0.5f, "b top-right");
}

TEST(Atlas, RefusesMalformedFilesWithTheLine) {
  struct Case {
    const char* text;
    // A fragment the error must contain, not the whole message. Line numbers in it count from 1.
    const char* says;
  } cases[] = {
      {"", "no page"},
      {"size: 4, 4\n", "line 1: a property comes before any page"},
      {"p.png\nsize: 4\n", "line 2: \"size\" needs 2 numbers"},
      {"p.png\nsize: 4, x\n", "line 2: \"size\" has a bad number \"x\""},
      {"p.png\nsize: 0, 4\n", "page size must be positive"},
      {"p.png\nsize: 4, 4\nr\n  size: 2, 2\n", "region \"r\" has no place"},
      {"p.png\nsize: 4, 4\nr\n  bounds: 0, 0, 2, 2\n  rotate: 45\n", "\"rotate\" must be"},
      {"p.png\nsize: 4, 4\nr\n  xy: 0, 0\n  size: -2, 2\n", "negative size"},
      {"p.png\nsize: 4, 4\nr\n  xy: 0, 99999999999\n", "bad number"},
      {"p.png\npma: maybe\n", "\"pma\" must be true or false"},
      {"p.png\nscale: -1\n", "\"scale\" must be a positive number"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The checks don't stop the loop, so one failing row still lets the later ones run.
    EXPECT_EQ(Atlas::read(c.text, &error), nullptr) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << "\"" << c.text << "\" gave: " << error;
  }
}

}  // namespace
