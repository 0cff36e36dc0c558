// The sound rules: channel switches, praise with a cut, and the pickers as tables indexed by the
// drawn value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/GameGlobals.h"
#include "components/SoundRules.h"
#include "engine/audio/RecordingAudio.h"

namespace {

using engine::AudioCall;

// Runs the rules against an audio object that records its calls, with both switches on at the
// start. No harness or scene is needed, since the rules act at once and not through timers.
class SoundRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto rec = std::make_unique<engine::RecordingAudio>();
    // The plain pointer is taken before the move, because rec is empty afterwards. setAudio() owns
    // the recorder from then on.
    audio = rec.get();
    engine::setAudio(std::move(rec));
    musicBG = 1;
    musicVocal = 1;
  }
  void TearDown() override {
    // Gives up the recorder, so audio must not be used after this.
    engine::setAudio(nullptr);
    musicBG = 1;
    musicVocal = 1;
  }
  engine::RecordingAudio* audio = nullptr;
};

// Goes through the background twice, first with both channels off and then with music on, because
// coming back must restore the volume only where the switch allows it.
TEST_F(SoundRulesTest, SwitchesActOnWholeChannelsAndSurviveTheBackground) {
  SoundRules::setMusicSwitch(false);
  SoundRules::setVoiceSwitch(false);
  EXPECT_EQ(musicBG, 0);
  EXPECT_EQ(musicVocal, 0);
  EXPECT_EQ(engine::audio().backgroundMusicVolume(), 0.0f);
  EXPECT_EQ(engine::audio().effectsVolume(), 0.0f);

  // With voice off a line is still started: it plays silently on the muted channel.
  unsigned id = SoundRules::play("TOO GOOD .mp3");
  // A nonzero id means the effect was started, although the channel is muted.
  EXPECT_NE(id, 0u);
  EXPECT_EQ(audio->effectsPlayed(), std::vector<std::string>{"TOO GOOD .mp3"});

  SoundRules::enterBackground();
  SoundRules::enterForeground();
  EXPECT_TRUE(audio->calls().size() > 0);
  EXPECT_EQ(engine::audio().backgroundMusicVolume(), 0.0f) << "music switched off stays silent";
  EXPECT_EQ(engine::audio().effectsVolume(), 0.0f) << "voice switched off stays silent";

  // Music is now on and voice is still off. The return to the foreground therefore has to bring
  // one channel back to 1.0 and leave the other at 0.
  SoundRules::setMusicSwitch(true);
  SoundRules::enterBackground();
  EXPECT_EQ(engine::audio().backgroundMusicVolume(), 0.0f);
  SoundRules::enterForeground();
  EXPECT_EQ(engine::audio().backgroundMusicVolume(), 1.0f);
  EXPECT_EQ(engine::audio().effectsVolume(), 0.0f);
}

// Compares two ways to interrupt: playCut() silences all running effects, while playReplacing()
// stops just the line whose id it was given and leaves the ambience running.
TEST_F(SoundRulesTest, PraiseWithACutStopsEverythingFirstAndThePoolReplacesOnlyItsOwnLine) {
  unsigned noise = SoundRules::play("drain.mp3", true);
  SoundRules::playCut("TOO GOOD .mp3");
  // Makes sure the index size() - 2 below exists.
  ASSERT_GE(audio->calls().size(), 3u);
  const auto& c = audio->calls();
  // The order matters: the stop has to come right before the new line, since a stop after it would
  // cut the line off as well.
  EXPECT_EQ(c[c.size() - 2].kind, AudioCall::Kind::StopAllEffects);
  EXPECT_EQ(c.back().file, "TOO GOOD .mp3");
  EXPECT_FALSE(audio->isEffectPlaying(noise));

  // Started after the cut, because playCut() would have stopped it too.
  unsigned ambience = SoundRules::play("sea ambiance.mp3", true);
  // Zero stands for no line yet. playReplacing() takes the variable by reference and stores the
  // new id in it, so the second call knows what to stop.
  unsigned kept = 0;
  unsigned first = SoundRules::playReplacing(kept, "NICE WATER .mp3");
  EXPECT_EQ(kept, first);
  unsigned second = SoundRules::playReplacing(kept, "HAVING FUN IN THE POOL.mp3");
  EXPECT_EQ(kept, second);
  EXPECT_FALSE(audio->isEffectPlaying(first));
  EXPECT_TRUE(audio->isEffectPlaying(second));
  EXPECT_TRUE(audio->isEffectPlaying(ambience)) << "only the kept line is cut";
}

