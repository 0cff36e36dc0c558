// Layer: the node every screen and overlay derives from; it receives touches and the back key once
// they are switched on (see engine/input/InputDispatcher.h for the order). Game thread only.
#pragma once
#include <vector>

#include "engine/core/Node.h"
#include "engine/input/Touch.h"

namespace engine {

/// A full-screen node (content size = design size, position = its bottom-left corner, anchor in the
/// middle) with touch and back-key callbacks. Both start switched off.
class Layer : public Node {
 public:
  Layer();
  static Layer* create();
  bool init() override;
  const char* kindName() const override { return "Layer"; }

  void setTouchEnabled(bool on) { touchEnabled_ = on; }
  bool isTouchEnabled() const { return touchEnabled_; }
  void setKeypadEnabled(bool on) { keypadEnabled_ = on; }
  bool isKeypadEnabled() const { return keypadEnabled_; }

  /// The touches of one event that began, moved, ended or were cancelled (never empty).
  virtual void ccTouchesBegan(const std::vector<Touch*>& touches, Event* event);
  virtual void ccTouchesMoved(const std::vector<Touch*>& touches, Event* event);
  virtual void ccTouchesEnded(const std::vector<Touch*>& touches, Event* event);
  /// Touches that end without a lift (the host took them back, the application went to the
  /// background, the finger went down again before its lift arrived). By default it does what a
  /// lift does (calls ccTouchesEnded): a held tool goes home and its noise and timers stop.
  virtual void ccTouchesCancelled(const std::vector<Touch*>& touches, Event* event);
  /// The device back key.
  virtual void keyBackClicked();

  // Claiming layers (menus) see each touch alone and may swallow it.
  virtual bool claimsTouches() const { return false; }
  /// Offered a touch that began; true claims it (it then reaches no other layer).
  virtual bool claimTouch(Touch*) { return false; }
  virtual void claimedTouchMoved(Touch*) {}
  virtual void claimedTouchEnded(Touch*) {}
  virtual void claimedTouchCancelled(Touch*) {}

 private:
  bool touchEnabled_ = false;
  bool keypadEnabled_ = false;
};

}  // namespace engine
