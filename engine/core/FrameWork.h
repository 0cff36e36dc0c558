// What a frame spent its time on: the engine marks its costly steps (building a scene from a tap,
// decoding and uploading pictures, drawing text, reading skeletons, decoding sounds, ticking,
// drawing, presenting) and a host reads the sums once per frame for its frame-times output.
// Each thread keeps its own sums; a host reads the game thread's (the decoder workers' are never read).
#pragma once
#include <array>
#include <cstddef>

namespace engine {

/// The kinds of work, in the order a frame-times line lists them. Input, decode, tick, draw and
/// present do not overlap; upload happens inside draw, and text, skeleton, sound and picture
/// headers inside whatever asked for them (input, when a tap builds a scene).
enum class FrameWork {
  Input,     // touches, the back key and host callbacks handed to the game (a tap may build a scene)
  Decode,    // pictures decoded on the game thread
  Tick,      // timers and actions
  Draw,      // the scene drawn, uploads included, up to the present
  Present,   // the present and the wait for the GPU
  Upload,    // pictures handed to the GPU
  Text,      // text drawn into pictures
  Skeleton,  // skeleton and atlas files read
  Sound,     // sounds decoded on the game thread
  Count
};

constexpr std::size_t kFrameWorkKinds = static_cast<std::size_t>(FrameWork::Count);

/// The short names a frame-times header uses, in FrameWork's order.
const char* frameWorkName(FrameWork kind);

/// Milliseconds of each kind, in FrameWork's order.
using FrameWorkTimes = std::array<double, kFrameWorkKinds>;

/// Adds `ms` of `kind` to the calling thread's sums.
void addFrameWork(FrameWork kind, double ms);
/// The calling thread's sums since its last call, and starts new ones.
FrameWorkTimes takeFrameWork();
/// A steady clock in milliseconds.
double frameWorkClockMs();

/// Times the scope it lives in as one kind of work.
class FrameWorkSpan {
 public:
  explicit FrameWorkSpan(FrameWork kind) : kind_(kind), start_(frameWorkClockMs()) {}
  ~FrameWorkSpan() { addFrameWork(kind_, frameWorkClockMs() - start_); }
  FrameWorkSpan(const FrameWorkSpan&) = delete;
  FrameWorkSpan& operator=(const FrameWorkSpan&) = delete;

 private:
  FrameWork kind_;
  double start_;
};

}  // namespace engine
