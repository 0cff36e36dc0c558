// Praise holds and guarded noises on a small test scene that keeps the members an activity keeps
// (the picker, voacalVarManagement, soundRab, setIsSFX) as the timers' entry points.
#include <gtest/gtest.h>

#include "ComponentsHarness.h"
#include "shell/GameGlobals.h"
#include "components/NoiseGuard.h"
#include "components/PraiseHold.h"
#include "components/SoundRules.h"

namespace {

using components_test::Harness;

// An accepted request() leads to two timed calls on the scene: first the picker, which says a
// line, then the clearing member, which ends the hold. A NoiseGuard starts its noise itself and
// needs the clearing member only.
class HoldScene : public engine::Layer {
 public:
  static HoldScene* create() { return engine::make<HoldScene>(); }
  bool init() override {
    if (!Layer::init()) return false;
    // The picker comes first and the clearing member second. Both have the same signature, so
    // swapped arguments would still compile.
    praise.bind(this, &HoldScene::randomLipstickAppreciations, &HoldScene::voacalVarManagement);
    beachPraise.bind(this, &HoldScene::randomAppriciations, &HoldScene::vocalOnmanage);
    rub.bind(this, &HoldScene::soundRab);
    towel.bind(this, &HoldScene::setIsSFX);
    return true;
  }
  void randomLipstickAppreciations(float) {
    // The time of the line is noted, so a test can compare it with the moment the request was
    // accepted.
    lines.push_back(Harness::now());
    SoundRules::play("BEAUTIFUL.mp3");
  }
  // clear() is what lets the next request through. The component counts on the scene to call it
  // from this member.
  void voacalVarManagement(float) { praise.clear(); }
  void randomAppriciations(float) { SoundRules::pickAndPlay(SoundRules::kBeachPraise); }
  void vocalOnmanage(float) { beachPraise.clear(); }
  void soundRab(float) { rub.clear(); }
  void setIsSFX(float) { towel.clear(); }

  PraiseHold praise = PraiseHold::makeover();
  PraiseHold beachPraise = PraiseHold::beachSpa();
  NoiseGuard rub{NoiseGuard::kBathShampooRub};
  NoiseGuard towel{NoiseGuard::kBeachTowel};
  std::vector<double> lines;
};

class SoundHoldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGameGlobals();
    scene = h.run(HoldScene::create());
  }
  // One test switches the voice off, which changes a global, so it is reset for the tests that
  // follow.
  void TearDown() override { resetGameGlobals(); }
  Harness h;
  HoldScene* scene = nullptr;
};

// With a 2.0 s hold and requests at 0, 0.2, 0.4 and so on up to 5.8 s, requests are accepted near
// 0, 2 and 4 s, which makes three.
TEST_F(SoundHoldTest, ThePraiseHoldLetsOneLineThroughPerHold) {
  std::vector<double> accepted;
  for (int i = 0; i < 30; ++i) {  // a shade every 0.2 s for 6 s
    if (scene->praise.request()) accepted.push_back(h.now());
    h.advance(0.2);
  }
  ASSERT_EQ(scene->lines.size(), accepted.size()) << "every accepted request says one line";
  ASSERT_EQ(accepted.size(), 3u);
  // Requests come in steps of 0.2 s, so the end of a hold may be noticed up to one step late. The
  // tolerance is that step and a little more.
  for (size_t i = 1; i < accepted.size(); ++i) EXPECT_NEAR(accepted[i] - accepted[i - 1], 2.0, 0.21);
  // The picker runs on the next frame, never inside the request.
  EXPECT_GT(scene->lines[0], accepted[0]);
  // 0.05 s is about three frames, enough for a call on the next frame.
  EXPECT_LT(scene->lines[0] - accepted[0], 0.05);
}

