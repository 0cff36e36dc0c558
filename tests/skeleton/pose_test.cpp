// Posing: bone world transforms from the parent's under every inherit mode, region quads from the
// attachment's placement and the picture's stripped whitespace, and the setup pose.
#include <gtest/gtest.h>

#include "tests/skeleton/SkeletonTestUtil.h"

using namespace engine;
using namespace engine::skel;

namespace {

// root at (100, 50) turned 90° and stretched 2× along its x axis; upper 10 along root's x axis,
// turned 90° and mirrored (scaleY −1); lower 20, 5 along upper's axes, turned 45°, scaleX 2, with
// the inherit mode under test. Values worked out by hand:
//   root  x axis (0, 2), y axis (−1, 0), origin (100, 50)
//   upper x axis (−1, 0), y axis (0, 2), origin (100, 70), determinant −2 (mirrored)
//   lower origin = upper (20, 5) = (80, 80); local x axis (√2, √2), y axis (−√½, √½)
struct InheritCase {
  const char* mode;
  Vec2 xAxis, yAxis;
};
constexpr float kR2 = 1.41421356f, kH = 0.70710678f;
const InheritCase kInherit[] = {
    {"normal", {-kR2, 2 * kR2}, {kH, 2 * kH}},             // upper × local
    {"onlyTranslation", {kR2, kR2}, {-kH, kH}},            // local alone
    {"noRotationOrReflection", {kR2, 2 * kR2}, {-kH, 2 * kH}},  // diag(|x|, |det|/|x|) = diag(1, 2)
    {"noScale", {-kR2, kR2}, {kH, kH}},                    // upper's axes at unit length
    {"noScaleOrReflection", {-kR2, -kR2}, {kH, -kH}},      // ... with the mirror taken out
};

TEST(Pose, ThreeBoneChainUnderEveryInheritMode) {
  for (const InheritCase& c : kInherit) {
    SCOPED_TRACE(c.mode);
    auto d = skeltest::skeletonFrom(std::string(R"({"bones": [
      {"name": "root", "x": 100, "y": 50, "rotation": 90, "scaleX": 2},
      {"name": "upper", "parent": "root", "x": 10, "rotation": 90, "scaleY": -1},
      {"name": "lower", "parent": "upper", "x": 20, "y": 5, "rotation": 45, "scaleX": 2, "transform": ")") +
                                    c.mode + R"("}]})");
    ASSERT_TRUE(d);
    Skeleton s(d);
    s.updateWorldTransform();
    const Bone& upper = s.bones()[1];
    EXPECT_NEAR(upper.getWorldX(), 100, 1e-4);
    EXPECT_NEAR(upper.getWorldY(), 70, 1e-4);
    EXPECT_NEAR(upper.world().a, -1, 1e-5);
    EXPECT_NEAR(upper.world().d, 2, 1e-5);
    const Bone* lower = s.findBone("lower");
    ASSERT_TRUE(lower);
    EXPECT_NEAR(lower->getWorldX(), 80, 1e-4);
    EXPECT_NEAR(lower->getWorldY(), 80, 1e-4);
    EXPECT_NEAR(lower->world().a, c.xAxis.x, 1e-5);
    EXPECT_NEAR(lower->world().b, c.xAxis.y, 1e-5);
    EXPECT_NEAR(lower->world().c, c.yAxis.x, 1e-5);
    EXPECT_NEAR(lower->world().d, c.yAxis.y, 1e-5);
    EXPECT_NEAR(lower->getWorldScaleX(), c.xAxis.length(), 1e-5);
    EXPECT_NEAR(lower->getWorldScaleY(), c.yAxis.length(), 1e-5);
    EXPECT_FLOAT_EQ(lower->getRotation(), 45);  // its own rotation, not the chain's
  }
}

TEST(Pose, OldInheritSwitchesMapToModes) {
  struct Case {
    const char* switches;
    Inherit mode;
  } cases[] = {
      {R"("inheritRotation": false)", Inherit::NoRotationOrReflection},
      {R"("inheritScale": false)", Inherit::NoScale},
      {R"("inheritRotation": false, "inheritScale": false)", Inherit::OnlyTranslation},
      {R"("inheritRotation": true)", Inherit::Normal},
  };
  for (const Case& c : cases) {
    auto d = skeltest::skeletonFrom(std::string(R"({"skeleton": {"spine": "2.1.27"}, "bones": [{"name": "root"},
      {"name": "b", "parent": "root", )") + c.switches + "}]}");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->bones[1].inherit, c.mode) << c.switches;
  }
}

