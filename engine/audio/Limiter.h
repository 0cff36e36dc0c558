// The last stage of the mix: a peak limiter with a short look-ahead, so however many sounds play
// at once the output stays below full scale. It runs on the mixer's audio thread, owned by it.
#pragma once
#include <cstdint>
#include <vector>

namespace engine {

class Limiter {
 public:
  /// `ceiling`: the highest output level (1 is full scale); `lookahead` frames of delay let the
  /// gain come down before a peak arrives; the gain comes back up over about `releaseFrames`.
  Limiter(int channels, float ceiling, int lookahead, int releaseFrames);

  /// Multiplies interleaved 16-bit samples by `makeup` and limits them in place (the output is
  /// `lookahead` frames behind the input).
  void process(int16_t* samples, int frames, float makeup);
  float ceiling() const { return ceiling_; }

 private:
  int channels_;
  float ceiling_;
  int lookahead_;
  float release_;             // per frame: how much of the way back to 1 the gain goes
  float gain_ = 1;
  std::vector<float> delay_;  // the last lookahead + 1 frames, interleaved (a ring)
  std::vector<float> need_;   // the gain each of them needs to stay under the ceiling
  int at_ = 0;
};

}  // namespace engine
