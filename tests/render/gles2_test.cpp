// The GLES2 backend end to end on SDL's offscreen driver: blend modes, placement and orientation,
// exact-fit stretching, render targets, batching and a lost context.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Scene.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Drawn colours may differ by rounding in the blend stage.
constexpr int kTolerance = 3;

::testing::AssertionResult near(Color4B got, Color4B want, int tol = kTolerance) {
  auto d = [](int a, int b) { return std::abs(a - b); };
  if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol &&
      d(got.a, want.a) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a)
         << ") want (" << int(want.r) << "," << int(want.g) << "," << int(want.b) << ","
         << int(want.a) << ")";
}

// A quad from (x0, y0) to (x1, y1) in the target's units, y up, the whole picture mapped onto it.
void quad(Renderer& r, const Texture* t, float x0, float y0, float x1, float y1, Color4B c,
          BlendMode b = BlendMode::Normal) {
  Vertex v[4] = {{{x0, y0}, {0, 1}, c}, {{x1, y0}, {1, 1}, c}, {{x1, y1}, {1, 0}, c},
                 {{x0, y1}, {0, 0}, c}};
  r.drawQuad(t, v, b);
}

Texture* solid(int w, int h, Color4B c, const char* name) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = c.r;
    px[i + 1] = c.g;
    px[i + 2] = c.b;
    px[i + 3] = c.a;
  }
  return Texture::createFromPixels(w, h, std::move(px), name);
}

// Four 1-pixel-wide quadrants: red top-left, green top-right, blue bottom-left, white bottom-right
// (top row first, as pictures are stored).
Texture* quadrants() {
  std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  return Texture::createFromPixels(2, 2, std::move(px), "quadrants");
}

class Gles2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    r_ = Gles2Renderer::createHeadless(64, 64);
    ASSERT_TRUE(r_) << Gles2Renderer::lastError();
  }
  void TearDown() override {
    AutoreleasePool::drain();  // the pictures made here, before their renderer goes
    r_.reset();
  }
  PixelImage frame() {
    PixelImage img;
    EXPECT_TRUE(r_->readPixels(img));
    return img;
  }
  std::unique_ptr<Gles2Renderer> r_;
};

TEST_F(Gles2Test, IsTheOpenGlEs2DriverAtTheRequestedSize) {
  SDL_RendererInfo info;
  ASSERT_EQ(SDL_GetRendererInfo(r_->sdlRenderer(), &info), 0);
  EXPECT_STREQ(info.name, "opengles2");
  int w = 0, h = 0;
  r_->outputSize(w, h);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 64);
}

