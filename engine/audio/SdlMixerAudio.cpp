/*
 * Plays music and effects through SDL_mixer, with FFmpeg decoding what SDL_mixer can't read. An
 * effect request looks up or creates a cache entry, then either plays on a free channel or joins
 * that entry's waiting list until its decode is settled, on the worker thread or between frames.
 * The cache, the job queue and the channel owners are shared under one mutex, while the decodes
 * taken from the queue run outside it. Music is either streamed by SDL_mixer or decoded whole onto
 * reserved channel 0. The finished mix passes through the limiter on SDL_mixer's audio thread.
 */
#include "engine/audio/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/FfmpegDecoder.h"
#include "engine/core/FrameWork.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/WorkerThread.h"

namespace engine {
namespace {

constexpr int kMusicChannel = 0;
// A busy scene starts four or five effects at once, some of them long voice lines: 32 channels
// leave plenty of room, and more are added if they ever run out.
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;

// Gain staging: every channel mixes at a quarter of its volume, so music, a voice line, a burst
// and a looping tool noise at full scale add up without clipping in SDL_mixer's 16-bit sum; the
// post-mix brings the sum back up by as much through the limiter, which keeps the rare louder
// moment below full scale (about -0.5 dBFS) instead of clipping it. Quiet mixes come out exactly
// as loud as their sounds.
constexpr int kHeadroom = 4;
constexpr float kCeiling = 0.944f;
constexpr int kLookaheadFrames = 64;   // 1.5 ms at 44.1 kHz
constexpr int kReleaseFrames = 6615;   // 0.15 s

// Full volume 1.0 becomes 128 / 4 = 32 and 0.5 becomes 16. The post-mix multiplies by the same
// kHeadroom, so the two must change together.
int toMixVolume(float v) {
  return static_cast<int>(std::lround(v * MIX_MAX_VOLUME / kHeadroom));
}

// The extension keeps its dot, so "voice.M4A" gives ".m4a". The cast to unsigned char matters
// because std::tolower is undefined for negative values.
std::string lowerExtension(const std::string& file) {
  std::string ext = std::filesystem::path(file).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

// Formats SDL_mixer doesn't decode: go straight to FFmpeg.
bool ffmpegOnly(const std::string& file) {
  std::string ext = lowerExtension(file);
  return ext == ".m4a" || ext == ".aac" || ext == ".mp4";
}

// Accepts samples in the machine's own byte order. For other formats it returns false and leaves
// `out` as it was, and decode() then reports the mixer format as unsupported.
bool toPcmFormat(uint16_t sdl, PcmFormat& out) {
  switch (sdl) {
    case AUDIO_U8: out = PcmFormat::U8; return true;
    case AUDIO_S16SYS: out = PcmFormat::S16; return true;
    case AUDIO_S32SYS: out = PcmFormat::S32; return true;
    case AUDIO_F32SYS: out = PcmFormat::F32; return true;
    default: return false;
  }
}

}  // namespace

SdlMixerAudio::SdlMixerAudio() : SdlMixerAudio(true) {}

// On either failure open_ stays false and the playback methods return early on it. What was
// started before the failure is undone here, because the destructor skips the SDL shutdown when
// open_ is false.
SdlMixerAudio::SdlMixerAudio(bool backgroundDecoding) : backgroundDecoding_(backgroundDecoding) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log("audio: no audio device (%s); sounds are silent", SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);  // formats it can't find are reported when a file needs them
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) {
    log("audio: can't open the audio device (%s); sounds are silent", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // The device may grant another rate or channel count than was asked for, so the actual values
  // are read back. decode() and the limiter work from these.
  Mix_QuerySpec(&rate_, &format_, &channels_);
  open_ = true;
  Mix_AllocateChannels(kInitialChannels);
  // Keeps channel 0 out of the search Mix_PlayChannel(-1) makes for a free channel, so an effect
  // can't land on the music's channel.
  Mix_ReserveChannels(1);
  channelOwner_.assign(kInitialChannels, 0);
  // Channel -1 means all channels allocated so far, so this has to follow Mix_AllocateChannels.
  // Later ones get their volume in growChannels().
  Mix_Volume(-1, toMixVolume(1));
  Mix_VolumeMusic(toMixVolume(1));
  limiter_ = std::make_unique<Limiter>(channels_, kCeiling, kLookaheadFrames, kReleaseFrames);
  // The callback may run on the audio thread as soon as it is set, so the limiter has to exist by
  // now.
  Mix_SetPostMix(&SdlMixerAudio::postMix, this);
}

// Runs on the audio thread and doesn't take mutex_, so a long hold of the lock can't stall the
// sound. A 4096-byte stereo buffer is 4096 / 2 / 2 = 1024 frames.
void SdlMixerAudio::postMix(void* self, uint8_t* stream, int bytes) {
  auto* audio = static_cast<SdlMixerAudio*>(self);
  const int frames = bytes / static_cast<int>(sizeof(int16_t)) / std::max(1, audio->channels_);
  audio->limiter_->process(reinterpret_cast<int16_t*>(stream), frames, kHeadroom);
}

// The worker is joined first because its decodes call SDL_mixer, which must still be open. Jobs
// still queued are dropped, and the failures gathered so far are logged.
SdlMixerAudio::~SdlMixerAudio() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  workChanged_.notify_all();
  if (worker_.joinable()) worker_.join();
  writeFailures();
  if (!open_) return;
  // Detached before the members are destroyed, since the callback uses limiter_.
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  freeSound(musicSound_);
  for (auto& [name, sound] : cache_) freeSound(sound);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The chunk goes before the samples because it may point into pcm. Swapping with an empty vector
// gives the memory back, which clear() would not do.
void SdlMixerAudio::freeSound(Sound& s) {
  if (s.chunk) Mix_FreeChunk(s.chunk);
  s.chunk = nullptr;
  std::vector<uint8_t>().swap(s.pcm);
}

size_t SdlMixerAudio::soundBytes(const Sound& s) { return s.chunk ? s.chunk->alen : 0; }

// One less than the channels allocated, since channel 0 belongs to the music. Without a device
// there are no channels and the answer is 0.
int SdlMixerAudio::effectChannelCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return channelOwner_.empty() ? 0 : static_cast<int>(channelOwner_.size()) - 1;
}

size_t SdlMixerAudio::cachedSoundCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return cache_.size();
}

