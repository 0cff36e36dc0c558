// Pictures decoded a slice of rows at a time (the browser, which has no decoder threads) come out
// exactly as SDL_image decodes them whole, whatever kind of PNG; a broken file fails cleanly; and
// a big picture is spread over several calls of the game thread's decoding, finished at once when
// it is wanted in the middle.
#include "engine/render/PngRows.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/FrameWork.h"
#include "engine/core/Paths.h"
#include "engine/core/Types.h"
#include "engine/core/Ref.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace fs = std::filesystem;
using engine::PngRows;
using engine::Texture;

namespace {

// SDL_image's whole decode, as the decoder workers do it: straight-alpha RGBA, top row first.
std::vector<uint8_t> decodeWhole(const fs::path& p, int& w, int& h) {
  SDL_Surface* s = IMG_Load(p.string().c_str());
  if (!s) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  w = rgba->w;
  h = rgba->h;
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    std::memcpy(out.data() + static_cast<size_t>(y) * w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(w) * 4);
  }
  SDL_FreeSurface(rgba);
  return out;
}

// A picture of `format` (libpng's simplified formats), with a pattern and some see-through.
void writeKind(const fs::path& p, int w, int h, png_uint_32 format, bool interlaced = false) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(w);
  img.height = static_cast<png_uint_32>(h);
  img.format = format;
  const size_t bytes = PNG_IMAGE_SIZE(img);
  std::vector<uint8_t> px(bytes);
  for (size_t i = 0; i < bytes; ++i) px[i] = static_cast<uint8_t>((i * 37 + i / 97) % 256);
  if (!interlaced) {
    ASSERT_TRUE(png_image_write_to_file(&img, p.string().c_str(), 0, px.data(), 0, nullptr)) << img.message;
    return;
  }
  // The simplified writer never interlaces: the full writer, RGBA.
  FILE* f = std::fopen(p.string().c_str(), "wb");
  ASSERT_TRUE(f);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 13 % 256);
  std::vector<png_bytep> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) rows[static_cast<size_t>(y)] = rgba.data() + static_cast<size_t>(y) * w * 4;
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// Pictures made, each the same known size.
void writeSquares(const fs::path& dir, int count, int side) {
  for (int i = 0; i < count; ++i) {
    writeKind(dir / ("p" + std::to_string(i) + ".png"), side, side, PNG_FORMAT_RGBA);
  }
}

class PngRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(SORVELLA_BINARY_DIR) / "test-output" / "png_rows" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  fs::path dir_;
};

TEST_F(PngRowsTest, SlicesGiveWhatTheWholeDecodeGivesOrLeaveThePictureToIt) {
  struct Case {
    const char* file;
    png_uint_32 format;
    bool interlaced;
    PngRows::Open open;
  };
  const Case cases[] = {
      {"rgba.png", PNG_FORMAT_RGBA, false, PngRows::Open::Ready},
      {"rgb.png", PNG_FORMAT_RGB, false, PngRows::Open::Ready},
      {"gray.png", PNG_FORMAT_GRAY, false, PngRows::Open::NotMine},
      {"gray_alpha.png", PNG_FORMAT_GA, false, PngRows::Open::NotMine},
      {"sixteen.png", PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_LINEAR, false, PngRows::Open::NotMine},
      {"palette.png", PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP, false, PngRows::Open::NotMine},
      {"interlaced.png", PNG_FORMAT_RGBA, true, PngRows::Open::NotMine},
  };
  for (const Case& c : cases) {
    const fs::path p = dir_ / c.file;
    if (c.format & PNG_FORMAT_FLAG_COLORMAP) {
      // A palette picture: the simplified writer wants the colour map beside the indices.
      png_image img{};
      img.version = PNG_IMAGE_VERSION;
      img.width = 37;
      img.height = 21;
      img.format = PNG_FORMAT_RGBA_COLORMAP;
      img.colormap_entries = 4;
      std::vector<uint8_t> idx(37 * 21);
      for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<uint8_t>(i % 4);
      const uint8_t map[16] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 9, 9, 255};
      ASSERT_TRUE(png_image_write_to_file(&img, p.string().c_str(), 0, idx.data(), 0, map)) << c.file;
    } else {
      writeKind(p, 37, 21, c.format, c.interlaced);
    }
    PngRows rows;
    std::string error;
    ASSERT_EQ(rows.open(p.string(), error), c.open) << c.file << ": " << error;
    if (c.open != PngRows::Open::Ready) continue;
    int slices = 0;
    while (!rows.decodeUntil(-std::numeric_limits<double>::infinity())) ++slices;
    EXPECT_EQ(slices, 21 / PngRows::kRowsPerSlice) << c.file << ": a spent budget still reads a slice";
    EXPECT_FALSE(rows.failed()) << c.file << ": " << rows.error();
    int w = 0, h = 0;
    const std::vector<uint8_t> whole = decodeWhole(p, w, h);
    EXPECT_EQ(rows.width(), w) << c.file;
    EXPECT_EQ(rows.height(), h) << c.file;
    EXPECT_TRUE(rows.take() == whole) << c.file << ": the pixels differ from SDL_image's";
  }
}