// No time passes between the call and the check, so both lines must have been started by the call
// itself, in the order of the table.
TEST_F(SoundRulesTest, TwoLineOpeningsStartTogether) {
  SoundRules::playTogether(SoundRules::kPoolOpening);
  EXPECT_EQ(audio->effectsPlayed(),
            (std::vector<std::string>{"sea ambiance.mp3", "AW TIME TO ENJOY IN THE SWIMMING POOL.mp3"}));
}

// One row per (picker, drawn value): what the picker says.
struct PickCase {
  const char* name;
  const SoundRules::LinePicker* picker;
  // The raw random number, before lineFor() reduces it to a row.
  uint32_t drawn;
  const char* line;  // null: says nothing
};

// lineFor() reduces the drawn value by the number of rows and reads that row, so the result can be
// checked without a random generator. A row may be null, which means the picker stays silent.
TEST(SoundPickers, EveryPickerIsATableIndexedByTheReducedValue) {
  using SoundRules::MakeoverTool;
  const SoundRules::LinePicker& lip = SoundRules::makeoverPraise(MakeoverTool::Lipstick);
  const SoundRules::LinePicker& brow = SoundRules::makeoverPraise(MakeoverTool::EyeBrow);
  const SoundRules::LinePicker& lash = SoundRules::makeoverPraise(MakeoverTool::EyeLash);
  const SoundRules::LinePicker& shadow = SoundRules::makeoverPraise(MakeoverTool::EyeShadow);
  const SoundRules::LinePicker& blush = SoundRules::makeoverPraise(MakeoverTool::Blush);
  // The number in each name is the reduced value. For the lipstick, 16 leaves 7 after division by
  // its 9 rows, and 10 leaves 1, a silent row. Several draws lie above the row count to test the
  // reduction, up to 0xffffffff, which leaves 3 of 4.
  const PickCase cases[] = {
      {"bath 1", &SoundRules::kBathPraise, 7, "THAT'S FANTASTIC .mp3"},
      {"bath 0", &SoundRules::kBathPraise, 8, "TOO GOOD .mp3"},
      {"pool 1", &SoundRules::kPoolPraise, 1, "LOVELY .mp3"},
      {"pool water 0", &SoundRules::kPoolWaterPraise, 2, "HAVING FUN IN THE POOL.mp3"},
      {"beach 3 is silent", &SoundRules::kBeachPraise, 7, nullptr},
      {"beach 2", &SoundRules::kBeachPraise, 6, "THAT'S NICE .mp3"},
      {"food 2", &SoundRules::kBeachFood, 5, "VERY REFRESHING .mp3"},
      {"music 1", &SoundRules::kDanceMusic, 4, "WHAT A LOVELY MUSIC .mp3"},
      {"makeover done 1", &SoundRules::kMakeoverCompletion, 3, "IT LOOKS GOOD ON ME.mp3"},
      {"sparkle 3", &SoundRules::kDressUpSparkle, 0xffffffffu, "Sparkle 4.mp3"},
      {"lipstick 1 silent", &lip, 10, nullptr},
      {"lipstick 7", &lip, 16, "WOW WONDERFUL LIPS STICK.mp3"},
      {"eyebrow 1", &brow, 1, "NICE EYE BROWS .mp3"},
      {"eyelash 3", &lash, 12, "HEY COOL EYE LINER .mp3"},
      {"eyelash 4", &lash, 4, "GREAT EYE LASHES .mp3"},
      {"shadow 8", &shadow, 17, "I LOVE THE MASCRA .mp3"},
      {"blush 2", &blush, 2, "THE BLUSHER LOOKS GOOD ON ME .mp3"},
      {"blush 5 silent", &blush, 5, nullptr},
      {"every tool 6", &shadow, 6, "LOVELY .mp3"},
      {"chair 4", &SoundRules::kPoolChairChatter, 9, "wow this place is so good.mp3"},
      {"water 2", &SoundRules::kPoolWaterChatter, 7, "the water is clean and nice.mp3"},
  };
  for (const PickCase& c : cases) {
    const char* got = c.picker->lineFor(c.drawn);
    if (!c.line) {
      EXPECT_EQ(got, nullptr) << c.name;
    } else {
      // Ends the test on an unexpected null, before the text is compared.
      ASSERT_NE(got, nullptr) << c.name;
      EXPECT_STREQ(got, c.line) << c.name;
    }
  }
}