TEST(Pose, TheSkeletonsOwnPlaceAndScaleMoveTheRoot) {
  auto d = skeltest::skeletonFrom(R"({"bones": [{"name": "root", "x": 10, "y": 5}, {"name": "b", "parent": "root", "x": 4}]})");
  Skeleton s(d);
  s.x = 100;
  s.y = 200;
  s.scaleX = -2;  // mirrored and doubled
  s.updateWorldTransform();
  EXPECT_NEAR(s.bones()[0].getWorldX(), 80, 1e-5);
  EXPECT_NEAR(s.bones()[0].getWorldY(), 205, 1e-5);
  EXPECT_NEAR(s.bones()[1].getWorldX(), 72, 1e-5);
  EXPECT_NEAR(s.bones()[1].getWorldScaleX(), 2, 1e-5);
}

TEST(Pose, RegionQuadPutsBackStrippedWhitespaceThenTurnsAndMoves) {
  // Packed 6 × 10 inside an original 10 × 16, 1 px stripped on the left and 2 at the bottom.
  auto atlas = skeltest::atlasFrom("p.png\nsize: 64, 32\nt\n  xy: 40, 0\n  size: 6, 10\n  orig: 10, 16\n  offset: 1, 2\n");
  std::string error;
  auto d = readSkeletonJson(R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "t"}],
    "skins": {"default": {"s": {
      "t": {"width": 20, "height": 32},
      "turned": {"path": "t", "x": 100, "y": 50, "rotation": 90, "width": 10, "height": 16, "scaleX": 2}
    }}}})", atlas, 1, &error);
  ASSERT_TRUE(d) << error;
  // kx = 20 / 10 = 2, ky = 32 / 16 = 2: left = −10 + 1·2, bottom = −16 + 2·2, then 6·2 by 10·2.
  const auto* t = static_cast<const RegionAttachment*>(d->defaultSkin->find(0, "t"));
  EXPECT_NEAR(t->quad[0].x, -8, 1e-5);
  EXPECT_NEAR(t->quad[0].y, -12, 1e-5);
  EXPECT_NEAR(t->quad[2].x, 4, 1e-5);
  EXPECT_NEAR(t->quad[2].y, 8, 1e-5);
  // scaleX 2: left = −10 + 1·2 = −8, right = −8 + 12 = 4; bottom = −8 + 2 = −6, top = −6 + 10 = 4;
  // turned 90° counter-clockwise ((x, y) → (−y, x)) and moved to (100, 50).
  const auto* turned = static_cast<const RegionAttachment*>(d->defaultSkin->find(0, "turned"));
  EXPECT_NEAR(turned->quad[0].x, 106, 1e-4);  // (−8, −6) → (6, −8)
  EXPECT_NEAR(turned->quad[0].y, 42, 1e-4);
  EXPECT_NEAR(turned->quad[2].x, 96, 1e-4);  // (4, 4) → (−4, 4)
  EXPECT_NEAR(turned->quad[2].y, 54, 1e-4);
}

TEST(Pose, SetupPoseRestoresBonesColoursAttachmentsAndDrawOrder) {
  auto d = skeltest::fixture("girl38.json", "girl_old.atlas");
  ASSERT_TRUE(d);
  Skeleton s(d);
  Bone* head = s.findBone("head");
  head->rotation = 99;
  head->x = -3;
  Slot* eye = s.findSlot("eye");
  ASSERT_TRUE(s.setAttachment("eye", "eye_closed"));
  eye->color = {0, 0, 0, 0};
  std::swap(s.drawOrder()[0], s.drawOrder()[5]);
  EXPECT_FALSE(s.setAttachment("eye", "no such picture"));
  EXPECT_FALSE(s.setAttachment("no such slot", "eye_open"));
  ASSERT_TRUE(s.setAttachment("Hair_1", ""));
  EXPECT_EQ(s.findSlot("Hair_1")->attachment, nullptr);

  s.setToSetupPose();
  s.updateWorldTransform();
  EXPECT_FLOAT_EQ(head->rotation, 10);
  EXPECT_FLOAT_EQ(head->x, 0);
  EXPECT_EQ(eye->attachment->name, "eye_open");
  EXPECT_EQ(eye->color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(s.findSlot("Hair_1")->attachment->name, "hair");
  EXPECT_EQ(s.drawOrder()[0]->data().name, "body");
  // The head inherits no scale: its x axis is its own 1.2 turned 10°.
  EXPECT_NEAR(head->getWorldScaleX(), 1.2f, 1e-5);
  EXPECT_NEAR(head->getWorldRotationX(), 10, 1e-4);
  EXPECT_NEAR(s.findBone("face")->getWorldX(), 4.17236f, 1e-4);
  EXPECT_NEAR(s.findBone("face")->getWorldY(), 100.88997f, 1e-4);
}

}  // namespace
