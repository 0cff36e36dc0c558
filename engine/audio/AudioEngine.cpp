/*
 * Forwards each audio request to whichever backend is installed, after doing the work common to
 * all of them. A public call updates the shared state (track name, clamped volume, next effect
 * id), emits its event, then calls the matching virtual method, so the event comes before anything
 * the backend logs. The backend lives in one process-wide slot that audio() fills on demand and
 * setAudio() replaces.
 */
#include "engine/audio/AudioEngine.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/RecordingAudio.h"
#include "engine/core/Events.h"

namespace engine {
namespace {

float clampVolume(float v) {
  if (!(v > 0.0f)) return 0.0f;  // also NaN
  return v > 1.0f ? 1.0f : v;
}

// %g drops trailing zeros, so 0.5 is reported as "0.5" and 1.0 as "1".
std::string volumeText(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

std::unique_ptr<AudioEngine>& current() {
  static std::unique_ptr<AudioEngine> engine;
  return engine;
}

}  // namespace

AudioEngine::~AudioEngine() = default;

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  music_ = file;
  emitEvent("music", "play \"" + file + "\"");
  startMusic(file, loop);
}

void AudioEngine::stopBackgroundMusic() {
  music_.clear();
  emitEvent("music", "stop");
  stopMusic();
}

void AudioEngine::pauseBackgroundMusic() {
  emitEvent("music", "pause");
  pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
  emitEvent("music", "resume");
  resumeMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
  musicVolume_ = clampVolume(volume);
  emitEvent("music", "volume " + volumeText(musicVolume_));
  applyMusicVolume(musicVolume_);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
  // Ids count up from 1; after 4294967295 the increment wraps to 0 and is moved on to 1.
  unsigned id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;  // 0 stays free to mean "no effect" in the game's fields
  emitEvent("sfx", "play " + std::to_string(id) + " \"" + file + "\"" + (loop ? " loop" : ""));
  startEffect(id, file, loop);
  return id;
}

void AudioEngine::stopEffect(unsigned id) {
  emitEvent("sfx", "stop " + std::to_string(id));
  haltEffect(id);
}

void AudioEngine::stopAllEffects() {
  emitEvent("sfx", "stopall");
  haltAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
  effectsVolume_ = clampVolume(volume);
  emitEvent("sfx", "volume " + volumeText(effectsVolume_));
  applyEffectsVolume(effectsVolume_);
}

AudioEngine& audio() {
  auto& e = current();
  // An empty slot, at first use or after setAudio(nullptr), gets its recorder here, so the
  // reference is valid until the next setAudio().
  if (!e) e = std::make_unique<RecordingAudio>();
  return *e;
}

void setAudio(std::unique_ptr<AudioEngine> engine) {
  current().reset();  // the old backend closes its device before a new one opens
  current() = std::move(engine);
}

}  // namespace engine