TEST_F(PngRowsTest, TheGamesOwnPicturesComeOutAsTheWholeDecodeGivesThem) {
  // The title's and the map's backgrounds (opaque) and a character's atlas page (see-through).
  int checked = 0;
  for (const char* name : {"main_bg01.png", "LevelScreen_Ipad_Bg.png", "man.png", "Play.png"}) {
    const fs::path p = fs::path(SORVELLA_ASSET_DIR) / name;
    if (!fs::exists(p)) continue;
    PngRows rows;
    std::string error;
    ASSERT_EQ(rows.open(p.string(), error), PngRows::Open::Ready) << name << ": " << error;
    while (!rows.decodeUntil(0)) {
    }
    int w = 0, h = 0;
    const std::vector<uint8_t> whole = decodeWhole(p, w, h);
    EXPECT_TRUE(rows.take() == whole) << name;
    ++checked;
  }
  EXPECT_GE(checked, 2) << "the asset names changed: pick others";
}

TEST_F(PngRowsTest, ABrokenFileFailsCleanly) {
  writeKind(dir_ / "whole.png", 64, 64, PNG_FORMAT_RGBA);
  std::string bytes;
  ASSERT_TRUE(engine::readWholeFile((dir_ / "whole.png").string(), bytes));
  struct Case {
    const char* file;
    std::string bytes;
    bool opens;
  };
  const Case cases[] = {
      {"cut.png", bytes.substr(0, bytes.size() / 2), true},  // its rows end early
      {"header_only.png", bytes.substr(0, 40), false},
      {"not_a_png.png", std::string("GIF89a and more"), false},
  };
  for (const Case& c : cases) {
    std::ofstream(dir_ / c.file, std::ios::binary) << c.bytes;
    PngRows rows;
    std::string error;
    const PngRows::Open o = rows.open((dir_ / c.file).string(), error);
    if (!c.opens) {
      EXPECT_NE(o, PngRows::Open::Ready) << c.file;
      continue;
    }
    ASSERT_EQ(o, PngRows::Open::Ready) << c.file << ": " << error;
    EXPECT_TRUE(rows.decodeUntil(std::numeric_limits<double>::infinity())) << c.file;
    EXPECT_TRUE(rows.failed()) << c.file;
    EXPECT_FALSE(rows.error().empty()) << c.file;
    EXPECT_TRUE(rows.take().empty()) << c.file;
  }
  PngRows missing;
  std::string error;
  EXPECT_EQ(missing.open((dir_ / "missing.png").string(), error), PngRows::Open::Broken);
}

