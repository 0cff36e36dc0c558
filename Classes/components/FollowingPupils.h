// Pupils of a sprite-built character that follow the child's finger. Kind A (beach spa, dance
// party): each pupil moves 0.8 % of the way from its home to the finger and glides home in 0.2 s.
// Kind B (makeover, dress-up): one offset, worked out from the finger, moves both pupils alike and
// they jump home. The scene owns one and keeps charEyeRotateStart / fun_eyeRotateStart and their
// stop members as thin entry points. Game thread only.
#pragma once
#include <vector>

#include "engine/core/Types.h"

namespace engine {
class Node;
}

class FollowingPupils {
 public:
  static constexpr float kFollowA = 0.008f;
  static constexpr float kFollowB = 0.0165f;
  static constexpr float kGlideHome = 0.2f;

  /// Adds a pupil; its home is its position now (in its parent's coordinates), so add it right
  /// after placing it. The first pupil added is the left one (kind B's reference).
  void addPupil(engine::Node* pupil);
  int count() const { return static_cast<int>(pupils_.size()); }
  engine::Vec2 home(int i) const { return pupils_.at(static_cast<size_t>(i)).home; }

  // --- kind A ----------------------------------------------------------------------------------
  /// Each pupil: home + (point − home) · k; `point` in the scene layer's coordinates.
  void followA(engine::Vec2 point, float k = kFollowA);
  /// Each pupil stops and glides home in 0.2 s.
  void glideHome();

  // --- kind B ----------------------------------------------------------------------------------
  /// Both pupils at home + d.
  void shiftAll(engine::Vec2 d);
  /// Makeover: d = (touch − centre) · 0.0165, centre = (W/2, H/2 + 50·POSY).
  void followMakeover(engine::Vec2 touch, engine::Size screen, float posY);
  /// Dress-up: the touch (already in the character layer's coordinates) is clamped to x ≤ maxX,
  /// y ≥ minY, then d = (clamped − home of the left pupil) · 0.0165.
  void followDressUp(engine::Vec2 touchInLayer, float maxX, float minY);
  /// Both pupils stop and jump home.
  void jumpHome();

 private:
  struct Pupil {
    engine::Node* node;
    engine::Vec2 home;
  };
  std::vector<Pupil> pupils_;
};
