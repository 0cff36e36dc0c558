// How much memory the process holds: the one measure the benchmarks, the runner and the soak use
// (the resident set, VmRSS of /proc/self/status). Any thread.
#pragma once
#include <cstddef>

namespace engine {

/// The process's resident memory in bytes; 0 where the system does not say.
std::size_t residentBytes();

}  // namespace engine
