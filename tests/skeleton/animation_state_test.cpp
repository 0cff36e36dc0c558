// The animation state: set and queue, when a queued entry starts, delays, clearing, time scale,
// and that the keys of an entry ending mid-frame are still applied.
#include <gtest/gtest.h>

#include "tests/skeleton/SkeletonTestUtil.h"

using namespace engine;
using namespace engine::skel;
using skeltest::Posed;

namespace {

// "one": 1 s, bone b turns 0 → 100. "two": 0.5 s, b moves 0 → 10 in x. "blink": the eye closes at
// 0.2 s and opens at 0.3 s (its end). "Idle": 2 s of b turning, nothing for the eye.
const char* kStateSkeleton = R"({
  "bones": [{"name": "root"}, {"name": "b", "parent": "root"}],
  "slots": [{"name": "eye", "bone": "b", "attachment": "open"}],
  "skins": {"default": {"eye": {"open": {"width": 2, "height": 2}, "closed": {"width": 2, "height": 1}}}},
  "animations": {
    "one": {"bones": {"b": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 100}]}}},
    "two": {"bones": {"b": {"translate": [{"time": 0, "x": 0}, {"time": 0.5, "x": 10}]}}},
    "blink": {"slots": {"eye": {"attachment": [{"time": 0, "name": "open"}, {"time": 0.2, "name": "closed"},
                                               {"time": 0.3, "name": "open"}]}}},
    "Idle": {"bones": {"b": {"rotate": [{"time": 0, "angle": 0}, {"time": 2, "angle": 90}]}}}
  }})";

class AnimationStateTest : public ::testing::Test {
 protected:
  AnimationStateTest() : p(skeltest::skeletonFrom(kStateSkeleton)) {}
  std::string current() const {
    const TrackEntry* e = static_cast<const AnimationState&>(p.state).getCurrent(0);
    return e ? e->animationName() : "(none)";
  }
  float trackTime() const { return static_cast<const AnimationState&>(p.state).getCurrent(0)->trackTime; }
  const Bone& b() { return p.skeleton.bones()[1]; }
  Posed p;
};

TEST_F(AnimationStateTest, AQueuedEntryStartsExactlyWhenTheCurrentOneEnds) {
  p.state.setAnimation(0, "one", false);
  p.state.addAnimation(0, "two", false, 0);
  for (int i = 0; i < 3; ++i) p.step(0.25f);
  EXPECT_EQ(current(), "one");
  EXPECT_NEAR(b().rotation, 75, 1e-4);
  p.step(0.25f);
  EXPECT_EQ(current(), "two");
  EXPECT_NEAR(trackTime(), 0, 1e-6);
  // The frame that crosses the end carries its surplus into the new entry.
  p.state.setAnimation(0, "one", false);
  p.state.addAnimation(0, "two", false, 0);
  for (int i = 0; i < 4; ++i) p.step(0.3f);
  EXPECT_EQ(current(), "two");
  EXPECT_NEAR(trackTime(), 0.2f, 1e-5);
  EXPECT_NEAR(b().x, 4, 1e-4);
  EXPECT_NEAR(b().rotation, 100, 1e-4);  // "one" ended on its last key; "two" keys no rotation
}

TEST_F(AnimationStateTest, ALoopingEntryHandsOverAtTheEndOfTheLoopItIsIn) {
  p.state.setAnimation(0, "one", true);
  p.step(1.3f);  // in its second loop
  p.state.addAnimation(0, "two", true, 0);
  p.step(0.6f);
  EXPECT_EQ(current(), "one");
  p.step(0.2f);  // 2.1: the second loop ended at 2.0
  EXPECT_EQ(current(), "two");
  EXPECT_NEAR(trackTime(), 0.1f, 1e-5);
}

