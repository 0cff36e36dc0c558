// Counts the flashes a sequence of drawn frames shows, as the web's accessibility guidelines define
// them, so a play can be held to the photosensitive-safe limit: at most three general flashes and
// three red flashes in any one second, over any area of a quarter of the screen or more.
// Plain values; one thread at a time (the runner feeds it from the game thread).
//
// - A transition is a change of a pixel's value between adjacent peaks and valleys.
// - General: the value is relative luminance (linear sRGB, 0 to 1); a transition changes it by 0.1
//   (10 % of the maximum) or more, and the darker of its two states is below 0.8.
// - Red: the value is the red excess (R − G − B) × 320 of the linear colour (0 when negative); a
//   transition changes it by more than 20, and one of its states is a saturated red
//   (R / (R + G + B) ≥ 0.8).
// - A flash is a pair of opposing transitions. A second counts n flashes when the pixels that made
//   2n transitions or more in it cover a quarter of the screen.
//
// Frames are reduced to 256 × 192 by averaging linear colour, so a whole play is cheap to check.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/render/PixelImage.h"

namespace engine {

class FlashMeter {
 public:
  static constexpr int kWidth = 256;
  static constexpr int kHeight = 192;
  /// Flashes allowed in any one second, of each kind.
  static constexpr double kLimit = 3.0;

  /// The flashes of one second, the one ending at `end` (game seconds).
  struct Second {
    double end = 0;
    double general = 0;  // general flashes (transitions / 2)
    double red = 0;      // red flashes
    bool over() const { return general > kLimit || red > kLimit; }
    /// The worse of the two kinds.
    double worst() const { return general > red ? general : red; }
  };

  FlashMeter();

  /// Adds the frame shown from game time `t` (seconds, increasing); any size, top row first.
  void addFrame(const PixelImage& frame, double t);
  /// Adds a frame already reduced: linear red, green and blue (0 to 1) of kWidth × kHeight pixels.
  void addLinearFrame(const std::vector<float>& rgb, double t);
  /// The second ending at the last frame added.
  const Second& last() const { return last_; }
  /// The frame last added, as reduced (RGBA, opaque): what `--record` keeps.
  PixelImage reduced() const;

  /// Reduces `frame` to kWidth × kHeight linear RGB (three floats a pixel).
  static void reduce(const PixelImage& frame, std::vector<float>& rgb);

 private:
  // One pixel's peaks and valleys for one of the two values.
  struct Swing {
    float lo = 0, hi = 0;      // the range seen while no transition has been made yet
    bool loRed = false, hiRed = false;
    float ext = 0;             // the peak (rising) or valley (falling) of the transition under way
    bool extRed = false;
    int8_t dir = 0;            // +1 rising, -1 falling, 0 none yet
  };
  // The transitions of the last second, of one of the two values: per pixel how many, how many
  // pixels made each number of them, and which pixels made one at each frame still in the second.
  struct Window {
    std::vector<uint8_t> made;           // per pixel
    std::vector<int> pixelsThatMade;     // index: transitions (up to 255)
    struct Frame {
      float at;
      std::vector<int> pixels;
    };
    std::deque<Frame> frames;
    void note(int pixel);
    void startFrame(float at);
    void forgetBefore(float from);
    double flashes() const;
  };

  // True when this frame's value `v` completes a transition.
  static bool general(Swing& s, float v, bool first);
  static bool red(Swing& s, float v, bool isRed, bool first);

  std::vector<Swing> lum_, redness_;
  Window lumWindow_, redWindow_;
  std::vector<float> rgb_;
  int frames_ = 0;
  double origin_ = 0;  // the first frame's time: kept times are relative to it
  Second last_;
};

}  // namespace engine
