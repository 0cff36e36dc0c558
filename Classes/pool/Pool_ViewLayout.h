// Where everything of the pool stands: the decoration with its idle motions, the princess on her
// deck chair (head skeleton, thought bubbles, body and chair poses), the drink, the floats, the hint
// hand and the places her swims lead to. Design units of the 1024 × 768 space; rows in the order the
// scene creates them. Constants only: any thread.
#pragma once
#include "engine/core/Types.h"

namespace pool {

using engine::Vec2;

// --- decoration ------------------------------------------------------------------------------------

/// The pool floor glints: frames 1 2 3 4, seven times 5, 4 3 2, four times 1, 0.15 s each.
inline constexpr const char* kFloor = "bg-down01_02.png";
inline constexpr Vec2 kFloorAt{512, 384};
inline constexpr const char* kFloorFrame = "bg-down0%d_02.png";
inline constexpr int kFloorFrames[] = {1, 2, 3, 4, 5, 5, 5, 5, 5, 5, 5, 4, 3, 2, 1, 1, 1, 1};
inline constexpr float kFloorFrameTime = 0.15f;

inline constexpr const char* kUmbrella = "umbrella.png";
inline constexpr Vec2 kUmbrellaAt{690, 431};
inline constexpr const char* kChairBack = "chair_on_down_02_new.png";
inline constexpr Vec2 kChairBackAt{755, 504};

/// How a poolside object moves for ever after its own first wait (drawn once per visit).
enum class ObjectIdle { Shake, MirroredShake, Squash, Sway };
struct ObjectDef {
  Vec2 at;
  bool anchoredAtFoot;
  ObjectIdle idle;
  float wait, waitSpread;  // seconds: wait + spread · r
  float angle, swayTime;   // Sway: rotate to angle and back, swayTime each way
};
inline constexpr const char* kObjectPicture = "obj0%d_on_down_o2.png";
inline constexpr ObjectDef kObjects[] = {
    {{298, 471}, false, ObjectIdle::Shake,         1.2f, 0.3f, 0, 0},
    {{910, 391}, false, ObjectIdle::Squash,        0.8f, 0.2f, 0, 0},
    {{197, 422}, false, ObjectIdle::Squash,        0.8f, 0.2f, 0, 0},
    {{329, 400}, false, ObjectIdle::Squash,        0.8f, 0.2f, 0, 0},
    {{143, 485}, false, ObjectIdle::Squash,        0.8f, 0.2f, 0, 0},
    {{464, 456}, false, ObjectIdle::Squash,        0.8f, 0.2f, 0, 0},
    {{115, 405}, false, ObjectIdle::Squash,        0.8f, 0.2f, 0, 0},
    {{585, 433}, false, ObjectIdle::MirroredShake, 0.4f, 0.4f, 0, 0},
    {{957, 361}, true,  ObjectIdle::Sway,          0.2f, 0.3f, -2, 3},
    {{86, 451},  true,  ObjectIdle::Sway,          0.2f, 0.3f, 4, 2.5f},
    {{200, 476}, true,  ObjectIdle::Sway,          0.2f, 0.3f, -4, 2.5f},
};
inline constexpr float kShake = 4;

inline constexpr const char* kPoolTop = "bg-up_02.png";
inline constexpr Vec2 kPoolTopAt{512, 381};
/// The water ripples through water_1 .. water_11, 0.1 s each.
inline constexpr const char* kWater = "water_1.png";
inline constexpr Vec2 kWaterAt{512, 161};
inline constexpr const char* kWaterFrame = "water_%d.png";
inline constexpr int kWaterFrames = 11;
inline constexpr float kWaterFrameTime = 0.1f;
inline constexpr float kLoopsStartAfter = 0.1f;

/// The plants sway for ever: [to scale s1 while turning to r1], [to s2 while turning to r2], t each;
/// a scale of 0 leaves the scale alone.
struct PlantDef {
  const char* picture;
  Vec2 at;
  int z;
  float time;
  float s1, r1, s2, r2;
};
inline constexpr PlantDef kPlants[] = {
    // picture      at            z  t     s1    r1  s2  r2
    {"L01_02.png", {110, 720},   0, 5.5f, 0,    -5, 0,  0},
    {"R01_02.png", {910, 720},   0, 5.5f, 0,    -5, 0,  0},
    {"L03_02.png", {0, 500},     1, 4.5f, 0,    -5, 0,  5},
    {"L02_02.png", {0, 420},     1, 4.5f, 1.2f, -5, 1,  5},
    {"R03_02.png", {1020, 420},  1, 4.5f, 0,     5, 0, -5},
    {"R02_02.png", {1020, 500},  1, 4.5f, 1.2f,  5, 1, -5},
};

/// The duck swims across and back, 15 s each way, turning at each end.
inline constexpr const char* kDuck = "duck_02.png";
inline constexpr Vec2 kDuckAt{990, 125};
inline constexpr int kDuckZ = 3;
inline constexpr float kDuckSwim = 980;
inline constexpr float kDuckSwimTime = 15;

// --- the floats and the drink -----------------------------------------------------------------------

inline constexpr const char* kBall = "ball_02.png";
inline constexpr Vec2 kBallAt{620, 221};
/// The ball's touch area stands 10 left of the ball and 30 above it, and is stretched and anchored so
/// that its box is the whole ball picture's wherever it is moved.
inline constexpr const char* kBallTarget = "Icon.png";
inline constexpr Vec2 kBallTargetAt{610, 251};
inline constexpr int kBallTargetZ = 3;
inline constexpr const char* kBallLower = "ball-down_02.png";
inline constexpr Vec2 kBallLowerAt{614, 211};
inline constexpr const char* kTube = "bath-tub_02.png";
inline constexpr Vec2 kTubeAt{880, 185};
/// Where the tube floats once she is out of the water, or swimming to the ball.
inline constexpr Vec2 kTubeWaitingAt{880, 215};
inline constexpr int kTubeOpacity = 250;
/// The floats bob: wait, then to 1.1, 0.9 and 1, 0.2 s each (the tube's wait gains up to 0.4 s).
inline constexpr float kFloatWait = 0.4f;
inline constexpr float kTubeWaitSpread = 0.4f;

inline constexpr const char* kDrinkOnTable = "on-table_02.png";
inline constexpr const char* kDrinkInHand = "on-use.png";
inline constexpr Vec2 kDrinkAt{847, 481};
inline constexpr int kDrinkRaisedZ = 10;
inline constexpr int kDrinkBackOpacity = 250;
/// The drink rides this far above the finger.
inline constexpr float kDrinkLift = 60;

// --- the princess ----------------------------------------------------------------------------------

inline constexpr const char* kChairPose = "chair-body01.png";
inline constexpr Vec2 kPoseAAt{729, 461};
inline constexpr int kPoseAZ = 5;
inline constexpr Vec2 kPoseAScale{0.95f, 1};
inline constexpr Vec2 kPoseBAt{731, 471};
inline constexpr int kPoseBZ = 1;
inline constexpr float kPoseBScale = 0.9f;
inline constexpr const char* kDrinkingFrames[] = {"chair-body02.png", "chair-body03.png"};
inline constexpr float kDrinkingFrameTime = 0.2f;

inline constexpr const char* kBody = "chair-body.png";
inline constexpr Vec2 kBodyAt{727, 508};
inline constexpr float kBodyScale = 0.9f;

inline constexpr const char* kHeadJson = "swimming view.json";
inline constexpr const char* kHeadAtlas = "swimming view.atlas";
inline constexpr Vec2 kHeadAt{743, 491};
inline constexpr int kHeadZ = 4;
inline constexpr float kHeadScale = 0.39f;
inline constexpr float kInactivityDelay = 25;

/// Bubble N (1 drink, 2 tube, 3 ball), in the head's own space, anchored at its lower-left corner.
inline constexpr const char* kBubble = "popup_popup0%d.png";
inline constexpr Vec2 kBubbleAt{200, 480};
/// In the tube the hint hand beckons just right of her head: there the bubble floats on her left,
/// mirrored (anchored at its lower-right corner, its trail of little clouds towards her head).
inline constexpr Vec2 kBubbleLeftAt{-70, 480};
inline constexpr int kBubbleZ = 20;
inline constexpr float kBubbleScale = 2;
inline constexpr float kBubblePulse = 1.9f;

inline constexpr const char* kMouthTarget = "Icon@2x.png";
inline constexpr Vec2 kMouthAt{728, 491};
inline constexpr int kMouthZ = 300;
inline constexpr Vec2 kMouthScale{0.8f, 1.2f};

inline constexpr const char* kHintHand = "Hand_Tab.png";
inline constexpr Vec2 kHintHandAt{913, 467};
inline constexpr Vec2 kHintHandAway{925, 467};
inline constexpr int kHintHandZ = 1000;
inline constexpr float kHintHandRotation = -90;

/// Where unused things wait out of sight.
inline constexpr Vec2 kParked{10000, 10000};

// --- swims -----------------------------------------------------------------------------------------

inline constexpr const char* kSwimFrames[] = {
    "swimming01.png", "swimming02.png", "swimming03.png", "swimming04.png", "swimming05.png",
    "swimming01.png", "swimming02.png", "swimming03.png", "swimming04.png", "swimming05.png",
};
inline constexpr float kSwimFrameTime = 0.25f;
inline constexpr float kSwimTime = 2.5f;
inline constexpr Vec2 kSwimStart{0, 215};

/// A float she swims to: its last swim frame, where the swim ends (relative to the float), and
/// where she floats once there.
enum Float { NoFloat = 0, Ball = 1, Tube = 2 };
struct FloatStop {
  const char* arrivalFrame;
  Vec2 swimOffset;
  Vec2 burstAt;
  Vec2 headAt;
  Vec2 bodyAt;
};
inline constexpr FloatStop kBallStop{"body_ball_02.png", {-150, 20}, {575, 260}, {579, 203}, {595, 235}};
inline constexpr FloatStop kTubeStop{"body_tube_02.png", {-150, 0}, {771, 284}, {756, 217}, {760, 235}};
/// In the water she floats flatter and bobs: to (0, 3) at 1.01 in 2 s, back at 1 in 3 s.
inline constexpr Vec2 kFloatingBodyScale{1, 0.8f};
/// Out of the water: she is gone this long before she sits on the chair again.
inline constexpr float kOutOfWaterTime = 0.3f;

// --- breathing on the chair ------------------------------------------------------------------------

inline constexpr Vec2 kBreathFirst{0, 0};
inline constexpr Vec2 kBreathSecond{-2, 3};
inline constexpr float kBreathScale = 1.007f;

// --- timings ---------------------------------------------------------------------------------------

inline constexpr float kTouchDelay = 5;
inline constexpr float kFirstWishDelay = 0.3f;
inline constexpr float kHintDelay = 1;
inline constexpr float kNextWishDelay = 5;
inline constexpr int kWishesToComplete = 3;
inline constexpr Vec2 kDrinkBurstAt{751, 583};

}  // namespace pool
