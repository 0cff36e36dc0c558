/*
 * Converts between picture files and tightly packed RGBA bytes, top row first, using SDL surfaces
 * as the go-between. Pixel lookup and the change from premultiplied to straight alpha work
 * directly on those bytes.
 */
#include "engine/render/PixelImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

Color4B PixelImage::at(int x, int y) const {
  // Outside the picture reads as transparent black; inside, `rgba` must really hold width × height
  // × 4 bytes.
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

void PixelImage::unpremultiply() {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const unsigned a = rgba[i + 3];
    // Alpha 0 would divide by zero, and 255 changes nothing.
    if (a == 0 || a == 255) continue;
    for (size_t k = 0; k < 3; ++k) {
      // Adding a / 2 rounds to nearest: 64 at alpha 128 gives 16384 / 128 = 128. A colour above
      // its alpha would pass 255, hence the clamp.
      unsigned v = (rgba[i + k] * 255u + a / 2) / a;
      rgba[i + k] = static_cast<uint8_t>(v > 255 ? 255 : v);
    }
  }
}

bool writePng(const PixelImage& image, const std::string& path, std::string* error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    if (error) *error = "no pixels to write";
    return false;
  }
  // The surface borrows the image's bytes, so freeing it leaves them alone.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4,
      SDL_PIXELFORMAT_ABGR8888);
  if (!s) {
    if (error) *error = SDL_GetError();
    return false;
  }
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok && error) *error = IMG_GetError();
  SDL_FreeSurface(s);
  return ok;
}

bool readPicture(const std::string& path, PixelImage& out) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  if (!rgba) return false;
  out.width = rgba->w;
  out.height = rgba->h;
  // Reached only after loading and converting succeed, so a failure leaves `out` untouched.
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < out.height; ++y) {
    // Copied by row because the surface's pitch may include padding.
    std::memcpy(out.rgba.data() + static_cast<size_t>(y) * out.width * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(out.width) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace engine
