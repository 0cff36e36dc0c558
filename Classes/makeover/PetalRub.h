// The rose-petal wipe's rub: a touch that begins on the petal arms it; every move event on the
// petal takes one notch of its opacity away and starts "PATTLE RUB.mp3" at most every 0.5 s. The
// petal is wiped away at opacity 0 (255 move events). The scene owns one, gives it the petal and its
// `soundRab` clearing member, and runs its own ending when `rub` says the petal is gone.
// Game thread only.
#pragma once
#include "components/NoiseGuard.h"
#include "engine/core/Types.h"

namespace engine {
class Sprite;
}

class PetalRub {
 public:
  template <class T>
  void bind(T* scene, engine::Sprite* petal, void (T::*soundRab)(float)) {
    petal_ = petal;
    noise_.bind(scene, soundRab);
  }

  /// A touch began at `p` (scene coordinates): arms the rub if it lies on the petal while the
  /// wipe is open (`open`: the rose was tapped and the petal is not yet gone).
  void touchBegan(engine::Vec2 p, bool open);
  /// A move event at `p`: one notch if armed and on the petal. Hides `indicator` (if given) on a
  /// notch. True exactly once: on the notch that wipes the petal away.
  bool rub(engine::Vec2 p, engine::Sprite* indicator);
  /// The wipe is over: the last rub noise stops, the rub disarms.
  void finish();

  /// soundRab's work.
  void clearNoise() { noise_.clear(); }
  bool armed() const { return armed_; }
  bool noiseBusy() const { return noise_.busy(); }
  unsigned noiseId() const { return noise_.effectId(); }

 private:
  bool onPetal(engine::Vec2 p) const;

  engine::Sprite* petal_ = nullptr;
  NoiseGuard noise_{NoiseGuard::kMakeoverPetalRub};
  bool armed_ = false;
};
