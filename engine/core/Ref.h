// Reference counting for everything the scene graph owns (nodes, textures, actions' targets).
// A new object starts with one reference; autorelease() hands that reference to the pool, which the
// director drains after every frame. Game thread only.
#pragma once

namespace engine {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain();
  /// Drops one reference; the object is deleted when none is left.
  void release();
  /// Gives up the creator's reference at the end of the frame (the pool releases it).
  Ref* autorelease();
  int referenceCount() const { return refs_; }

 protected:
  Ref() = default;

 private:
  int refs_ = 1;
};

/// The pool of autoreleased objects.
class AutoreleasePool {
 public:
  static void add(Ref* r);
  /// Releases everything added since the last drain (objects added while draining wait for the next).
  static void drain();
  static int pendingCount();
};

/// Makes a T with `new`, runs init(), autoreleases it: the usual way to build nodes.
/// Returns null (and frees the object) when init() fails.
template <class T, class... Args>
T* make(Args&&... args) {
  T* t = new T(static_cast<Args&&>(args)...);
  if (!t->init()) {
    delete t;
    return nullptr;
  }
  t->autorelease();
  return t;
}

}  // namespace engine
