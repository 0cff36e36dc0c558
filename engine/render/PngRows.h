// A PNG decoded a few rows at a time, so a big picture can be spread over several frames on a
// host without decoder threads (the browser). It takes the pictures the asset generator writes,
// 8-bit RGB and RGBA without interlacing, and gives the same straight-alpha RGBA (top row first)
// as decoding the whole file with SDL_image; anything else it leaves to that. Game thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class PngRows {
 public:
  struct Lib;  // libpng's reader and the file it reads
  enum class Open { Ready, NotMine, Broken };
  PngRows();
  ~PngRows();
  PngRows(const PngRows&) = delete;
  PngRows& operator=(const PngRows&) = delete;

  /// Reads the file and its header. NotMine: a picture of another kind (decode it whole);
  /// Broken: the file can't be read or is no PNG (`error` says why).
  Open open(const std::string& path, std::string& error);
  /// Decodes rows until the steady clock (frameWorkClockMs) reaches `untilMs`, at least
  /// `kRowsPerSlice` rows a call. True once every row is decoded or decoding failed (see failed()).
  bool decodeUntil(double untilMs);
  static constexpr int kRowsPerSlice = 16;

  bool done() const { return next_ >= height_ || failed_; }
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  int width() const { return width_; }
  int height() const { return height_; }
  /// The decoded pixels (width · height · 4 bytes), moved out.
  std::vector<uint8_t> take() { return std::move(rgba_); }

 private:
  std::unique_ptr<Lib> lib_;
  int width_ = 0, height_ = 0, channels_ = 0;
  int next_ = 0;
  bool failed_ = false;
  std::string error_;
  std::vector<uint8_t> rgba_;
  std::vector<uint8_t> row_;
};

}  // namespace engine