// One flat quad over a cleared screen, for every blend mode the scene graph uses.
TEST_F(Gles2Test, BlendModesMixSourceAndDestinationAsDocumented) {
  struct Case {
    const char* what;
    Color4B dst;
    Color4B src;
    BlendMode blend;
    Color4B want;
  };
  const Case cases[] = {
      {"opaque normal replaces", {10, 20, 30, 255}, {200, 100, 50, 255}, BlendMode::Normal,
       {200, 100, 50, 255}},
      {"half normal mixes", {0, 0, 0, 255}, {200, 100, 50, 128}, BlendMode::Normal,
       {100, 50, 25, 255}},
      {"transparent normal leaves", {40, 50, 60, 255}, {255, 255, 255, 0}, BlendMode::Normal,
       {40, 50, 60, 255}},
      {"additive adds", {100, 50, 0, 255}, {100, 100, 100, 255}, BlendMode::Additive,
       {200, 150, 100, 255}},
      {"additive saturates", {200, 200, 200, 255}, {100, 100, 100, 255}, BlendMode::Additive,
       {255, 255, 255, 255}},
      {"additive by alpha", {0, 0, 0, 255}, {200, 200, 200, 128}, BlendMode::Additive,
       {100, 100, 100, 255}},
      {"premultiplied", {100, 100, 100, 255}, {50, 0, 0, 128}, BlendMode::Premultiplied,
       {100, 50, 50, 255}},
      {"multiply", {200, 100, 50, 255}, {128, 255, 0, 255}, BlendMode::Multiply,
       {100, 100, 0, 255}},
      {"screen", {100, 100, 100, 255}, {128, 0, 255, 255}, BlendMode::Screen,
       {178, 100, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    r_->setClearColor(c.dst);
    r_->beginFrame({64, 64});
    quad(*r_, nullptr, 16, 16, 48, 48, c.src, c.blend);
    PixelImage img = frame();
    r_->endFrame();
    EXPECT_TRUE(near(img.at(32, 32), c.want));
    EXPECT_TRUE(near(img.at(2, 2), {c.dst.r, c.dst.g, c.dst.b, 255}));  // outside the quad
  }
}

TEST_F(Gles2Test, PicturesAreUprightAndTintedByVertexColour) {
  Texture* t = quadrants();
  t->retain();
  r_->beginFrame({64, 64});
  quad(*r_, t, 0, 0, 64, 64, {255, 255, 255, 255});
  PixelImage img = frame();
  r_->endFrame();
  EXPECT_TRUE(near(img.at(8, 8), {255, 0, 0, 255}));     // top-left of the screen
  EXPECT_TRUE(near(img.at(56, 8), {0, 255, 0, 255}));    // top-right
  EXPECT_TRUE(near(img.at(8, 56), {0, 0, 255, 255}));    // bottom-left
  EXPECT_TRUE(near(img.at(56, 56), {255, 255, 255, 255}));

  r_->beginFrame({64, 64});
  quad(*r_, t, 0, 0, 64, 64, {255, 128, 0, 255});  // tint: halves green, drops blue
  img = frame();
  r_->endFrame();
  EXPECT_TRUE(near(img.at(56, 56), {255, 128, 0, 255}));
  EXPECT_TRUE(near(img.at(56, 8), {0, 128, 0, 255}));
  t->release();
}

// The design rectangle fills the drawable on both axes (no borders, aspect not kept), y up.
TEST_F(Gles2Test, DesignSpaceIsStretchedOverTheWholeDrawable) {
  r_->beginFrame({1024, 768});
  quad(*r_, nullptr, 512, 0, 1024, 384, {0, 255, 0, 255});  // the bottom-right quarter
  PixelImage img = frame();
  r_->endFrame();
  EXPECT_TRUE(near(img.at(48, 48), {0, 255, 0, 255}));
  EXPECT_TRUE(near(img.at(33, 33), {0, 255, 0, 255}));
  EXPECT_TRUE(near(img.at(30, 48), {0, 0, 0, 255}));
  EXPECT_TRUE(near(img.at(48, 30), {0, 0, 0, 255}));
}

// The frame is read back in bands of rows; every row must land in its place whatever the size,
// the last, shorter band included, on the screen and in a render target.
TEST_F(Gles2Test, ReadingBackPutsEveryRowInItsPlaceAtAnySize) {
  auto rowColour = [](int row) {
    return Color4B{static_cast<uint8_t>(row), static_cast<uint8_t>(255 - row),
                   static_cast<uint8_t>((row * 7) % 256), 255};
  };
  auto stripes = [&](Renderer& r, int height) {
    for (int row = 0; row < height; ++row) {  // row 0 at the top, y up in the design
      const float top = static_cast<float>(height - row);
      quad(r, nullptr, 0, top - 1, 1024, top, rowColour(row));
    }
  };
  auto everyRowInPlace = [&](const PixelImage& img, int height) {
    ASSERT_EQ(img.height, height);
    for (int row = 0; row < height; ++row) {
      ASSERT_EQ(img.at(0, row), rowColour(row)) << "row " << row;
      ASSERT_EQ(img.at(img.width - 1, row), rowColour(row)) << "row " << row;
    }
  };
  auto wide = Gles2Renderer::createHeadless(1024, 150);  // bands of 64 rows: 64, 64 and 22
  ASSERT_TRUE(wide) << Gles2Renderer::lastError();
  wide->beginFrame({1024, 150});
  stripes(*wide, 150);
  PixelImage screen;
  ASSERT_TRUE(wide->readPixels(screen));
  wide->endFrame();
  everyRowInPlace(screen, 150);

  Texture* target = Texture::createTarget(1024, 199, "bands");
  target->retain();
  wide->beginFrame({1024, 150});
  wide->beginTarget(target, {0, 0, 0, 0});
  stripes(*wide, 199);
  PixelImage inside;
  ASSERT_TRUE(wide->readPixels(inside));
  wide->endTarget();
  wide->endFrame();
  everyRowInPlace(inside, 199);
  target->release();
  AutoreleasePool::drain();
}

TEST_F(Gles2Test, RenderTargetsHoldTheirPixelsUprightAndDrawAsPictures) {
  Texture* target = Texture::createTarget(32, 16, "target");
  target->retain();
  r_->beginFrame({64, 64});
  r_->beginTarget(target, {0, 0, 0, 0});
  quad(*r_, nullptr, 0, 8, 32, 16, {255, 0, 0, 255});  // top half in the target's pixels, y up
  quad(*r_, nullptr, 0, 0, 16, 8, {0, 0, 255, 128});   // bottom-left, half transparent
  PixelImage inside;
  ASSERT_TRUE(r_->readPixels(inside));
  r_->endTarget();
  // The screen pass goes on where it was.
  quad(*r_, target, 0, 0, 64, 64, {255, 255, 255, 255}, BlendMode::Premultiplied);
  PixelImage screen = frame();
  r_->endFrame();

  EXPECT_EQ(inside.width, 32);
  EXPECT_EQ(inside.height, 16);
  EXPECT_TRUE(near(inside.at(5, 2), {255, 0, 0, 255}));
  EXPECT_TRUE(near(inside.at(5, 13), {0, 0, 128, 128}));  // stored premultiplied
  EXPECT_TRUE(near(inside.at(25, 13), {0, 0, 0, 0}));

  PixelImage later;
  ASSERT_TRUE(r_->readTarget(target, later));
  EXPECT_EQ(later.rgba, inside.rgba);

  EXPECT_TRUE(near(screen.at(10, 10), {255, 0, 0, 255}));
  EXPECT_TRUE(near(screen.at(10, 54), {0, 0, 128, 255}));
  EXPECT_TRUE(near(screen.at(54, 54), {0, 0, 0, 255}));
  target->release();
}

TEST_F(Gles2Test, OneBatchPerRunOfTheSameTextureAndBlend) {
  Texture* a = solid(4, 4, {255, 0, 0, 255}, "a");
  Texture* b = solid(4, 4, {0, 255, 0, 255}, "b");
  a->retain();
  b->retain();
  r_->beginFrame({64, 64});
  for (int i = 0; i < 100; ++i) quad(*r_, a, 0, 0, 8, 8, {255, 255, 255, 255});
  r_->endFrame();
  EXPECT_EQ(r_->lastFrameStats().batches, 1);
  EXPECT_EQ(r_->lastFrameStats().triangles, 200);
  EXPECT_EQ(r_->lastFrameStats().uploads, 1);

  r_->beginFrame({64, 64});
  for (int i = 0; i < 10; ++i) quad(*r_, i % 2 ? a : b, 0, 0, 8, 8, {255, 255, 255, 255});
  quad(*r_, a, 0, 0, 8, 8, {255, 255, 255, 255}, BlendMode::Additive);
  r_->endFrame();
  EXPECT_EQ(r_->lastFrameStats().batches, 11);
  EXPECT_EQ(r_->lastFrameStats().uploads, 1);  // b; a was already uploaded
  a->release();
  b->release();
}

// The largest difference of any channel of any pixel.
int levelsApart(const PixelImage& a, const PixelImage& b) {
  if (a.width != b.width || a.height != b.height) return 256;
  int worst = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) worst = std::max(worst, std::abs(a.rgba[i] - b.rgba[i]));
  return worst;
}

// The round fade: the iris's black ring is handed to SDL only where it is on the screen, and the
// scene under it only inside the box around the clear circle, with the very same picture.
TEST_F(Gles2Test, TheFadesIrisAndTheSceneUnderItFillOnlyWhatShows) {
  Texture* t = quadrants();
  t->retain();
  const Size design{64, 64};
  const double screen = 64.0 * 64.0;
  for (float p : {0.0f, 0.1f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.9f, 1.0f}) {
    SCOPED_TRACE(p);
    auto scene = [&] { quad(*r_, t, -8, -8, 72, 72, {255, 255, 255, 255}); };
    r_->beginFrame(design);
    scene();
    TransitionRoundFade::drawIris(*r_, design, p);
    const PixelImage whole = frame();
    r_->endFrame();

    r_->beginFrame(design);
    const Rect box = TransitionRoundFade::irisBox(design, p);
    r_->clipScreen(&box);
    scene();
    r_->clipScreen(nullptr);
    TransitionRoundFade::drawIris(*r_, design, p);
    const PixelImage cut = frame();
    r_->endFrame();
    EXPECT_LE(levelsApart(whole, cut), 1);
    const double fill = r_->lastFrameStats().filledPixels / screen;
    const double shows = static_cast<double>(box.size.width * box.size.height) / screen;
    EXPECT_LE(fill, 1.0 + shows + 0.02) << "the ring off the screen, or the scene outside the box, is drawn";
  }
  t->release();
}

// What lies off the target, the screen or a render target, is not handed to SDL: an upright quad
// sticking out fills no more than the target, one wholly off fills nothing (a turned quad sticking
// out is drawn whole), and what shows is the very picture drawn where nothing is cut (the middle of
// a bigger target).
TEST_F(Gles2Test, WhatLiesOffTheTargetIsNotHandedOver) {
  Texture* t = quadrants();
  Texture* big = Texture::createTarget(128, 128, "big");
  Texture* same = Texture::createTarget(64, 64, "same size");
  for (Texture* x : {t, big, same}) x->retain();
  struct Case {
    const char* what;
    float cx, cy, half, degrees;  // a square's centre, half its side and its turn, in the screen's units
    bool shows, cut;
  };
  const Case cases[] = {
      {"upright, sticking out on every side", 30, 34, 45, 0, true, true},
      {"upright, sticking out on one side", 50, 30, 25, 0, true, true},
      {"turned, sticking out", 32, 32, 40, 30, true, false},
      {"wholly off", 140, 32, 20, 15, false, true},
  };
  const double target = 64.0 * 64.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float a = c.degrees * 3.14159265f / 180, co = std::cos(a) * c.half, si = std::sin(a) * c.half;
    auto square = [&](float dx) {
      const float x = c.cx + dx, y = c.cy + dx;
      Vertex v[4] = {{{x - co + si, y - si - co}, {0, 1}, {255, 255, 255, 255}},
                     {{x + co + si, y + si - co}, {1, 1}, {255, 255, 255, 255}},
                     {{x + co - si, y + si + co}, {1, 0}, {255, 255, 255, 255}},
                     {{x - co - si, y - si + co}, {0, 0}, {255, 255, 255, 255}}};
      r_->drawQuad(t, v, BlendMode::Normal);
    };
    r_->beginFrame({64, 64});
    r_->beginTarget(big, {0, 0, 0, 255});
    square(32);  // wholly inside
    r_->endTarget();
    r_->endFrame();
    const double inBig = r_->lastFrameStats().filledPixels;
    EXPECT_NEAR(inBig, c.shows ? 4 * c.half * c.half : 0, 1) << "nothing of it is cut in the big target";

    r_->beginFrame({64, 64});
    r_->beginTarget(same, {0, 0, 0, 255});
    square(0);
    r_->endTarget();
    r_->endFrame();
    const double most = !c.shows ? 0 : c.cut ? target + 1 : inBig + 1;
    EXPECT_LE(r_->lastFrameStats().filledPixels, most) << "in a target of the screen's size";

    r_->beginFrame({64, 64});
    square(0);
    const PixelImage screen = frame();
    r_->endFrame();
    EXPECT_LE(r_->lastFrameStats().filledPixels, most) << "on the screen";

    PixelImage whole;
    ASSERT_TRUE(r_->readTarget(big, whole));
    PixelImage middle;
    middle.width = middle.height = 64;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const Color4B p = whole.at(x + 32, y + 32);
        middle.rgba.insert(middle.rgba.end(), {p.r, p.g, p.b, p.a});
      }
    }
    EXPECT_LE(levelsApart(screen, middle), 1);
  }
  for (Texture* x : {t, big, same}) x->release();
}

