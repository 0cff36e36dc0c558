// Praise with a hold: at most one praise line starts per hold time however fast the child taps
// (makeover and dress-up 2.0 s, beach spa 3.0 s). The scene owns one and keeps its own picker and
// clearing members as the timers' entry points. Game thread only.
#pragma once
#include "components/SceneTimer.h"

class PraiseHold {
 public:
  /// `hold`: seconds until the next praise is accepted; `pickerDelay`: seconds from an accepted
  /// request to the picker (0: the next frame).
  PraiseHold(float hold, float pickerDelay) : hold_(hold), pickerDelay_(pickerDelay) {}

  static PraiseHold makeover() { return {2.0f, 0.0f}; }
  static PraiseHold dressUp() { return {2.0f, 0.0f}; }
  static PraiseHold beachSpa() { return {3.0f, 0.2f}; }

  /// `picker` plays the line; `clearer` (voacalVarManagement, vocalOnmanage) calls clear().
  template <class T>
  void bind(T* scene, void (T::*picker)(float), void (T::*clearer)(float)) {
    picker_.bind(scene, picker);
    clearer_.bind(scene, clearer);
  }

  /// A choice that earns praise: while held, false and nothing happens (the rest of the choice
  /// goes on); otherwise holds, schedules the picker and the clearing member, returns true.
  bool request();
  /// The clearing member's work: the next request is accepted again.
  void clear() { busy_ = false; }
  bool busy() const { return busy_; }
  float holdTime() const { return hold_; }

 private:
  float hold_;
  float pickerDelay_;
  bool busy_ = false;
  SceneTimer picker_;
  SceneTimer clearer_;
};