size_t SdlMixerAudio::cachedSoundBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t bytes = 0;
  for (const auto& [name, sound] : cache_) bytes += soundBytes(sound);
  return bytes;
}

void SdlMixerAudio::setCacheBudget(size_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  budget_ = bytes;
  keepWithinBudget();
}

// Works on `s` and on the format fields set in the constructor, so queued jobs can run it without
// the lock. SDL_mixer is tried first unless the extension rules it out, and FFmpeg gets what it
// refuses. If both fail, the error holds both reasons.
bool SdlMixerAudio::decode(const std::string& path, Sound& s) const {
  FrameWorkSpan span(FrameWork::Sound);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    s.error = "file not found";
    return false;
  }
  if (!ffmpegOnly(path)) {
    s.chunk = Mix_LoadWAV(path.c_str());
    if (s.chunk) return true;
    s.error = Mix_GetError();
  }
  // FFmpeg reads AAC and whatever else SDL_mixer turned down.
  PcmSpec want{rate_, channels_, PcmFormat::S16};
  if (!toPcmFormat(format_, want.format)) {
    s.error = "unsupported mixer format";
    return false;
  }
  std::string why;
  if (!decodeAudioFile(path, want, s.pcm, why)) {
    s.error = s.error.empty() ? why : s.error + "; " + why;
    return false;
  }
  // The chunk's length is a 32-bit byte count, so a larger buffer would be cut short by the cast
  // below.
  if (s.pcm.size() > 0xFFFFFFFFu) {
    s.pcm.clear();
    s.error = "sound too long";
    return false;
  }
  // The chunk borrows the samples instead of copying them, so s.pcm must stay alive and unresized
  // as long as the chunk does.
  s.chunk = Mix_QuickLoad_RAW(s.pcm.data(), static_cast<Uint32>(s.pcm.size()));
  if (!s.chunk) {
    s.pcm.clear();
    s.error = Mix_GetError();
    return false;
  }
  // Drops the message SDL_mixer left when it turned the file down before FFmpeg succeeded.
  s.error.clear();
  return true;
}

