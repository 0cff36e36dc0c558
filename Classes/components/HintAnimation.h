// The hint overlay: a hand that slides along a path or blinks on a spot, a round marker that pulses
// on a spot, and three scale effects any scene may put on its own nodes (breathing, stop, the
// squash-and-stretch of a tool put down). It never consumes a touch. Game thread only.
#pragma once
#include "engine/core/Types.h"
#include "engine/ui/Layer.h"

namespace engine {
class Node;
class Sprite;
}

class HintAnimation : public engine::Layer {
 public:
  static HintAnimation* create();
  bool init() override;
  const char* kindName() const override { return "HintAnimation"; }

  /// Where a picture waits while no hint uses it.
  static constexpr engine::Vec2 kParked{10000, 100000};
  /// Horizontal shift of every point of the one-way hint, in design units.
  static constexpr float kOneWayShift = 50;

  /// The hand slides from start to end `repeat` times (`moveTime` seconds each), vanishing and
  /// jumping back with a 0.2-s pause; first after `delay` seconds. Every point is shifted 50 units
  /// right. Afterwards the hand stays visible at the shifted start point.
  void OneWayHintAnimation(float delay, float startX, float startY, float endX, float endY,
                           int repeat, int moveTime);
  /// The hand slides to the end point and back `repeat` times (`moveTime` seconds each way).
  void TwoWayHintAnimation(float delay, float startX, float startY, float endX, float endY,
                           int repeat, int moveTime);
  void HideHint();
  /// The hand blinks on `point` forever (a 1.5-s cycle), at once.
  void BlinkHint(engine::Vec2 point);
  /// The same, visible only after `delay` seconds.
  void BlinkHint(engine::Vec2 point, float delay);
  /// The round marker pulses on `point` (between 0.3 and 0.5 of the mean factor), after `delay`.
  void RoundHint(engine::Vec2 point, float delay);
  void HideRoundHint();

  /// The node breathes (to 1.1 and back in 0.3 s each) until StopScalingEffect.
  void setScalingEffect(engine::Node* node);
  /// Stops the node's actions and restores its design scale.
  void StopScalingEffect(engine::Node* node);
  /// A 0.3-s squash-and-stretch that ends at the design scale.
  void ToolPut(engine::Node* node);

  engine::Sprite* hand() const { return hand_; }
  engine::Sprite* round() const { return round_; }

 private:
  void park(engine::Sprite* picture);

  engine::Sprite* hand_ = nullptr;
  engine::Sprite* round_ = nullptr;
  int hintRotation_ = 0;  // degrees given to a hint picture each time a hint starts
};
