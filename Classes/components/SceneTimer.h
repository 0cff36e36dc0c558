// A timer on a scene node that calls one of the scene's own members. The shared play components
// schedule through it, so a scene can still cancel "its" eyeBlink or idleSad by member name and
// every timer stops with the scene. Game thread only.
#pragma once
#include <functional>

#include "engine/core/Node.h"

class SceneTimer {
 public:
  SceneTimer() = default;

  /// Binds the timer to `member` of `scene` (a node); until bound every call does nothing.
  template <class T>
  void bind(T* scene, void (T::*member)(float)) {
    node_ = static_cast<engine::Node*>(scene);
    key_ = engine::TimerKey::of(member);
    fn_ = [scene, member](float dt) { (scene->*member)(dt); };
  }
  bool bound() const { return node_ != nullptr; }

  /// Every `interval` seconds, `repeat` + 1 calls in all, the first after `delay` (0: after
  /// `interval`). An already running timer keeps running and only takes the new interval.
  void every(float interval, unsigned repeat = engine::kRepeatForever, float delay = 0) const;
  /// Once, `delay` seconds from now (0: on the next frame, never during this call).
  void once(float delay) const;
  /// Calls the member now, as a timer would (nothing until bound).
  void now(float dt = 0) const {
    if (fn_) fn_(dt);
  }
  void cancel() const;
  bool scheduled() const;

 private:
  engine::Node* node_ = nullptr;
  engine::TimerKey key_;
  std::function<void(float)> fn_;
};