// Returns the cached entry, or makes one and either queues its decode or does it at once. A
// missing file takes the direct path, so its error is known immediately. The pointer survives
// later insertions, as unordered_map doesn't move its elements, but not the erasure of the entry.
SdlMixerAudio::Sound* SdlMixerAudio::loadEffect(const std::string& file) {
  auto it = cache_.find(file);
  if (it != cache_.end()) return &it->second;
  Sound& s = cache_[file];
  std::string path = assetPath(file);
  std::error_code ec;
  if (betweenFrames_ && std::filesystem::is_regular_file(path, ec)) {
    s.decoding = true;
    toDecode_.push_back({file, std::move(path)});  // for decodeWaiting(), on this thread
    return &s;
  }
  if (backgroundDecoding_ && ffmpegOnly(path) && std::filesystem::is_regular_file(path, ec)) {
    s.decoding = true;
    toDecode_.push_back({file, std::move(path)});
    if (!worker_.joinable()) worker_ = startWorkerThread([this] { work(); });
    workChanged_.notify_all();
    return &s;
  }
  decode(path, s);
  return &s;
}

// The worker's loop: take one job under the lock, decode it without the lock so the game thread
// isn't held up, then settle it under the lock.
void SdlMixerAudio::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      workChanged_.wait(lock, [this] { return stopping_ || !toDecode_.empty(); });
      if (stopping_) return;
      job = std::move(toDecode_.front());
      toDecode_.pop_front();
      // Set in the same locked section as the pop. Otherwise finishDecoding() could find the queue
      // empty while this job was still being decoded.
      decodingOne_ = true;
    }
    Sound fresh;
    decode(job.path, fresh);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      settle(job.file, fresh);
      decodingOne_ = false;
    }
    workChanged_.notify_all();
  }
}

// Called with mutex_ held, from the worker or from decodeWaiting(). Requests halted in the
// meantime are already gone from `waiting`, so their sound is kept in the cache but not started.
void SdlMixerAudio::settle(const std::string& file, Sound& fresh) {
  Sound& s = cache_[file];  // a sound being decoded is never freed
  s.chunk = fresh.chunk;
  s.pcm = std::move(fresh.pcm);  // the chunk points into this buffer, which moves along
  s.error = std::move(fresh.error);
  s.decoding = false;
  for (const Sound::Wanted& w : s.waiting) {
    std::string why = s.chunk ? play(w.id, s, w.loop) : s.error;
    if (!why.empty()) failures_.push_back("sound \"" + file + "\" not played: " + why);
  }
  // Cleared before the budget check, which may erase this very entry if none of its sounds is
  // playing.
  s.waiting.clear();
  keepWithinBudget();
}

int SdlMixerAudio::decodeWaiting(double budgetMs) {
  if (!betweenFrames_) return 0;
  const double start = frameWorkClockMs();
  int done = 0;
  for (;;) {
    Job job;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (toDecode_.empty()) break;
      job = std::move(toDecode_.front());
      toDecode_.pop_front();
    }
    Sound fresh;
    decode(job.path, fresh);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      settle(job.file, fresh);
    }
    ++done;
    // The clock is checked after a decode, so a single slow file can overrun the budget, but even
    // a budget of 0 makes progress.
    if (frameWorkClockMs() - start >= budgetMs) break;
  }
  writeFailures();
  return done;
}

