#include "engine/core/ResidentMemory.h"

#include <cstdio>
#include <cstring>

namespace engine {

std::size_t residentBytes() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  std::size_t kb = 0;
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "VmRSS:", 6) == 0) {
      unsigned long long v = 0;
      if (std::sscanf(line + 6, "%llu", &v) == 1) kb = static_cast<std::size_t>(v);
      break;
    }
  }
  std::fclose(f);
  return kb * 1024;
}

}  // namespace engine
