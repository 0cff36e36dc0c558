/*
 * Converts pictures between tightly packed RGBA bytes and image files. encodePng lends the pixels
 * to an SDL surface and lets SDL_image write into an in-memory stream; writePng then puts the
 * finished bytes on disk. Reading lets SDL_image decode, converts to the same byte layout and
 * copies the rows out. The caller's output is changed only once the fallible SDL steps have
 * succeeded.
 */
#include "engine/render/PixelImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/AtomicFile.h"

namespace engine {

Color4B PixelImage::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

void PixelImage::unpremultiply() {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const unsigned a = rgba[i + 3];
    // Alpha 0 would divide by zero, and 255 leaves the colour as it is.
    if (a == 0 || a == 255) continue;
    for (size_t k = 0; k < 3; ++k) {
      // Adding half the alpha rounds to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 =
      // 128. A colour above its alpha, such as 200 at 100, gives 510 and is cut to 255.
      unsigned v = (rgba[i + k] * 255u + a / 2) / a;
      rgba[i + k] = static_cast<uint8_t>(v > 255 ? 255 : v);
    }
  }
}

namespace {

// An SDL stream that gathers what is written to it in memory: the PNG is made whole first and then
// written as one file, through a temporary beside it.
struct Gathered {
  std::string bytes;
  // A seek may put this past the end; the next write then fills the gap with zeros.
  size_t at = 0;
};

Gathered& gatheredOf(SDL_RWops* rw) { return *static_cast<Gathered*>(rw->hidden.unknown.data1); }

Sint64 SDLCALL gatheredSize(SDL_RWops* rw) { return static_cast<Sint64>(gatheredOf(rw).bytes.size()); }

Sint64 SDLCALL gatheredSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  Gathered& g = gatheredOf(rw);
  const Sint64 from = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? static_cast<Sint64>(g.at)
                                              : static_cast<Sint64>(g.bytes.size());
  // SDL_SetError returns -1, which is how a seek reports failure.
  if (from + offset < 0) return SDL_SetError("seek before the start");
  g.at = static_cast<size_t>(from + offset);
  return static_cast<Sint64>(g.at);
}

size_t SDLCALL gatheredRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t SDLCALL gatheredWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  Gathered& g = gatheredOf(rw);
  const size_t n = size * count;
  if (g.bytes.size() < g.at + n) g.bytes.resize(g.at + n);
  std::memcpy(g.bytes.data() + g.at, data, n);
  g.at += n;
  return count;
}

// Frees only the SDL handle: the gathered bytes belong to encodePng, which still needs them.
int SDLCALL gatheredClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

bool encodePng(const PixelImage& image, std::string& png, std::string* error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    if (error) *error = "no pixels to write";
    return false;
  }
  // The surface borrows the pixels without copying them, so they must stay in place until it is
  // freed.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4,
      SDL_PIXELFORMAT_ABGR8888);
  if (!s) {
    if (error) *error = SDL_GetError();
    return false;
  }
  Gathered gathered;
  SDL_RWops* rw = SDL_AllocRW();
  bool ok = rw != nullptr;
  if (ok) {
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = gatheredSize;
    rw->seek = gatheredSeek;
    rw->read = gatheredRead;
    rw->write = gatheredWrite;
    rw->close = gatheredClose;
    rw->hidden.unknown.data1 = &gathered;
    // With freedst set, SDL_image closes the stream, which runs gatheredClose, so rw must not be
    // freed again here.
    ok = IMG_SavePNG_RW(s, rw, /*freedst=*/1) == 0;
  }
  if (!ok && error) *error = rw ? IMG_GetError() : SDL_GetError();
  SDL_FreeSurface(s);
  if (ok) png = std::move(gathered.bytes);
  return ok;
}

bool writePng(const PixelImage& image, const std::string& path, std::string* error) {
  std::string png;
  if (!encodePng(image, png, error)) return false;
  std::string why;
  if (!writeFileAtomically(path, png, why)) {
    if (error) *error = why;
    return false;
  }
  return true;
}

bool readPicture(const std::string& path, PixelImage& out) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  if (!rgba) return false;
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  SDL_LockSurface(rgba);
  // Copied row by row because SDL may pad its rows: pitch can exceed width * 4, while out is
  // packed.
  for (int y = 0; y < out.height; ++y) {
    std::memcpy(out.rgba.data() + static_cast<size_t>(y) * out.width * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(out.width) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace engine