void SdlMixerAudio::finishDecoding() {
  if (betweenFrames_) decodeWaiting(1e12);  // no worker: everything waiting, here and now
  {
    std::unique_lock<std::mutex> lock(mutex_);
    workChanged_.wait(lock, [this] { return toDecode_.empty() && !decodingOne_; });
  }
  writeFailures();
}

// The lines are swapped out under the lock and logged after it is released, so the worker never
// waits for the log.
void SdlMixerAudio::writeFailures() {
  std::vector<std::string> lines;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    lines.swap(failures_);
  }
  for (const std::string& line : lines) log("%s", line.c_str());
}

bool SdlMixerAudio::isSounding(const Mix_Chunk* chunk) const {
  for (size_t ch = 0; ch < channelOwner_.size(); ++ch) {
    const int c = static_cast<int>(ch);
    // A finished channel still reports its last chunk, so the match counts only while the channel
    // is playing.
    if (Mix_Playing(c) && Mix_GetChunk(c) == chunk) return true;
  }
  return false;
}

// With 14 MB kept and a 12 MB budget, freeing an idle 3 MB sound that was started longest ago is
// enough. Failed loads have no chunk, count as 0 bytes and stay, and sounds that are playing may
// keep the total over the budget.
void SdlMixerAudio::keepWithinBudget() {
  size_t total = 0;
  for (const auto& [name, sound] : cache_) total += soundBytes(sound);
  while (total > budget_) {
    auto oldest = cache_.end();
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
      const Sound& s = it->second;
      if (!s.chunk || s.decoding || isSounding(s.chunk)) continue;
      if (oldest == cache_.end() || s.lastUse < oldest->second.lastUse) oldest = it;
    }
    if (oldest == cache_.end()) return;  // everything kept is sounding
    total -= soundBytes(oldest->second);
    freeSound(oldest->second);
    cache_.erase(oldest);
  }
}

// Doubles the channels, 32 to 64 to 128 to 256, and then returns false. New ones start at
// SDL_mixer's own full volume, so they are given the current effects volume.
bool SdlMixerAudio::growChannels() {
  int have = static_cast<int>(channelOwner_.size());
  if (have >= kMaxChannels) return false;
  int want = std::min(have * 2, kMaxChannels);
  int got = Mix_AllocateChannels(want);
  for (int ch = have; ch < got; ++ch) Mix_Volume(ch, effectVolume_);
  channelOwner_.resize(static_cast<size_t>(std::max(got, have)), 0);
  return got > have;
}

std::string SdlMixerAudio::play(unsigned id, Sound& s, bool loop) {
  int ch = Mix_PlayChannel(-1, s.chunk, loop ? -1 : 0);
  if (ch < 0 && growChannels()) ch = Mix_PlayChannel(-1, s.chunk, loop ? -1 : 0);
  if (ch < 0 || ch >= static_cast<int>(channelOwner_.size())) return Mix_GetError();
  // Overwrites the id of the finished effect that used this channel before, which from then on is
  // no longer found.
  channelOwner_[static_cast<size_t>(ch)] = id;
  s.lastUse = ++starts_;
  return {};
}

void SdlMixerAudio::startMusic(const std::string& file, bool loop) {
  if (!open_) return;
  std::string why;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    why = startMusicLocked(file, loop);
  }
  if (!why.empty()) log("music \"%s\" not played: %s", file.c_str(), why.c_str());
}

// Stops the old music first, which leaves music_ null, so the test after loading also sends the
// FFmpeg-only formats on to the whole-file decode.
std::string SdlMixerAudio::startMusicLocked(const std::string& file, bool loop) {
  stopMusicLocked();
  std::string path = assetPath(file);
  if (!ffmpegOnly(path)) music_ = Mix_LoadMUS(path.c_str());
  if (music_) {
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) return Mix_GetError();
    return {};
  }
  // Not something SDL_mixer streams: decode it whole and play it on the music's own channel.
  if (!decode(path, musicSound_)) return musicSound_.error;
  if (Mix_PlayChannel(kMusicChannel, musicSound_.chunk, loop ? -1 : 0) < 0) return Mix_GetError();
  return {};
}

