/*
 * Supplies the window icon as an SDL surface: loadIcon tries the picture in the asset folder, and
 * makeIcon computes a crowned disc pixel by pixel when that yields nothing.
 */
#include "hosts/desktop/Icon.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/core/Paths.h"

#include <cmath>
#include <cstdint>

namespace desktop {

SDL_Surface* makeIcon() {
  constexpr int kSize = 64;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!s) return nullptr;
  SDL_LockSurface(s);
  auto* px = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Rows are stepped by pitch because SDL may pad them beyond 64 * 4 bytes.
      uint8_t* p = px + y * s->pitch + x * 4;
      const float cx = x + 0.5f - kSize / 2.0f, cy = y + 0.5f - kSize / 2.0f;
      const float r = std::sqrt(cx * cx + cy * cy);
      // A pink disc with a soft edge ...
      float a = std::fmin(1.0f, std::fmax(0.0f, 30.0f - r));
      uint8_t cr = 240, cg = 120, cb = 170;
      // ... and a golden crown across its middle: a band with three points.
      const bool band = y >= 34 && y < 42 && x >= 16 && x < 48;
      const int tip = (x - 16) % 16;
      // Each point is 16 pixels wide and tallest in its middle: at x = 24, tip is 8 and the point
      // starts at y = 20; at x = 20, tip is 4 and it starts at y = 27.
      const bool points = y >= 20 && y < 34 && x >= 16 && x < 48 && (34 - y) <= 14 - std::abs(tip - 8) * 14 / 8;
      if (band || points) {
        cr = 250;
        cg = 205;
        cb = 60;
        a = 1.0f;
      }
      p[0] = cr;
      p[1] = cg;
      p[2] = cb;
      p[3] = static_cast<uint8_t>(a * 255.0f);
    }
  }
  SDL_UnlockSurface(s);
  return s;
}

SDL_Surface* loadIcon() {
  const std::filesystem::path file = std::filesystem::path(engine::assetRoot()) / "icons" / "sorvella-64.png";
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    // A file that exists but can't be decoded also falls through to the drawn icon.
    if (SDL_Surface* s = IMG_Load(file.c_str())) return s;
  }
  return makeIcon();
}

}  // namespace desktop