// The voice switch only mutes the channel. The holds and guards must keep the same timing as with
// voice on, so the test goes through one full round of both.
TEST_F(SoundHoldTest, WithVoiceOffEveryEffectStillStartsSilentlyAndEveryHoldStillRuns) {
  SoundRules::setVoiceSwitch(false);
  ASSERT_TRUE(scene->praise.request());
  EXPECT_FALSE(scene->praise.request());
  EXPECT_TRUE(scene->rub.rub());
  EXPECT_FALSE(scene->rub.rub());
  h.advance(0.1);
  EXPECT_EQ(scene->lines.size(), 1u);
  // 0.6 s have passed: more than the rub guard's 0.5 s, less than the praise hold's 2.0 s.
  h.advance(0.5);
  EXPECT_TRUE(scene->rub.rub()) << "the rub guard cleared after 0.5 s";
  EXPECT_FALSE(scene->praise.request());
  // This brings the total to 2.1 s, just past the praise hold.
  h.advance(1.5);
  EXPECT_TRUE(scene->praise.request()) << "the praise hold cleared after 2.0 s";
  // Gives the second picker its frame, otherwise the last line would be missing from the list
  // below.
  h.advance(0.1);
  EXPECT_EQ(engine::audio().effectsVolume(), 0.0f);
  // The rub comes first although praise was requested first, because rub() plays at once and the
  // praise line waits for the next frame.
  EXPECT_EQ(h.audio().effectsPlayed(),
            (std::vector<std::string>{"shampoo rub.mp3", "BEAUTIFUL.mp3", "shampoo rub.mp3", "BEAUTIFUL.mp3"}));
}

// 120 frames are 2 s. A fifth start would be due at 2.0 s, when the loop has already ended.
TEST_F(SoundHoldTest, RubbingRestartsTheNoiseAtMostOncePerGuardTime) {
  int started = 0;
  for (int i = 0; i < 120; ++i) {  // a move event every frame for 2 s
    if (scene->rub.rub()) ++started;
    h.frames(1);
  }
  EXPECT_EQ(started, 4) << "at 0, 0.5, 1.0 and 1.5 s";
}

TEST_F(SoundHoldTest, TheTowelNoiseIsStoppedByItsClearingMember) {
  ASSERT_TRUE(scene->towel.rub());
  // The id is kept before time passes, so the check below asks about the very sound that was
  // started.
  unsigned id = scene->towel.effectId();
  EXPECT_TRUE(h.audio().isEffectPlaying(id));
  h.advance(0.85);
  EXPECT_FALSE(h.audio().isEffectPlaying(id));
  EXPECT_FALSE(scene->towel.busy());
}

TEST_F(SoundHoldTest, TheBeachSpaPraiseComesAfterAFifthOfASecondAndHoldsThreeSeconds) {
  // The picker draws its line at random and may draw silence, so the seed is fixed to make the run
  // repeatable.
  engine::seedRandom(3);
  ASSERT_TRUE(scene->beachPraise.request());
  h.advance(0.15);
  // At 0.15 s the picker has not run yet; it is due at 0.2 s, unlike the makeover praise, which
  // comes on the next frame.
  EXPECT_EQ(h.audio().calls().size(), 0u);
  h.advance(0.1);
  EXPECT_FALSE(scene->beachPraise.request());
  // 0.15 + 0.1 + 2.8 is 3.05 s, just past the three seconds of the hold.
  h.advance(2.8);
  EXPECT_TRUE(scene->beachPraise.request());
}

// This guard is not bound to a scene. It is handed the scene's noise id, stops that noise and
// writes its own id in its place.
TEST_F(SoundHoldTest, TheBathMaskNoiseReplacesTheCurrentToolNoise) {
  NoiseGuard mask{NoiseGuard::kBathMask};
  unsigned toolNoise = SoundRules::play("drops.mp3");
  // A copy is needed because rub() overwrites toolNoise, and the old id is still wanted for the
  // check.
  const unsigned drops = toolNoise;
  ASSERT_TRUE(mask.rub(&toolNoise));
  EXPECT_FALSE(h.audio().isEffectPlaying(drops));
  EXPECT_EQ(toolNoise, mask.effectId());
  EXPECT_TRUE(h.audio().isEffectPlaying(toolNoise));
}

}  // namespace
