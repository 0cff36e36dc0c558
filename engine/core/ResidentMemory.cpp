#include "engine/core/ResidentMemory.h"

#include <cstdio>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

void returnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
  // 256 kB: any picture bigger than 128 × 128 is mapped on its own and unmapped when freed. A fixed
  // threshold also stops the library from moving it up to 32 MB after the first such frees.
  static const bool once = [] {
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    return true;
  }();
  (void)once;
#endif
}

void returnFreePages() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace engine
