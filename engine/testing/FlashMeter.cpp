#include "engine/testing/FlashMeter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr int kPixels = FlashMeter::kWidth * FlashMeter::kHeight;
// A general transition: a change of a tenth of the maximum relative luminance, its darker state
// below 0.8 (flashes between two bright states are not counted).
constexpr float kLumStep = 0.1f;
constexpr float kDarkerBelow = 0.8f;
// A red transition: the red excess changes by more than 20, a saturated red at one end.
constexpr float kRedStep = 20.0f;
constexpr float kRedScale = 320.0f;
constexpr float kSaturatedRed = 0.8f;

// sRGB 0-255 to linear 0-1.
const std::array<float, 256>& linearTable() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) {
      const double c = i / 255.0;
      t[static_cast<size_t>(i)] =
          static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return t;
  }();
  return table;
}

uint8_t toSrgb(float linear) {
  const double v = std::clamp(static_cast<double>(linear), 0.0, 1.0);
  const double c = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
  return static_cast<uint8_t>(std::lround(c * 255));
}

}  // namespace

FlashMeter::FlashMeter()
    : lum_(kPixels), redness_(kPixels), rgb_(kPixels * 3) {
  for (Window* w : {&lumWindow_, &redWindow_}) {
    w->made.assign(kPixels, 0);
    w->pixelsThatMade.assign(256, 0);
    w->pixelsThatMade[0] = kPixels;
  }
}

void FlashMeter::reduce(const PixelImage& frame, std::vector<float>& rgb) {
  rgb.assign(static_cast<size_t>(kPixels) * 3, 0.0f);
  if (frame.width <= 0 || frame.height <= 0) return;
  const std::array<float, 256>& lin = linearTable();
  for (int oy = 0; oy < kHeight; ++oy) {
    const int y0 = oy * frame.height / kHeight;
    const int y1 = std::max(y0 + 1, (oy + 1) * frame.height / kHeight);
    for (int ox = 0; ox < kWidth; ++ox) {
      const int x0 = ox * frame.width / kWidth;
      const int x1 = std::max(x0 + 1, (ox + 1) * frame.width / kWidth);
      float r = 0, g = 0, b = 0;
      for (int y = y0; y < y1; ++y) {
        const uint8_t* p = &frame.rgba[(static_cast<size_t>(y) * frame.width + x0) * 4];
        for (int x = x0; x < x1; ++x, p += 4) {
          r += lin[p[0]];
          g += lin[p[1]];
          b += lin[p[2]];
        }
      }
      const float n = static_cast<float>((y1 - y0) * (x1 - x0));
      float* out = &rgb[(static_cast<size_t>(oy) * kWidth + ox) * 3];
      out[0] = r / n;
      out[1] = g / n;
      out[2] = b / n;
    }
  }
}

void FlashMeter::addFrame(const PixelImage& frame, double t) {
  reduce(frame, rgb_);
  addLinearFrame(rgb_, t);
}

PixelImage FlashMeter::reduced() const {
  PixelImage img;
  img.width = kWidth;
  img.height = kHeight;
  img.rgba.resize(static_cast<size_t>(kPixels) * 4);
  for (size_t i = 0; i < static_cast<size_t>(kPixels); ++i) {
    for (size_t c = 0; c < 3; ++c) img.rgba[i * 4 + c] = toSrgb(rgb_[i * 3 + c]);
    img.rgba[i * 4 + 3] = 255;
  }
  return img;
}

// Peaks and valleys with a dead band of one step: a change smaller than the step neither makes a
// transition nor ends one, so a slow fade over many frames is one transition, as it looks.
bool FlashMeter::general(Swing& s, float v, bool first) {
  if (first) {
    s.lo = s.hi = s.ext = v;
    return false;
  }
  if (s.dir == 0) {
    s.lo = std::min(s.lo, v);
    s.hi = std::max(s.hi, v);
    if (v - s.lo >= kLumStep && s.lo < kDarkerBelow) {
      s.dir = 1;
    } else if (s.hi - v >= kLumStep && v < kDarkerBelow) {
      s.dir = -1;
    } else {
      return false;
    }
    s.ext = v;
    return true;
  }
  if (s.dir > 0 ? v >= s.ext : v <= s.ext) {
    s.ext = v;  // the same transition goes on
    return false;
  }
  const float darker = std::min(s.ext, v);
  if (std::fabs(v - s.ext) < kLumStep || darker >= kDarkerBelow) return false;
  s.dir = static_cast<int8_t>(-s.dir);
  s.ext = v;
  return true;
}

