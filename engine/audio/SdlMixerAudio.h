// Audio backend that plays through SDL_mixer: mp3, wav and ogg decoded by SDL_mixer, m4a (AAC) and
// anything else it can't read decoded by FFmpeg. Decoded effects are kept for the next time, up to
// a budget: past it, the ones heard longest ago that are not sounding are freed. FFmpeg's effects
// are decoded on a worker thread (loading FFmpeg alone takes tens of milliseconds) and start as
// soon as they are ready. Called from the game thread (SDL_mixer mixes on its own audio thread).
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/Limiter.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlMixerAudio : public AudioEngine {
 public:
  /// Opens the default audio device (SDL_AUDIODRIVER picks the driver). Without a device it logs
  /// one line and stays silent: every call still works and returns ids.
  SdlMixerAudio();
  /// As above; with `backgroundDecoding` false the sounds FFmpeg reads are decoded on the game
  /// thread when first wanted, like the others (a host without threads: the browser).
  explicit SdlMixerAudio(bool backgroundDecoding);
  ~SdlMixerAudio() override;

  bool isOpen() const { return open_; }
  /// Mixing channels for effects; grows when every one is busy, so no effect is ever cut.
  int effectChannelCount() const;
  /// Sounds kept (failed loads included: they are not retried).
  size_t cachedSoundCount() const;
  /// Bytes the kept effects' samples take.
  size_t cachedSoundBytes() const;
  /// Past this many bytes of kept effects, the ones not sounding are freed, heard longest ago
  /// first (12 MB unless set: about 70 s of sound).
  void setCacheBudget(size_t bytes);
  /// For a host without threads (the browser): an effect not yet decoded when it is first wanted
  /// waits, as good as sounding, for decodeWaiting() at the start of a later frame instead of
  /// being decoded in the call, so the frame that asked for it (often the tap that builds a
  /// scene) does not decode it too. It then plays from its start.
  void setDecodeBetweenFrames(bool on) { betweenFrames_ = on; }
  /// Decodes the effects waiting for it, in the order they were wanted, until `budgetMs` has
  /// passed (at least one a call), and starts those still wanted; returns how many it decoded.
  int decodeWaiting(double budgetMs);
  /// Waits until every effect being decoded in the background (or waiting between frames) is
  /// ready (and has started, if it is still wanted), and writes the log lines of those that failed.
  void finishDecoding();
  /// True while the effect with this id is sounding, or waits for its decoding to start it.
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
    bool decoding = false;  // on the worker; `waiting` start when it is done
    struct Wanted {
      unsigned id;
      bool loop;
    };
    std::vector<Wanted> waiting;
    uint64_t lastUse = 0;  // when it was last started (a count of starts)
  };
  static void freeSound(Sound& s);
  /// SDL_mixer's post-mix callback (its audio thread): the limiter over the finished mix.
  static void postMix(void* self, uint8_t* stream, int bytes);
  static size_t soundBytes(const Sound& s);
  /// Decodes into `s`; false (with s.error set) when the file can't be played.
  bool decode(const std::string& path, Sound& s) const;
  // Everything below the lock is called with mutex_ held.
  Sound* loadEffect(const std::string& file);
  /// Starts `s` on a free channel; empty, or why it could not.
  std::string play(unsigned id, Sound& s, bool loop);
  std::string startMusicLocked(const std::string& file, bool loop);
  void stopMusicLocked();
  bool growChannels();
  bool isSounding(const Mix_Chunk* chunk) const;
  void keepWithinBudget();
  void work();
  /// Keeps what was decoded for `file` and starts the effects waiting for it.
  void settle(const std::string& file, Sound& fresh);
  void writeFailures();

  // Guards everything below: the worker finishes its decodes under it.
  mutable std::mutex mutex_;
  std::condition_variable workChanged_;
  struct Job {
    std::string file, path;
  };
  std::deque<Job> toDecode_;  // for the worker, in order
  bool decodingOne_ = false;
  bool stopping_ = false;
  std::vector<std::string> failures_;  // background decodes' log lines, for the game thread
  std::thread worker_;                 // started with the first background decode
  bool backgroundDecoding_ = true;
  bool betweenFrames_ = false;
  size_t budget_ = 12u << 20;
  uint64_t starts_ = 0;

  bool open_ = false;
  int rate_ = 0;
  int channels_ = 0;
  uint16_t format_ = 0;
  int effectVolume_ = 32;  // SDL_mixer's 0-128 scale, staged (a quarter of the volume asked for)
  std::unique_ptr<Limiter> limiter_;  // used by the audio thread only, from the post-mix
  std::unordered_map<std::string, Sound> cache_;
  // Channel 0 is kept for music that SDL_mixer can't stream itself (decoded by FFmpeg).
  std::vector<unsigned> channelOwner_;  // effect id last started on each channel
  Mix_Music* music_ = nullptr;
  Sound musicSound_;
};

}  // namespace engine
