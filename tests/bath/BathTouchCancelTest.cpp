// A tool held when its touch ends without a lift (the host cancels it, the game goes to the
// background, the finger comes down again before its lift arrived): the tool goes home as after a
// lift, its noise stops and its timers stop working with no finger down.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "BathHarness.h"

using bath_test::Bath;
using engine::Vec2;

namespace {

// The id the last start of `file` got; 0 when it never started.
unsigned lastStartOf(const engine::RecordingAudio& audio, const std::string& file) {
  unsigned id = 0;
  for (const engine::AudioCall& c : audio.calls()) {
    if (c.kind == engine::AudioCall::Kind::PlayEffect && c.file == file) id = c.id;
  }
  return id;
}

struct LostLift {
  const char* name;
  void (*lose)(Bath&);
};

void PrintTo(const LostLift& c, std::ostream* os) { *os << c.name; }

class BathLosesTheLift : public ::testing::TestWithParam<LostLift> {};

TEST_P(BathLosesTheLift, TheShowerGoesHomeItsNoiseStopsAndNothingRinses) {
  Bath bath;
  bath.playUpTo(4);
  BathView* v = bath.view();
  bath.down(Bath::kShowerIcon);
  bath.glide(Bath::kShowerIcon, Bath::kShowerOnHead, 5);
  bath.wiggle(Bath::kShowerOnHead, 30);
  const unsigned noise = lastStartOf(bath.audio(), "shower.m4a");
  ASSERT_NE(noise, 0u);
  ASSERT_TRUE(bath.audio().isEffectPlaying(noise));
  ASSERT_GT(v->rinseTimers(), 0) << "the shower rinses while it is on her head";

  GetParam().lose(bath);
  bath.driver().step();
  EXPECT_FALSE(bath.audio().isEffectPlaying(noise)) << "the shower's noise loops on";
  EXPECT_EQ(v->rinseTimers(), 0) << "the rinse timers rinse on with no finger down";
  const int partway = v->faceMask()->getOpacity();
  EXPECT_GT(partway, 0);
  bath.advance(3.0);
  EXPECT_EQ(v->faceMask()->getOpacity(), partway) << "nothing rinses once the touch is gone";
  EXPECT_TRUE(v->tool(bath::Shower)->isVisible()) << "the shower is back in its place";
  EXPECT_FALSE(v->showerHead()->isVisible());
  EXPECT_EQ(v->tool(bath::Shower)->getOpacity(), bath::kLit) << "and can be picked up again";

  bath.down(Bath::kShowerIcon);
  EXPECT_TRUE(v->showerHead()->isVisible());
  bath.up(Bath::kShowerIcon);
}

INSTANTIATE_TEST_SUITE_P(
    Bath, BathLosesTheLift,
    ::testing::Values(LostLift{"hostCancels", [](Bath& b) { b.driver().touchCancel(Bath::kShowerOnHead); }},
                      LostLift{"backgroundAndBack",
                               [](Bath& b) {
                                 b.driver().enterBackground();
                                 b.driver().step(30);
                                 b.driver().enterForeground();
                               }},
                      LostLift{"fingerDownAgainElsewhere",
                               [](Bath& b) {
                                 b.down({450, 300});
                                 b.up({450, 300});
                               }}),
    [](const ::testing::TestParamInfo<LostLift>& i) { return std::string(i.param.name); });

}  // namespace
