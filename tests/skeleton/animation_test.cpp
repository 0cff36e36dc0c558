// Timelines: rotation between keys (the short way in older files, raw in 4.x), the three curve
// forms, stepped attachment keys, colours and values before the first key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/skeleton/SkeletonTestUtil.h"

using namespace engine;
using namespace engine::skel;
using skeltest::Posed;

namespace {

// Builds a skeleton whose bone b turns from `from` at 0 s to `to` at 1 s. The caller picks the
// name of the key's value field to suit the version, "angle" or "value". Bone b has a setup
// rotation of 5, and keys are relative to it, so each expected rotation is the key value plus 5.
std::string rotateFile(const char* version, const char* field, float from, float to) {
  return std::string(R"({"skeleton": {"spine": ")") + version + R"("}, "bones": [{"name": "root"}, {"name": "b", "parent": "root", "rotation": 5}],
    "animations": {"turn": {"bones": {"b": {"rotate": [{"time": 0, ")" + field + "\": " + std::to_string(from) +
         R"(}, {"time": 1, ")" + field + "\": " + std::to_string(to) + "}]}}}}}";
}

// How far apart two directions are, degrees (0–180).
float turnBetween(float a, float b) {
  // The remainder lies in 0 to 360, and anything over half a turn is measured the other way round:
  // 350 and 10 differ by 340, which becomes 20. Whole turns drop out, so 370 and 10 count as
  // equal.
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360 - d);
}

// From 350 to 10 the short way is +20 through 0, not -340. With the setup's 5 added, the bone
// passes 355, 360, 370 and 375, and turnBetween lets the pose hold these with or without whole
// turns removed.
TEST(Timelines, OlderFilesTurnTheShortWayBetweenKeys) {
  for (const char* version : {"2.1.27", "3.4.02", "3.8.99"}) {
    SCOPED_TRACE(version);
    Posed p(skeltest::skeletonFrom(rotateFile(version, "angle", 350, 10)));
    p.play("turn", false);
    Bone& b = p.skeleton.bones()[1];
    EXPECT_NEAR(turnBetween(b.rotation, 355), 0, 1e-3);  // 5 setup + 350
    p.step(0.25f);
    EXPECT_NEAR(turnBetween(b.rotation, 0), 0, 1e-3);  // 20° over the second: +5 after a quarter
    p.step(0.5f);
    EXPECT_NEAR(turnBetween(b.rotation, 10), 0, 1e-3);
    p.step(0.25f);
    EXPECT_NEAR(turnBetween(b.rotation, 15), 0, 1e-3);
  }
}

TEST(Timelines, From4TheValuesAreRaw) {
  Posed p(skeltest::skeletonFrom(rotateFile("4.1.24", "value", 350, 10)));
  p.play("turn", false);
  // Halfway between 350 and 10 as plain numbers is 180, plus 5 from the setup pose. The short way
  // would give 5 here, so the result tells the two rules apart.
  p.step(0.5f);
  EXPECT_NEAR(p.skeleton.bones()[1].rotation, 185, 1e-3);  // the long way, as written
}

TEST(Timelines, TheThreeBezierFormsGiveTheSameEase) {
  // An ease-in-out from 0 to 20 over 1 s: 3.8 single numbers, the older 0–1 list, 4.x absolute.
  const char* forms[] = {
      R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "r"}], "animations": {"a": {"bones": {"r": {"rotate": [
         {"time": 0, "angle": 0, "curve": 0.25, "c3": 0.75}, {"time": 1, "angle": 20}]}}}}})",
      R"({"skeleton": {"spine": "3.5.51"}, "bones": [{"name": "r"}], "animations": {"a": {"bones": {"r": {"rotate": [
         {"time": 0, "angle": 0, "curve": [0.25, 0, 0.75, 1]}, {"time": 1, "angle": 20}]}}}}})",
      R"({"skeleton": {"spine": "4.0.64"}, "bones": [{"name": "r"}], "animations": {"a": {"bones": {"r": {"rotate": [
         {"value": 0, "curve": [0.25, 0, 0.75, 20]}, {"time": 1, "value": 20}]}}}}})",
  };
  // All three texts describe one curve with controls (0.25, 0) and (0.75, 1). The 3.8 form leaves
  // out the second and fourth numbers, which must then read as 0 and 1. The 4.x form gives real
  // values, so its last control is 20 where the older list has 1, and its first key has no time,
  // which reads as 0.
  for (const char* json : forms) {
    Posed p(skeltest::skeletonFrom(json));
    p.play("a", false);
    p.step(0.25f);
    // Solving x(s) = 0.25 for controls (0, 0.25, 0.75, 1) gives s = 0.272548; y(s) = 0.182356.
    EXPECT_NEAR(p.skeleton.bones()[0].rotation, 3.64712f, 1e-3) << json;
    p.step(0.25f);
    EXPECT_NEAR(p.skeleton.bones()[0].rotation, 10, 1e-3) << json;  // symmetric
    // The curve is symmetric about its middle, so at 0.75 s it is as far below 20 as it was above
    // 0 at 0.25 s.
    p.step(0.25f);
    EXPECT_NEAR(p.skeleton.bones()[0].rotation, 20 - 3.64712f, 1e-3) << json;
  }
}

