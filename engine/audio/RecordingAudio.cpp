/*
 * Stands in for a sound device by appending one entry to a call list for each backend call, in
 * order. Beside the list it keeps the set of effect ids started and not yet stopped, and a music
 * pause flag, which answer the state queries.
 */
#include "engine/audio/RecordingAudio.h"

namespace engine {

using Kind = AudioCall::Kind;

std::vector<std::string> RecordingAudio::effectsPlayed() const {
  std::vector<std::string> files;
  for (const AudioCall& c : calls_) {
    if (c.kind == Kind::PlayEffect) files.push_back(c.file);
  }
  return files;
}

void RecordingAudio::startMusic(const std::string& file, bool loop) {
  // A new track starts unpaused, even when the one before it was paused.
  musicPaused_ = false;
  calls_.push_back({Kind::PlayMusic, file, loop});
}

void RecordingAudio::stopMusic() {
  musicPaused_ = false;
  calls_.push_back({Kind::StopMusic});
}

void RecordingAudio::pauseMusic() {
  musicPaused_ = true;
  calls_.push_back({Kind::PauseMusic});
}

void RecordingAudio::resumeMusic() {
  musicPaused_ = false;
  calls_.push_back({Kind::ResumeMusic});
}

void RecordingAudio::applyMusicVolume(float volume) {
  // Named initializers leave the unused fields at their defaults.
  calls_.push_back({.kind = Kind::MusicVolume, .volume = volume});
}

void RecordingAudio::startEffect(unsigned id, const std::string& file, bool loop) {
  playing_.insert(id);
  calls_.push_back({Kind::PlayEffect, file, loop, id});
}

void RecordingAudio::haltEffect(unsigned id) {
  // An unknown id leaves the set as it is, but the stop is still recorded.
  playing_.erase(id);
  calls_.push_back({.kind = Kind::StopEffect, .id = id});
}

void RecordingAudio::haltAllEffects() {
  playing_.clear();
  calls_.push_back({Kind::StopAllEffects});
}

void RecordingAudio::applyEffectsVolume(float volume) {
  calls_.push_back({.kind = Kind::EffectsVolume, .volume = volume});
}

}  // namespace engine