bool FlashMeter::red(Swing& s, float v, bool isRed, bool first) {
  if (first) {
    s.lo = s.hi = s.ext = v;
    s.loRed = s.hiRed = s.extRed = isRed;
    return false;
  }
  if (s.dir == 0) {
    if (v < s.lo) {
      s.lo = v;
      s.loRed = isRed;
    }
    if (v > s.hi) {
      s.hi = v;
      s.hiRed = isRed;
    }
    if (v - s.lo > kRedStep && (s.loRed || isRed)) {
      s.dir = 1;
    } else if (s.hi - v > kRedStep && (s.hiRed || isRed)) {
      s.dir = -1;
    } else {
      return false;
    }
    s.ext = v;
    s.extRed = isRed;
    return true;
  }
  if (s.dir > 0 ? v >= s.ext : v <= s.ext) {
    s.ext = v;
    s.extRed = isRed;
    return false;
  }
  if (std::fabs(v - s.ext) <= kRedStep || !(s.extRed || isRed)) return false;
  s.dir = static_cast<int8_t>(-s.dir);
  s.ext = v;
  s.extRed = isRed;
  return true;
}

void FlashMeter::Window::startFrame(float at) { frames.push_back({at, {}}); }

void FlashMeter::Window::note(int pixel) {
  uint8_t& n = made[static_cast<size_t>(pixel)];
  if (n == 255) return;  // far past any limit; the window keeps no more of it
  --pixelsThatMade[n];
  ++pixelsThatMade[++n];
  frames.back().pixels.push_back(pixel);
}

void FlashMeter::Window::forgetBefore(float from) {
  while (!frames.empty() && frames.front().at <= from) {
    for (int pixel : frames.front().pixels) {
      uint8_t& n = made[static_cast<size_t>(pixel)];
      --pixelsThatMade[n];
      ++pixelsThatMade[--n];
    }
    frames.pop_front();
  }
}

double FlashMeter::Window::flashes() const {
  // The most transitions that a quarter of the screen made, each pixel at least that many.
  int atLeast = 0;
  for (int n = 255; n > 0; --n) {
    atLeast += pixelsThatMade[static_cast<size_t>(n)];
    if (atLeast * 4 >= kPixels) return n / 2.0;
  }
  return 0;
}

void FlashMeter::addLinearFrame(const std::vector<float>& rgb, double t) {
  if (rgb.size() < static_cast<size_t>(kPixels) * 3) return;
  if (&rgb != &rgb_) rgb_ = rgb;
  const bool first = frames_++ == 0;
  if (first) origin_ = t;
  const float at = static_cast<float>(t - origin_);
  // The second ending now: the frames shown in the last second, this one included. The small
  // margin keeps the frame exactly one second back out of it, whatever the rounding.
  const float from = at - 1.0f + 1e-4f;
  lumWindow_.forgetBefore(from);
  redWindow_.forgetBefore(from);
  lumWindow_.startFrame(at);
  redWindow_.startFrame(at);
  for (size_t i = 0; i < static_cast<size_t>(kPixels); ++i) {
    const float r = rgb[i * 3], g = rgb[i * 3 + 1], b = rgb[i * 3 + 2];
    const float luminance = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float excess = std::max(0.0f, r - g - b) * kRedScale;
    const float sum = r + g + b;
    const bool saturated = sum > 0 && r >= kSaturatedRed * sum;
    if (general(lum_[i], luminance, first)) lumWindow_.note(static_cast<int>(i));
    if (red(redness_[i], excess, saturated, first)) redWindow_.note(static_cast<int>(i));
  }
  last_.end = t;
  last_.general = lumWindow_.flashes();
  last_.red = redWindow_.flashes();
}

}  // namespace engine
