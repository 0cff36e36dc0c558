// The picture cache: pictures by file name from the asset folder, preloaded ahead of use, and the
// drop of everything unused that the scene picture does before it draws and every scene release
// does (pictures in use stay); pictures sized at once, decoded on the decoder workers, uploaded
// ahead of their first draw, their pixels freed once the GPU has them and decoded again after a lost
// context; every frame of an animation loaded when the animation is made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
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
    PixelImage red;  // opaque red, 8 × 4
    red.width = 8;
    red.height = 4;
    for (int i = 0; i < 8 * 4; ++i) red.rgba.insert(red.rgba.end(), {220, 20, 30, 255});
    ASSERT_TRUE(writePng(red, (dir_ / "red.png").string()));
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

// Draws `t` over the whole 16 × 16 frame and reads the frame's middle pixel.
Color4B drawWhole(Gles2Renderer& gl, Texture* t) {
  gl.beginFrame({16, 16});
  Sprite* s = Sprite::createWithTexture(t);
  s->setAnchorPoint({0, 0});
  s->setScaleX(16.0f / static_cast<float>(t->width()));
  s->setScaleY(16.0f / static_cast<float>(t->height()));
  s->visit(gl, Affine::identity());
  PixelImage img;
  gl.readPixels(img);
  gl.endFrame();
  AutoreleasePool::drain();
  return img.at(8, 8);
}

TEST_F(TextureCacheTest, PixelsAreFreedOnceUploadedAndDecodedAgainAfterALostContext) {
  auto gl = Gles2Renderer::createHeadless(16, 16);
  ASSERT_TRUE(gl) << Gles2Renderer::lastError();
  Sprite* s = Sprite::create("red.png");
  s->retain();
  EXPECT_EQ(s->getContentSize(), Size(8, 4)) << "the size is known before the pixels are";
  Texture* t = s->getTexture();
  ASSERT_TRUE(t);
  TextureCache::shared().finishDecoding();
  EXPECT_TRUE(t->holdsPixels());

  // A frame that draws nothing uploads the decoded picture ahead of its first draw.
  gl->beginFrame({16, 16});
  gl->endFrame();
  EXPECT_EQ(gl->lastFrameStats().uploads, 1);
  EXPECT_EQ(t->backendGeneration, gl->generation());
  EXPECT_FALSE(t->holdsPixels()) << "the GPU has the picture: our copy is freed";
  Color4B c = drawWhole(*gl, t);
  EXPECT_EQ(gl->lastFrameStats().uploads, 0);
  EXPECT_EQ(c.r, 220);
  EXPECT_EQ(c.g, 20);

  ASSERT_TRUE(gl->recreate()) << Gles2Renderer::lastError();
  c = drawWhole(*gl, t);  // read from the file again
  EXPECT_EQ(gl->lastFrameStats().uploads, 1);
  EXPECT_EQ(c.r, 220);
  EXPECT_EQ(c.b, 30);
  EXPECT_FALSE(t->holdsPixels());
  s->release();
}

TEST_F(TextureCacheTest, APictureWhoseDataIsBrokenIsLoggedOnceAndDrawsNothing) {
  // A good PNG signature and size, then nothing a decoder can read.
  const char header[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x05\0\0\0\x07";
  std::ofstream(dir_ / "torn.png", std::ios::binary)
      .write(header, sizeof header - 1)
      .write("rubbish after the header", 24);
  std::vector<std::string> lines;
  const int sink = addLogSink([&](const std::string& l) { lines.push_back(l); });
  Sprite* s = Sprite::create("torn.png");
  EXPECT_EQ(s->getContentSize(), Size(5, 7));
  auto gl = Gles2Renderer::createHeadless(16, 16);
  ASSERT_TRUE(gl) << Gles2Renderer::lastError();
  for (int i = 0; i < 2; ++i) {
    gl->beginFrame({16, 16});
    s->visit(*gl, Affine::identity());
    gl->endFrame();
  }
  EXPECT_EQ(gl->lastFrameStats().triangles, 0);
  removeLogSink(sink);
  int mentions = 0;
  for (const std::string& l : lines) mentions += l.find("torn.png") != std::string::npos;
  EXPECT_EQ(mentions, 1);
}

// A scene of sprites showing `files`.
Scene* sceneShowing(const std::vector<std::string>& files) {
  Scene* scene = Scene::create();
  for (const std::string& f : files) scene->addChild(Sprite::create(f));
  return scene;
}

TEST_F(TextureCacheTest, ReleasingASceneDropsThePicturesNoLiveNodeUses) {
  struct Case {
    const char* name;
    float fade;
  };
  for (const Case& c : {Case{"at once", 0.0f}, Case{"through the round fade", 0.5f}}) {
    SCOPED_TRACE(c.name);
    Director& d = Director::shared();
    d.purge();
    d.setDesignResolution({16, 16});
    d.runWithScene(sceneShowing({"a.png", "b.png"}));
    TextureCache& cache = TextureCache::shared();
    cache.preload("c.png");  // loaded and never shown
    d.mainLoop(1 / 60.0f);
    d.replaceScene(sceneShowing({"b.png", "red.png"}), c.fade);
    d.mainLoop(1 / 60.0f);
    if (c.fade > 0) {
      EXPECT_TRUE(cache.find("a.png")) << "the outgoing scene still shows it";
      for (int i = 0; i < 40; ++i) d.mainLoop(1 / 60.0f);
    }
    EXPECT_FALSE(cache.find("a.png"));
    EXPECT_FALSE(cache.find("c.png"));
    EXPECT_TRUE(cache.find("b.png")) << "the new scene shows it too";
    EXPECT_TRUE(cache.find("red.png"));
    d.purge();
  }
}

// The engine's shutdown ends the decoder workers (nothing of ours runs on while the process exits):
// the pictures made just before it still give their pixels, decoded by a worker first or here when
// wanted, and a picture made after it starts the workers again.
TEST_F(TextureCacheTest, ShutdownEndsTheDecodersAndEveryPictureStillDecodes) {
  Director& d = Director::shared();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::vector<Texture*> pictures;
    for (int i = 0; i < 40; ++i) {
      std::string error;
      Texture* t = Texture::createFromFile((dir_ / "red.png").string(), "red", error);
      ASSERT_TRUE(t) << error;
      t->retain();
      pictures.push_back(t);
    }
    d.purge();  // most of the 40 are still waiting for a worker
    for (Texture* t : pictures) {
      const std::vector<uint8_t>& px = t->pixels();
      ASSERT_EQ(px.size(), 8u * 4 * 4);
      EXPECT_EQ(px[0], 220);
      EXPECT_EQ(px[3], 255);
      t->release();
    }
  }
  Texture::stopDecoders();
  Texture::stopDecoders();  // nothing left to end
}

TEST_F(TextureCacheTest, AnAnimationLoadsEveryFrameWhenItIsMade) {
  Animate* a = Animate::create({"a.png", "b.png", "missing.png"}, 0.5f);
  a->retain();
  EXPECT_TRUE(TextureCache::shared().find("a.png"));
  EXPECT_TRUE(TextureCache::shared().find("b.png"));
  TextureCache::shared().removeUnusedTextures();
  EXPECT_TRUE(TextureCache::shared().find("b.png")) << "the animation holds its frames";
  a->release();
}

}  // namespace
