// Where everything of the dance party stands and how it moves: the beach (with the spa's chosen
// lights and tub design), the sprite-built girl and boy with their skeleton heads, the sun, the four
// party buttons, the balloons, the dancing lights, the request pop-ups, and the timing and frames of
// the four shows. Design units of the 1024 × 768 space; "design" scale is (sx, sy), "mean" scale is
// sm = (sx + sy) / 2. Constants only: any thread.
#pragma once
#include "engine/core/Types.h"

namespace party {

using engine::Vec2;

/// How a picture is scaled: not at all, by k × (sx, sy), or by k × sm.
enum class Fit { None, Design, Mean };

/// Which node a picture goes into.
enum class Parent { Scene, GirlHead, BoyHead };

/// One still picture: where it stands, in which node, at which z, scale, anchor and opacity.
struct PictureDef {
  const char* picture;
  Vec2 at;
  int z = 0;
  Fit fit = Fit::Design;
  float k = 1;
  Parent parent = Parent::Scene;
  Vec2 anchor{0.5f, 0.5f};
  int opacity = 255;
};

// --- the beach -----------------------------------------------------------------------------------

//                                      picture               position    z  fit
inline constexpr PictureDef kBackground{"main_bg01.png",      {512, 384}};
inline constexpr PictureDef kLeftChair{"L-chair.png",         {125, 320}};
inline constexpr PictureDef kRightChair{"R-chair.png",        {900, 450}};
inline constexpr PictureDef kBathtub{"Phase3_bath.png",       {510, 80},  1};
inline constexpr PictureDef kBathWater{"Phase3_water.png",    {510, 250}, 3};
inline constexpr PictureDef kTap{"tap-on.png",                {790, 235}, 5};
/// The spa's choice, shown only when `topLightNo` is not 0 ("%d" is `topLightNo`).
inline constexpr PictureDef kDanglingLights{"usedTopDecoLight%d.png", {508, 705}, 0, Fit::Mean};
inline constexpr PictureDef kTubDesign{"usedBottomDeco%d.png",        {510, 80},  1, Fit::Mean};

/// The background's frames, 0.15 s each, for ever (started 0.1 s after the background).
inline constexpr const char* kBackgroundFrames[] = {
    "Phase3_bg01.png", "Phase3_bg02.png", "Phase3_bg03.png", "Phase3_bg04.png", "Phase3_bg05.png",
    "Phase3_bg05.png", "Phase3_bg05.png", "Phase3_bg05.png", "Phase3_bg04.png", "Phase3_bg03.png",
    "Phase3_bg03.png", "Phase3_bg01.png", "Phase3_bg01.png", "Phase3_bg01.png", "Phase3_bg01.png",
};
inline constexpr float kBackgroundFrameTime = 0.15f;
inline constexpr float kBackgroundAnimDelay = 0.1f;

inline constexpr const char* kSunJson = "Sun.json";
inline constexpr const char* kSunAtlas = "Sun.atlas";
inline constexpr Vec2 kSunAt{587, 625};
inline constexpr float kSunLookEvery = 3;

/// Clouds drift right by kCloudDrift in kCloudDriftTime, jump back, wait 0.01 s, for ever; cloud k
/// first waits kCloudStagger·k seconds (every round).
inline constexpr const char* kCloud = "cloud01.png";
inline constexpr Vec2 kClouds[] = {{-500, 725}, {-500, 675}, {-500, 700}};
inline constexpr Vec2 kCloudDrift{1800, 0};
inline constexpr float kCloudDriftTime = 12, kCloudStagger = 3, kCloudRest = 0.01f;

/// One half of a beach object's endless swing: in `time` seconds to `scale` × sx (when it scales)
/// and to `angle` degrees (when it turns).
struct Swing {
  float time;
  float scale;  // 0: keeps its scale
  float angle;
  bool turns;
};
struct BeachObjectDef {
  const char* picture;
  Vec2 at;
  int z;
  Vec2 anchor;
  bool mirrored;
  Swing there, back;
};
inline constexpr Vec2 kMid{0.5f, 0.5f}, kFoot{0.5f, 0};
//                                   picture                 position    z   anchor mirrored  there                    back
inline constexpr BeachObjectDef kBeachObjects[] = {
    {"Phase3_Y3_obj01.png", {440, 35},   10, kMid,  false, {3.5f, 1.03f, 0, false}, {3.5f, 1, 0, false}},
    {"Phase3_Y2_obj02.png", {0, 95},     10, kMid,  false, {4.5f, 0, -3, true},     {4.5f, 0, 3, true}},
    {"Phase3_Y_obj01.png",  {30, 35},    10, kMid,  false, {3.5f, 1.02f, 5, true},  {3.5f, 1, -5, true}},
    {"Phase3_Y6_obj03.png", {1080, 45},  10, kMid,  false, {4.5f, 0, 2, true},      {4.5f, 0, -2, true}},
    {"Phase3_Y5_obj02.png", {970, 0},    10, kFoot, false, {4.5f, 0, -5, true},     {4.5f, 0, 5, true}},
    {"Phase3_Y4_obj01.png", {832, 0},    10, kMid,  false, {3.5f, 0.97f, 2, true},  {3.5f, 1, 0, true}},
    {"Phase3_Y8_obj02.png", {0, 680},    0,  kMid,  false, {5.5f, 0, 4, true},      {5.5f, 0, 0, true}},
    {"Phase3_Y7_obj01.png", {80, 180},   0,  kFoot, false, {3.5f, 0, -2, true},     {3.5f, 0, 0, true}},
    {"Phase3_Y9_obj01.png", {845, 750},  0,  kMid,  true,  {5.5f, 0, -5, true},     {5.5f, 0, 0, true}},
    {"Phase3_Y9_obj01.png", {1060, 720}, 0,  kMid,  false, {5.5f, 0, -5, true},     {5.5f, 0, 0, true}},
};

// --- the girl and the boy ------------------------------------------------------------------------

/// The head layers: plain layers, anchor (0.5, 0), at y = 5.
inline constexpr Vec2 kHeadLayerAnchor{0.5f, 0};
inline constexpr Vec2 kHeadLayerAt{0, 5};
inline constexpr int kGirlHeadZ = -1, kBoyHeadZ = -7;

inline constexpr Vec2 kBottom{0.5f, 0};
//                                         picture                        position    z    fit          k     parent
inline constexpr PictureDef kGirlBody{"girl_body.png",                    {580, 330}, 2};
inline constexpr PictureDef kGirlEyeWhites[] = {
    {"P4G_girl_eyeback_L_03.png", {557, 448}, -2, Fit::Design, 1.2f, Parent::GirlHead},
    {"P4G_girl_eyeback_R_03.png", {600, 448}, -2, Fit::Design, 1.2f, Parent::GirlHead},
};
inline constexpr PictureDef kGirlEyeballs[] = {
    {"P4G_girl_eyeball_L_03.png", {602, 448}, -1, Fit::Design, 1, Parent::GirlHead},
    {"P4G_girl_eyeball_R_03.png", {557, 448}, -1, Fit::Design, 1, Parent::GirlHead},
};
inline constexpr PictureDef kGirlFace{"P4G_face_0f_girl_03.png",   {580, 290}, 1, Fit::Design, 1, Parent::GirlHead, kBottom};
inline constexpr PictureDef kGirlLips{"P4G_char1_lips_1.png",      {579, 410}, 2, Fit::Design, 1, Parent::GirlHead};
inline constexpr PictureDef kGirlEyelids{"P4G_girl_eye_ani_1_03.png", {580, 450}, 2, Fit::Design, 1, Parent::GirlHead};
inline constexpr PictureDef kGirlHair{"P4G_hair_of_girl_03.png",   {580, 295}, -10, Fit::Design, 1, Parent::Scene, kBottom};
inline constexpr PictureDef kGirlLeftHand{"P4G_L-hand01.png",      {580, 330}, 5};
inline constexpr PictureDef kGirlRightHand{"P4G_R-hand01.png",     {580, 330}, 5};
inline constexpr PictureDef kBoyBody{"P4B_body.png",               {340, 300}, 5};
inline constexpr PictureDef kBoyRightHand{"P4B_R-hand-01.png",     {340, 300}, 10};
inline constexpr PictureDef kBoyEyeWhites[] = {
    {"P4B_boy_eyeback_L_03.png", {364, 494}, 0, Fit::Design, 1, Parent::BoyHead},
    {"P4B_boy_eyeback_R_03.png", {411, 494}, 0, Fit::Design, 1, Parent::BoyHead},
};
inline constexpr PictureDef kBoyEyeballs[] = {
    {"P4B_boy_eyeball_L_03.png", {364, 494}, 0, Fit::Design, 1, Parent::BoyHead},
    {"P4B_boy_eyeball_R_03.png", {411, 494}, 0, Fit::Design, 1, Parent::BoyHead},
};
inline constexpr PictureDef kBoyFace{"P4B_face_of_boy.png",        {385, 420}, 0, Fit::Design, 1, Parent::BoyHead, kBottom};
inline constexpr PictureDef kBoyEyelids{"P4B_boy_eye_ani_1_03.png", {388, 495}, 0, Fit::Design, 1, Parent::BoyHead, kMid, 0};
inline constexpr PictureDef kBoyNose{"P4B_boy_nose_03.png",        {390, 480}, 0, Fit::Design, 1, Parent::BoyHead};
inline constexpr PictureDef kBoyLips{"P4B_char1_lips_3.png",       {390, 450}, 0, Fit::Design, 1, Parent::BoyHead};

/// The skeleton heads: the princess driven by the mood family, the boy beside her.
struct SkeletonDef {
  const char* json;
  const char* atlas;
  const char* firstAnimation;
  Vec2 at;
  float k;  // × design scale
  int z;
};
inline constexpr SkeletonDef kPrincess{"swimming view.json", "swimming view.atlas", "Idle", {549, 232}, 0.5f, 20};
inline constexpr SkeletonDef kBoy{"man1.json", "man1.atlas", "Idle_Eb", {383, 370}, 1.6f, 6};

/// The girl's right hand goes above the princess while she pops, behind her afterwards.
inline constexpr int kHandAboveZ = 25, kHandBehindZ = 19;

// --- moods ---------------------------------------------------------------------------------------

inline constexpr float kInactivityDelay = 15;
inline constexpr float kEyeBlinkEvery = 4;
inline constexpr float kRandomAnimationEvery = 3;
/// The boy's frame blink waits this long after the girl's starts.
inline constexpr float kBoyBlinkDelay = 2.09f;
inline constexpr const char* kGirlBlink[] = {
    "P4G_girl_eye_ani_1_03.png", "P4G_girl_eye_ani_2_03.png", "P4G_girl_eye_ani_3_03.png",
    "P4G_girl_eye_ani_4_03.png", "P4G_girl_eye_ani_3_03.png", "P4G_girl_eye_ani_2_03.png",
    "P4G_girl_eye_ani_1_03.png",
};
inline constexpr const char* kBoyBlink[] = {
    "P4B_boy_eye_ani_1_03.png", "P4B_boy_eye_ani_2_03.png", "P4B_boy_eye_ani_3_03.png",
    "P4B_boy_eye_ani_2_03.png", "P4B_boy_eye_ani_1_03.png",
};

/// randomAnimation by r AND 3: what the boy and the princess queue (once, after the current one).
struct RandomPair {
  const char* boy;
  const char* princess;
};
inline constexpr RandomPair kRandomAnimations[4] = {
    {"Down_Happy", "Down_Happy"},
    {"Down_Right_Happy", "Down_Right_Happy"},
    {"Idle_Eb", "Idle(Eb)"},
    {"Idle_Happy_Eb", "Idle_Happy"},
};

// --- the party buttons ---------------------------------------------------------------------------

/// The four shows, numbered as their pop-ups: 1 drinks, 2 pow, 3 balloons, 4 dancing lights.
enum Show { Drinks = 1, Pow = 2, Balloons = 3, DancingLights = 4 };
inline constexpr int kShowCount = 4;

/// A button's endless idle: rock (rotate to `a`, then to `b`) or breathe (scale to a·sm, b·sm).
enum class Idle { Rock, Breathe };
struct ButtonDef {
  const char* picture;
  Vec2 at;
  float k;  // × sm
  Vec2 anchor;
  int z;
  Idle idle;
  float a, b, time;
};
//                                   picture             position    k     anchor       z   idle           a      b      time
inline constexpr ButtonDef kButtons[kShowCount] = {
    {"P4_button01.png", {550, 200}, 1,    kMid,        50, Idle::Breathe, 1.03f, 0.97f, 0.5f},  // drinks
    {"P4_button02.png", {700, 175}, 1,    kMid,        50, Idle::Rock,    6,     -6,    1},     // pow
    {"P4_button03.png", {420, 125}, 1.2f, {1, 0},      50, Idle::Rock,    -5,    5,     0.5f},  // balloons
    {"P4_button04.png", {950, 270}, 0.6f, kMid,        0,  Idle::Breathe, 0.63f, 0.6f,  0.5f},  // radio
};
/// The radio while the music plays: scale to 0.62·sm and back in 0.1 s, rotate ±2° in 0.05 s.
inline constexpr float kRadioShakeScale = 0.62f, kRadioShakeScaleTime = 0.1f;
inline constexpr float kRadioShakeAngle = 2, kRadioShakeAngleTime = 0.05f;

/// The music waves above the radio (hidden but while the music plays).
inline constexpr const char* kMusicWaves = "musicWave2.plist";
inline constexpr Vec2 kMusicWavesAt{950, 270};
inline constexpr float kMusicWavesK = 0.75f;  // × sm
inline constexpr int kMusicWavesZ = 1;

// --- pop-ups -------------------------------------------------------------------------------------

inline constexpr Vec2 kPopupAt{730, 535};
inline constexpr const char* kPopups[kShowCount] = {"popup03.png", "popup04.png", "popup05.png", "popup06.png"};
/// The first request comes 5 s in; after an answer (or a pick of one already shown) every 5 s.
inline constexpr float kFirstPopupDelay = 5, kPopupRetry = 5;
inline constexpr float kLevelCheckEvery = 1;
/// Pop-up states.
inline constexpr int kNeverShown = 0, kShowing = 1, kAnswered = 2;

// --- the shows -----------------------------------------------------------------------------------

/// How long touch stays off after each show starts (by show number - 1).
inline constexpr float kTouchBack[kShowCount] = {5, 5, 4.1f, 6};
inline constexpr float kVocalDelay = 0.3f;
inline constexpr float kReactionEvery = 1.8f;

/// A noise that repeats during a show: every `every` seconds, `times` times, the first after `first`.
struct Noise {
  const char* file;
  float every;
  unsigned times;
  float first;
};
inline constexpr Noise kCheers{"Cheers Glass.mp3", 1, 4, 1};
inline constexpr Noise kBugle{"bugle.mp3", 1, 4, 1};
inline constexpr Noise kBalloonPop{"Balloon pop.mp3", 1, 2, 2};

/// A hand's frames in a show: after `delay`, `intro` once, `loop` `times` times, then `rest` once.
struct HandDance {
  float delay;
  float frameTime;
  const char* intro[2];   // null-ended
  const char* loop[4];    // null-ended
  int times;
  const char* tail[4];    // null-ended, played once after the loop (the last one is the rest pose)
};
inline constexpr const char* kBoyHandRest = "P4B_R-hand-01.png";
inline constexpr const char* kGirlHandRest = "P4G_R-hand01.png";

inline constexpr HandDance kBoyDrinks{0.5f, 0.5f, {"P4B_R-hand02-01.png"}, {"P4B_R-hand02-01.png", "P4B_R-hand02-02.png"}, 4, {kBoyHandRest}};
inline constexpr HandDance kGirlDrinks{0.5f, 0.5f, {"P4G_R-hand02.png"}, {"P4G_R-hand03-01.png", "P4G_R-hand03-02.png"}, 4, {kGirlHandRest}};
inline constexpr HandDance kBoyPow{0.5f, 0.5f, {"P4B_R-hand03.png"}, {"P4B_R-hand04-01.png", "P4B_R-hand04-02.png"}, 4, {kBoyHandRest}};
inline constexpr HandDance kGirlPow{0.19f, 0.5f, {"P4G_R-hand04.png"}, {"P4G_R-hand05.png", "P4G_R-hand06.png"}, 4, {kGirlHandRest}};
inline constexpr HandDance kBoyBalloons{1, 1, {}, {"P4B_R-hand05-01.png", "P4B_R-hand05-02.png", "P4B_R-hand05-01.png"}, 1, {kBoyHandRest}};
inline constexpr HandDance kGirlBalloons{1, 1, {}, {"P4G_R-hand07-01.png", "P4G_R-hand07-02.png", "P4G_R-hand07-03.png"}, 1, {kGirlHandRest}};
inline constexpr HandDance kBoyDance{0.5f, 0.25f, {}, {"P4B_R-hand06-01.png", "P4B_R-hand06-02.png", "P4B_R-hand06-03.png"}, 6, {kBoyHandRest}};
inline constexpr HandDance kGirlDance{0.5f, 0.25f, {}, {"P4G_R-hand08-01.png", "P4G_R-hand08-02.png", "P4G_R-hand08-03.png"}, 6, {kGirlHandRest}};

/// The pow show: the girl's hand comes above the princess at 0.4 s and goes behind her at 4.5 s.
inline constexpr float kHandAboveAt = 0.4f, kHandBehindAt = 4.5f;

/// Balloons: strings, then balloons riding on them (in the string's own space).
struct BalloonDef {
  Vec2 stringAt;
  float stringAngle;
  int stringZ;
  const char* picture;
  const char* burst;
  Vec2 at;  // on its string
  float angle;
  float wait;  // before it bursts
};
inline constexpr const char* kBalloonString = "P4_balloon-rope.png";
inline constexpr BalloonDef kBalloons[] = {
    {{870, 170}, -25, 51, "P4_orange.png",   "P4_orange-blast.png",   {10, 400}, 20, 3},
    {{870, 180}, -32, 50, "P4_pink.png",     "P4_pink-blast.png",     {10, 410}, 40, 2},
    {{870, 185}, -62, 50, "P4_lovender.png", "P4_lovender-blast.png", {10, 425}, 55, 2},
};
inline constexpr int kBalloonZ = 10;
inline constexpr float kStringShown = 4;
inline constexpr float kBurstFrame = 0.1f, kBurstGrow = 1.5f, kBurstGrowTime = 0.15f, kBurstFade = 0.1f;

/// The dancing lights over the party, with the boy's head nodding to the music.
inline constexpr PictureDef kDancingLights{"P4_DL_ani01.png", {512, 475}, 25, Fit::Mean, 1, Parent::Scene, kMid, 0};
inline constexpr const char* kDancingLightFrames[] = {
    "P4_DL_ani02.png", "P4_DL_ani03.png", "P4_DL_ani04.png", "P4_DL_ani01.png",
    "P4_DL_ani02.png", "P4_DL_ani03.png", "P4_DL_ani04.png", "P4_DL_ani01.png",
    "P4_DL_ani02.png", "P4_DL_ani03.png", "P4_DL_ani04.png", "P4_DL_ani01.png",
    "P4_DL_ani02.png", "P4_DL_ani03.png", "P4_DL_ani04.png", "P4_DL_ani03.png",
    "P4_DL_ani04.png", "P4_DL_ani01.png",
};
inline constexpr float kDancingLightsDelay = 0.5f, kDancingLightsFrameTime = 0.25f, kDancingLightsFade = 0.1f;
/// The boy's head nods: (wait, angle, time) steps; a step with time 0 is only a wait.
struct Nod {
  float wait, angle, time;
};
inline constexpr Nod kBoyNod[] = {
    {0.5f, 0.25f, 0.12f}, {0, -0.25f, 0.25f}, {0.5f, 0.25f, 0.25f}, {0.5f, -0.25f, 0.25f}, {0, 0, 0.12f},
};
inline constexpr float kMusicStopsAt = 5.5f;
inline constexpr const char* kDancingLightSound = "dancing light.mp3";
inline constexpr const char* kDanceMusic = "last dancing light music track.mp3";
inline constexpr const char* kWonderfulMusic = "wonderful music.mp3";
inline constexpr const char* kBalloonsCheer = "ahha balloons.mp3";

/// The reaction of both characters to each button (by show number - 1).
inline constexpr const char* kReactions[kShowCount] = {"Down_Happy", "Down_Happy", "Down_Happy", "Right_Happy"};
/// Each pop-up try turns the princess this way first.
inline constexpr const char* kPopupLook = "Up_Right_Happy";

/// The completion: the burst comes at once, without its own sound.
inline constexpr float kCompletionBurstDelay = 0.0001f;

}  // namespace party
