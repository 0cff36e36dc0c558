/*
 * Turns drawn numbers into sound file names and passes playback, stops and volumes on to the audio
 * engine. A picker reduces the number to an index into one of the tables, and the entry found goes
 * to play(). A null entry is a deliberate silence: play() answers it with id 0, which stop()
 * ignores. The picker's operand has to fit its table, as a divisor equal to the length or a mask
 * one below it. The musicBG and musicVocal switches outlast a stay in the background and decide
 * which volumes come back.
 */
#include "components/SoundRules.h"

#include "shell/GameGlobals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"

namespace SoundRules {

namespace {

// Names in these tables have to match the sound files exactly, including odd spelling and the
// space before the extension.
constexpr const char* kBathOpeningLines[] = {"TIME TO TAKE A REFRESHING BATH.mp3"};
constexpr const char* kPoolOpeningLines[] = {"sea ambiance.mp3",
                                             "AW TIME TO ENJOY IN THE SWIMMING POOL.mp3"};
constexpr const char* kBeachOpeningLines[] = {"sea ambiance.mp3",
                                              "TIME TO TAKE THE BATH NEAT THE BEACH.mp3"};
constexpr const char* kDanceOpeningLines[] = {"IT'S GREAT TO HAVE YOU HERE .mp3"};
constexpr const char* kMakeoverOpeningLines[] = {"TIME TO DO SOME MAKE UP.mp3"};
constexpr const char* kDressUpOpeningLines[] = {"TIME TO DRESS UP NOW.mp3"};

//                                     drawn value: 0                              1
constexpr const char* kBathPraiseLines[] = {"TOO GOOD .mp3", "THAT'S FANTASTIC .mp3"};
constexpr const char* kPoolPraiseLines[] = {"WOW SO MUCH FUN HERE .mp3", "LOVELY .mp3"};
constexpr const char* kPoolWaterLines[] = {"HAVING FUN IN THE POOL.mp3", "NICE WATER .mp3"};
constexpr const char* kMakeoverDoneLines[] = {"I LOVE THE MAKE UP .mp3", "IT LOOKS GOOD ON ME.mp3"};

// The mask 3 gives 0 to 3, so the null fills the fourth place and one draw in four says nothing: 7
// & 3 = 3 is silent.
constexpr const char* kBeachPraiseLines[] = {"VERY GOOD .mp3", "FANTASTIC .mp3", "THAT'S NICE .mp3",
                                             nullptr};
constexpr const char* kBeachFoodLines[] = {"VERY DELICIOUS .mp3", "SO YUMMY .mp3",
                                           "VERY REFRESHING .mp3"};
constexpr const char* kDanceMusicLines[] = {"IT'S SO MELODIOUS .mp3", "WHAT A LOVELY MUSIC .mp3",
                                            "AW LOVELY MUSIC .mp3"};
constexpr const char* kSparkleLines[] = {"Sparkle 1.mp3", "Sparkle 2.mp3", "Sparkle 3.mp3",
                                         "Sparkle 4.mp3"};

constexpr const char* kChairChatterLines[] = {
    "i feel like drinking something.mp3", "let me do some swimming.mp3",
    "i shall have fresh coconut.mp3",     "let me play with the ball.mp3",
    "wow this place is so good.mp3",
};
constexpr const char* kWaterChatterLines[] = {
    "i had a great time.mp3",          "it's so much fun here.mp3",
    "the water is clean and nice.mp3", "let me have something to drink.mp3",
    "hehe i'm enjoying it.mp3",
};

// Makeover praise, n = r modulo 9; a null entry says nothing.
constexpr const char* B = "BEAUTIFUL.mp3";
constexpr const char* C = "COOL.mp3";
constexpr const char* L = "LOVELY .mp3";
constexpr const char* D = "LOVED IT .mp3";
// The rows follow the values of MakeoverTool, which index them. A line listed twice comes twice as
// often: for the lipstick, n = 4 and n = 7 give the same line, and a draw of 16 reaches it through
// 16 % 9 = 7.
constexpr const char* kMakeoverLines[5][9] = {
    // one row per tool, columns n = 0 to 8
    /* lipstick */ {B, nullptr, C, nullptr, "WOW WONDERFUL LIPS STICK.mp3", nullptr, L,
                    "WOW WONDERFUL LIPS STICK.mp3", D},
    /* eyebrow  */ {B, "NICE EYE BROWS .mp3", C, nullptr, "NICE EYE BROWS .mp3", nullptr, L, nullptr, D},
    /* eyelash  */ {B, nullptr, "HEY COOL EYE LINER .mp3", "HEY COOL EYE LINER .mp3",
                    "GREAT EYE LASHES .mp3", nullptr, L, nullptr, D},
    /* shadow   */ {B, nullptr, C, nullptr, "NICE SHADE .mp3", nullptr, L, "NICE SHADE .mp3",
                    "I LOVE THE MASCRA .mp3"},
    /* blush    */ {B, nullptr, "THE BLUSHER LOOKS GOOD ON ME .mp3", nullptr,
                    "THE BLUSHER LOOKS GOOD ON ME .mp3", nullptr, L, nullptr, D},
};
// Entry i has to point at row i, and the divisor has to equal the number of columns.
constexpr LinePicker kMakeoverPickers[5] = {
    {LinePicker::Reduce::Modulo, 9, kMakeoverLines[0]}, {LinePicker::Reduce::Modulo, 9, kMakeoverLines[1]},
    {LinePicker::Reduce::Modulo, 9, kMakeoverLines[2]}, {LinePicker::Reduce::Modulo, 9, kMakeoverLines[3]},
    {LinePicker::Reduce::Modulo, 9, kMakeoverLines[4]},
};

// Dress-up praise by the number drawn for the category.
constexpr const char* kDressUpLines[19] = {
    nullptr,                                   // 0 (never drawn)
    "THAT'S VERY NICE .mp3",                   // 1
    nullptr,                                   // 2
    "GOOD CHOICE .mp3",                        // 3
    nullptr,                                   // 4
    "GREAT 1 .mp3",                            // 5
    nullptr,                                   // 6
    "LOVELY COLOR .mp3",                       // 7
    nullptr,                                   // 8
    "THAT'S FAVORITE .mp3",                    // 9
    nullptr,                                   // 10
    "BEAUTIFUL.mp3",                           // 11
    "VERY UNIQUE .mp3",                        // 12
    "THE NECKLESS IS SUPERB .mp3",             // 13
    "SO DIFFERENT .mp3",                       // 14
    nullptr,                                   // 15
    "VERY UNIQUE .mp3",                        // 16
    "IT'S STYLISH.mp3",                        // 17
    "AW THERE ARE MATCHING EARRINGS .mp3",     // 18
};

// The number range of each dress-up category: base + (r reduced).
struct NumberRange {
  LinePicker::Reduce reduce;
  // The divisor for Modulo, the bit mask for And.
  uint32_t operand;
  // The lowest number of the category, added after the reduction.
  int base;
};
// The first three rows give 1 to 12, the necklace 10 to 13 and the earrings 14 to 18. Together
// they stay within the 19 entries of kDressUpLines, so a wider range here needs more entries
// there.
constexpr NumberRange kDressUpRanges[5] = {
    /* dress    */ {LinePicker::Reduce::Modulo, 12, 1},
    /* hair     */ {LinePicker::Reduce::Modulo, 12, 1},
    /* shoes    */ {LinePicker::Reduce::Modulo, 12, 1},
    /* necklace */ {LinePicker::Reduce::And, 3, 10},
    /* earrings */ {LinePicker::Reduce::Modulo, 5, 14},
};

// The null in front makes the spoken lines count from 1.
constexpr const char* kTapVoiceLines[] = {nullptr, "OPEN THE TAP .mp3", "CLOSE THE TAP.mp3",
                                          "TIME TO APPLY SOME HAIR PACK.mp3"};

}  // namespace

// Each span only views its static array and takes the length from it, so adding a line to an
// opening table needs no change here.
const std::span<const char* const> kBathOpening = kBathOpeningLines;
const std::span<const char* const> kPoolOpening = kPoolOpeningLines;
const std::span<const char* const> kBeachOpening = kBeachOpeningLines;
const std::span<const char* const> kDanceOpening = kDanceOpeningLines;
const std::span<const char* const> kMakeoverOpening = kMakeoverOpeningLines;
const std::span<const char* const> kDressUpOpening = kDressUpOpeningLines;

// The mask 1 keeps the lowest bit: an even draw gives the first line, an odd one the second.
const LinePicker kBathPraise{LinePicker::Reduce::And, 1, kBathPraiseLines};
const LinePicker kPoolPraise{LinePicker::Reduce::And, 1, kPoolPraiseLines};
const LinePicker kPoolWaterPraise{LinePicker::Reduce::And, 1, kPoolWaterLines};
const LinePicker kBeachPraise{LinePicker::Reduce::And, 3, kBeachPraiseLines};
// Three lines need the modulo, since a mask gives an even spread only for lengths that are powers
// of two. A draw of 8 gives 8 % 3 = 2, the third line.
const LinePicker kBeachFood{LinePicker::Reduce::Modulo, 3, kBeachFoodLines};
const LinePicker kDanceMusic{LinePicker::Reduce::Modulo, 3, kDanceMusicLines};
const LinePicker kMakeoverCompletion{LinePicker::Reduce::And, 1, kMakeoverDoneLines};
const LinePicker kDressUpSparkle{LinePicker::Reduce::And, 3, kSparkleLines};
const LinePicker kPoolChairChatter{LinePicker::Reduce::Modulo, 5, kChairChatterLines};
const LinePicker kPoolWaterChatter{LinePicker::Reduce::Modulo, 5, kWaterChatterLines};
const std::span<const char* const> kDressUpPraise = kDressUpLines;
const std::span<const char* const> kBeachTapVoice = kTapVoiceLines;

const LinePicker& makeoverPraise(MakeoverTool tool) {
  // The remainder brings a value past the last row back into the table. The reference points to
  // static data and stays valid.
  return kMakeoverPickers[static_cast<int>(tool) % 5];
}

int drawDressUpNumber(DressUpCategory category, uint32_t drawn) {
  const NumberRange& r = kDressUpRanges[static_cast<int>(category) % 5];
  // Only the reduction is used here, so the picker gets no table. For the earrings a draw of 8
  // gives 8 % 5 = 3 and 14 + 3 = 17, which stands for "IT'S STYLISH.mp3" in kDressUpLines.
  LinePicker reducer{r.reduce, r.operand, {}};
  return r.base + static_cast<int>(reducer.index(drawn));
}

float chatterInterval(uint32_t drawn) {
  // The divisor is 2 to the 32nd, so the fraction stays below 1 and the result runs from 4 to 10
  // seconds. A draw of 2147483648 is one half and gives 7. The division is done in double because
  // a float can't hold each 32-bit number exactly.
  return static_cast<float>(4.0 + 6.0 * (static_cast<double>(drawn) / 4294967296.0));
}

// --- channels --------------------------------------------------------------------------------

void setMusicSwitch(bool on) {
  musicBG = on ? 1 : 0;
  // Off only mutes the music; it is not stopped here, so switching on again needs no restart.
  engine::audio().setBackgroundMusicVolume(on ? 1.0f : 0.0f);
}

void setVoiceSwitch(bool on) {
  musicVocal = on ? 1 : 0;
  // This volume covers all effects started by play(), button taps as well as voices.
  engine::audio().setEffectsVolume(on ? 1.0f : 0.0f);
}

void enterBackground() {
  // Only the engine is silenced. The two switches keep their values for enterForeground() to read.
  engine::audio().pauseBackgroundMusic();
  engine::audio().setBackgroundMusicVolume(0);
  engine::audio().setEffectsVolume(0);
}

void enterForeground() {
  engine::audio().resumeBackgroundMusic();
  // A switch that is off leaves its channel at the 0 set on the way out, so the resumed music may
  // run on unheard.
  if (musicBG == 1) engine::audio().setBackgroundMusicVolume(1.0f);
  if (musicVocal == 1) engine::audio().setEffectsVolume(1.0f);
}

// --- effects ---------------------------------------------------------------------------------

unsigned play(const char* file, bool loop) {
  if (!file) return 0;
  return engine::audio().playEffect(file, loop);
}

void playTogether(std::span<const char* const> files) {
  // The files start one after another in the same call and overlap. Their ids are dropped, so a
  // single one can't be stopped through stop() later.
  for (const char* f : files) play(f);
}

void stop(unsigned id) {
  if (id != 0) engine::audio().stopEffect(id);
}

void stopAll() { engine::audio().stopAllEffects(); }

// The cut comes first even when the file is null, so a silent pick still ends what was playing.
unsigned playCut(const char* file) {
  stopAll();
  return play(file);
}

unsigned playReplacing(unsigned& kept, const char* file) {
  // The old id has to be stopped before it is overwritten. A null file leaves 0 in kept, so the
  // next call has nothing to stop.
  stop(kept);
  kept = play(file);
  return kept;
}

// --- pickers ---------------------------------------------------------------------------------

const char* pick(const LinePicker& picker) { return picker.lineFor(engine::random32()); }

unsigned pickAndPlay(const LinePicker& picker) { return play(pick(picker)); }

unsigned pickAndPlayCut(const LinePicker& picker) {
  // The draw may give null, and then the running effects stop and nothing follows.
  const char* line = pick(picker);
  return playCut(line);
}

const char* lineAt(std::span<const char* const> table, int index) {
  // The sign is tested before the cast to the unsigned size type. An empty table gives null for
  // any index, and null can also be a silent entry, so callers can't tell the two apart.
  if (index < 0 || static_cast<size_t>(index) >= table.size()) return nullptr;
  return table[static_cast<size_t>(index)];
}

}  // namespace SoundRules
