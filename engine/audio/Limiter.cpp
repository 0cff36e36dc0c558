#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Limiter::Limiter(int channels, float ceiling, int lookahead, int releaseFrames)
    : channels_(std::max(1, channels)),
      ceiling_(ceiling),
      lookahead_(std::max(0, lookahead)),
      release_(1.0f - std::exp(-1.0f / static_cast<float>(std::max(1, releaseFrames)))),
      delay_(static_cast<size_t>((lookahead_ + 1) * channels_), 0.0f),
      need_(static_cast<size_t>(lookahead_ + 1), 1.0f) {}

void Limiter::process(int16_t* samples, int frames, float makeup) {
  const int slots = lookahead_ + 1;
  const auto ch = static_cast<size_t>(channels_);
  for (int f = 0; f < frames; ++f) {
    int16_t* frame = samples + static_cast<size_t>(f) * ch;
    // The frame coming in, and the gain it will need.
    float peak = 0;
    float* slot = &delay_[static_cast<size_t>(at_) * ch];
    for (size_t c = 0; c < ch; ++c) {
      slot[c] = static_cast<float>(frame[c]) * makeup / 32768.0f;
      peak = std::max(peak, std::fabs(slot[c]));
    }
    need_[static_cast<size_t>(at_)] = peak > ceiling_ ? ceiling_ / peak : 1.0f;
    // The gain goes up slowly, but is at once low enough for every frame still in the delay:
    // the one going out now is among them, so it never passes the ceiling.
    float lowest = 1.0f;
    for (float n : need_) lowest = std::min(lowest, n);
    gain_ = std::min(gain_ + (1.0f - gain_) * release_, lowest);
    at_ = (at_ + 1) % slots;
    const float* out = &delay_[static_cast<size_t>(at_) * ch];  // the oldest frame
    for (size_t c = 0; c < ch; ++c) {
      const float v = std::clamp(out[c] * gain_, -ceiling_, ceiling_);
      frame[c] = static_cast<int16_t>(std::lround(v * 32768.0f));
    }
  }
}

}  // namespace engine
