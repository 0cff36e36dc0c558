// The resort map's tables: the five places in the order a touch tests them, what rides on them, the
// decor with its idles, the trees, the bird's flight and the buttons. Constants only; read on the
// game thread by LevelScreen.
#pragma once
#include "engine/core/Types.h"

namespace engine {
class Scene;
}

namespace level_layout {

constexpr engine::Vec2 kCentre{0.5f, 0.5f};
constexpr engine::Vec2 kBottom{0.5f, 0.0f};
constexpr engine::Vec2 kTopRight{1.0f, 1.0f};

constexpr const char* kBackgroundFile = "LevelScreen_Ipad_Bg.png";

/// A wait inside a place's breathing: none, a fixed second, w (0 or 1 s) or w2 (1 or 2 s). The
/// random ones are drawn once, separately, when the action is built.
enum class Wait { None, One, W, W2 };
/// A place's idle: [wait lead], scale to 0.97 in 1 s, back to 1 in 1 s, [wait trail], forever.
struct Breathe {
  bool on = false;
  Wait lead = Wait::None, trail = Wait::None;
};
constexpr float kBreatheScale = 0.97f;

/// A frame loop over the pictures of a printf family, %d = 1 .. count.
struct Frames {
  const char* format = nullptr;  // printf format with one %d
  int count = 0;
  float seconds = 0.1f;
};

/// The five places, in the order every touch tests them.
struct HotSpot {
  const char* file;
  engine::Vec2 pos;
  int z;
  int level;  // whichLevel it sets
  Breathe idle;
  Frames frames;
};
enum Place { kDressUpBuilding, kBeach, kMakeoverBuilding, kBathtub, kSwimmingPool, kPlaceCount };
// clang-format off
constexpr HotSpot kHotSpots[kPlaceCount] = {
    // file                                          position     z  level idle
    {"LevelScreen_Dressup_Building.png",             {155, 612},  1, 5,    {true, Wait::One, Wait::W}},
    {"LevelScreen_Beach_Beach.png",                  {698, 605},  5, 3,    {true, Wait::W, Wait::None}},
    {"LevelScreen_Makeover_Makover_Building.png",    {816, 189},  1, 4,    {true, Wait::W, Wait::W2}},
    {"LevelScreen_Bathtub.png",                      {183, 227},  1, 1,    {}},
    {"LevelScreen_Swimming_Pool1.png",               {538, 439},  1, 2,    {}, {"LevelScreen_Swimming_Pool%d.png", 5}},
};
// clang-format on

/// A picture or character that rides on another node, in that node's own coordinates. `animation`
/// set: `file` is a skeleton stem and this is its looping start animation.
enum class Swing { None, Shoe, Brush, Kick };
struct Rider {
  const char* file;
  engine::Vec2 pos;
  float scaleX, scaleY;
  engine::Vec2 anchor;
  int z;
  Swing swing = Swing::None;
  const char* animation = nullptr;
};
// clang-format off
constexpr Rider kDressUpRiders[] = {
    {"LevelScreen_Dressup_Cap.png",          {189, 208}, 1, 1, kCentre, 1},
    {"LevelScreen_Dressup_Shoe.png",         {269, 176}, 1, 1, kCentre, 1, Swing::Shoe},
};
constexpr Rider kMakeoverRiders[] = {
    {"LevelScreen_Makeover_Makeup_BOx.png",  {215, 308}, 1, 1, kCentre, 1},
    {"LevelScreen_Makeover_Lipsstick.png",   {141, 305}, 1, 1, kCentre, 1},
    {"LevelScreen_Makeover_Brusk.png",       {221, 271}, 1, 1, kCentre, 1, Swing::Brush},
};
constexpr Rider kBathtubRiders[] = {
    {"bath view",                            {185, 117}, -0.2f, 0.2f, kCentre,   4, Swing::None, "Idle"},
    {"BV_charleg.png",                       {186, 131}, -0.2f, 0.2f, kTopRight, 1, Swing::Kick},
};
// The beach chair on the beach, and the girl lying on the chair.
constexpr Rider kBeachChair =
    {"chair-body.png",                       {176, 118}, 0.3f, 0.3f, kCentre, 5};
constexpr Rider kBeachChairGirl =
    {"swimming view",                        {129, 185}, 0.5f, 0.5f, kCentre, 10, Swing::None, "Idle"};
constexpr Rider kPoolGirl =
    {"swimming view",                        {70, 7},    0.2f, 0.2f, kCentre, 10, Swing::None, "Idle"};
constexpr Rider kPoolBoy =
    {"man1",                                 {38, 66},   0.6f, 0.6f, kCentre, 6,  Swing::None, "Idle_Eb"};
// clang-format on

/// The decor's idles.
enum class Motion { None, Frames, Bird, Shuttle, Hop, PalmSway, Balloons };
struct Decor {
  const char* file;
  engine::Vec2 pos;
  int z;
  engine::Vec2 anchor;
  Motion motion;
  engine::Vec2 a{}, b{};  // Shuttle: move to a, then to b
  float t1 = 0, t2 = 0;   // Shuttle: the two legs; Hop: the jump's length
  float height = 0;       // Hop: the jump's height
  Frames frames{};
  const Rider* rider = nullptr;
};
enum DecorIndex { kWater, kBird, kShark, kBike, kTubeFloat, kGirlFloat, kPalm, kGirlBody, kBoyBody,
                  kBall, kPoolTube, kBalloons, kDecorCount };
// clang-format off
constexpr Decor kDecor[kDecorCount] = {
    // file                                    position     z    anchor   motion
    {"LevelScreen_Water-animation1.png",       {793, 631},  0,   kCentre, Motion::Frames,  {}, {}, 0, 0, 0, {"LevelScreen_Water-animation%d.png", 5}},
    {"LevelScreen_Bird (1).png",               {-250, 200}, 100, kCentre, Motion::Bird,    {}, {}, 0, 0, 0, {"LevelScreen_Bird (%d).png", 5}},
    {"LevelScreen_Shark.png",                  {861, 734},  1,   kCentre, Motion::Shuttle, {781, 734}, {941, 734}, 15, 15},
    {"LevelScreen_Beach_Bike_Movable.png",     {1002, 715}, 1,   kCentre, Motion::Shuttle, {992, 715}, {1012, 715}, 5, 5},
    {"LevelScreen_Beach_Tube_Float.png",       {969, 621},  1,   kCentre, Motion::Hop,     {}, {}, 3, 0, 5},
    {"LevelScreen_Beach_GirlFloat.png",        {903, 665},  1,   kCentre, Motion::Hop,     {}, {}, 2, 0, 3},
    {"LevelScreen_Beach_Palm_Tree.png",        {680, 566},  1,   kCentre, Motion::PalmSway},
    {"LevelScreen_Swimming_Girl_Body.png",     {581, 411},  1,   kCentre, Motion::None,    {}, {}, 0, 0, 0, {}, &kPoolGirl},
    {"LevelScreen_Swimming_Boy_Body.png",      {526, 404},  1,   kCentre, Motion::None,    {}, {}, 0, 0, 0, {}, &kPoolBoy},
    {"LevelScreen_Swimming_Ball.png",          {517, 355},  1,   kCentre, Motion::Shuttle, {507, 357}, {517, 355}, 2, 2},
    {"LevelScreen_Swimming_Tube.png",          {600, 348},  1,   kCentre, Motion::Hop,     {}, {}, 2, 0, 3},
    {"LevelScreen_Balloons.png",               {144, 408},  1,   kBottom, Motion::Balloons},
};
// clang-format on

/// The balloons sway 5° to the left, through upright to 5° to the right and back, every 4 s.
constexpr float kBalloonSway = 5;
constexpr float kBalloonSwaySeconds = 4;

/// Trees: anchored at their foot, each sways after its own delay of 0.3 + 0.6·u s.
struct TreeRow {
  const char* file;
  int count;
  engine::Vec2 at[7];
};
// clang-format off
constexpr TreeRow kTrees[] = {
    {"LevelScreen_Tree1.png", 7, {{-19, 321}, {22, 186}, {258, 760}, {347, 750}, {321, 259}, {627, 138}, {689, 29}}},
    {"LevelScreen_Tree2.png", 5, {{828, 419}, {312, 375}, {478, 220}, {488, 36}, {397, 664}}},
    {"LevelScreen_Tree3.png", 3, {{1007, 370}, {1023, 121}, {5, 620}}},
    {"LevelScreen_Tree4.png", 4, {{-9, 422}, {738, 459}, {453, 702}, {-2, 523}}},
    {"LevelScreen_Tree5.png", 3, {{1002, 254}, {451, 759}, {16, 497}}},
    {"LevelScreen_Tree6.png", 3, {{346, 50}, {995, 25}, {927, 27}}},
};
// clang-format on
constexpr int kTreeZ = 1;
constexpr float kTreeDelayMin = 0.3f, kTreeDelayRange = 0.6f;

/// The bird: from x = -250 at a random height across to x = 1500, in 8 to 10 s, singing meanwhile.
constexpr float kBirdStartX = -250, kBirdEndX = 1500;
constexpr float kBirdStartY = 200, kBirdStartRange = 500, kBirdEndRange = 550;
constexpr float kBirdSeconds = 8, kBirdExtraSeconds = 2;
constexpr const char* kBirdSound = "BIRD.mp3";

/// Buttons: the language button sits just right of the back button (its width decides).
constexpr engine::Vec2 kBackPos{50, 718};
constexpr float kLanguageGap = 10;
constexpr int kButtonZ = 10;

constexpr int kParticleZ = 200;
constexpr int kPopupZ = 100;
constexpr float kFullAdDelay = 1.5f;
constexpr float kBackButtonDelay = 0.5f;  // lets the click sound play before the fade

/// The map's four characters turn sad after this long without a visit.
constexpr float kInactivityDelay = 15.0f;
constexpr float kHappyEvery = 10.0f;

}  // namespace level_layout
