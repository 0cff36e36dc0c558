// Where everything of the bath stands: the tools, the props they show while in use, the markers and
// pointers, the decor with its idle animations, the children of the face carrier and the places the
// play sends things to. Design units of the 1024 × 768 space. Constants only: any thread.
#pragma once
#include "engine/core/Types.h"

namespace bath {

using engine::Vec2;

// --- tools -----------------------------------------------------------------------------------------

/// A tool can be picked up only at this opacity; a dimmed one stands at kDimmed.
inline constexpr int kLit = 255;
inline constexpr int kDimmed = 150;
/// The drain switch before the hair is dry: shown, but not yet usable (and again after its one tap).
inline constexpr int kDrainUnusable = 250;

/// A lit tool breathes: scale to `pulse` in 1 s, back to 1 in 1 s.
struct ToolDef {
  const char* picture;
  Vec2 at;  // its tray place, where a released tool glides back to
  int z;
  float pulse;
};

enum Tool { FlowerTray, ColourBottle, MaskBrush, Shower, Shampoo, HairDryer, kToolCount };

inline constexpr ToolDef kTools[kToolCount] = {
    {"BV_Tool_flower--tray.png", {799, 187}, 2, 0.8f},
    {"BV_Tool_colors_bottel.png", {199, 690}, 2, 0.8f},
    {"BV_Tool_brush_icone.png", {974, 134}, 2, 0.8f},
    {"BV_Tool_shower_icone.png", {161, 472}, 1, 0.95f},
    {"BV_Tool_Shampoo_icone.png", {870, 328}, 2, 0.95f},
    {"BV_Tool_hairdryer_icone.png", {77, 637}, 2, 0.95f},
};
inline constexpr float kToolPulseTime = 1.0f;

inline constexpr ToolDef kDrainSwitch{"BV_OFF.png", {628, 33}, 4, 1};
inline constexpr const char* kDrainSwitchOn = "BV_ON.png";
inline constexpr ToolDef kMaskJar{"BV_Tool_face_mask_cream.png", {982, 200}, 2, 1};

/// The picture the flower tray shows while it is carried.
inline constexpr const char* kCarriedTray = "BV_movecommonTray1.png";
/// Where the hair dryer glides back to (its icon stands elsewhere; the dryer itself is hidden).
inline constexpr Vec2 kDryerHome{77, 337};
/// Carried tools ride this far above the finger.
inline constexpr float kCarryLift = 60;
inline constexpr int kCarriedZ = 22;
inline constexpr int kCarriedTrayZ = 20;
inline constexpr float kReturnTime = 0.5f;

// --- the princess and her face carrier -------------------------------------------------------------

inline constexpr const char* kSkeletonJson = "bath view.json";
inline constexpr const char* kSkeletonAtlas = "bath view.atlas";
inline constexpr Vec2 kPrincessAt{436, 165};
inline constexpr int kPrincessZ = 4;

inline constexpr const char* kCarrierPicture = "DummyMask.png";
inline constexpr const char* kCarrierBone = "face";
inline constexpr Vec2 kCarrierAnchor{0.55f, 0.01f};

/// A child of the carrier, placed at (w · fx, h · fy) of the carrier's content size (w, h).
struct CarrierChildDef {
  const char* picture;
  float fx, fy;
  float rotation;
  float scale;
};
inline constexpr CarrierChildDef kFaceMask{"BV_face_mask_new.png", 1 / 1.38f, 1 / 3.0f, 12, 1};
inline constexpr CarrierChildDef kShampooBlob{"BV_Shampoo1.png", 1 / 0.9f, 1 / 1.2f, 0, 1};
inline constexpr CarrierChildDef kDirtyHair{"dirty-hair.png", 1 / 1.3f, 0.125f, 20, 0.8f};

/// The head foam of the shampoo step: one bubble picture at each place, in the carrier's space: a
/// cap of lather heaped on her hair from her fringe to her crown, inside her hair's outline (the
/// carrier's origin lies 155 left of and 67 below her eyes).
inline constexpr const char* kFoamBubble = "bubble_bath.png";
inline constexpr Vec2 kHeadFoam[] = {
    {80, 132}, {230, 132}, {79, 138}, {231, 138}, {109, 145}, {140, 145}, {170, 145},
    {201, 145}, {95, 154}, {140, 154}, {170, 154}, {215, 154}, {85, 164}, {108, 164},
    {131, 164}, {155, 164}, {178, 164}, {201, 164}, {225, 164}, {97, 172}, {213, 172},
    {120, 182}, {145, 182}, {170, 182}, {195, 182},
};
inline constexpr int kFoamCount = static_cast<int>(sizeof kHeadFoam / sizeof kHeadFoam[0]);

// --- props the tools show while in use -------------------------------------------------------------

struct PropDef {
  const char* picture;
  Vec2 at;
  int z;
};
inline constexpr PropDef kShowerHead{"BV_showermove.png", {161, 472}, 1};
inline constexpr PropDef kWaterJet{"ShaworStrip.png", {0, 0}, 10};
inline constexpr float kWaterJetRotation = 40;
inline constexpr PropDef kDryer{"hairdryer.png", {161, 472}, 1};
inline constexpr PropDef kAirJet{"drayerStrip.png", {0, 0}, 10};
inline constexpr PropDef kShampooDrop{"Shampoo_drop.png", {601, 288}, 1};
inline constexpr PropDef kColourSplash{"BV_Shampoo1.png", {566, 236}, 1};
inline constexpr const char* kPinkWater = "Pink_Wateranimtion.png";
inline constexpr PropDef kMovingShampoo{"BV_moveShampoo.png", {870, 328}, 2};
inline constexpr PropDef kRosePetals{"BV_waterroses_flower.png", {278, 189}, 3};
inline constexpr PropDef kTargetArea{"Icon-57.png", {586, 271}, 3};
/// Where the target area waits for the shampoo (on her head).
inline constexpr Vec2 kShampooTarget{589, 680};

inline constexpr const char* kShowerSpray = "shower_view1_particle.plist";
inline constexpr const char* kDryerAir = "dryerParticle.plist";
inline constexpr int kParticleZ = 59;

/// The nine flowers the tray drops: odd ones "flower1.png", even ones "BV_flower1.png".
inline constexpr const char* kFlowerPictures[2] = {"flower1.png", "BV_flower1.png"};
inline constexpr Vec2 kFlowerStart{683, 364};
inline constexpr float kFlowerRotation = 340;
inline constexpr int kFlowerZ = 21;
/// Where each flower comes to float, all on the water (it reaches up to y 275).
inline constexpr Vec2 kFlowerPlaces[] = {
    {307, 41}, {364, 74}, {454, 89}, {490, 155}, {378, 220}, {160, 110}, {342, 67}, {96, 214}, {207, 250},
};
inline constexpr int kFlowerCount = static_cast<int>(sizeof kFlowerPlaces / sizeof kFlowerPlaces[0]);
/// Where the flowers gather as they fall, and the plug hole the drain pulls them down into (drawn
/// in the water, lower than every flower floats).
inline constexpr Vec2 kFlowerFall{567, 240};
inline constexpr Vec2 kFlowerDrain{470, 28};

/// The fixed rectangle over her head where the shower rinses and the dryer dries.
inline constexpr engine::Rect kHeadRect{497, 523, 100, 100};

// --- markers and pointers --------------------------------------------------------------------------

enum class MarkerIdle { Bob, BobDown, Pulse, Spin };
struct MarkerDef {
  const char* picture;
  Vec2 at;
  int z;
  float scale;
  float rotation;
  bool visible;
  MarkerIdle idle;
};
inline constexpr MarkerDef kHandPointer{"Tindel Hand.png", {921, 84}, 20, 0.7f, 0, true, MarkerIdle::Bob};
inline constexpr MarkerDef kTargetMarker{"Indication.png", {586, 271}, 20, 0.7f, 270, false, MarkerIdle::Pulse};
inline constexpr MarkerDef kFaceMarker{"Indication.png", {540, 568}, 20, 0.6f, 0, false, MarkerIdle::Pulse};
inline constexpr MarkerDef kHairMarker{"Indication.png", {626, 689}, 20, 0.6f, 0, false, MarkerIdle::Pulse};
inline constexpr MarkerDef kShampooMarker{"Indication.png", {614, 691}, 10, 0.8f, 0, false, MarkerIdle::Pulse};
inline constexpr MarkerDef kRubMarker{"rub_indication.png", {540, 565}, 20, 1, 0, false, MarkerIdle::Spin};
inline constexpr MarkerDef kDrainPointer{"Tindel Hand.png", {754, 155}, 10, 0.8f, 0, false, MarkerIdle::BobDown};
/// The pointer's bob: this far, 0.5 s each way (mirrored pointers bob to the right).
inline constexpr Vec2 kBob{-15, 17};
inline constexpr float kBobTime = 0.5f;
/// The markers' pulse: to 0.6 in 0.5 s, to 0.4 in 0.5 s.
inline constexpr float kMarkerPulse[2] = {0.6f, 0.4f};
/// Where the rub marker shows for the shampoo.
inline constexpr Vec2 kShampooRubAt{600, 684};

/// Where the hand pointer points at each tool in turn.
struct PointerStop {
  Vec2 at;
  bool mirrored;
};
inline constexpr PointerStop kPointAtColourBottle{{298, 567}, false};
inline constexpr PointerStop kPointAtMaskBrush{{844, 78}, true};
inline constexpr PointerStop kPointAtShower{{409, 480}, false};
inline constexpr PointerStop kPointAtShampoo{{798, 224}, true};
inline constexpr PointerStop kPointAtDryer{{180, 568}, false};

/// Far outside the screen: where finished things are parked.
inline constexpr Vec2 kParked{10000, 10000};
inline constexpr Vec2 kParkedNear{1000, 1000};
inline constexpr Vec2 kJetParked{1000, -1000};

/// Where the bursts of each step go off.
inline constexpr Vec2 kTubBurst{340, 252};
inline constexpr Vec2 kFaceBurst{540, 576};
inline constexpr Vec2 kHeadBurst{594, 673};

// --- decor -----------------------------------------------------------------------------------------

/// How a decor piece idles. A pulse goes to `scale` in a + U·aSpread seconds and back to 1 in
/// b + U′·bSpread (U, U′ drawn once per node); a sway goes, forever: delay `delay` + U·delaySpread,
/// rotate to `angle` in a + U′·aSpread, rotate back to 360° in b + U″·bSpread.
enum class DecorIdle { None, Pulse, Sway, WaterLine };
struct DecorDef {
  const char* picture;
  Vec2 at;
  int z;
  DecorIdle idle = DecorIdle::None;
  float scale = 1;  // pulse target
  float a = 0, aSpread = 0, b = 0, bSpread = 0;
  float angle = 0, delay = 0, delaySpread = 0;
  Vec2 anchor{0.5f, 0.5f};
  bool fullScreen = false;  // scaled by POSX × POSY
};

inline constexpr DecorDef pulse(const char* p, Vec2 at, int z, float s, float a, float aSpread, float b,
                                float bSpread) {
  DecorDef d{p, at, z, DecorIdle::Pulse};
  d.scale = s;
  d.a = a;
  d.aSpread = aSpread;
  d.b = b;
  d.bSpread = bSpread;
  return d;
}
inline constexpr DecorDef sway(const char* p, Vec2 at, Vec2 anchor, float delay, float delaySpread,
                               float angle, float a, float aSpread, float b, float bSpread) {
  DecorDef d{p, at, 1, DecorIdle::Sway};
  d.anchor = anchor;
  d.delay = delay;
  d.delaySpread = delaySpread;
  d.angle = angle;
  d.a = a;
  d.aSpread = aSpread;
  d.b = b;
  d.bSpread = bSpread;
  return d;
}
inline constexpr DecorDef still(const char* p, Vec2 at, int z, bool fullScreen = false) {
  DecorDef d{p, at, z};
  d.fullScreen = fullScreen;
  return d;
}

// Decor in the order it is built; the background and the back bubbles host the rinse timers.
inline constexpr DecorDef kBackground = still("BV_back_backgrounds_ipad.png", {512, 384}, 0, true);
inline constexpr DecorDef kBackWall = still("BV_TABbackgrounds_ipad.png", {512, 384}, 1, true);
inline constexpr DecorDef kWindow = still("BV_wondow.png", {662, 628}, 1);
inline constexpr DecorDef kCurtains[] = {
    sway("BV_leftcurtain.png", {389, 956}, {0.5f, 1}, 1, 1, 3, 1, 1, 1, 1),
    sway("BV_rightcurtain.png", {963, 796}, {0.5f, 1}, 2, 1, 355, 2, 1, 2, 1),
};
inline constexpr DecorDef kShelfWindow = still("BV_shalf_window.png", {140, 577}, 1);
inline constexpr DecorDef kBackBubbles = pulse("BV_backbubbles.png", {510, 484}, 0, 1.05f, 5, 0, 5, 0);
inline constexpr DecorDef kWallBubbles[] = {
    pulse("BV_wallbubbles1.png", {161, 665}, 0, 1.05f, 3, 2, 1, 1),
    pulse("BV_wallbubbles2.png", {2, 637}, 0, 1.05f, 3, 2, 1, 1),
    pulse("BV_wallbubbles3.png", {259, 120}, 0, 1.05f, 3, 2, 1, 1),
};
inline constexpr DecorDef kTubWater = still("bath_water.png", {238, 102}, 1);
/// The bath colour: faded in by the colour bottle, out by the drain.
inline constexpr PropDef kColouredWater{"bath_water1.png", {238, 102}, 1};
inline constexpr float kColouredWaterScale[2] = {2.5f, 2.4f};
inline constexpr DecorDef kTubFoam[] = {
    pulse("BV_bubble_bath1.png", {598, 122}, 2, 1.05f, 3, 0, 3, 0),
    pulse("BV_bubble_bath.png", {66, 374}, 1, 1.05f, 2, 0, 2, 0),
};
inline constexpr DecorDef kHand = still("BV_charhand.png", {132, 302}, 1);
inline constexpr DecorDef kLeg = sway("BV_charleg.png", {364, 245}, {1, 1}, 0, 0, 3, 3, 0, 3, 0);
inline constexpr DecorDef kWaterLine{"water_line_0.png", {434, 273}, 1, DecorIdle::WaterLine};
inline constexpr const char* kWaterLineFrame = "water_line_%d.png";
inline constexpr int kWaterLineFrames = 19;
inline constexpr float kWaterLineFrameTime = 0.5f;
inline constexpr DecorDef kLines[] = {
    pulse("BV_line2.png", {112, 303}, 1, 1.05f, 3, 2, 1, 1),
    pulse("BV_line3.png", {211, 137}, 1, 1.05f, 3, 2, 1, 1),
};
inline constexpr Vec2 kSmallBubbles1[] = {
    {565, 246}, {519, 203}, {389, 215}, {461, 135}, {340, 288}, {200, 296}, {60, 253}, {275, 55},
    {324, 390}, {617, 272}, {391, 218}, {258, 311}, {389, 39},  {463, 60},  {523, 104},
};
inline constexpr Vec2 kSmallBubbles2[] = {
    {327, 66}, {506, 164}, {569, 203}, {405, 264}, {356, 194}, {308, 263}, {217, 354}, {190, 323}, {107, 287},
};
inline constexpr DecorDef kSmallBubble1 = pulse("BV_Bubbles1.png", {0, 0}, 1, 1.15f, 3, 2, 1, 1);
inline constexpr DecorDef kSmallBubble2 = pulse("BV_Bubbles2.png", {0, 0}, 1, 1.15f, 3, 2, 1, 1);
inline constexpr DecorDef kFaucet = still("BV_faucet.png", {144, 438}, 3);
inline constexpr DecorDef kLastTubFoam = pulse("BV_bubble_bath.png", {377, 426}, 2, 1.05f, 2, 0, 2, 0);

// --- timing of the play ----------------------------------------------------------------------------

inline constexpr float kInactivityDelay = 35;
inline constexpr float kRinseTick = 0.5f;
// Each work in notches of one opacity step: 201 rub events finish the mask and the head foam, 255
// rinse calls wash the mask off, and 206 rinse the foam (a bubble at 49 or below).
inline constexpr int kMaskNotches = 201, kFoamNotches = 201;
inline constexpr int kMaskRinseNotches = 255, kFoamRinseNotches = 206;
inline constexpr float kShowerHeldX = 500;  // at or right of this the shower head stays put
inline constexpr int kFirstHairStep = 3, kLastHairStep = 5;
/// The dry hair grows back picture by picture: each family's picture of the step into its slot.
struct SlotFamily {
  const char* picture;
  const char* slot;
};
inline constexpr SlotFamily kGrowingHair[] = {
    {"newhair%d_1.png", "Hair_3"},
    {"newhair%d_2.png", "Hair_2"},
    {"newhair%d_3.png", "Hair_1"},
};

}  // namespace bath
