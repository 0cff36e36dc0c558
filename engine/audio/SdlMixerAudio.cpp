#include "engine/audio/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/FfmpegDecoder.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

constexpr int kMusicChannel = 0;
// A busy scene starts four or five effects at once, some of them long voice lines: 32 channels
// leave plenty of room, and more are added if they ever run out.
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;

int toMixVolume(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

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

SdlMixerAudio::SdlMixerAudio() {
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
  Mix_QuerySpec(&rate_, &format_, &channels_);
  open_ = true;
  Mix_AllocateChannels(kInitialChannels);
  Mix_ReserveChannels(1);
  channelOwner_.assign(kInitialChannels, 0);
  Mix_Volume(-1, MIX_MAX_VOLUME);
  Mix_VolumeMusic(MIX_MAX_VOLUME);
}

SdlMixerAudio::~SdlMixerAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  freeSound(musicSound_);
  for (auto& [name, sound] : cache_) freeSound(sound);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudio::freeSound(Sound& s) {
  if (s.chunk) Mix_FreeChunk(s.chunk);
  s.chunk = nullptr;
  s.pcm.clear();
}

int SdlMixerAudio::effectChannelCount() const {
  return channelOwner_.empty() ? 0 : static_cast<int>(channelOwner_.size()) - 1;
}

bool SdlMixerAudio::decode(const std::string& path, Sound& s) const {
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
  if (s.pcm.size() > 0xFFFFFFFFu) {
    s.pcm.clear();
    s.error = "sound too long";
    return false;
  }
  s.chunk = Mix_QuickLoad_RAW(s.pcm.data(), static_cast<Uint32>(s.pcm.size()));
  if (!s.chunk) {
    s.pcm.clear();
    s.error = Mix_GetError();
    return false;
  }
  s.error.clear();
  return true;
}

const SdlMixerAudio::Sound& SdlMixerAudio::loadEffect(const std::string& file) {
  auto it = cache_.find(file);
  if (it != cache_.end()) return it->second;
  Sound& s = cache_[file];
  decode(assetPath(file), s);
  return s;
}

bool SdlMixerAudio::growChannels() {
  int have = static_cast<int>(channelOwner_.size());
  if (have >= kMaxChannels) return false;
  int want = std::min(have * 2, kMaxChannels);
  int got = Mix_AllocateChannels(want);
  for (int ch = have; ch < got; ++ch) Mix_Volume(ch, effectVolume_);
  channelOwner_.resize(static_cast<size_t>(std::max(got, have)), 0);
  return got > have;
}

void SdlMixerAudio::startMusic(const std::string& file, bool loop) {
  if (!open_) return;
  stopMusic();
  std::string path = assetPath(file);
  if (!ffmpegOnly(path)) music_ = Mix_LoadMUS(path.c_str());
  if (music_) {
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
      log("music \"%s\" not played: %s", file.c_str(), Mix_GetError());
    }
    return;
  }
  // Not something SDL_mixer streams: decode it whole and play it on the music's own channel.
  if (!decode(path, musicSound_)) {
    log("music \"%s\" not played: %s", file.c_str(), musicSound_.error.c_str());
    return;
  }
  if (Mix_PlayChannel(kMusicChannel, musicSound_.chunk, loop ? -1 : 0) < 0) {
    log("music \"%s\" not played: %s", file.c_str(), Mix_GetError());
  }
}

void SdlMixerAudio::stopMusic() {
  if (!open_) return;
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

void SdlMixerAudio::pauseMusic() {
  if (!open_) return;
  Mix_PauseMusic();
  Mix_Pause(kMusicChannel);
}

void SdlMixerAudio::resumeMusic() {
  if (!open_) return;
  Mix_ResumeMusic();
  Mix_Resume(kMusicChannel);
}

void SdlMixerAudio::applyMusicVolume(float volume) {
  if (!open_) return;
  Mix_VolumeMusic(toMixVolume(volume));
  Mix_Volume(kMusicChannel, toMixVolume(volume));
}

void SdlMixerAudio::startEffect(unsigned id, const std::string& file, bool loop) {
  if (!open_) return;
  const Sound& s = loadEffect(file);
  if (!s.chunk) {
    log("sound \"%s\" not played: %s", file.c_str(), s.error.c_str());
    return;
  }
  int ch = Mix_PlayChannel(-1, s.chunk, loop ? -1 : 0);
  if (ch < 0 && growChannels()) ch = Mix_PlayChannel(-1, s.chunk, loop ? -1 : 0);
  if (ch < 0 || ch >= static_cast<int>(channelOwner_.size())) {
    log("sound \"%s\" not played: %s", file.c_str(), Mix_GetError());
    return;
  }
  channelOwner_[static_cast<size_t>(ch)] = id;
}

bool SdlMixerAudio::isEffectPlaying(unsigned id) const {
  if (!open_ || id == 0) return false;
  for (size_t ch = 1; ch < channelOwner_.size(); ++ch) {
    if (channelOwner_[ch] == id) return Mix_Playing(static_cast<int>(ch)) != 0;
  }
  return false;
}

void SdlMixerAudio::haltEffect(unsigned id) {
  if (!open_ || id == 0) return;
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
  for (size_t ch = 1; ch < channelOwner_.size(); ++ch) {
    Mix_HaltChannel(static_cast<int>(ch));
    channelOwner_[ch] = 0;
  }
}

void SdlMixerAudio::applyEffectsVolume(float volume) {
  if (!open_) return;
  effectVolume_ = toMixVolume(volume);
  for (size_t ch = 1; ch < channelOwner_.size(); ++ch) {
    Mix_Volume(static_cast<int>(ch), effectVolume_);
  }
}

}  // namespace engine
