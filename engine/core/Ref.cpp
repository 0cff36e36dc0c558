#include "engine/core/Ref.h"

#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::vector<Ref*>& pool() {
  static auto& p = *new std::vector<Ref*>();  // never destroyed: see Director::shared
  return p;
}
}  // namespace

Ref::~Ref() = default;

void Ref::retain() { ++refs_; }

void Ref::release() {
  if (refs_ <= 0) {
    // A double release is a bug in the caller; deleting again would corrupt memory, so stop here.
    log("an object was released more often than it was retained");
    return;
  }
  if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::add(this);
  return this;
}

void AutoreleasePool::add(Ref* r) {
  if (r) pool().push_back(r);
}

void AutoreleasePool::drain() {
  // Objects autoreleased by destructors running now land in the fresh pool and wait for the next drain.
  std::vector<Ref*> batch;
  batch.swap(pool());
  for (Ref* r : batch) r->release();
}

int AutoreleasePool::pendingCount() { return static_cast<int>(pool().size()); }

}  // namespace engine