// Without decoder threads a picture bigger than one frame's budget takes several of the game
// thread's calls, and is whole at the end; one wanted in the middle is finished there and then.
TEST_F(PngRowsTest, WithoutWorkersABigPictureIsSpreadOverCallsAndFinishedWhenWanted) {
  const int side = 40 * PngRows::kRowsPerSlice;
  writeKind(dir_ / "big.png", side, side, PNG_FORMAT_RGBA);
  writeKind(dir_ / "wanted.png", side, side, PNG_FORMAT_RGB);
  Texture::stopDecoders();
  Texture::setDecoderThreads(0);
  std::string error;
  Texture* big = Texture::createFromFile((dir_ / "big.png").string(), "big.png", error);
  Texture* wanted = Texture::createFromFile((dir_ / "wanted.png").string(), "wanted.png", error);
  ASSERT_TRUE(big && wanted) << error;
  big->retain();
  wanted->retain();
  int calls = 0;
  while (!big->pixelsReady()) {
    const int finished = Texture::decodeQueued(0);
    EXPECT_EQ(finished, big->pixelsReady() ? 1 : 0);
    ASSERT_LT(++calls, 1000);
  }
  EXPECT_EQ(calls, 40) << "one slice of rows a call when the budget is spent";
  int w = 0, h = 0;
  EXPECT_TRUE(big->pixels() == decodeWhole(dir_ / "big.png", w, h));
  // Two slices into the next picture, it is wanted: finished now, the same pixels.
  EXPECT_EQ(Texture::decodeQueued(0), 0);
  EXPECT_EQ(Texture::decodeQueued(0), 0);
  EXPECT_FALSE(wanted->pixelsReady());
  EXPECT_TRUE(wanted->pixels() == decodeWhole(dir_ / "wanted.png", w, h));
  EXPECT_EQ(wanted->stored().opaque, true);
  EXPECT_EQ(Texture::decodeQueued(1000), 1) << "the finished job leaves the queue";
  EXPECT_EQ(Texture::decodeQueued(1000), 0);
  big->release();
  wanted->release();
  engine::AutoreleasePool::drain();
  Texture::stopDecoders();
  Texture::setDecoderThreads(-1);
}

// The browser warms its first scene up before that scene shows: the pictures its building queued
// are decoded over a few calls and uploaded a budget at a time (at least one a call), and then
// the first frame that draws the scene decodes and uploads nothing.
TEST_F(PngRowsTest, AWarmedUpSceneIsDecodedAndUploadedBeforeItsFirstFrame) {
  constexpr int kPictures = 6, kSide = 256;  // 256 kB of pixels each
  writeSquares(dir_, kPictures, kSide);
  const std::string oldRoot = engine::assetRoot();
  engine::setAssetRoot(dir_.string());
  Texture::stopDecoders();
  Texture::setDecoderThreads(0);
  auto gl = engine::Gles2Renderer::createHeadless(64, 64);
  ASSERT_TRUE(gl) << engine::Gles2Renderer::lastError();
  std::vector<engine::Sprite*> sprites;
  for (int i = 0; i < kPictures; ++i) {
    engine::Sprite* s = engine::Sprite::create("p" + std::to_string(i) + ".png");
    ASSERT_TRUE(s);
    s->retain();
    sprites.push_back(s);
  }
  EXPECT_TRUE(Texture::decodesWaiting());
  // Two pictures' pixels a call: three calls upload them all once they are decoded.
  const std::size_t budget = 2u * kSide * kSide * 4;
  int uploads = 0, calls = 0;
  while (Texture::decodesWaiting() || calls == 0 || uploads < kPictures) {
    Texture::decodeQueued(0);
    const int now = gl->uploadDecoded(budget);
    EXPECT_LE(now, 2) << "call " << calls;
    uploads += now;
    ASSERT_LT(++calls, 10000);
    if (!Texture::decodesWaiting() && now == 0) break;
  }
  EXPECT_FALSE(Texture::decodesWaiting());
  EXPECT_EQ(uploads, kPictures);
  EXPECT_EQ(gl->uploadDecoded(budget), 0) << "nothing is left to upload";
  for (engine::Sprite* s : sprites) {
    EXPECT_EQ(s->getTexture()->backendGeneration, gl->generation()) << s->getTexture()->name();
    EXPECT_FALSE(s->getTexture()->holdsPixels()) << "uploaded: our copy is freed";
  }
  engine::takeFrameWork();
  gl->beginFrame({64, 64});
  for (engine::Sprite* s : sprites) s->visit(*gl, engine::Affine::identity());
  gl->endFrame();
  const engine::FrameWorkTimes work = engine::takeFrameWork();
  EXPECT_EQ(work[static_cast<std::size_t>(engine::FrameWork::Decode)], 0.0) << "the frame decoded nothing";
  EXPECT_EQ(work[static_cast<std::size_t>(engine::FrameWork::Upload)], 0.0) << "the frame uploaded nothing";
  for (engine::Sprite* s : sprites) s->release();
  engine::AutoreleasePool::drain();
  engine::TextureCache::shared().removeAllTextures();
  engine::setAssetRoot(oldRoot);
  Texture::stopDecoders();
  Texture::setDecoderThreads(-1);
}

}  // namespace
