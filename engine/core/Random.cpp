/*
 * One Mersenne Twister, created on first use with a fixed seed, feeds both draw functions, so a
 * run that never seeds repeats its draws.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937& generator() {
  static std::mt19937 g(12345u);
  return g;
}
}  // namespace

uint32_t random32() { return static_cast<uint32_t>(generator()()); }

void seedRandom(uint64_t seed) {
  std::seed_seq seq{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32)};
  generator().seed(seq);
}

void seedRandomFromOS() {
  std::random_device rd;
  seedRandom((static_cast<uint64_t>(rd()) << 32) | rd());
}

float randomRange(float lo, float hi) {
  // Dropping 8 bits leaves 24, which a float holds exactly, so t peaks at 16777215 / 16777216,
  // below 1.
  float t = static_cast<float>(random32() >> 8) / static_cast<float>(1u << 24);
  return lo + (hi - lo) * t;
}

}  // namespace engine