// The picture is freed while its triangles still wait in the batch: they are sent first.
TEST_F(Gles2Test, FreeingAPictureThatIsStillBatchedDrawsItFirst) {
  Texture* t = solid(4, 4, {0, 0, 255, 255}, "short-lived");
  t->retain();
  r_->beginFrame({64, 64});
  quad(*r_, t, 0, 0, 64, 64, {255, 255, 255, 255});
  t->release();
  AutoreleasePool::drain();
  PixelImage img = frame();
  r_->endFrame();
  EXPECT_TRUE(near(img.at(32, 32), {0, 0, 255, 255}));
}

TEST_F(Gles2Test, ALostContextIsRebuiltAndPicturesUploadAgain) {
  Texture* t = solid(4, 4, {0, 200, 0, 255}, "survivor");
  t->retain();
  r_->beginFrame({64, 64});
  quad(*r_, t, 0, 0, 64, 64, {255, 255, 255, 255});
  r_->endFrame();
  uint32_t before = r_->generation();
  EXPECT_EQ(t->backendGeneration, before);

  ASSERT_TRUE(r_->recreate()) << Gles2Renderer::lastError();
  EXPECT_NE(r_->generation(), before);
  r_->beginFrame({64, 64});
  quad(*r_, t, 0, 0, 64, 64, {255, 255, 255, 255});
  PixelImage img = frame();
  r_->endFrame();
  EXPECT_TRUE(near(img.at(32, 32), {0, 200, 0, 255}));
  EXPECT_EQ(r_->lastFrameStats().uploads, 1);
  EXPECT_EQ(t->backendGeneration, r_->generation());
  t->release();
}

