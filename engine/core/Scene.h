// Scenes: the root of what the director shows (one at a time; a new one replaces the old), and the
// iris transition between two of them. Game thread only.
#pragma once
#include "engine/core/Node.h"

namespace engine {

class Renderer;

/// The root node of one screen. Its content size is the design size and its position places its
/// bottom-left corner, like a layer.
class Scene : public Node {
 public:
  Scene();
  static Scene* create();
  bool init() override;
  const char* kindName() const override { return "Scene"; }
};

/// The round fade between two scenes: the old scene vanishes behind a closing circle of black (the first
/// half of the duration), then the new one appears through an opening circle (the second half). Both
/// scenes exist meanwhile; the new one's timers count from the start, the old one stands still (its
/// play stopped when it asked to be left); no touch or back key reaches either. Hand it to
/// Director::replaceScene().
class TransitionRoundFade : public Scene {
 public:
  /// `duration` in seconds; a duration of 0 replaces at once.
  static TransitionRoundFade* create(float duration, Scene* incoming);
  ~TransitionRoundFade() override;
  const char* kindName() const override { return "TransitionRoundFade"; }
  Scene* incomingScene() const { return incoming_; }
  float getDuration() const { return duration_; }

  /// Radius of the clear circle at `progress` 0–1 over a screen of `design` size: the whole screen at
  /// 0 and 1, nothing at 0.5.
  static float irisRadius(Size design, float progress);
  /// Draws black everywhere on the screen outside the iris circle (centred on it) for `progress`.
  static void drawIris(Renderer& r, Size design, float progress);
  /// The part of the screen around the iris circle for `progress`: the only part of the scene
  /// under the iris that shows.
  static Rect irisBox(Size design, float progress);

 private:
  Scene* incoming_ = nullptr;  // retained
  float duration_ = 0;
};

}  // namespace engine
