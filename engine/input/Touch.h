// One finger on the screen, as the layers' touch callbacks receive it: where it is in the window and
// in the scene. Game thread only.
#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Touch : public Ref {
 public:
  Touch(int id, Vec2 viewPoint) : id_(id), view_(viewPoint), previous_(viewPoint), start_(viewPoint) {}
  int getId() const { return id_; }
  /// Where the finger is, in window pixels with the origin at the top-left corner.
  Vec2 getLocationInView() const { return view_; }
  Vec2 getPreviousLocationInView() const { return previous_; }
  Vec2 getStartLocationInView() const { return start_; }
  /// Where the finger is in the scene: design units, origin bottom-left (through the director).
  Vec2 getLocation() const;
  Vec2 getPreviousLocation() const;
  Vec2 getStartLocation() const;
  /// Scene-space movement since the previous event.
  Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }

  /// Moves the finger (the input dispatcher calls it).
  void moveTo(Vec2 viewPoint) {
    previous_ = view_;
    view_ = viewPoint;
  }

 private:
  int id_;
  Vec2 view_, previous_, start_;
};

/// What the touch callbacks receive beside the touches; it carries nothing yet.
class Event {};

}  // namespace engine
