/*
 * Adds up milliseconds per kind of work in a thread-local array, so timing needs no lock.
 */
#include "engine/core/FrameWork.h"

#include <chrono>

namespace engine {
namespace {

thread_local FrameWorkTimes sums{};

// Indexed by FrameWork's value: keep both orders alike, as a name left out here would be null.
constexpr const char* kNames[kFrameWorkKinds] = {"input", "decode", "tick",     "draw", "present",
                                                 "upload", "text",  "skeleton", "sound"};

}  // namespace

const char* frameWorkName(FrameWork kind) {
  const auto i = static_cast<std::size_t>(kind);
  return i < kFrameWorkKinds ? kNames[i] : "?";
}

void addFrameWork(FrameWork kind, double ms) {
  const auto i = static_cast<std::size_t>(kind);
  // Count or any value beyond it is dropped, not written past the array.
  if (i < kFrameWorkKinds) sums[i] += ms;
}

FrameWorkTimes takeFrameWork() {
  FrameWorkTimes out = sums;
  sums = FrameWorkTimes{};
  return out;
}

double frameWorkClockMs() {
  using Ms = std::chrono::duration<double, std::milli>;
  // The steady clock's epoch is unspecified, so only differences between readings mean anything.
  return Ms(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
