// Where everything of the makeover stands: the face pictures in the character layer, the five tools
// and their hit rectangles, the rose step, the shade panel with its five rows of shade buttons, and
// what each category shows on her face. Design units of the 1024 × 768 space. Constants only: any
// thread.
#pragma once
#include "engine/core/Types.h"

namespace makeover {

using engine::Vec2;

/// A tool can be used only at this opacity; a dimmed one stands at kDimmed.
inline constexpr int kLit = 255;
inline constexpr int kDimmed = 150;

// --- the face ----------------------------------------------------------------------------------------

/// The face is drawn in a layer scaled this much about the window centre: a picture at layer x shows
/// at 512 + (x − 512) · 0.8.
inline constexpr float kFaceLayerScale[2] = {0.8f, 1.0f};

struct FacePicture {
  const char* picture;
  Vec2 at;  // in the character layer
  int z;
};
// In the order they are added: equal z-orders draw in this order.
inline constexpr FacePicture kBackEye{"MV_character_back_eye.png", {762, 492}, 0};
inline constexpr FacePicture kLeftEye{"MV_eye_left.png", {706, 497}, 4};
inline constexpr FacePicture kRightEye{"MV_eye_right.png", {817, 486}, 4};
inline constexpr FacePicture kFace{"MV_New_Character.png", {689, 337}, 5};
inline constexpr FacePicture kHair{"MV_char_hair.png", {836, 401}, 10};
/// The fresh glow the petal wipe leaves on her face (a sheen and a few sparkles), over everything
/// else of her face; it shows once the wipe is done, fading in over kGlowFadeIn seconds.
inline constexpr FacePicture kFreshGlow{"MV_fresh_glow.png", {712, 440}, 10};
inline constexpr float kGlowFadeIn = 0.6f;

// --- shade categories --------------------------------------------------------------------------------

/// The five categories, in the order of the tools and of the shade rows.
enum Category { Blush, Shadow, Lash, Brow, Lips, kCategoryCount };
inline constexpr int kShadeCount = 5;

/// How a shade button draws its picture: at `scale`, the picture's point `middle` (a share of its
/// size, from its bottom left) on the button's centre. The button itself (its size, its touch area,
/// its own scale) stays the picture's.
struct ButtonPicture {
  float scale = 1;
  Vec2 middle{0.5f, 0.5f};
};
/// The brow buttons are her brows as her face shows them, a pair 166 wide in the top part of their
/// picture: at 0.55 about the brows' middle they stand in their wells with a clear gap between them.
inline constexpr ButtonPicture kBrowButtonPicture{0.55f, {0.5f, 0.76f}};

/// What a category shows on her face: the picture for shade N (%d), the plain picture, where it
/// stands (the eyelashes also per shade), whether the plain look hides it, and its burst point; and
/// its row of shade buttons.
struct FaceLook {
  const char* chosen;   // "%d" = the shade, 1..5
  const char* plain;
  Vec2 at;              // in the character layer
  int z;
  bool hiddenWhenPlain;
  int rowBase;          // shade button N has tag rowBase + N
  const char* button;   // the shade button picture, "%d" = N
  Vec2 burst;           // scene coordinates
  ButtonPicture buttonPicture{};
};
inline constexpr FaceLook kLooks[kCategoryCount] = {
    {"MK_usefoundation0%d.png", "MK_usefoundation01.png", {765, 425}, 10, true, 10, "MK_foundation0%d.png", {754, 392}},
    {"MK_useeyeshadowBrush0%d.png", "MK_useeyeshadowBrush01.png", {765, 501}, 5, true, 20, "MK_eyeshadowBrush0%d.png", {754, 492}},
    {"MK_useeyelash0%d.png", "MK_eyelashdefault.png", {763, 506}, 6, false, 30, "MK_eyelash0%d.png", {754, 492}},
    {"MK_eye_brow0%d.png", "Mk_eye_browdefault.png", {767, 524}, 7, false, 40, "MK_eye_brow0%d.png", {754, 513}, kBrowButtonPicture},
    {"MK_uselips0%d.png", "MV_ch_lips02.png", {753, 396}, 10, true, 50, "MK_lips0%d.png", {754, 392}},
};
/// A chosen eyelash stands at (764, yN) for shade N.
inline constexpr float kLashX = 764;
inline constexpr float kLashY[kShadeCount] = {503, 505, 504, 505, 505};

// --- tools -------------------------------------------------------------------------------------------

/// A tool's hit rectangle around its current position (x, y): origin (x + dx, y + dy), size w × h;
/// the eyelash's is as wide as its own picture's width / 2.5 and starts half that width left.
struct ToolDef {
  const char* picture;
  Vec2 home;
  int tag;
  float dx, dy, w, h;
  bool widthFromPicture;
};
inline constexpr ToolDef kTools[kCategoryCount] = {
    {"MV_Tool_foundation.png", {182, 244}, 1, -40, -50, 80, 100, false},
    {"MV_Tool_eyeshadowBrush.png", {259, 276}, 2, -40, -50, 80, 100, false},
    {"MV_Tool_eyelash.png", {341, 354}, 3, 0, -100, 0, 200, true},
    {"MV_Tool_eyebrow.png", {359, 314}, 4, -20, -70, 40, 140, false},
    {"MV_Tool_lipstick.png", {425, 337}, 5, -40, -70, 80, 140, false},
};
inline constexpr int kToolZ = 0;
/// The selected tool jumps in place: height 10, one jump a second, forever.
inline constexpr float kToolJumpHeight = 10;
inline constexpr float kToolJumpTime = 1.0f;

// --- the rose step -----------------------------------------------------------------------------------

struct Prop {
  const char* picture;
  Vec2 at;
  int z;
};
inline constexpr Prop kBackground{"backgrounds_ipad.png", {512, 384}, 0};
inline constexpr Prop kRose{"MV_Tool_roses_flower.png", {70, 178}, 2};
inline constexpr Prop kHand{"Tindel Hand.png", {211, 110}, 1};
inline constexpr Prop kRubIndicator{"rub_indication.png", {715, 523}, 3};
inline constexpr Prop kLeaf{"MV_roses_leaf.png", {539, 376}, 1};
inline constexpr Prop kPanel{"Mv_panel.png", {513, -307}, 10};

/// The rose breathes until it is tapped: to 0.8 in 1 s, back to 1 in 1 s.
inline constexpr float kRoseBreath = 0.8f;
inline constexpr float kRoseBreathTime = 1.0f;
/// Tapped, it is squeezed to this and dimmed.
inline constexpr float kRoseTappedScale[2] = {0.8f, 1.0f};
/// The hand bobs by this, 0.5 s each way, at scale 0.6.
inline constexpr float kHandScale = 0.6f;
inline constexpr Vec2 kHandBob{-15, 17};
inline constexpr float kHandBobTime = 0.5f;
/// The rub indicator turns once a second; it shows this long after the rose is tapped.
inline constexpr float kRubIndicatorDelay = 0.8f;
/// The leaf flies onto her face: a whole turn, squeezed across, in 0.7 s.
inline constexpr Vec2 kLeafOnFace{715, 477};
inline constexpr float kLeafFlyTime = 0.7f;
inline constexpr float kLeafOnFaceScale[2] = {0.8f, 1.0f};
/// Where the burst goes off once the petal is wiped away.
inline constexpr Vec2 kWipeBurst{760, 462};

// --- the shade panel ---------------------------------------------------------------------------------

/// The panel slides up to here in 1 s, and the first row flies out 1.1 s after the wipe ends.
inline constexpr Vec2 kPanelOpen{513, 7};
inline constexpr float kPanelSlideTime = 1.0f;
inline constexpr float kFirstRowDelay = 1.1f;
/// Button places, as offsets from each row menu's origin (the engine's default, the window centre
/// in the panel's own coordinates).
inline constexpr Vec2 kSlots[kShadeCount] = {{-409, -193}, {-288, -193}, {-163, -193}, {-42, -193}, {79, -193}};
inline constexpr Vec2 kFlyOutStart{-163, -213};
inline constexpr float kFlyOutTime = 0.5f;
/// A picked shade button pulses to 0.8, then 0.9, half a second each, and stays at 0.9.
inline constexpr float kPickedPulse[2] = {0.8f, 0.9f};
inline constexpr float kPickedPulseTime = 0.5f;

/// Far outside the screen: where things out of play are parked.
inline constexpr Vec2 kParked{10000, 10000};

// --- timing ------------------------------------------------------------------------------------------

inline constexpr float kTouchDelay = 1.5f;
inline constexpr float kCompletionCheckDelay = 0.1f;
inline constexpr float kBurstDelay = 0.1f;
inline constexpr float kCompletionLineDelay = 0.1f;

}  // namespace makeover
