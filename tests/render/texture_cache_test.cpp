// The picture cache: pictures by file name from the asset folder, preloaded ahead of use, and the
// drop of everything unused that the scene picture does before it draws (pictures in use stay).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Paths.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder per test: ctest runs the cases of this file as parallel processes.
    dir_ = fs::path(SORVELLA_BINARY_DIR) / "test-output" / "texture_cache" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char* name : {"a.png", "b.png", "c.png"}) {
      PixelImage img;
      img.width = 3;
      img.height = 2;
      img.rgba.assign(3 * 2 * 4, 200);
      ASSERT_TRUE(writePng(img, (dir_ / name).string()));
    }
    oldRoot_ = assetRoot();
    setAssetRoot(dir_.string());
    TextureCache::shared().removeAllTextures();
  }
  void TearDown() override {
    AutoreleasePool::drain();
    TextureCache::shared().removeAllTextures();
    setAssetRoot(oldRoot_);
  }
  fs::path dir_;
  std::string oldRoot_;
};

TEST_F(TextureCacheTest, DroppingUnusedPicturesKeepsTheOnesInUse) {
  TextureCache& cache = TextureCache::shared();
  cache.preload("a.png");
  cache.preload("b.png");
  cache.preload("c.png");
  cache.preload("missing.png");
  EXPECT_EQ(cache.count(), 3);
  Texture* a = cache.find("a.png");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->width(), 3);
  EXPECT_EQ(a->height(), 2);
  EXPECT_EQ(cache.addImage("a.png"), a);  // loaded once

  // Drawn once, so each has a GPU copy to free as well.
  auto gl = Gles2Renderer::createHeadless(16, 16);
  ASSERT_TRUE(gl) << Gles2Renderer::lastError();
  Sprite* shown = Sprite::create("b.png");
  shown->retain();
  gl->beginFrame({16, 16});
  for (const char* n : {"a.png", "b.png", "c.png"}) {
    Sprite* s = Sprite::createWithTexture(cache.find(n));
    s->visit(*gl, Affine::identity());
  }
  gl->endFrame();
  AutoreleasePool::drain();

  cache.removeUnusedTextures();
  EXPECT_EQ(cache.count(), 1);
  EXPECT_EQ(cache.find("a.png"), nullptr);
  ASSERT_EQ(cache.find("b.png"), shown->getTexture());
  EXPECT_NE(shown->getTexture()->backendHandle, nullptr);  // still drawable

  // Reloading a dropped picture gives a fresh one; the sprite's picture is unchanged.
  Texture* again = cache.addImage("a.png");
  ASSERT_TRUE(again);
  gl->beginFrame({16, 16});
  shown->visit(*gl, Affine::identity());
  Sprite::createWithTexture(again)->visit(*gl, Affine::identity());
  gl->endFrame();
  EXPECT_EQ(gl->lastFrameStats().uploads, 1);  // only the reloaded one
  shown->release();
}

TEST_F(TextureCacheTest, ForgettingEverythingLeavesPicturesInUseAlive) {
  Sprite* s = Sprite::create("c.png");
  s->retain();
  TextureCache::shared().removeAllTextures();
  EXPECT_EQ(TextureCache::shared().count(), 0);
  ASSERT_TRUE(s->hasPicture());
  EXPECT_EQ(s->getTexture()->width(), 3);
  s->release();
}

}  // namespace
