// Fuzzes the property-list reader and what is built on it (particle descriptions, string tables,
// embedded texture data): any input must give a value or a clear error, never a crash, a hang or
// unbounded memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/particles/ParticleDescription.h"
#include "engine/particles/Plist.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::decodeBase64(text);

  std::string error;
  std::optional<engine::PlistValue> root = engine::parsePlist(text, &error);
  if (!root) {
    if (error.empty()) __builtin_trap();  // every refusal says why
    return 0;
  }
  engine::toStringTable(*root, &error);
  std::vector<std::string> warnings;
  if (auto d = engine::readParticleDescription(*root, &error, &warnings)) {
    // Keep the inflate limit small so that a compressed bomb is refused quickly.
    engine::unpackTextureData(d->textureImageData, 1 << 20);
  }
  return 0;
}
