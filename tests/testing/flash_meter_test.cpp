// The flash meter against synthetic frame sequences, one rule of the flash definitions each:
// flicker rates either side of three flashes a second, the quarter of the screen, the darker
// state below 0.8, the 10 % step, a slow fade, and red flashes of saturated red only.
#include "engine/testing/FlashMeter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

using engine::FlashMeter;
using engine::PixelImage;

namespace {

struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreyAsBrightAsRed{127, 127, 127};  // relative luminance 0.212, as pure red's 0.213
constexpr Rgb kPale{240, 240, 240};                // relative luminance 0.87
constexpr Rgb kPink{255, 190, 190};                // reddish, not a saturated red

// `area` (a fraction of the screen, a band from the left) shows `on` or `off`; the rest is black.
PixelImage frame(double area, Rgb shown, Rgb rest = kBlack) {
  PixelImage img;
  img.width = 512;  // reduced by two in each direction
  img.height = 384;
  img.rgba.resize(static_cast<size_t>(img.width * img.height) * 4);
  const int band = static_cast<int>(std::lround(area * img.width));
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const Rgb c = x < band ? shown : rest;
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = 255;
    }
  }
  return img;
}

struct Sequence {
  const char* what;
  double hertz;  // full on/off cycles a second
  double area;   // of the screen
  Rgb on, off;
  double general, red;  // the worst second's flashes expected
};

const Sequence kSequences[] = {
    {"2 Hz full-screen flicker", 2, 1, kWhite, kBlack, 2, 0},
    {"3 Hz full-screen flicker, the most allowed", 3, 1, kWhite, kBlack, 3, 0},
    {"4 Hz full-screen flicker", 4, 1, kWhite, kBlack, 4, 0},
    {"a small sparkle at 10 Hz", 10, 0.05, kWhite, kBlack, 0, 0},
    {"a fifth of the screen at 4 Hz", 4, 0.2, kWhite, kBlack, 0, 0},
    {"a quarter of the screen at 4 Hz", 4, 0.25, kWhite, kBlack, 4, 0},
    {"bright against pale at 6 Hz: the darker state is not below 0.8", 6, 1, kWhite, kPale, 0, 0},
    {"a quarter-screen red blink at 4 Hz", 4, 0.25, kRed, kGreyAsBrightAsRed, 0, 4},
    {"a red blink on black is both kinds", 4, 0.25, kRed, kBlack, 4, 4},
    {"a red blink under a quarter of the screen", 4, 0.2, kRed, kGreyAsBrightAsRed, 0, 0},
    {"a pink blink: not a saturated red", 4, 1, kPink, {200, 210, 210}, 0, 0},
};

// The worst second of `seconds` of the sequence at 60 frames a second (square wave).
FlashMeter::Second worstOf(const Sequence& s, double seconds = 3) {
  FlashMeter meter;
  FlashMeter::Second worst;
  const PixelImage on = frame(s.area, s.on), off = frame(s.area, s.off);
  const int frames = static_cast<int>(seconds * 60);
  for (int i = 0; i < frames; ++i) {
    const double t = i / 60.0;
    const bool lit = std::fmod(t * s.hertz, 1.0) < 0.5;
    meter.addFrame(lit ? on : off, t);
    if (meter.last().worst() > worst.worst()) worst = meter.last();
    worst.general = std::max(worst.general, meter.last().general);
    worst.red = std::max(worst.red, meter.last().red);
  }
  return worst;
}

TEST(FlashMeter, EachRuleOfTheDefinitionsOnSyntheticSequences) {
  for (const Sequence& s : kSequences) {
    SCOPED_TRACE(s.what);
    const FlashMeter::Second w = worstOf(s);
    EXPECT_DOUBLE_EQ(w.general, s.general);
    EXPECT_DOUBLE_EQ(w.red, s.red);
    EXPECT_EQ(w.over(), s.general > 3 || s.red > 3);
  }
}

TEST(FlashMeter, ChangesUnderATenthOfTheLuminanceAreNoFlashes) {
  // Grey flicker at 4 Hz, 0.08 and 0.135 apart in relative luminance.
  struct Pair {
    Rgb a, b;
    double general;
  };
  const Pair pairs[] = {{{100, 100, 100}, {118, 118, 118}, 0},   // 0.127 to 0.206
                        {{100, 100, 100}, {140, 140, 140}, 4}};  // 0.127 to 0.262
  for (const Pair& p : pairs) {
    const Sequence s{"grey flicker", 4, 1, p.a, p.b, 0, 0};
    EXPECT_DOUBLE_EQ(worstOf(s).general, p.general);
  }
}

TEST(FlashMeter, ASlowFadeIsOneTransitionEachWay) {
  // Black to white and back once a second, a little at each frame: one flash a second, however
  // many frames the change is spread over.
  FlashMeter meter;
  double worst = 0;
  for (int i = 0; i < 240; ++i) {
    const double t = i / 60.0;
    const double level = 0.5 - 0.5 * std::cos(2 * 3.14159265358979 * t);
    const auto v = static_cast<uint8_t>(std::lround(level * 255));
    meter.addFrame(frame(1, {v, v, v}), t);
    worst = std::max(worst, meter.last().general);
  }
  EXPECT_DOUBLE_EQ(worst, 1);
}

TEST(FlashMeter, ReducesAnyFrameSizeByAveragingLinearLight) {
  // Half black, half white columns, one pixel each: the reduced pixel is their average light
  // (0.5 linear), not the average of their sRGB codes.
  PixelImage img;
  img.width = 512;
  img.height = 192;
  img.rgba.assign(static_cast<size_t>(img.width * img.height) * 4, 255);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; x += 2)
      for (int c = 0; c < 3; ++c) img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + c] = 0;
  std::vector<float> rgb;
  FlashMeter::reduce(img, rgb);
  ASSERT_EQ(rgb.size(), static_cast<size_t>(FlashMeter::kWidth * FlashMeter::kHeight * 3));
  for (float v : {rgb.front(), rgb[rgb.size() / 2], rgb.back()}) EXPECT_NEAR(v, 0.5f, 1e-6f);
}

}  // namespace
