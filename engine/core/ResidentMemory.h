// How much memory the process holds: the one measure the benchmarks, the runner and the soak use
// (the resident set, VmRSS of /proc/self/status). Any thread.
#pragma once
#include <cstddef>

namespace engine {

/// The process's resident memory in bytes; 0 where the system does not say.
std::size_t residentBytes();

}  // namespace engine

namespace engine {

/// Makes large blocks (pictures' pixels, the GL driver's copies of them) go straight back to the
/// system when freed, so the resident set follows what is alive: without it the C library raises
/// its threshold for such blocks after the first frees and keeps freed pictures in its heaps. Called
/// once before the first picture is loaded; harmless to call again.
void returnLargeBlocksWhenFreed();
/// Gives the free pages inside the C library's heaps back to the system (after a scene is
/// released: what it freed would otherwise stay resident between the blocks still in use).
void returnFreePages();

}  // namespace engine
