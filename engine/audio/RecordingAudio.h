// Audio backend for tests and headless runs: records every call, plays nothing, and reports the
// same events as the real backend. Game thread only.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

struct AudioCall {
  enum class Kind {
    PlayMusic, StopMusic, PauseMusic, ResumeMusic, MusicVolume,
    PlayEffect, StopEffect, StopAllEffects, EffectsVolume,
  };
  Kind kind;
  std::string file;  // PlayMusic, PlayEffect
  bool loop = false;  // PlayMusic, PlayEffect
  unsigned id = 0;    // PlayEffect, StopEffect
  float volume = 0;   // MusicVolume, EffectsVolume (after clamping)
};

class RecordingAudio : public AudioEngine {
 public:
  const std::vector<AudioCall>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  /// File names of every effect started, in order.
  std::vector<std::string> effectsPlayed() const;
  /// An effect counts as playing from its start until it is stopped (lengths are unknown here).
  bool isEffectPlaying(unsigned id) const override { return playing_.count(id) != 0; }
  bool isMusicPaused() const { return musicPaused_; }

 protected:
  void startMusic(const std::string& file, bool loop) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  void applyMusicVolume(float volume) override;
  void startEffect(unsigned id, const std::string& file, bool loop) override;
  void haltEffect(unsigned id) override;
  void haltAllEffects() override;
  void applyEffectsVolume(float volume) override;

 private:
  std::vector<AudioCall> calls_;
  std::set<unsigned> playing_;
  bool musicPaused_ = false;
};

}  // namespace engine
