// Where everything of the dress-up stands: the buttons of the done sequence, the wardrobe with its
// six dresses and four rows of buttons, the dress hit boxes over it, the princess's pictures in the
// character layer, and what each wardrobe category puts on her. Design units of the 1024 × 768
// space. Constants only: any thread.
#pragma once
#include "engine/core/Types.h"

namespace dressup {

using engine::Vec2;

/// Far outside the screen: where things out of play are parked.
inline constexpr Vec2 kParked{10000, 10000};

// --- scene pictures ----------------------------------------------------------------------------------

struct Prop {
  const char* picture;
  Vec2 at;
};
inline constexpr Prop kBackground{"DressUp_backgrounds_ipad.png", {512, 384}};
inline constexpr Prop kDoneButton{"Done.png", {974, 718}};
inline constexpr Prop kShareButton{"Setting_5_1.png", kParked};
inline constexpr Prop kBackButton{"Back.png", kParked};
inline constexpr Prop kHomeButton{"Setting_2_1.png", kParked};
inline constexpr Prop kWardrobe{"DressUp_cupboard.png", {753, 361}};

/// The done button pulses once the dress-up is complete: to 0.8 in 0.5 s, back to 1 in 0.5 s.
inline constexpr float kDonePulse = 0.8f;
inline constexpr float kDonePulseTime = 0.5f;

/// Where the done sequence puts its three buttons, and when.
inline constexpr Vec2 kBackAt{50, 718};
inline constexpr Vec2 kShareAt{974, 718};
inline constexpr float kShareDelay = 0.2f;
inline constexpr Vec2 kHomeAt{874, 718};
inline constexpr float kHomeDelay = 0.3f;
/// The wardrobe leaves to the right; the princess steps to the middle.
inline constexpr Vec2 kWardrobeAway{2000, 0};
inline constexpr Vec2 kPrincessStep{300, 0};
inline constexpr float kDoneMoveTime = 1.0f;
/// The wardrobe, its dresses and its buttons fade out while it backs up, before it rushes away:
/// swept off at full contrast, they would pass every point of a third of the screen four times
/// within a second, a flashing pattern (3.5 flashes a second, where 3 is the most allowed).
inline constexpr float kWardrobeFadeTime = 0.35f;
/// The back button leads to the makeover this long after its tap.
inline constexpr float kBackDelay = 0.5f;
/// A second share within this many seconds is ignored.
inline constexpr float kShareHold = 4.0f;
inline constexpr int kPictureWidth = 1024, kPictureHeight = 768;

/// The character layer is squeezed across about the window centre, as in the makeover.
inline constexpr float kCharacterLayerScale[2] = {0.8f, 1.0f};

// --- categories --------------------------------------------------------------------------------------

/// The five wardrobe categories, in the order the completion counts them.
enum Category { Dress, Hair, Earrings, Necklace, Shoes, kCategoryCount };

/// A category: its tag base (item N has tag base + N), its items, the button pictures and the worn
/// pictures ("%d" = N), where its burst goes off (in the character layer) and the plain look.
struct CategoryDef {
  int base;
  int items;
  const char* button;
  const char* worn;
  const char* plain;       // the worn picture's start image when nothing is chosen
  bool hiddenWhenPlain;    // false: the plain image shows (the hair)
  Vec2 burst;
};
inline constexpr CategoryDef kCategories[kCategoryCount] = {
    {60, 6, "DressUp_dress0%d.png", "DressUp_use1dress0%d.png", "DressUp_use1dress03.png", true, {240, 453}},
    {10, 6, "DressUp_hair0%d.png", "DressUp_usehair0%d.png", "DressUp_usehairDefault.png", false, {242, 694}},
    {20, 5, "DressUp_earring0%d.png", "DressUp_useearring0%d.png", "DressUp_useearring01.png", true, {244, 618}},
    {30, 5, "DressUp_necklace0%d.png", "DressUp_usenecklace0%d.png", "DressUp_usenecklace01.png", true, {254, 559}},
    {40, 5, "DressUp_shoes0%d.png", "DressUp_useshoes0%d.png", "DressUp_useshoes01.png", true, {244, 74}},
};
inline constexpr int kMaxItems = 6;

// --- the wardrobe (positions in the wardrobe picture's own coordinates) --------------------------------

/// A dress hit box reaches from its place over the part of the wardrobe where its dress picture
/// is drawn (the dress pictures' transparent margins left out). Where two dresses overlap (5 and 6,
/// at their hems) the boxes part where the front one begins, a unit apart, so a tap puts on one
/// dress only.
struct BoxReach {
  float left, right, below, above;
};
struct DressDef {
  Vec2 at;  // the dress picture in the wardrobe
  int z;
  Vec2 box;  // its hit box's place, in the scene
  BoxReach reach;
};
inline constexpr DressDef kDresses[6] = {
    {{277, 419}, 3, {775, 453}, {34, 34, 85, 59}},  {{353, 414}, 2, {849, 454}, {36, 40, 91, 53}},
    {{439, 423}, 1, {919, 465}, {11, 47, 67, 51}},  {{281, 230}, 4, {785, 276}, {44, 32, 97, 47}},
    {{363, 230}, 4, {857, 276}, {33, 36, 93, 47}},  {{433, 242}, 4, {925, 285}, {31, 44, 94, 50}},
};
/// The hit boxes are invisible sprites of this picture, stretched to their reach.
inline constexpr const char* kDressBoxPicture = "DressUp_hair01.png";

/// A row of buttons: its menu's place and how its items line up.
struct RowDef {
  Vec2 at;
  bool vertical;
  float padding;
};
inline constexpr RowDef kHairRow{{274, 556}, false, 7};
inline constexpr RowDef kEarringRow{{89, 325}, true, 20};
inline constexpr RowDef kNecklaceRow{{187, 322}, true, 10};
inline constexpr RowDef kShoeRow{{366, 83}, false, -7};

/// A picked item pulses to 0.8, then 0.9, half a second each, and stays at 0.9.
inline constexpr float kPickedPulse[2] = {0.8f, 0.9f};
inline constexpr float kPickedPulseTime = 0.5f;

// --- the princess (in the character layer) -------------------------------------------------------------

struct Part {
  const char* picture;
  Vec2 at;
  int z;
};
inline constexpr Part kEyeWhites{"DressUp_chareye-W.png", {247, 637}, 0};
inline constexpr Part kLeftEye{"DressUp_chareye01.png", {228, 635}, 4};
inline constexpr Part kRightEye{"DressUp_chareye02.png", {267, 638}, 4};
inline constexpr Part kBody{"DressUp_charbody.png", {260, 311}, 5};
inline constexpr Part kFace{"DressUp_charface.png", {248, 647}, 5};
inline constexpr int kPartZ = 5;

// The makeover's choices on her face. Brows are numbered from 02 for makeover brows 1–5.
inline constexpr Vec2 kBrowsAt{245.3f, 650.48f};
inline constexpr const char* kBrows = "DreesUp_eye_brow0%d.png";
inline constexpr const char* kPlainBrows = "DreesUp_eye_brow01.png";
inline constexpr Vec2 kShadowAt{247.41f, 640.49f};
inline constexpr const char* kShadow = "DreesUp_eyeshadowBrush0%d.png";
inline constexpr const char* kPlainShadow = "DreesUp_eyeshadowBrush01.png";
inline constexpr Vec2 kLashAt{247.41f, 641.51f};
inline constexpr Vec2 kLinerAt{247.41f, 639.51f};
inline constexpr const char* kLashes = "DreesUp_eyelash0%d.png";
inline constexpr const char* kLiner = "DressUp_chareyeliner.png";
inline constexpr float kLashScale = 0.9f;
inline constexpr Vec2 kLipsAt{250, 603};
inline constexpr const char* kLips = "DreesUp_lips0%d.png";
inline constexpr const char* kPlainLips = "DreesUp_lips.png";
inline constexpr Vec2 kBlushAt{250.33f, 612.52f};
inline constexpr const char* kBlush = "DreesUp_foundation0%d.png";
inline constexpr const char* kPlainBlush = "DreesUp_foundation01.png";

// Her clothes, in the order they are put on (equal z: drawn in this order).
inline constexpr Vec2 kShoesAt{243, 71};
inline constexpr Part kDefaultOutfit{"DressUp_charcharacters_dress.png", {260, 311}, 5};
inline constexpr Vec2 kDressAt{220, 309};
inline constexpr Vec2 kNecklaceAt{257, 549};
inline constexpr Vec2 kHairAt{267, 613};
inline constexpr Vec2 kEarringsAt{252, 604};
inline constexpr Part kHands{"DressUp_charhend.png", {260, 311}, 5};

/// Pupils follow the finger no further right than this, and no further down (character layer).
inline constexpr float kPupilMaxX = 414;
inline constexpr float kPupilMinY = 494;

// --- timing --------------------------------------------------------------------------------------------

inline constexpr float kTouchAgainDelay = 1.5f;
inline constexpr float kCompletionCheckDelay = 0.1f;
inline constexpr float kBurstDelay = 0.1f;

}  // namespace dressup
