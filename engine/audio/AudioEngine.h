// The audio engine: one music channel (the background track) and one effects channel (every short
// sound, voice lines included). Volumes act on whole channels. Game thread only.
//
// Sections: the interface (AudioEngine) · the process-wide backend (audio, setAudio).
// Backends: SdlMixerAudio (plays through SDL_mixer) and RecordingAudio (plays nothing, for tests).
#pragma once
#include <memory>
#include <string>

namespace engine {

/// The engine's audio interface. Every call reports itself on the events stream ("sfx ...",
/// "music ..."), whatever the backend, so the stream shows what the game asked for.
/// File names are asset names, resolved with assetPath(); the events show them as given.
class AudioEngine {
 public:
  AudioEngine() = default;
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;
  virtual ~AudioEngine();

  // --- Music channel ---
  /// Starts the background track, replacing any track already playing.
  void playBackgroundMusic(const std::string& file, bool loop = true);
  void stopBackgroundMusic();
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  /// 0 (silent) to 1 (full); values outside are clamped.
  void setBackgroundMusicVolume(float volume);
  float backgroundMusicVolume() const { return musicVolume_; }
  /// The track last started (as the game named it), empty when none.
  const std::string& backgroundMusic() const { return music_; }

  // --- Effects channel ---
  /// Starts an effect and returns its id (never 0). A file that can't be found or decoded logs
  /// one line and plays nothing; its id is still valid to stop.
  unsigned playEffect(const std::string& file, bool loop = false);
  /// Stops the effect with this id; an id that finished or never played is ignored.
  void stopEffect(unsigned id);
  void stopAllEffects();
  /// 0 to 1 (clamped); acts on the effects playing now and on every later one.
  void setEffectsVolume(float volume);
  float effectsVolume() const { return effectsVolume_; }
  /// True while the effect with this id is sounding (a backend that can't know says true until
  /// it is stopped).
  virtual bool isEffectPlaying(unsigned id) const = 0;

 protected:
  // What a backend does; the public calls above have already clamped values and reported events.
  virtual void startMusic(const std::string& file, bool loop) = 0;
  virtual void stopMusic() = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual void applyMusicVolume(float volume) = 0;
  virtual void startEffect(unsigned id, const std::string& file, bool loop) = 0;
  virtual void haltEffect(unsigned id) = 0;
  virtual void haltAllEffects() = 0;
  virtual void applyEffectsVolume(float volume) = 0;

 private:
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  std::string music_;
  unsigned nextId_ = 1;
};

/// The backend in use; a RecordingAudio until one is set.
AudioEngine& audio();
/// Replaces the backend (null: back to a fresh RecordingAudio). The old one is destroyed.
void setAudio(std::unique_ptr<AudioEngine> engine);

}  // namespace engine
