// Hands touches and the back key from the host to the layers of the showing scene. Hosts and the
// headless driver call it between frames; game thread only.
//
// Order, for each touch event:
//   1. Menus (touch-claiming layers) with touch on, front-most first (the reverse of draw order): a
//      touch that begins on an enabled item of a visible, enabled menu is claimed by that menu and
//      swallowed; its later moves and its end go to that menu alone.
//   2. Every layer with touch on, front-most first, gets the touches nobody claimed, in one call per
//      phase (ccTouchesBegan / Moved / Ended / Cancelled). Visibility does not matter for layers.
// A cancelled touch ends without a lift: a menu deselects its item without activating it, a layer
// hears ccTouchesCancelled (which does what a lift does unless the layer says otherwise). A finger
// that goes down again while the dispatcher still holds it down (its lift was lost) is cancelled
// first, then begins anew; going to the background cancels every finger (cancelEveryTouch).
// The back key goes to every layer with keypad handling on, front-most first.
// Nothing is delivered during a scene fade, and a scene never hears a touch that began before it
// showing (or during a fade). Layers are gathered when the event arrives: one added by a callback
// waits for the next event, one removed by a callback is skipped.
#pragma once
#include <map>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

class Layer;
class Touch;

/// One finger of an event: its id and where it is in window pixels (origin top-left).
struct TouchPoint {
  int id = 0;
  Vec2 view;
};

class InputDispatcher {
 public:
  InputDispatcher();
  ~InputDispatcher();

  void touchesBegan(const std::vector<TouchPoint>& points);
  void touchesMoved(const std::vector<TouchPoint>& points);
  void touchesEnded(const std::vector<TouchPoint>& points);
  void touchesCancelled(const std::vector<TouchPoint>& points);
  void touchBegan(int id, Vec2 view) { touchesBegan({{id, view}}); }
  void touchMoved(int id, Vec2 view) { touchesMoved({{id, view}}); }
  void touchEnded(int id, Vec2 view) { touchesEnded({{id, view}}); }
  void touchCancelled(int id, Vec2 view) { touchesCancelled({{id, view}}); }
  /// The device back key.
  void backKey();

  /// Fingers down right now.
  int activeTouchCount() const { return static_cast<int>(touches_.size()); }
  /// Cancels every finger that is down, at the point where it last was: its menu or layers hear the
  /// cancel now, as no lift will come (the application goes to the background).
  void cancelEveryTouch();
  /// Forgets every finger and claim without telling anyone (scene changes, shutdown).
  void cancelAll();

 private:
  enum class Phase { Began, Moved, Ended, Cancelled };
  struct Active {
    Touch* touch;              // retained
    Layer* claimedBy;          // retained; a menu that swallowed the touch
    unsigned long long scene;  // the director's scene serial when it began; 0 = heard by nobody
  };
  void dispatch(Phase phase, const std::vector<TouchPoint>& points);
  std::map<int, Active> touches_;
};

}  // namespace engine
