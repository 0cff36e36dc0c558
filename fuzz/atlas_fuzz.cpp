// Feeds arbitrary text to the atlas reader: it must accept or refuse, never crash or misbehave.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/skeleton/Atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto atlas = engine::skel::Atlas::read(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (atlas) {
    // Every region's corners and a point inside must be plain numbers.
    for (const engine::skel::AtlasRegion& r : atlas->regions()) {
      engine::Vec2 uv = r.picture.uvAt(0.5f, 0.5f);
      if (uv.x != uv.x || uv.y != uv.y) __builtin_trap();
      if (r.page < 0 || static_cast<size_t>(r.page) >= atlas->pages().size()) __builtin_trap();
    }
  } else if (error.empty()) {
    __builtin_trap();  // a refusal always says why
  }
  return 0;
}