TEST_F(Gles2Test, BadTrianglesAndNonTargetsAreRefusedWithoutDrawing) {
  r_->beginFrame({64, 64});
  Vertex v[3] = {{{0, 0}, {0, 0}, {255, 0, 0, 255}}, {{64, 0}, {0, 0}, {255, 0, 0, 255}},
                 {{0, 64}, {0, 0}, {255, 0, 0, 255}}};
  const uint16_t bad[3] = {0, 1, 7};
  r_->drawTriangles(nullptr, v, 3, bad, 3, BlendMode::Normal);
  Texture* notTarget = solid(2, 2, {1, 2, 3, 255}, "plain");
  r_->beginTarget(notTarget, {0, 0, 0, 0});  // refused: stays on the screen
  quad(*r_, nullptr, 0, 0, 64, 64, {0, 0, 255, 255});
  PixelImage img = frame();
  r_->endFrame();
  EXPECT_EQ(img.width, 64);
  EXPECT_TRUE(near(img.at(10, 60), {0, 0, 255, 255}));
}

TEST_F(Gles2Test, CaptureKeepsTheFinishedFrame) {
  r_->setClearColor({9, 99, 199, 255});
  r_->captureNextFrame();
  r_->beginFrame({64, 64});
  r_->endFrame();
  PixelImage img;
  ASSERT_TRUE(r_->takeCapture(img));
  EXPECT_TRUE(near(img.at(63, 63), {9, 99, 199, 255}));
  EXPECT_FALSE(r_->takeCapture(img));  // taken once
}

}  // namespace

namespace {

// Without an OpenGL ES 2 context there is a clear message, never a silent software renderer.
TEST(Gles2Failure, NoGlContextGivesAClearErrorInsteadOfAFallback) {
  EXPECT_FALSE(Gles2Renderer::createForWindow(nullptr));
  EXPECT_FALSE(Gles2Renderer::lastError().empty());

  if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "SDL video already running";
  // SDL's dummy video driver has no GL at all.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  auto r = Gles2Renderer::createHeadless(32, 32);
  EXPECT_FALSE(r);
  EXPECT_NE(Gles2Renderer::lastError().find("OpenGL ES 2"), std::string::npos)
      << Gles2Renderer::lastError();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
}

}  // namespace
