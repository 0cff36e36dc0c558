/*
 * A rub closes the guard until the bound member calls clear(), so bind() has to come before the
 * first rub.
 */
#include "components/NoiseGuard.h"

#include "components/SoundRules.h"

bool NoiseGuard::rub(unsigned* toolNoise) {
  if (busy_) return false;
  busy_ = true;
  if (config_.stopBeforeStart && toolNoise) SoundRules::stop(*toolNoise);
  id_ = SoundRules::play(config_.file);
  if (toolNoise) *toolNoise = id_;
  clearer_.once(config_.guardTime);
  return true;
}

void NoiseGuard::clear() {
  if (config_.stopOnClear) {
    SoundRules::stop(id_);
    id_ = 0;
  }
  busy_ = false;
}
