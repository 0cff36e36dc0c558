// A guarded noise: while the child rubs a tool over the character, its noise starts at most once
// per guard time ("shampoo rub.mp3" 0.5 s, "pink mask.mp3" 0.7 s, "towel.m4a" 0.8 s). The scene
// owns one per noise and keeps its clearing member (soundRab, setIsSFX) as the timer's entry point.
// Game thread only.
#pragma once
#include "components/SceneTimer.h"

class NoiseGuard {
 public:
  struct Config {
    const char* file;
    float guardTime;        ///< seconds until the noise may start again
    bool stopOnClear;       ///< the clearing member also stops the noise (the beach spa's towel)
    bool stopBeforeStart;   ///< stop the scene's current tool noise first (the bath's mask)
  };
  explicit NoiseGuard(const Config& c) : config_(c) {}

  static constexpr Config kBathShampooRub{"shampoo rub.mp3", 0.5f, false, false};
  static constexpr Config kMakeoverPetalRub{"PATTLE RUB.mp3", 0.5f, false, false};
  static constexpr Config kBathMask{"pink mask.mp3", 0.7f, false, true};
  static constexpr Config kBeachTowel{"towel.m4a", 0.8f, true, false};

  template <class T>
  void bind(T* scene, void (T::*clearer)(float)) {
    clearer_.bind(scene, clearer);
  }

  /// One rub event inside the target area: if the guard is clear, starts the noise once, keeps its
  /// id (also in `toolNoise` when given: the scene's "current tool noise"), schedules the clearing
  /// member and returns true; otherwise does nothing and returns false.
  bool rub(unsigned* toolNoise = nullptr);
  /// The clearing member's work: stops the noise if configured so, then lets it start again.
  void clear();
  bool busy() const { return busy_; }
  unsigned effectId() const { return id_; }

 private:
  Config config_;
  bool busy_ = false;
  unsigned id_ = 0;
  SceneTimer clearer_;
};