TEST(Timelines, SteppedKeysHoldAndCurvesPerChannelIn4) {
  // In the 4.x list the first four numbers are the controls for x and the next four those for y,
  // each pair being a time and a value.
  auto d = skeltest::skeletonFrom(R"({"skeleton": {"spine": "4.2.0"}, "bones": [{"name": "r", "x": 1}],
    "animations": {"a": {"bones": {"r": {
      "translate": [{"x": 0, "y": 0, "curve": [0.5, 10, 0.5, 10, 0.5, 0, 0.5, 0]}, {"time": 1, "x": 10, "y": 10, "curve": "stepped"}, {"time": 2, "x": 0, "y": 0}]
    }}}}})");
  Posed p(d);
  p.play("a", false);
  // Both time controls are 0.5, so the curve's midpoint falls at (0 + 3·0.5 + 3·0.5 + 1) / 8 = 0.5
  // s.
  p.step(0.5f);
  Bone& b = p.skeleton.bones()[0];
  // Halfway along both curves; x's controls sit at value 10: (0 + 3·10 + 3·10 + 10) / 8 = 8.75,
  // y's at 0: 10 / 8 = 1.25 (a straight line would give 5 for both).
  EXPECT_NEAR(b.x, 1 + 8.75f, 1e-3);
  // The setup y is 0, so nothing is added here, whereas x carries the setup's 1.
  EXPECT_NEAR(b.y, 1.25f, 1e-3);
  // Now at 1.4 s, between the stepped key at 1 s and the last one at 2 s: x is 10 plus the setup's
  // 1.
  p.step(0.9f);
  EXPECT_NEAR(b.x, 11, 1e-4);  // stepped: holds until the next key
  p.step(0.6f);
  EXPECT_NEAR(b.x, 1, 1e-4);
}

TEST(Timelines, BeforeTheFirstKeyThePropertyHasItsSetupValue) {
  auto d = skeltest::skeletonFrom(R"({"bones": [{"name": "r", "rotation": 7, "scaleX": 2}],
    "slots": [{"name": "s", "bone": "r", "color": "ff8000ff"}],
    "animations": {"late": {"bones": {"r": {"rotate": [{"time": 0.5, "angle": 30}], "scale": [{"time": 0.5, "x": 3}]}},
                            "slots": {"s": {"color": [{"time": 0.5, "color": "00000000"}]}}}}})");
  Posed p(d);
  p.skeleton.bones()[0].rotation = 100;  // left over from another animation
  p.skeleton.slots()[0].color = {0, 1, 0, 1};
  // Posed::play is avoided here because it resets the skeleton to the setup pose first. That would
  // wipe the leftovers above, and the test could no longer show that the timelines themselves put
  // the setup values back.
  p.state.setAnimation(0, "late", false);
  p.step(0.25f);
  EXPECT_FLOAT_EQ(p.skeleton.bones()[0].rotation, 7);
  EXPECT_FLOAT_EQ(p.skeleton.bones()[0].scaleX, 2);
  EXPECT_EQ(p.skeleton.slots()[0].color, (Color{1, 128 / 255.0f, 0, 1}));
  // At 0.75 s the only key has passed and its value holds: the rotation key adds to the setup, 7 +
  // 30 = 37, while the scale key multiplies it, 2 · 3 = 6.
  p.step(0.5f);
  EXPECT_FLOAT_EQ(p.skeleton.bones()[0].rotation, 37);
  EXPECT_FLOAT_EQ(p.skeleton.bones()[0].scaleX, 6);  // scale keys multiply the setup scale
  EXPECT_EQ(p.skeleton.slots()[0].color, (Color{0, 0, 0, 0}));
}

