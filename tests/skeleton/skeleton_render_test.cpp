// A skeleton drawn by the real GLES2 backend (SDL's offscreen driver): a turned atlas region comes
// out the right way up, stripped whitespace is put back where it was, and a mesh shows its picture.
#include <gtest/gtest.h>

#include <cstdlib>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/render/Gles2Renderer.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonNode.h"
#include "tests/skeleton/SkeletonTestUtil.h"

using namespace engine;

namespace {

::testing::AssertionResult near(Color4B got, Color4B want) {
  auto d = [](int a, int b) { return std::abs(a - b); };
  if (d(got.r, want.r) <= 3 && d(got.g, want.g) <= 3 && d(got.b, want.b) <= 3 && d(got.a, want.a) <= 3) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                       << "," << int(got.a) << ") want (" << int(want.r) << ","
                                       << int(want.g) << "," << int(want.b) << "," << int(want.a) << ")";
}

constexpr Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255},
    kGrey{128, 128, 128, 255}, kBlack{0, 0, 0, 255};

// One renderer for the whole run, never torn down. Mesa's software driver keeps (and, unloaded at
// exit, seems to leak) a few allocations of its own while it starts: the leak checker of sanitizer
// builds is told to look away from that start alone.
Gles2Renderer* headless() {
#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler driverStart;
#endif
  return Gles2Renderer::createHeadless(64, 64).release();
}

class SkeletonRender : public ::testing::TestWithParam<const char*> {};

TEST_P(SkeletonRender, DrawsTurnedTrimmedAndMeshPicturesInPlace) {
  static Gles2Renderer* r = headless();
  ASSERT_TRUE(r) << Gles2Renderer::lastError();
  auto atlas = skeltest::atlasFrom(skeltest::readData(GetParam()));
  atlas->loadPages(std::string(SORVELLA_TEST_DATA) + "/");
  // Three slots on one bone at (0, 0), each picture doubled so every texel covers 2 × 2 pixels:
  // the flag (red over blue) stored turned on the page, the trimmed green box, a grey mesh.
  std::string error;
  auto d = skel::readSkeletonJson(R"({"bones": [{"name": "root", "scaleX": 2, "scaleY": 2}],
    "slots": [{"name": "flag", "bone": "root", "attachment": "flag_rot"},
              {"name": "box", "bone": "root", "attachment": "trimmed"},
              {"name": "cape", "bone": "root", "attachment": "cape"}],
    "skins": {"default": {
      "flag": {"flag_rot": {"x": 4, "y": 8, "width": 8, "height": 16}},
      "box": {"trimmed": {"x": 17, "y": 8, "width": 10, "height": 16}},
      "cape": {"cape": {"type": "mesh", "uvs": [0, 1, 1, 1, 1, 0, 0, 0], "triangles": [0, 1, 2, 2, 3, 0],
                        "vertices": [0, 18, 8, 18, 8, 26, 0, 26], "hull": 4}}
    }}})", atlas, 1, &error);
  ASSERT_TRUE(d) << error;
  SkeletonNode* n = SkeletonNode::createWithData(d);
  r->beginFrame({64, 64});
  n->visit(*r, Affine::identity());
  PixelImage img;
  ASSERT_TRUE(r->readPixels(img));
  r->endFrame();
  auto at = [&](int x, int y) { return img.at(x, 63 - y); };  // y up, as drawn
  // The flag covers x 0–16, y 0–32: red in its upper half, blue in its lower half.
  EXPECT_TRUE(near(at(8, 24), kRed));
  EXPECT_TRUE(near(at(2, 30), kRed));
  EXPECT_TRUE(near(at(8, 8), kBlue));
  EXPECT_TRUE(near(at(14, 1), kBlue));
  // The trimmed box spans x 24–44, y 0–32 with 1 px stripped left and 2 at the bottom (doubled):
  // green only over x 26–38, y 4–24 (sampled away from its edges, which the filter softens).
  EXPECT_TRUE(near(at(29, 8), kGreen));
  EXPECT_TRUE(near(at(35, 20), kGreen));
  EXPECT_TRUE(near(at(25, 10), kBlack));  // stripped on the left
  EXPECT_TRUE(near(at(30, 2), kBlack));   // stripped at the bottom
  EXPECT_TRUE(near(at(30, 26), kBlack));  // above the packed part
  // The mesh covers x 0–16, y 36–52 in grey.
  EXPECT_TRUE(near(at(8, 44), kGrey));
  EXPECT_TRUE(near(at(8, 56), kBlack));
  AutoreleasePool::drain();
  atlas.reset();
  d.reset();
  TextureCache::shared().removeAllTextures();
}

INSTANTIATE_TEST_SUITE_P(OldAndNewAtlas, SkeletonRender, ::testing::Values("girl_old.atlas", "girl_new.atlas"));

}  // namespace
