// Whole-file audio decoding with FFmpeg, for what SDL_mixer can't read (AAC in .m4a): decodes and
// resamples to the mixer's own format. Any thread; no shared state besides FFmpeg's log level.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// The interleaved PCM layout to decode into.
enum class PcmFormat { U8, S16, S32, F32 };

struct PcmSpec {
  int rate = 44100;   // frames per second
  int channels = 2;
  PcmFormat format = PcmFormat::S16;
};

/// Decodes the first audio stream of a file into `out` (interleaved, native byte order).
/// Returns false with a short reason in `error` when the file can't be opened or decoded, or
/// when it would decode to more than `maxSeconds` of sound.
bool decodeAudioFile(const std::string& path, const PcmSpec& want, std::vector<uint8_t>& out,
                     std::string& error, double maxSeconds = 600.0);

}  // namespace engine