TEST(Timelines, ASteppedAttachmentKeyIsShownFromItsTimeToTheNext) {
  auto d = skeltest::fixture("girl38.json", "girl_old.atlas");
  Posed p(d);
  p.play("Idle(Eb)", false);
  const Slot& eye = *p.skeleton.findSlot("eye");
  struct Sample {
    float at;
    const char* shows;
  } samples[] = {{0.05f, "eye_open"}, {0.1f, "eye_closed"}, {0.2f, "eye_closed"}, {0.29f, "eye_closed"},
                 {0.3f, "eye_open"}, {0.5f, "eye_open"}};
  float now = 0;
  for (const Sample& s : samples) {
    // Samples are given as absolute times but step() takes a difference, so the previous time is
    // subtracted. The last sample lies past the final key and shows that the attachment stays.
    p.step(s.at - now);
    now = s.at;
    ASSERT_TRUE(eye.attachment) << s.at;
    EXPECT_EQ(eye.attachment->name, s.shows) << "at " << s.at;
  }
}

TEST(Timelines, ColourChannelsInterpolateSeparately) {
  auto d = skeltest::fixture("girl42.json", "girl_new.atlas");  // rgb and alpha timelines
  Posed p(d);
  p.play("Happy", false);
  p.step(0.5f);
  const Color& c = p.skeleton.findSlot("eye")->color;
  EXPECT_NEAR(c.r, 1, 1e-5);
  EXPECT_NEAR(c.g, 0.5f, 1e-5);
  EXPECT_NEAR(c.b, 0.5f, 1e-5);
  // Alpha runs from 1 to 128 / 255, so halfway it is about 0.751.
  EXPECT_NEAR(c.a, (1 + 128 / 255.0f) / 2, 1e-5);
  // The hair key at 0.5 empties the slot; the stepped scale jumps; the draw order changes.
  EXPECT_EQ(p.skeleton.findSlot("Hair_1")->attachment, nullptr);
  EXPECT_FLOAT_EQ(p.skeleton.findBone("head")->scaleX, 1.2f * 1.5f);
  EXPECT_EQ(p.skeleton.drawOrder()[2]->data().name, "body");
}

TEST(Timelines, ALoopingAnimationWrapsAndReappliesItsFirstKeys) {
  auto d = skeltest::fixture("girl38.json", "girl_old.atlas");
  Posed p(d);
  p.play("Idle(Eb)", true);
  const Slot& eye = *p.skeleton.findSlot("eye");
  p.step(0.15f);
  EXPECT_EQ(eye.attachment->name, "eye_closed");
  // This one step crosses the loop point, so the first key has to be applied again for the eye to
  // open.
  p.step(0.2f);  // 0.35: past the end, 0.05 into the second cycle
  EXPECT_EQ(eye.attachment->name, "eye_open");
  p.step(0.1f);  // 0.45 = 0.15 into the second cycle
  EXPECT_EQ(eye.attachment->name, "eye_closed");
}

}  // namespace

namespace {

TEST(Timelines, TwoColourKeysSetTheLightAndDarkColours) {
  struct Case {
    const char* version;
    const char* timeline;
    const char* light;
  } cases[] = {
      {"3.8.99", "twoColor", "ff000080"},
      {"4.1.24", "rgba2", "ff000080"},
      {"4.1.24", "rgb2", "ff0000"},
  };
  // The setup colours are white and black, so a green of 0 in the light colour and 1 in the dark
  // one can only come from the timeline.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeline);
    auto d = skeltest::skeletonFrom(std::string(R"({"skeleton": {"spine": ")") + c.version + R"("},
      "bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r", "color": "ffffffc0", "dark": "000000"}],
      "animations": {"tint": {"slots": {"s": {")" + c.timeline + R"(": [{"time": 0, "light": ")" + c.light +
                                    R"(", "dark": "00ff00"}]}}}}})");
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->slots[0].hasDark);
    Posed p(d);
    // The only key is at time 0, so the zero-length step inside play() already applies it and no
    // further step is needed.
    p.play("tint", false);
    const Slot& s = p.skeleton.slots()[0];
    EXPECT_FLOAT_EQ(s.color.r, 1);
    EXPECT_FLOAT_EQ(s.color.g, 0);
    // rgb2 leaves the slot's alpha alone.
    EXPECT_NEAR(s.color.a, std::string(c.timeline) == "rgb2" ? 0xc0 / 255.0f : 0x80 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(s.dark.g, 1);
    EXPECT_FLOAT_EQ(s.dark.r, 0);
  }
}

}  // namespace
