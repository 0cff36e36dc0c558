// The title screen's tables: where every picture and character of the poolside stands, how each one
// idles, the background's frame loop and the characters' random animation cycle. Constants only;
// read on the game thread by MainScreen.
#pragma once
#include <array>

#include "engine/core/Types.h"

namespace main_layout {

/// How a picture of the poolside is sized: by the layout factors (1 at the design size), by a fixed
/// factor, or mirrored across at scale 1.
enum class Fit { Screen, Fixed, MirrorX };

/// A two-step idle that repeats forever: [scale to s1 and/or rotate to r1] in t1, then [scale to s2
/// and/or rotate to r2] in t2. Scales are relative to the fitted scale; degrees clockwise.
struct Sway {
  bool scales = false, rotates = false;
  float t1 = 0, s1 = 1, r1 = 0;
  float t2 = 0, s2 = 1, r2 = 0;
  bool active() const { return scales || rotates; }
};
constexpr Sway kStill{};
constexpr Sway scaleSway(float t1, float s1, float t2, float s2) {
  return {true, false, t1, s1, 0, t2, s2, 0};
}
constexpr Sway rotateSway(float t1, float r1, float t2, float r2) {
  return {false, true, t1, 1, r1, t2, 1, r2};
}
constexpr Sway bothSway(float t1, float s1, float r1, float t2, float s2, float r2) {
  return {true, true, t1, s1, r1, t2, s2, r2};
}

/// One picture or character of the poolside, in creation order. A skeleton entry names the stem of
/// its ".json"/".atlas" pair and its looping start animation.
struct Prop {
  const char* file;  // picture, or skeleton stem when `animation` is set
  engine::Vec2 pos;
  Fit fit;
  float scale;  // for Fit::Fixed
  engine::Vec2 anchor;
  int z;
  Sway idle;
  const char* animation = nullptr;
};

constexpr engine::Vec2 kCentre{0.5f, 0.5f};
constexpr engine::Vec2 kBottom{0.5f, 0.0f};

/// Which of kProps is the background (it gets the frame loop) and where the characters are.
enum PropIndex { kBackground = 0 };

// clang-format off
constexpr Prop kProps[] = {
    // file                       position      fit          scale anchor    z   idle
    {"main_bg01.png",             {512, 384},   Fit::Screen,  1,   kCentre,  0,  kStill},
    {"mainscreenR-chair.png",     {890, 433},   Fit::Screen,  1,   kCentre,  0,  kStill},
    {"mainscreenL-chair.png",     {129, 291},   Fit::Screen,  1,   kCentre,  0,  kStill},
    {"Phase3_Y3_obj01.png",       {440, 35},    Fit::Screen,  1,   kCentre,  10, scaleSway(3.5f, 1.03f, 3.5f, 1.0f)},
    {"Phase3_Y2_obj02.png",       {0, 95},      Fit::Screen,  1,   kCentre,  10, rotateSway(4.5f, -3, 4.5f, 3)},
    {"Phase3_Y_obj01.png",        {30, 35},     Fit::Screen,  1,   kCentre,  10, bothSway(3.5f, 1.02f, 5, 3.5f, 1.0f, -5)},
    {"Phase3_Y6_obj03.png",       {1080, 45},   Fit::Screen,  1,   kCentre,  10, rotateSway(4.5f, 2, 4.5f, -2)},
    {"Phase3_Y5_obj02.png",       {970, 0},     Fit::Screen,  1,   kBottom,  10, rotateSway(4.5f, -5, 4.5f, 5)},
    {"Phase3_Y4_obj01.png",       {832, 0},     Fit::Screen,  1,   kCentre,  10, bothSway(3.5f, 0.97f, 2, 3.5f, 1.0f, 0)},
    {"Phase3_Y8_obj02.png",       {0, 680},     Fit::Screen,  1,   kCentre,  0,  rotateSway(5.5f, 4, 5.5f, 0)},
    {"Phase3_Y7_obj01.png",       {80, 180},    Fit::Screen,  1,   kBottom,  0,  rotateSway(3.5f, -2, 3.5f, 0)},
    {"Phase3_Y9_obj01.png",       {845, 750},   Fit::MirrorX, 1,   kCentre,  0,  rotateSway(5.5f, -5, 5.5f, 0)},
    {"Phase3_Y9_obj01.png",       {1060, 720},  Fit::Screen,  1,   kCentre,  0,  rotateSway(5.5f, -1, 5.5f, 0)},
    {"bath.png",                  {544, 75},    Fit::Fixed,   0.7f, kCentre, 0,  kStill},
    {"char_1",                    {605, -70},   Fit::Fixed,   0.7f, kCentre, 0,  kStill, "idel_happy"},
    {"water.png",                 {546, 193},   Fit::Fixed,   0.7f, kCentre, 0,  kStill},
    {"man",                       {460, 256},   Fit::Fixed,   1.0f, kCentre, 0,  kStill, "Idle_Happy_Eb"},
    {"Sitting_Girl",              {128, 71},    Fit::Fixed,   0.7f, kCentre, 0,  kStill, "looking_arround_happy"},
    {"Sitting_Girl_1",            {781, 283},   Fit::Fixed,   0.6f, kCentre, 0,  kStill, "Idel"},
};
// clang-format on

/// The four characters slow down to this share of their authored speed.
constexpr float kCharacterTimeScale = 0.4f;

/// Clouds: each starts at x = -500, drifts 1600 to the right in 12 s and jumps back, waiting its
/// delay before every pass.
struct Cloud {
  float y;
  float delay;
};
constexpr const char* kCloudFile = "cloud01.png";
constexpr float kCloudStartX = -500;
constexpr float kCloudTravel = 1600;
constexpr float kCloudSeconds = 12;
constexpr Cloud kClouds[] = {{730, 0}, {750, 3}, {700, 6}};
/// Clouds go in right after the background, before the chairs.
constexpr int kCloudsAfterProp = kBackground;

/// The poolside's shimmer: 15 frames of 0.15 s, started 0.1 s in.
constexpr const char* kBackgroundFrames[] = {
    "main_bg01.png", "main_bg02.png", "main_bg03.png", "main_bg04.png", "main_bg05.png",
    "main_bg05.png", "main_bg05.png", "main_bg05.png", "main_bg04.png", "main_bg03.png",
    "main_bg02.png", "main_bg01.png", "main_bg01.png", "main_bg01.png", "main_bg01.png",
};
constexpr float kBackgroundFrameSeconds = 0.15f;
constexpr float kBackgroundAnimDelay = 0.1f;

/// The title's place, and its sound.
constexpr engine::Vec2 kTitlePos{507, 550};
constexpr int kTitleZ = 5;
constexpr const char* kTitleVoice = "sorvella.mp3";

/// The buttons' menus (the music and voice pictures depend on the switches).
constexpr engine::Vec2 kPlayPos{415, 140};
constexpr engine::Vec2 kMusicPos{600, 140};
constexpr engine::Vec2 kVoicePos{750, 140};
constexpr engine::Vec2 kLanguagePos{50, 710};
constexpr int kButtonZ = 10;

/// Every 2.0 s one animation is queued on each character, picked by r mod 6. Columns, in order:
/// Sitting_Girl_1, Sitting_Girl, char_1, man. A cell marked `now` replaces the running animation
/// instead of queueing behind it.
struct Cue {
  const char* name;
  bool now = false;
};
enum Character { kSittingGirl1, kSittingGirl, kBathingGirl, kMan, kCharacterCount };
// clang-format off
constexpr std::array<Cue, kCharacterCount> kRandomAnimations[] = {
    //  Sitting_Girl_1      Sitting_Girl                  char_1                        man
    {{{"Idel"},           {"idel_EB"},                  {"idel"},                     {"Right_Happy"}}},
    {{{"Idel", true},     {"Idel"},                     {"looking_arround"},          {"Left_Happy"}}},
    {{{"idel_EB"},        {"idel_happy_EB"},            {"left_side_looking_happy"},  {"Idle"}}},
    {{{"Idel_Eb"},        {"left_side_looking_happy"},  {"idel_happy_EB"},            {"Idle_Happy"}}},
    {{{"Idel"},           {"looking_arround_happy"},    {"Idle_Eb"},                  {"Idle_Happy_Eb"}}},
    {{{"Idel_Eb"},        {"right_side_looking_happy"}, {"looking_arround"},          {"Idle_Eb"}}},
};
// clang-format on
/// The skeleton stems of the columns above, to find them among kProps.
constexpr const char* kCharacterStems[kCharacterCount] = {"Sitting_Girl_1", "Sitting_Girl", "char_1",
                                                           "man"};

/// Slowed down to 0.4, every cue lasts 3 s or more while a new one comes every 2 s, so the queue
/// would grow for as long as the title shows; past this many waiting cues a new one is dropped (the
/// picks are random, so nothing a child could tell apart is lost).
constexpr int kMaxQueuedCues = 8;

constexpr float kIdleActionEvery = 4.0f;
constexpr float kRandomAnimationEvery = 2.0f;
constexpr float kTitleTapGateSeconds = 2.4f;
constexpr float kHomeNoticeDelay = 1.5f;

}  // namespace main_layout
