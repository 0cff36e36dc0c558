// Pixels read back from the GPU (screenshots, render-to-texture) and writing them as PNG files.
// Plain values; any thread, but SDL_image's writer is called from the game thread in practice.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

/// RGBA pixels, top row first, 4 bytes a pixel.
struct PixelImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  /// The pixel at column x, row y (row 0 is the top); out of range gives transparent black.
  Color4B at(int x, int y) const;
  /// Turns premultiplied colour (as render targets hold it) into straight alpha.
  void unpremultiply();
};

/// The image as the bytes of an RGBA PNG; false (with `error`) when it can't be encoded.
bool encodePng(const PixelImage& image, std::string& png, std::string* error = nullptr);
/// Writes the image as an RGBA PNG, whole or not at all: through a temporary file beside `path`,
/// synced and renamed over it (engine/core/AtomicFile.h), so a kill during the write leaves the
/// picture that was there before. False (with `error`) when the file can't be written.
bool writePng(const PixelImage& image, const std::string& path, std::string* error = nullptr);
/// Reads a PNG (or any picture SDL_image knows) into RGBA; false when it can't be read.
bool readPicture(const std::string& path, PixelImage& out);

}  // namespace engine
