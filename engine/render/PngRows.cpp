/*
 * Decodes a PNG in slices by keeping libpng's reader alive between calls. open() loads the whole
 * file into memory, checks that the header describes a supported kind and sizes the buffers;
 * decodeUntil() then goes on from row next_ until the time is up, the last row is in or libpng
 * fails. An object serves one picture, since open() does not reset next_ or failed_.
 */
#include "engine/render/PngRows.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "engine/core/FrameWork.h"
#include "engine/core/Paths.h"

namespace engine {

// libpng reports errors by jumping back to the setjmp of the call that is running; each public
// call below sets one before it lets libpng work.
struct PngRows::Lib {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::string message;
  std::string file;  // the whole PNG file, read from at `at`
  std::size_t at = 0;
  ~Lib() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

namespace {

// Must not return to libpng. The text is kept in the Lib, which outlives the jump, for the setjmp
// branch to pass on.
void onError(png_structp png, png_const_charp message) {
  auto* lib = static_cast<PngRows::Lib*>(png_get_error_ptr(png));
  lib->message = message ? message : "broken PNG";
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep out, png_size_t count) {
  auto* lib = static_cast<PngRows::Lib*>(png_get_io_ptr(png));
  // png_error jumps away, so the copy below never reads past the end: at 96 of 100 bytes, a
  // request for 8 stops here.
  if (lib->at + count > lib->file.size()) png_error(png, "the file ends early");
  std::memcpy(out, lib->file.data() + lib->at, count);
  lib->at += count;
}

}  // namespace

// Defined here, where Lib is complete, because unique_ptr needs the full type to delete it.
PngRows::PngRows() = default;
PngRows::~PngRows() = default;

PngRows::Open PngRows::open(const std::string& path, std::string& error) {
  lib_ = std::make_unique<Lib>();
  if (!readWholeFile(path, lib_->file)) {
    error = "the file can't be read";
    return Open::Broken;
  }
  const std::string& file = lib_->file;
  // This only peeks: the read position stays 0, so libpng reads the signature again itself.
  if (file.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(file.data()), 0, 8) != 0) {
    return Open::NotMine;
  }
  lib_->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, lib_.get(), onError, onWarning);
  if (!lib_->png) {
    error = "libpng could not start";
    return Open::Broken;
  }
  lib_->info = png_create_info_struct(lib_->png);
  if (!lib_->info) {
    error = "libpng could not start";
    return Open::Broken;
  }
  png_set_read_fn(lib_->png, lib_.get(), readBytes);
  if (setjmp(png_jmpbuf(lib_->png))) {
    error = lib_->message;
    return Open::Broken;
  }
  png_read_info(lib_->png, lib_->info);
  const int depth = png_get_bit_depth(lib_->png, lib_->info);
  const int type = png_get_color_type(lib_->png, lib_->info);
  const int interlace = png_get_interlace_type(lib_->png, lib_->info);
  const bool rgb = type == PNG_COLOR_TYPE_RGB, rgba = type == PNG_COLOR_TYPE_RGB_ALPHA;
  // A colour key or a palette, gamma left aside, other depths: SDL_image's own reading decides.
  if (depth != 8 || !(rgb || rgba) || interlace != PNG_INTERLACE_NONE ||
      png_get_valid(lib_->png, lib_->info, PNG_INFO_tRNS)) {
    return Open::NotMine;
  }
  width_ = static_cast<int>(png_get_image_width(lib_->png, lib_->info));
  height_ = static_cast<int>(png_get_image_height(lib_->png, lib_->info));
  channels_ = rgba ? 4 : 3;
  rgba_.resize(static_cast<std::size_t>(width_) * height_ * 4);
  row_.resize(static_cast<std::size_t>(width_) * channels_);
  return Open::Ready;
}

bool PngRows::decodeUntil(double untilMs) {
  // Has to come first, because lib_ is gone once the last row is decoded.
  if (done()) return true;
  // Built before the setjmp, so a jump back does not skip its destructor.
  FrameWorkSpan span(FrameWork::Decode);
  if (setjmp(png_jmpbuf(lib_->png))) {
    failed_ = true;
    error_ = lib_->message;
    std::vector<uint8_t>().swap(rgba_);
    return true;
  }
  int rows = 0;
  while (next_ < height_) {
    uint8_t* out = rgba_.data() + static_cast<std::size_t>(next_) * width_ * 4;
    if (channels_ == 4) {
      png_read_row(lib_->png, out, nullptr);
    } else {
      // RGB goes through row_ to gain an alpha byte: pixel 2 moves from bytes 6-8 to 8-10, with
      // 255 at 11.
      png_read_row(lib_->png, row_.data(), nullptr);
      for (int x = 0; x < width_; ++x) {
        std::memcpy(out + x * 4, row_.data() + x * 3, 3);
        out[x * 4 + 3] = 255;
      }
    }
    ++next_;
    // The clock is read after each 16th row, so with the time already up a 40-row picture takes
    // three calls: 16, 16 and 8 rows.
    if (++rows % kRowsPerSlice == 0 && frameWorkClockMs() >= untilMs) break;
  }
  if (next_ >= height_) lib_.reset();  // the file and libpng's reader go
  return done();
}

}  // namespace engine
