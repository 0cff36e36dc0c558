// The browser build's decodeAudioFile: FFmpeg is not there, so the web asset package carries the
// sounds FFmpeg would read (AAC in .m4a) re-encoded as Ogg Vorbis under their own names, and
// SDL_mixer, which tells the format by the bytes, decodes them. The PCM is the mixer's own format,
// so the caller's audio format is the one the mixer was opened with.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

#include "engine/audio/FfmpegDecoder.h"

namespace engine {

bool decodeAudioFile(const std::string& path, const PcmSpec& want, std::vector<uint8_t>& out,
                     std::string& error, double maxSeconds) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&rate, &format, &channels)) {
    error = "no mixer open";
    return false;
  }
  if (rate != want.rate || channels != want.channels) {
    error = "the packaged sound decodes only to the mixer's own format";
    return false;
  }
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    error = Mix_GetError();
    return false;
  }
  const double bytesPerSecond = static_cast<double>(rate) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  if (chunk->alen / bytesPerSecond > maxSeconds) {
    Mix_FreeChunk(chunk);
    error = "sound too long";
    return false;
  }
  out.resize(chunk->alen);
  std::memcpy(out.data(), chunk->abuf, chunk->alen);
  Mix_FreeChunk(chunk);
  return true;
}

}  // namespace engine
