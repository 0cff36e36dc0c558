// Where everything of the beach spa stands: the scenery, the sprite-built girl in her two holder
// layers, the princess and the sun, the water drops on her face, the tub and tap, the swaying beach
// objects and every tool, target and control in its starting place. Design units of the 1024 × 768
// space; rows in the order the scene creates them (equal z draws in this order). Constants only:
// any thread.
#pragma once
#include "engine/core/Types.h"

namespace beachspa {

using engine::Vec2;

/// How a picture is scaled when placed: by the design factors, by their mean, or not at all.
enum class Fit { Design, Mean, None };

/// A picture placed in the scene layer (or a holder layer).
struct PictureDef {
  const char* picture;
  Vec2 at;
  int z;
  Fit fit;
  Vec2 anchor{0.5f, 0.5f};
};

// --- scenery ---------------------------------------------------------------------------------------

inline constexpr PictureDef kBackground{"main_bg01.png", {512, 384}, 0, Fit::Design};
inline constexpr const char* kCloud = "cloud01.png";
inline constexpr Vec2 kCloudStarts[] = {{-500, 730}, {-500, 750}, {-500, 700}};
/// Each cloud waits 3·k s, drifts this far in 12 s and jumps back, for ever.
inline constexpr Vec2 kCloudDrift{1600, 0};
inline constexpr float kCloudDriftTime = 12;
inline constexpr float kCloudStagger = 3;
inline constexpr const char* kEatingSparkle = "EatingParticle.plist";
inline constexpr Vec2 kEatingSparkleAt{579, 401};
inline constexpr int kEatingSparkleZ = 300;
inline constexpr PictureDef kLeftChair{"L-chair.png", {125, 320}, 0, Fit::Design};
inline constexpr PictureDef kRightChair{"R-chair.png", {900, 450}, 0, Fit::Design};
inline constexpr PictureDef kBathtub{"Phase3_bath.png", {510, 80}, 0, Fit::Design};

/// The background's frame animation: pictures 1 2 3 4 5 5 5 5 4 3 2 1 1 1 1 at 0.15 s each.
inline constexpr const char* kBackgroundFrame = "main_bg0%d.png";
inline constexpr int kBackgroundFrames[] = {1, 2, 3, 4, 5, 5, 5, 5, 4, 3, 2, 1, 1, 1, 1};
inline constexpr float kBackgroundFrameTime = 0.15f;
inline constexpr float kBackgroundAnimDelay = 0.1f;

// --- the sprite-built girl -------------------------------------------------------------------------

/// Layer A holds her body and hands; layer B (below the background) her face, eyes, lips and hair.
inline constexpr int kFigureLayerAZ = 0;
inline constexpr int kFigureLayerBZ = -1;
enum class Holder { A, B };
struct FigurePartDef {
  const char* picture;
  Vec2 at;
  Holder holder;
  int z;
  Vec2 anchor{0.5f, 0.5f};
};
enum FigurePart {
  Body, LeftEyeWhite, RightEyeWhite, LeftEyeball, RightEyeball, Face, Lips, Eyelids, Hair,
  LeftHand, RightHand, kFigurePartCount
};
inline constexpr FigurePartDef kFigure[kFigurePartCount] = {
    {"girl_body.png",          {580, 325}, Holder::A, 0},
    {"girl_eyeback_L_03.png",  {557, 448}, Holder::B, 0},
    {"girl_eyeback_R_03.png",  {600, 448}, Holder::B, 0},
    {"girl_eyeball_L_03.png",  {602, 448}, Holder::B, 0},
    {"girl_eyeball_R_03.png",  {557, 448}, Holder::B, 0},
    {"face_0f_girl_03.png",    {580, 290}, Holder::B, 0, {0.5f, 0}},
    {"girl_lips_3_01.png",     {579, 410}, Holder::B, 2},
    {"girl_eye_ani_1_03.png",  {580, 450}, Holder::B, 0},
    {"hair_of_girl_03.png",    {580, 290}, Holder::B, 2, {0.5f, 0}},
    {"girl_L-hand01.png",      {580, 330}, Holder::A, 0},
    {"girl_R-hand01.png",      {580, 330}, Holder::A, 2},
};
/// Her eyelids blink through these frames (0.1 s each) every 3, 4 or 5 s, drawn once a visit.
inline constexpr const char* kEyelidFrames[] = {
    "girl_eye_ani_1_03.png", "girl_eye_ani_2_03.png", "girl_eye_ani_3_03.png", "girl_eye_ani_4_03.png",
    "girl_eye_ani_4_03.png", "girl_eye_ani_3_03.png", "girl_eye_ani_2_03.png", "girl_eye_ani_1_03.png",
};
inline constexpr float kEyelidEveryMin = 3;
inline constexpr unsigned kEyelidEverySpread = 3;
/// Both holder layers breathe the same: to (0, 3) at 1.01 in 2 s, back to (0, 0) at 1 in 3 s.
inline constexpr Vec2 kBreathIn{0, 3};
inline constexpr Vec2 kBreathOut{0, 0};
inline constexpr float kBreathScale = 1.01f;
/// She starts breathing once the tub is four-fifths full.
inline constexpr float kBreathingWaterLevel = 0.8f;

// --- the princess and the sun ----------------------------------------------------------------------

inline constexpr const char* kPrincessJson = "swimming view.json";
inline constexpr const char* kPrincessAtlas = "swimming view.atlas";
inline constexpr Vec2 kPrincessAt{549, 232};
inline constexpr float kPrincessScale = 0.5f;
inline constexpr int kPrincessZ = 10;
inline constexpr float kInactivityDelay = 25;

inline constexpr const char* kFaceSpritePicture = "DummyMask1.png";
inline constexpr const char* kFaceBone = "face";
inline constexpr Vec2 kFaceSpriteAnchor{0.55f, 0.01f};

inline constexpr const char* kSunJson = "Sun.json";
inline constexpr const char* kSunAtlas = "Sun.atlas";
inline constexpr Vec2 kSunAt{587, 645};
inline constexpr float kSunEvery = 3;

// --- water drops on her face (children of the face sprite, in its own space) -------------------------

inline constexpr const char* kWaterDrop = "BeachView_water_drop.png";
inline constexpr int kDropZ = 10;
/// The hair pack's wash; the first two coincide, and the first tells how far the wash has come.
inline constexpr Vec2 kLargeDrops[] = {
    {307, 41},  {307, 41},   {320, 2},    {341, -22},  {356, -86},  {325, -113}, {277, -75},
    {273, -110}, {227, -120}, {316, -81}, {188, -103}, {185, -144}, {137, -72},  {129, -120},
    {80, -115}, {100, -93},  {42, -105},  {49, -78},   {286, -20},  {13, -83},
};
/// The face mask's wash, at 0.7.
inline constexpr Vec2 kSmallDrops[] = {{188, 59}, {163, 41}, {186, -26}, {177, -48}, {264, 47}, {252, 9}};
inline constexpr float kSmallDropScale = 0.7f;
inline constexpr int kLargeDropCount = static_cast<int>(sizeof kLargeDrops / sizeof kLargeDrops[0]);
inline constexpr int kSmallDropCount = static_cast<int>(sizeof kSmallDrops / sizeof kSmallDrops[0]);

// --- the tub and the tap ---------------------------------------------------------------------------

/// Both water pictures grow up from their bottom edge once the tap is opened: 0.6·sx wide, 0 high.
inline constexpr PictureDef kWaterFill{"water-fill.png", {509, 163}, 0, Fit::None, {0.5f, 0}};
inline constexpr PictureDef kBathWater{"Phase3_water.png", {509, 163}, 0, Fit::None, {0.5f, 0}};
inline constexpr float kWaterWidth = 0.6f;
/// The stream hangs from the tap: sx wide, 0 long until it runs.
inline constexpr PictureDef kWaterStream{"water-tap-ani.png", {746, 232}, 0, Fit::None, {0.5f, 1}};
inline constexpr PictureDef kTap{"tap-on.png", {790, 235}, 0, Fit::Design};
/// The tub design shows only once chosen; it breathes to 0.99 and back, 1 s each way.
inline constexpr PictureDef kTubDesign{"usedBottomDeco1.png", {486, 69}, 0, Fit::Design};
inline constexpr float kTubDesignBreath = 0.99f;
inline constexpr float kTubDesignBreathTime = 1;

// --- beach objects ---------------------------------------------------------------------------------

/// Each sways for ever: [to scale `s1` while rotating to `r1`, in t], [to `s2` while rotating to
/// `r2`, in t]. A scale of 0 leaves the scale alone; a zero-length rotation pair leaves the angle.
struct BeachObjectDef {
  const char* picture;
  Vec2 at;
  int z;
  Vec2 anchor;
  bool mirrored;
  float time;
  float s1, r1, s2, r2;
  bool scales, rotates;
};
inline constexpr BeachObjectDef kBeachObjects[] = {
    // picture            at           z  anchor       mirror  t     s1    r1   s2   r2  scales rotates
    {"M_obj01.png",      {440, 35},   0, {0.5f, 0.5f}, false, 3.5f, 1.05f, 0,   1,   0,  true,  false},
    {"L_obj02.png",      {0, 95},     1, {0.5f, 0.5f}, false, 4.5f, 0,    -5,   0,   5,  false, true},
    {"L_obj01.png",      {30, 35},    1, {0.5f, 0.5f}, false, 3.5f, 1.2f, -5,   1,   5,  true,  true},
    {"R_obj03.png",      {1080, 45},  0, {0.5f, 0.5f}, false, 4.5f, 0,     5,   0,  -5,  false, true},
    {"R_obj02.png",      {970, 0},    0, {0.5f, 0},    false, 4.5f, 0,    -5,   0,   5,  false, true},
    {"R_obj01.png",      {832, 0},    0, {0.5f, 0.5f}, false, 3.5f, 0.9f,  2,   1,   0,  true,  true},
    {"top_l_obj02.png",  {0, 640},    0, {0.5f, 0.5f}, false, 5.5f, 0,    -5,   0,   0,  false, true},
    {"top_l_obj01.png",  {80, 180},   0, {0.5f, 0},    false, 3.5f, 0,     2,   0,   0,  false, true},
    {"top_r_obj01.png",  {845, 720},  0, {0.5f, 0.5f}, true,  5.5f, 0,    -5,   0,   0,  false, true},
    {"top_r_obj01.png",  {1060, 680}, 0, {0.5f, 0.5f}, false, 5.5f, 0,    -1,   0,   0,  false, true},
};

// --- tools, targets and controls -------------------------------------------------------------------

/// Tools that arrive later wait this far right of their home.
inline constexpr float kArrivalOffset = 300;

/// A tool with a home it slides in to (or glides back to).
struct ToolDef {
  const char* picture;
  Vec2 home;
  int z;
};
inline constexpr ToolDef kHairShelf{"hairMaskPhase3_self.png", {869, 125}, 0};
inline constexpr ToolDef kHairColours[3] = {
    {"hairMaskPhase3_button01.png", {836, 154}, 0},
    {"hairMaskPhase3_button02.png", {909, 159}, 0},
    {"hairMaskPhase3_button03.png", {992, 156}, 0},
};
/// The brushes start invisible (scale 0) and grow when a colour is chosen.
inline constexpr ToolDef kHairBrush{"hair-mask-brush.png", {275, 428}, 101};
inline constexpr PictureDef kHairTarget{"Icon.png", {575, 501}, 0, Fit::Design};
inline constexpr PictureDef kTowelTarget{"Icon.png", {583, 430}, 0, Fit::Design};
inline constexpr PictureDef kClock{"clock.png", {824, 518}, 0, Fit::Mean};
/// The hour hand is the minute hand's picture at 0.7 height; both turn about (0.5, 0.15).
inline constexpr PictureDef kHourHand{"clockMinuteHand.png", {823, 520}, 0, Fit::None, {0.5f, 0.15f}};
inline constexpr float kHourHandLength = 0.7f;
inline constexpr PictureDef kMinuteHand{"clockMinuteHand.png", {824, 518}, 0, Fit::Design, {0.5f, 0.15f}};
inline constexpr ToolDef kMaskColours[3] = {
    {"faceMaskPhase3_button01.png", {257, 195}, 0},
    {"faceMaskPhase3_button02.png", {324, 189}, 0},
    {"faceMaskPhase3_button03.png", {397, 169}, 0},
};
inline constexpr ToolDef kFaceBrush{"face-mask-brush.png", {500, 481}, 101};
inline constexpr PictureDef kFaceTarget{"faceMaskPhase3_mask01.png", {578, 440}, 0, Fit::Design};
inline constexpr ToolDef kDecorationShelf{"decorationPhase3_self.png", {890, 202}, 0};

/// Decoration button n = 3·(line − 1) + button: line 1 the lights, 2 the tub designs, 3 the snacks.
inline constexpr const char* kDecorationButton = "decorationPhase3_Line%dbutton0%d.png";
inline constexpr int kDecorationLines = 3;
inline constexpr int kDecorationsPerLine = 3;
inline constexpr int kDecorationCount = kDecorationLines * kDecorationsPerLine;
inline constexpr Vec2 kDecorationHomes[kDecorationCount] = {
    {844, 313}, {904, 316}, {980, 303},  // line 1
    {839, 240}, {901, 230}, {979, 227},  // line 2
    {842, 172}, {912, 161}, {986, 162},  // line 3
};

inline constexpr PictureDef kDanglingLights{"usedTopDecoLight2.png", {508, 690}, 0, Fit::None};
/// The plate breathes to 0.98 and back, 1 s each way.
inline constexpr PictureDef kSnackPlate{"phase3_foodNw_M-side_01.png", {362, 202}, 0, Fit::Design};
inline constexpr float kSnackPlateBreath = 0.98f;
inline constexpr PictureDef kPlateArea{"Icon-114.png", {362, 202}, 0, Fit::None};
inline constexpr Vec2 kPlateAreaScale{1.8f, 0.8f};
inline constexpr PictureDef kSnackPiece{"phase3_foodNw_M-side_03_02.png", {362, 202}, 1, Fit::None};

/// The shower and the towel stand dimmed, mirrored, at half the design scale.
inline constexpr ToolDef kShower{"sower.png", {121, 361}, 0};
inline constexpr ToolDef kTowel{"towel.png", {179, 348}, 0};
inline constexpr float kHeldToolScale = 0.5f;
/// The colour buttons breathe to 0.95 and back, 1 s each way, while they wait.
inline constexpr float kButtonPulse = 0.95f;
inline constexpr const char* kShowerSpray = "shower_view1_particle.plist";
inline constexpr Vec2 kShowerSprayAt{500, 500};  // a scene point
inline constexpr int kShowerSprayZ = 1001;
inline constexpr float kShowerSprayStartSize = 0;
inline constexpr float kShowerSprayEndSize = 5;
/// Its box is the working end of the shower and of the towel.
inline constexpr const char* kWorkingEnd = "ShaworStrip.png";
inline constexpr float kWorkingEndRotation = 40;
inline constexpr PictureDef kHand{"Indication_Hand.png", {0, 0}, 1000, Fit::Design};
inline constexpr PictureDef kNextButton{"Next.png", {120, 120}, 1000, Fit::Design};

/// Lit and dimmed (a tool can be taken only at kLit).
inline constexpr int kLit = 255;
inline constexpr int kDimmed = 150;

/// The raise counter's start: a picked-up shower or towel goes one above it.
inline constexpr int kFirstRaise = 10;

// --- the steps of play -----------------------------------------------------------------------------

/// Where the hand points in each step (1..5), how it is turned and how it bobs (0.5 s each way).
struct HandStop {
  float rotation;
  Vec2 at;
  Vec2 bob;
};
inline constexpr HandStop kHandStops[6] = {
    {0, {0, 0}, {0, 0}},            // no step 0
    {-50, {915, 250}, {10, 1}},     // 1 the tap: sideways
    {-110, {915, 250}, {1, 10}},    // 2 the hair colours
    {-110, {314, 300}, {1, 10}},    // 3 the mask colours
    {-110, {906, 400}, {1, 10}},    // 4 the decorations
    {-110, {314, 300}, {1, 10}},    // 5 the snack
};
inline constexpr float kHandBobTime = 0.5f;
/// The hand for the shower and the towel, turned the same way as in steps 2-5.
inline constexpr float kToolHandRotation = -110;
inline constexpr Vec2 kShowerHandAt{128, 480};
inline constexpr Vec2 kTowelHandAt{188, 480};

// The tap.
inline constexpr const char* kTapOff = "tap-off.png";
inline constexpr Vec2 kStreamRunningAt{746, 232};
inline constexpr Vec2 kStreamDryAt{746, 185};
inline constexpr float kStreamTime = 0.1f;
inline constexpr float kWaterRiseTime = 2;
/// The tap closes only once the water stands this high.
inline constexpr float kTapCloseLevel = 0.9f;

// Bursts and markers.
inline constexpr Vec2 kToolBurstAt{511, 242};
inline constexpr Vec2 kClockBurstAt{600, 488};
inline constexpr Vec2 kWashBurstAt{609, 469};
inline constexpr Vec2 kHairMarkerAt{608, 491};
inline constexpr Vec2 kFaceMarkerAt{583, 445};
inline constexpr Vec2 kMouthMarkerAt{581, 404};
/// The round marker comes at once.
inline constexpr float kMarkerDelay = 0.001f;

// The brushes: where they sit on the finger when a colour is chosen and while carried.
inline constexpr Vec2 kHairBrushPick{-45, 9};
inline constexpr Vec2 kHairBrushLift{-45, 35};
inline constexpr Vec2 kFaceBrushPick{55, 5};
inline constexpr Vec2 kFaceBrushLift{55, 30};
/// 2.2 s of strokes down the hair, 0.2 s each, from the first point.
inline constexpr Vec2 kHairStrokes[] = {
    {585, 521}, {650, 522}, {571, 489}, {650, 493}, {558, 468}, {660, 459}, {553, 440},
    {662, 418}, {564, 391}, {647, 388}, {578, 374}, {591, 338},
};
inline constexpr float kHairStrokeTime = 0.2f;
/// 2.4 s over the face, 0.3 s each.
inline constexpr Vec2 kFaceStrokes[] = {
    {495, 479}, {563, 478}, {540, 478}, {539, 435}, {490, 431}, {570, 429}, {509, 406}, {558, 406}, {537, 400},
};
inline constexpr float kFaceStrokeTime = 0.3f;

/// The pack on her hair and the mask on her face: children of the face sprite, placed at its
/// width / fx and height / fy (or at y when fy is 0), faded in to 150 then 255.
struct FacePictureDef {
  const char* picture;  // "%d": the colour 1..3
  float fx, fy, y;
  Vec2 scale;
};
inline constexpr FacePictureDef kHairPack{"hairMaskPhase3_mask0%d.png", 1.35f, 0, -45, {1.72f, 1.70f}};
inline constexpr FacePictureDef kFaceMask{"faceMaskPhase3_mask0%d.png", 1.14f, 22.6f, 0, {2, 2}};

// The clock.
inline constexpr float kHourHandFrom = -65;
/// The long hand goes three times round while the clock runs (degrees, clockwise).
inline constexpr float kMinuteHandTurns = 3 * 360;
inline constexpr float kClockTurnTime = 3;
inline constexpr float kClockStopAfter = 3.5f;

// Washing and drying: progress is the opacity of the first drop of the step's group.
inline constexpr int kDropWetMax = 149;   // a drop grows while at most this
inline constexpr int kWashedOver = 140;   // the wash is complete above this
inline constexpr int kDriedAtMost = 19;   // the drying is complete at or below this
inline constexpr int kPictureFadeFloor = 10;
inline constexpr Vec2 kWorkingEndOnShower{175, 30};
inline constexpr Vec2 kSprayOnShower{105, 55};
inline constexpr Vec2 kShowerOnFinger{45, 40};
inline constexpr Vec2 kTowelOnFinger{15, 60};
inline constexpr Vec2 kSprayParked{10000, 10000};
inline constexpr float kCarriedToolScale = 0.8f;
inline constexpr int kCarriedToolZ = 1000;
inline constexpr float kToolHomeTime = 0.5f;
inline constexpr float kTowelNoiseGuard = 0.8f;

// Decorations and the snack.
inline constexpr const char* kLightPicture = "usedTopDecoLight%d.png";
inline constexpr const char* kLightSound = "%d.sparcle for dangling light.mp3";
inline constexpr const char* kTubPicture = "usedBottomDeco%d.png";
inline constexpr const char* kTubSound = "4.sparcle for tub design %d.mp3";
inline constexpr const char* kPlatePicture = "phase3_foodNw_M-side_0%d.png";
inline constexpr const char* kSnackSound = "4.sparcle for tub design 1.mp3";
inline constexpr const char* kPiecePicture = "phase3_foodNw_M-side_0%d_0%d.png";
inline constexpr Vec2 kPlateJumpTo{362, 202};
inline constexpr Vec2 kPieceOnFinger{0, 30};
inline constexpr Vec2 kPieceLift{0, 44};
inline constexpr Vec2 kBiteAt{581, 401};
inline constexpr int kCarriedPieceZ = 1001;
inline constexpr float kLightBurstRaise = 50;
inline constexpr float kPieceHomeDrop = 40;

// --- start-up timings ------------------------------------------------------------------------------

inline constexpr float kTouchDelay = 5.5f;
inline constexpr float kFirstHintDelay = 3;

}  // namespace beachspa