// Checks both sides of each range: no draw may fall outside it, and each number inside it has to
// turn up.
TEST(SoundPickers, DressUpCategoriesDrawTheirNumberRanges) {
  using SoundRules::DressUpCategory;
  // Both ends belong to the range. Ranges overlap, so a number alone does not tell the category:
  // 11 can be a dress or a necklace.
  struct Range {
    DressUpCategory category;
    int lo, hi;
  };
  const Range ranges[] = {{DressUpCategory::Dress, 1, 12}, {DressUpCategory::Hair, 1, 12},
                          {DressUpCategory::Shoes, 1, 12}, {DressUpCategory::Necklace, 10, 13},
                          {DressUpCategory::Earrings, 14, 18}};
  for (const Range& r : ranges) {
    // 19 entries, because the highest number is 18 and the number itself is the index.
    std::vector<bool> seen(19, false);
    for (uint32_t drawn = 0; drawn < 1000; ++drawn) {
      // The factor spreads the loop's small values over the whole 32-bit range. The product wraps
      // around, which is well defined for unsigned numbers, and as the factor is odd no two draws
      // are the same.
      int n = SoundRules::drawDressUpNumber(r.category, drawn * 2654435761u);
      // These two are ASSERTs so that a number out of range ends the test before it is used as an
      // index into seen.
      ASSERT_GE(n, r.lo);
      ASSERT_LE(n, r.hi);
      seen[static_cast<size_t>(n)] = true;
    }
    for (int n = r.lo; n <= r.hi; ++n) EXPECT_TRUE(seen[static_cast<size_t>(n)]) << n;
  }
  // The necklace's praise is one of three lines or nothing; the earrings are silent on 15.
  EXPECT_EQ(SoundRules::lineAt(SoundRules::kDressUpPraise, 10), nullptr);
  EXPECT_STREQ(SoundRules::lineAt(SoundRules::kDressUpPraise, 13), "THE NECKLESS IS SUPERB .mp3");
  EXPECT_EQ(SoundRules::lineAt(SoundRules::kDressUpPraise, 15), nullptr);
  EXPECT_STREQ(SoundRules::lineAt(SoundRules::kDressUpPraise, 18), "AW THERE ARE MATCHING EARRINGS .mp3");
  // 19 is past the last dress-up number. lineAt() answers null there, just as it does for a silent
  // row, so callers treat both alike.
  EXPECT_EQ(SoundRules::lineAt(SoundRules::kDressUpPraise, 19), nullptr);
  EXPECT_EQ(SoundRules::lineAt(SoundRules::kBeachTapVoice, 4), nullptr);
  EXPECT_STREQ(SoundRules::lineAt(SoundRules::kBeachTapVoice, 2), "CLOSE THE TAP.mp3");
}

// The interval grows evenly with the drawn value: 0 gives 4 s, and 0x80000000, half of the range,
// gives 4 + 0.5 * 6 = 7 s.
TEST(SoundPickers, ChatterIntervalStaysWithinFourToTenSeconds) {
  EXPECT_FLOAT_EQ(SoundRules::chatterInterval(0), 4.0f);
  EXPECT_FLOAT_EQ(SoundRules::chatterInterval(0x80000000u), 7.0f);
  // The upper end is allowed to be reached, since the largest draw can round to exactly 10 as a
  // float.
  EXPECT_LE(SoundRules::chatterInterval(0xffffffffu), 10.0f);
}

}  // namespace
