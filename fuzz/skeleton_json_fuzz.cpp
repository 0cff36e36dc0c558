// Feeds arbitrary text to the skeleton JSON reader with a small atlas, then poses the skeleton and
// plays every animation it read through a few frames, as a node would.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"

namespace {

// The regions our test skeletons use, so that seeds from tests/skeleton/data read through.
constexpr const char* kAtlas =
    "page.png\nsize: 64,32\n"
    "flag\n  xy: 0, 0\n  size: 8, 16\n"
    "flag_rot\n  rotate: true\n  xy: 16, 0\n  size: 8, 16\n"
    "trimmed\n  xy: 40, 0\n  size: 6, 10\n  orig: 10, 16\n  offset: 1, 2\n"
    "eye_open\n  xy: 48, 0\n  size: 4, 4\n"
    "eye_closed\n  xy: 52, 0\n  size: 4, 4\n"
    "hair\n  xy: 56, 0\n  size: 8, 8\n"
    "cape\n  xy: 0, 16\n  size: 16, 16\n";

std::shared_ptr<const engine::skel::Atlas> atlas() {
  static std::shared_ptr<const engine::skel::Atlas> a = [] {
    engine::setLogToStderr(false);
    std::string error;
    return std::shared_ptr<const engine::skel::Atlas>(engine::skel::Atlas::read(kAtlas, &error));
  }();
  return a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto d = engine::skel::readSkeletonJson(text, atlas(), 1, &error);
  if (!d) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  engine::skel::Skeleton skeleton(d);
  engine::skel::AnimationState state(d);
  for (const auto& a : d->animations) {
    skeleton.setToSetupPose();
    state.setAnimation(0, a.get(), true);
    state.addAnimation(0, a.get(), false, 0);
    for (float dt : {0.0f, 0.016f, 0.3f, 1.7f, 0.016f}) {
      state.update(dt);
      state.apply(skeleton);
      skeleton.updateWorldTransform();
    }
  }
  return 0;
}