void SdlMixerAudio::stopMusic() {
  if (!open_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  stopMusicLocked();
}

// Handles both ways music can be playing, halting each before its data is freed.
void SdlMixerAudio::stopMusicLocked() {
  if (music_) {
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }
  if (musicSound_.chunk) {
    Mix_HaltChannel(kMusicChannel);
    freeSound(musicSound_);
  }
}

// The music may be a stream or a sound on channel 0, so both are paused, and resumeMusic() resumes
// both.
void SdlMixerAudio::pauseMusic() {
  if (!open_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  Mix_PauseMusic();
  Mix_Pause(kMusicChannel);
}

void SdlMixerAudio::resumeMusic() {
  if (!open_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  Mix_ResumeMusic();
  Mix_Resume(kMusicChannel);
}

void SdlMixerAudio::applyMusicVolume(float volume) {
  if (!open_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  Mix_VolumeMusic(toMixVolume(volume));
  Mix_Volume(kMusicChannel, toMixVolume(volume));
}

void SdlMixerAudio::startEffect(unsigned id, const std::string& file, bool loop) {
  if (!open_) return;
  writeFailures();
  std::string why;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Sound* s = loadEffect(file);
    if (s->decoding) {
      s->waiting.push_back({id, loop});  // started by the worker once it is decoded
      return;
    }
    why = s->chunk ? play(id, *s, loop) : s->error;
    // Comes after the play attempt because it may erase the entry `s` points to. If the sound has
    // started, it is protected as sounding.
    keepWithinBudget();
  }
  if (!why.empty()) log("sound \"%s\" not played: %s", file.c_str(), why.c_str());
}

// Requests still waiting for a decode count as playing. A channel keeps its owner's id after the
// sound ends, so the channel itself is asked too.
bool SdlMixerAudio::isEffectPlaying(unsigned id) const {
  if (!open_ || id == 0) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& [name, sound] : cache_) {
    for (const Sound::Wanted& w : sound.waiting) {
      if (w.id == id) return true;
    }
  }
  for (size_t ch = 1; ch < channelOwner_.size(); ++ch) {
    if (channelOwner_[ch] == id) return Mix_Playing(static_cast<int>(ch)) != 0;
  }
  return false;
}

void SdlMixerAudio::haltEffect(unsigned id) {
  // Id 0 marks a channel without an owner, so letting it through would match those channels.
  if (!open_ || id == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [name, sound] : cache_) {
    std::erase_if(sound.waiting, [id](const Sound::Wanted& w) { return w.id == id; });
  }
  // The channel may have finished and been reused: only its current owner is stopped.
  for (size_t ch = 1; ch < channelOwner_.size(); ++ch) {
    if (channelOwner_[ch] == id) {
      Mix_HaltChannel(static_cast<int>(ch));
      channelOwner_[ch] = 0;
    }
  }
}

void SdlMixerAudio::haltAllEffects() {
  if (!open_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  // Decodes under way go on and are cached, but with the waiting lists empty they start nothing.
  for (auto& [name, sound] : cache_) sound.waiting.clear();
  for (size_t ch = 1; ch < channelOwner_.size(); ++ch) {
    Mix_HaltChannel(static_cast<int>(ch));
    channelOwner_[ch] = 0;
  }
}

void SdlMixerAudio::applyEffectsVolume(float volume) {
  if (!open_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  // Remembered for the channels growChannels() may add later.
  effectVolume_ = toMixVolume(volume);
  for (size_t ch = 1; ch < channelOwner_.size(); ++ch) {
    Mix_Volume(static_cast<int>(ch), effectVolume_);
  }
}

}  // namespace engine
