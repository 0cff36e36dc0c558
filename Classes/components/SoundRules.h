// The game's sound rules: the music and voice switches (acting on whole channels), the effect
// calls every scene uses, the opening-line delay, praise with a cut, and every random line picker as
// a table indexed by the drawn value. Holds and guards are PraiseHold and NoiseGuard. Game thread only.
//
// Sections: channels and switches · effects · pickers · line tables
#pragma once
#include <cstdint>
#include <span>

namespace SoundRules {

// --- channels and switches ---------------------------------------------------------------------
/// Music switch: sets musicBG and the music volume (1.0 or 0); the track keeps playing.
void setMusicSwitch(bool on);
/// Voice switch: sets musicVocal and the effect volume (1.0 or 0). Every tap, noise and voice line
/// is an effect, so "off" silences them all while scenes keep starting them as usual.
void setVoiceSwitch(bool on);
/// Background: pause the music, both volumes to 0.
void enterBackground();
/// Foreground: resume the music; each volume back to 1.0 only if its switch is on.
void enterForeground();

// --- effects -----------------------------------------------------------------------------------
/// How long after a scene starts its opening line comes, in seconds.
inline constexpr float kOpeningLineDelay = 0.2f;

/// Starts an effect once (not looping); a null name plays nothing. Returns the effect id (0: none).
unsigned play(const char* file, bool loop = false);
/// Starts several effects together (the pool's and the beach spa's two-part opening).
void playTogether(std::span<const char* const> files);
void stop(unsigned id);
void stopAll();
/// Praise with a cut: stops every effect, then plays `file` (null: only the stop). Returns its id.
unsigned playCut(const char* file);
/// Stops only the line kept in `kept`, plays `file` and keeps the new id there (pool water praise).
unsigned playReplacing(unsigned& kept, const char* file);

// --- pickers -----------------------------------------------------------------------------------
/// A random picker: the drawn 32-bit value is reduced by AND with `operand` or modulo `operand`,
/// and the result indexes `lines`; a null entry (or an index past the end) says nothing.
struct LinePicker {
  enum class Reduce : uint8_t { And, Modulo };
  Reduce reduce;
  uint32_t operand;
  std::span<const char* const> lines;

  uint32_t index(uint32_t drawn) const {
    if (reduce == Reduce::And) return drawn & operand;
    return operand == 0 ? 0 : drawn % operand;
  }
  const char* lineFor(uint32_t drawn) const {
    uint32_t i = index(drawn);
    return i < lines.size() ? lines[i] : nullptr;
  }
};

/// Draws one value and returns the picked line (may be null).
const char* pick(const LinePicker& picker);
/// Draws one value and plays the picked line; returns its id (0 when the entry is silent).
unsigned pickAndPlay(const LinePicker& picker);
/// The same after stopping every effect (praise with a cut).
unsigned pickAndPlayCut(const LinePicker& picker);
/// A line of a table indexed by a number the scene already has (null when out of range or silent).
const char* lineAt(std::span<const char* const> table, int index);

// --- line tables -------------------------------------------------------------------------------
// Opening lines, started 0.2 s in (the pool and the beach spa start two effects together).
extern const std::span<const char* const> kBathOpening;
extern const std::span<const char* const> kPoolOpening;
extern const std::span<const char* const> kBeachOpening;
extern const std::span<const char* const> kDanceOpening;
extern const std::span<const char* const> kMakeoverOpening;
extern const std::span<const char* const> kDressUpOpening;

// Praise and completion pickers.
extern const LinePicker kBathPraise;            ///< r AND 1, with a cut
extern const LinePicker kPoolPraise;            ///< r AND 1, with a cut, id kept
extern const LinePicker kPoolWaterPraise;       ///< r AND 1, replaces the kept line
extern const LinePicker kBeachPraise;           ///< r AND 3, 3 says nothing (3.0 s hold)
extern const LinePicker kBeachFood;             ///< r modulo 3
extern const LinePicker kDanceMusic;            ///< r modulo 3
extern const LinePicker kMakeoverCompletion;    ///< r AND 1, with a cut
extern const LinePicker kDressUpSparkle;        ///< r AND 3
extern const LinePicker kPoolChairChatter;      ///< r modulo 5
extern const LinePicker kPoolWaterChatter;      ///< r modulo 5

/// The makeover tools, in the order of their praise tables.
enum class MakeoverTool : uint8_t { Lipstick, EyeBrow, EyeLash, EyeShadow, Blush };
/// r modulo 9 into the tool's table; several values say nothing.
const LinePicker& makeoverPraise(MakeoverTool tool);

/// Dress-up categories, as far as praise goes.
enum class DressUpCategory : uint8_t { Dress, Hair, Shoes, Necklace, Earrings };
/// The praise number drawn when praise is accepted: dress, hair, shoes 1–12; necklace 10–13;
/// earrings 14–18.
int drawDressUpNumber(DressUpCategory category, uint32_t drawn);
/// The dress-up praise lines by number (0–18; 2, 4, 6, 8, 10 and 15 say nothing).
extern const std::span<const char* const> kDressUpPraise;

/// The beach spa's tap instructions by the scene's tap voice choice (1–3; others say nothing).
extern const std::span<const char* const> kBeachTapVoice;
/// The dance party's balloons line (said once per visit).
inline constexpr const char* kDanceBalloonsLine = "AW THE BALLOONS ARE VERY NICE .mp3";

/// Interval of the pool chatter, drawn once when it starts: 4 + 6·(r / 2^32) seconds, 4 to 10.
float chatterInterval(uint32_t drawn);

// Completion lines (each scene says when; most after stopping every effect).
inline constexpr const char* kBathCompletionLine = "IT WAS GREAT TIME TO HAVE A BATH.mp3";
inline constexpr const char* kPoolCompletionLine = "HAVING GOOD TIME .mp3";
inline constexpr const char* kDanceCompletionLine = "HAD A GREAT TIME OVER HERE .mp3";
inline constexpr const char* kDressUpCompletionLine = "WOW I AM ALL READY NOW .mp3";

// Common noises.
inline constexpr const char* kToolTap = "tap button.mp3";
inline constexpr const char* kButtonTap = "Other button.mp3";
inline constexpr const char* kEndingBurst = "ENDING PARTTICLE.mp3";

}  // namespace SoundRules
