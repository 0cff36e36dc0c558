// Audio backend that plays through SDL_mixer: mp3, wav and ogg decoded by SDL_mixer, m4a (AAC) and
// anything else it can't read decoded by FFmpeg; every sound is cached after its first load.
// Game thread only (SDL_mixer mixes on its own audio thread).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlMixerAudio : public AudioEngine {
 public:
  /// Opens the default audio device (SDL_AUDIODRIVER picks the driver). Without a device it logs
  /// one line and stays silent: every call still works and returns ids.
  SdlMixerAudio();
  ~SdlMixerAudio() override;

  bool isOpen() const { return open_; }
  /// Mixing channels for effects; grows when every one is busy, so no effect is ever cut.
  int effectChannelCount() const;
  /// Sounds decoded so far (failed loads included: they are not retried).
  size_t cachedSoundCount() const { return cache_.size(); }
  bool isEffectPlaying(unsigned id) const override;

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
  // A decoded sound: SDL_mixer's chunk, and the PCM it points into when FFmpeg decoded it.
  struct Sound {
    Mix_Chunk* chunk = nullptr;
    std::vector<uint8_t> pcm;
    std::string error;  // why it can't play, when chunk is null
  };
  static void freeSound(Sound& s);
  /// Decodes into `s`; false (with s.error set) when the file can't be played.
  bool decode(const std::string& path, Sound& s) const;
  const Sound& loadEffect(const std::string& file);
  bool growChannels();

  bool open_ = false;
  int rate_ = 0;
  int channels_ = 0;
  uint16_t format_ = 0;
  int effectVolume_ = 128;  // SDL_mixer's 0-128 scale
  std::unordered_map<std::string, Sound> cache_;
  // Channel 0 is kept for music that SDL_mixer can't stream itself (decoded by FFmpeg).
  std::vector<unsigned> channelOwner_;  // effect id last started on each channel
  Mix_Music* music_ = nullptr;
  Sound musicSound_;
};

}  // namespace engine
