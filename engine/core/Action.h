// The base of every timed action (move, fade, sequence...). Actions are reference counted: the
// create() functions autorelease them and runAction() retains. Game thread only.
#pragma once
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Node;
class Texture;

class Action : public Ref {
 public:
  /// Binds the action to the node that runs it and resets it to its start.
  virtual void startWithTarget(Node* target) { target_ = target; }
  /// Advances by dt seconds (the node's action list calls this once a frame).
  virtual void step(float dt) = 0;
  virtual bool isDone() const = 0;
  /// Called when the action is removed (finished or stopped); it no longer touches the target.
  virtual void stop() { target_ = nullptr; }
  /// A fresh copy, as it was before it started (repeat and sequence use it).
  virtual Action* clone() const = 0;
  /// Adds the pictures the action shows on its target (an animation's frames; a combination's
  /// inner actions'); most actions show none.
  virtual void addPictures(std::vector<const Texture*>& out) const { (void)out; }

  Node* getTarget() const { return target_; }
  int getTag() const { return tag_; }
  void setTag(int t) { tag_ = t; }

 protected:
  Node* target_ = nullptr;
  int tag_ = -1;
};

}  // namespace engine
