// The uniform 32-bit random source the game draws every random choice from. Seeded from the OS in
// play and from a fixed seed in tests and the scripted runner. Game thread only.
#pragma once
#include <cstdint>

namespace engine {

/// A uniform 32-bit value (the game reduces it by AND or modulo).
uint32_t random32();
/// Restarts the sequence from a seed: the same seed gives the same draws.
void seedRandom(uint64_t seed);
/// Seeds from the operating system's entropy source.
void seedRandomFromOS();
/// A float uniform in [lo, hi), drawn from the same source (engine internals such as particles).
float randomRange(float lo, float hi);

}  // namespace engine