TEST_F(AnimationStateTest, DelaysCountFromTheEndOrFromTheStart) {
  struct Case {
    float delay;
    float startsAt;  // seconds into "one"
  } cases[] = {{0, 1}, {-0.25f, 0.75f}, {0.4f, 0.4f}, {1.5f, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    p.state.setAnimation(0, "one", false);
    p.state.addAnimation(0, "two", false, c.delay);
    p.step(c.startsAt - 0.05f);
    EXPECT_EQ(current(), "one");
    p.step(0.1f);
    EXPECT_EQ(current(), "two");
    EXPECT_NEAR(trackTime(), 0.05f, 1e-5);
  }
}

TEST_F(AnimationStateTest, QueueingOnAnEmptyTrackSetsAfterThePositiveDelay) {
  p.state.addAnimation(0, "one", false, 0.5f);
  EXPECT_EQ(current(), "one");
  p.step(0.4f);
  EXPECT_FLOAT_EQ(b().rotation, 0);  // still waiting
  p.step(0.35f);
  EXPECT_NEAR(b().rotation, 25, 1e-3);
  // Behind it, entries queue in turn.
  p.state.setAnimation(0, "two", false);
  p.state.addAnimation(0, "one", false, 0);
  p.state.addAnimation(0, "blink", false, 0);
  EXPECT_EQ(p.state.queuedCount(0), 2);
  p.step(0.5f + 1 + 0.1f);
  EXPECT_EQ(current(), "blink");
  EXPECT_NEAR(trackTime(), 0.1f, 1e-5);
}

TEST_F(AnimationStateTest, SetReplacesTheEntryAndItsQueue) {
  p.state.setAnimation(0, "one", false);
  p.state.addAnimation(0, "two", false, 0);
  p.state.addAnimation(0, "blink", true, 0);
  p.step(0.5f);
  p.state.setAnimation(0, "Idle", true);
  EXPECT_EQ(p.state.queuedCount(0), 0);
  for (int i = 0; i < 50; ++i) p.step(0.1f);
  EXPECT_EQ(current(), "Idle");
}

TEST_F(AnimationStateTest, ClearTrackLeavesNoCurrentAnimationAndThePoseAsItIs) {
  p.state.setAnimation(0, "one", false);
  p.state.addAnimation(0, "two", false, 0);
  p.step(0.5f);
  p.state.clearTrack(0);
  EXPECT_EQ(current(), "(none)");
  EXPECT_EQ(p.state.queuedCount(0), 0);
  p.step(2);
  EXPECT_NEAR(b().rotation, 50, 1e-4);
  EXPECT_FLOAT_EQ(b().x, 0);  // "two" never started
}

TEST_F(AnimationStateTest, UnknownNamesLeaveNoCurrentAnimationOrQueueNothing) {
  skeltest::LogCatcher logs;
  p.state.setAnimation(0, "one", false);
  EXPECT_EQ(p.state.setAnimation(0, "Idle_Happy3", true), nullptr);
  EXPECT_EQ(current(), "(none)");
  p.state.setAnimation(0, "one", false);
  EXPECT_EQ(p.state.addAnimation(0, "nope", true, 0), nullptr);
  EXPECT_EQ(p.state.queuedCount(0), 0);
  EXPECT_EQ(current(), "one");
  ASSERT_EQ(logs.lines.size(), 2u);
  EXPECT_NE(logs.lines[0].find("\"Idle_Happy3\" does not exist"), std::string::npos) << logs.lines[0];
}

TEST_F(AnimationStateTest, ANonLoopingEntryHoldsItsLastFrameAndStaysCurrent) {
  TrackEntry* e = p.state.setAnimation(0, "one", false);
  p.step(0.9f);
  EXPECT_FALSE(e->complete());
  p.step(4);
  EXPECT_TRUE(e->complete());
  EXPECT_EQ(current(), "one");
  EXPECT_NEAR(b().rotation, 100, 1e-4);
}

TEST_F(AnimationStateTest, TimeScaleStretchesAnAnimation) {
  p.state.setTimeScale(0.4f);  // the title screen's characters
  p.state.setAnimation(0, "one", false);
  p.state.addAnimation(0, "two", false, 0);
  p.step(1.25f);
  EXPECT_NEAR(b().rotation, 50, 1e-3);  // 0.5 s of animation after 1.25 s
  p.step(1.2f);                          // 2.45 s
  EXPECT_EQ(current(), "one");
  p.step(0.1f);  // 2.55 s: "one" lasted 1 / 0.4 = 2.5 s
  EXPECT_EQ(current(), "two");
  EXPECT_NEAR(trackTime(), 0.02f, 1e-4);
  // An entry's own scale multiplies the state's.
  TrackEntry* e = p.state.setAnimation(0, "one", false);
  e->timeScale = 2;
  p.step(1);
  EXPECT_NEAR(b().rotation, 80, 1e-3);
}

TEST_F(AnimationStateTest, KeysOfAnEntryEndingMidFrameAreStillApplied) {
  // "blink" opens the eye at its very end; "Idle" after it never touches the eye. A frame that
  // jumps over the end must still open it, or the character keeps its eye shut.
  p.state.setAnimation(0, "blink", false);
  p.state.addAnimation(0, "Idle", true, 0);
  p.step(0.25f);
  EXPECT_EQ(p.skeleton.slots()[0].attachment->name, "closed");
  p.step(0.1f);
  EXPECT_EQ(current(), "Idle");
  EXPECT_EQ(p.skeleton.slots()[0].attachment->name, "open");
  // The same when the whole blink passes within one frame.
  p.state.setAnimation(0, "blink", false);
  p.state.addAnimation(0, "Idle", true, 0);
  p.skeleton.slots()[0].attachment = nullptr;
  p.step(0.5f);
  EXPECT_EQ(current(), "Idle");
  ASSERT_TRUE(p.skeleton.slots()[0].attachment);
  EXPECT_EQ(p.skeleton.slots()[0].attachment->name, "open");
}

TEST_F(AnimationStateTest, AttachmentKeysApplyWhenPassedNotEveryFrame) {
  // A picture shown by code in a keyed slot stays until the next key is reached.
  p.state.setAnimation(0, "blink", true);
  p.step(0.05f);
  EXPECT_TRUE(p.skeleton.setAttachment("eye", "closed"));
  p.step(0.1f);
  EXPECT_EQ(p.skeleton.slots()[0].attachment->name, "closed");
  p.skeleton.setAttachment("eye", "");
  p.step(0.1f);  // 0.25: the key at 0.2 was passed
  ASSERT_TRUE(p.skeleton.slots()[0].attachment);
  EXPECT_EQ(p.skeleton.slots()[0].attachment->name, "closed");
}

TEST_F(AnimationStateTest, TracksApplyInOrderAndOutOfRangeTracksAreRefused) {
  skeltest::LogCatcher logs;
  p.state.setAnimation(0, "one", false);
  p.state.setAnimation(1, "Idle", false);  // keys the same bone: the higher track wins
  p.step(1);
  EXPECT_NEAR(b().rotation, 45, 1e-3);
  EXPECT_EQ(p.state.setAnimation(-1, "one", false), nullptr);
  EXPECT_EQ(p.state.addAnimation(99, "one", false, 0), nullptr);
  EXPECT_EQ(p.state.getCurrent(99), nullptr);
  EXPECT_EQ(logs.lines.size(), 2u);
}

}  // namespace
