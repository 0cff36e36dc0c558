// The runner's frame hook for flash safety: every frame drawn goes through the flash meter at
// reduced size (and, asked for, into a folder as a small PNG); at the end the worst second of each
// scene is written to a report. Main (game) thread only.
#pragma once
#include <string>
#include <vector>

#include "engine/testing/FlashMeter.h"

namespace desktop {

class FlashRecorder {
 public:
  /// `report`: the file the worst seconds go to ("" for none); `folder`: where every reduced frame
  /// is kept as NNNNNN.png ("" for none).
  FlashRecorder(std::string report, std::string folder);
  /// Writes the report.
  ~FlashRecorder();
  FlashRecorder(const FlashRecorder&) = delete;
  FlashRecorder& operator=(const FlashRecorder&) = delete;

  /// Checks the folder and the report can be written; false with `error`.
  bool open(std::string& error);
  /// The frame drawn at game time `t` (seconds) while `scene` was showing.
  void add(const engine::PixelImage& frame, double t, const std::string& scene);

 private:
  struct Worst {
    std::string scene;
    engine::FlashMeter::Second general, red;  // the seconds with the most of each kind
  };
  void write() const;

  std::string report_, folder_;
  engine::FlashMeter meter_;
  std::vector<Worst> scenes_;  // in the order they first showed
  size_t current_ = 0;         // the showing scene's
  int frames_ = 0;
};

}  // namespace desktop
