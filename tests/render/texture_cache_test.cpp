// The picture cache: pictures by file name from the asset folder, preloaded ahead of use, and the
// drop of everything unused that the scene picture does before it draws and every scene release
// does (pictures in use stay); pictures sized at once, decoded on the decoder workers, uploaded
// ahead of their first draw, their pixels freed once the GPU has them and decoded again after a lost
// context; every frame of an animation loaded when the animation is made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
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

// The largest difference of any channel of any pixel of two pictures (256 when their sizes differ).
int worstDifference(const PixelImage& a, const PixelImage& b) {
  if (a.rgba.size() != b.rgba.size()) return 256;
  int worst = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) worst = std::max(worst, std::abs(a.rgba[i] - b.rgba[i]));
  return worst;
}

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

// A picture the scene has stopped showing gives its copies back after a second of game time (one
// swapped out and straight back in keeps them); it stays in the cache and draws again when it is
// shown again. Pictures in use keep theirs however long.
TEST_F(TextureCacheTest, APictureNothingShowsForASecondGivesItsCopiesBackAndDrawsAgainWhenShown) {
  auto gl = Gles2Renderer::createHeadless(16, 16);
  ASSERT_TRUE(gl) << Gles2Renderer::lastError();
  Director& d = Director::shared();
  d.purge();
  d.setDesignResolution({16, 16});
  d.setRenderer(gl.get());
  Scene* scene = Scene::create();
  Sprite* shown = Sprite::create("red.png");
  shown->setAnchorPoint({0, 0});
  shown->setScaleX(2);
  shown->setScaleY(4);
  scene->addChild(shown);
  scene->addChild(Sprite::create("a.png"));
  d.runWithScene(scene);
  TextureCache::shared().finishDecoding();
  auto frames = [&d](int n) {
    for (int i = 0; i < n; ++i) d.mainLoop(1 / 60.0f);
  };
  frames(2);
  Texture* red = TextureCache::shared().find("red.png");
  const Texture* a = TextureCache::shared().find("a.png");
  ASSERT_TRUE(red && a);
  ASSERT_TRUE(red->backendHandle);
  shown->setTexture(TextureCache::shared().addImage("b.png"), true);
  frames(30);
  EXPECT_TRUE(red->backendHandle) << "half a second unused: kept";
  frames(40);
  EXPECT_FALSE(red->backendHandle) << "over a second unused: freed";
  EXPECT_FALSE(red->holdsPixels());
  EXPECT_EQ(TextureCache::shared().find("red.png"), red) << "still known by its name";
  EXPECT_TRUE(a->backendHandle) << "in use all along";

  shown->setTexture(red, true);
  gl->captureNextFrame();
  frames(1);
  EXPECT_TRUE(red->backendHandle) << "decoded and uploaded again as it is drawn";
  PixelImage frame;
  ASSERT_TRUE(gl->takeCapture(frame));
  EXPECT_EQ(frame.at(8, 8).r, 220);
  EXPECT_EQ(frame.at(8, 8).g, 20);
  d.purge();
}

// The pictures a scene shows or is set to show, which a scene change keeps when the incoming scene
// has them too: sprites' (hidden ones too, and down the tree), particles', and every frame of an
// animation however it is wrapped in other actions.
TEST_F(TextureCacheTest, ASceneKnowsEveryPictureItShowsOrWillShow) {
  struct Case {
    const char* name;
    std::function<Node*()> make;
    std::vector<std::string> pictures;
  };
  auto animation = [] { return Animate::create({"b.png", "c.png"}, 0.1f); };
  auto animated = [](Action* a) {
    Sprite* s = Sprite::create("a.png");
    s->runAction(a);
    return s;
  };
  const Case cases[] = {
      {"a sprite", [] { return Sprite::create("a.png"); }, {"a.png"}},
      {"a hidden sprite inside a node",
       [] {
         Node* n = Node::create();
         Sprite* s = Sprite::create("b.png");
         s->setVisible(false);
         n->addChild(s);
         return n;
       },
       {"b.png"}},
      {"an animation", [&] { return animated(animation()); }, {"a.png", "b.png", "c.png"}},
      {"an animation in a sequence, repeated, eased",
       [&] {
         return animated(RepeatForever::create(
             Repeat::create(EaseBackIn::create(Sequence::create({DelayTime::create(1), animation()})), 2)));
       },
       {"a.png", "b.png", "c.png"}},
      {"an animation beside a move", [&] {
         return animated(Spawn::create({MoveBy::create(1, {1, 1}), animation()}));
       },
       {"a.png", "b.png", "c.png"}},
      {"a node showing nothing", [] { return Node::create(); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = c.make();
    std::vector<const Texture*> got;
    n->collectPictures(got);
    std::vector<std::string> names;
    for (const Texture* t : got) names.push_back(t->name());
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    EXPECT_EQ(names, c.pictures);
  }
  AutoreleasePool::drain();
}

// The round fade: while it shows the outgoing scene, the incoming scene's pictures are neither
// decoded nor uploaded; at half-time, with the iris closed over it, the outgoing scene's own pictures
// (shown, hidden, or frames of its animation) leave memory, those the incoming scene uses too (shown
// or hidden) stay, and the incoming scene's come in. The outgoing scene itself lives on, paused,
// until the fade ends. Decoded in the game thread's slices (as in the browser), so no worker runs
// ahead of the frames.
TEST_F(TextureCacheTest, TheRoundFadeBringsTheIncomingPicturesInOnlyOnceTheOutgoingOnesHaveGone) {
  for (const char* name : {"d.png", "e.png"}) {
    PixelImage img;
    img.width = 2;
    img.height = 2;
    img.rgba.assign(2 * 2 * 4, 120);
    ASSERT_TRUE(writePng(img, (dir_ / name).string()));
  }
  Texture::stopDecoders();
  Texture::setDecoderThreads(0);
  auto gl = Gles2Renderer::createHeadless(16, 16);
  ASSERT_TRUE(gl) << Gles2Renderer::lastError();
  Director& d = Director::shared();
  d.purge();
  d.setDesignResolution({16, 16});
  d.setRenderer(gl.get());
  auto frames = [&d](int n) {
    for (int i = 0; i < n; ++i) {
      Texture::decodeQueued(1000);
      d.mainLoop(1 / 60.0f);
    }
  };
  Scene* outgoing = Scene::create();
  outgoing->addChild(Sprite::create("a.png"));
  outgoing->addChild(Sprite::create("b.png"));
  Sprite* hidden = Sprite::create("c.png");
  hidden->setVisible(false);
  outgoing->addChild(hidden);
  Sprite* animated = Sprite::create("a.png");
  animated->runAction(RepeatForever::create(Animate::create({"d.png", "e.png"}, 0.1f)));
  outgoing->addChild(animated);
  d.runWithScene(outgoing);
  frames(3);
  TextureCache& cache = TextureCache::shared();
  auto uploaded = [&cache](const char* name) {
    const Texture* t = cache.find(name);
    return t && t->backendHandle != nullptr;
  };
  for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png"}) {
    EXPECT_TRUE(uploaded(name)) << name << " is uploaded ahead of its first show";
  }

  Scene* incoming = Scene::create();
  incoming->addChild(Sprite::create("b.png"));
  incoming->addChild(Sprite::create("red.png"));
  Sprite* later = Sprite::create("e.png");
  later->setVisible(false);
  incoming->addChild(later);
  const Texture* red = cache.find("red.png");
  ASSERT_TRUE(red);
  d.replaceScene(incoming, 1.0f);  // 60 frames, half-time after the 30th

  frames(25);
  EXPECT_FALSE(red->pixelsReady()) << "not decoded while the outgoing scene shows";
  EXPECT_FALSE(red->backendHandle);
  for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png"}) EXPECT_TRUE(uploaded(name)) << name;

  frames(10);
  ASSERT_TRUE(d.isInTransition());
  for (const char* name : {"a.png", "c.png", "d.png"}) {
    SCOPED_TRACE(name);
    const Texture* t = cache.find(name);
    ASSERT_TRUE(t) << "the outgoing scene still holds it";
    EXPECT_FALSE(t->backendHandle) << "its copy has gone at half-time";
    EXPECT_FALSE(t->holdsPixels());
  }
  EXPECT_TRUE(uploaded("b.png")) << "the incoming scene shows it too";
  EXPECT_TRUE(uploaded("e.png")) << "the incoming scene has it too, hidden";
  EXPECT_TRUE(red->backendHandle) << "drawn since half-time";

  frames(30);
  EXPECT_FALSE(d.isInTransition());
  for (const char* name : {"a.png", "c.png", "d.png"}) EXPECT_FALSE(cache.find(name)) << name;
  d.purge();
  Texture::stopDecoders();
  Texture::setDecoderThreads(-1);
}

// What the fade's box hides is not even asked for: its picture stays undecoded (the incoming
// scene's pictures come as the iris reaches them, not all in the frame it closes), and the same
// sprite drawn where the box shows it is decoded and uploaded at once.
TEST_F(TextureCacheTest, APictureTheFadesBoxHidesIsNotDecodedForIt) {
  PixelImage img;
  img.width = img.height = 4;
  img.rgba.assign(4 * 4 * 4, 200);
  ASSERT_TRUE(writePng(img, (dir_ / "far.png").string()));
  Texture::stopDecoders();
  Texture::setDecoderThreads(0);  // nothing decodes unless it is wanted
  auto gl = Gles2Renderer::createHeadless(64, 64);
  ASSERT_TRUE(gl) << Gles2Renderer::lastError();
  Sprite* s = Sprite::create("far.png");
  s->retain();
  s->setPosition({10, 10});
  const Texture* t = TextureCache::shared().find("far.png");
  ASSERT_TRUE(t);
  auto drawUnder = [&](const Rect& box) {
    gl->beginFrame({64, 64});
    gl->clipScreen(&box);
    s->visit(*gl, Affine::identity());
    gl->clipScreen(nullptr);
    gl->endFrame();
  };
  drawUnder({40, 40, 10, 10});  // the box is far from the sprite
  EXPECT_FALSE(t->pixelsReady());
  EXPECT_FALSE(t->backendHandle);
  drawUnder({0, 0, 64, 64});
  EXPECT_TRUE(t->backendHandle);
  s->release();
  AutoreleasePool::drain();
  Texture::stopDecoders();
  Texture::setDecoderThreads(-1);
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

// A picture from a file keeps only what lies inside its outermost non-empty pixels (plus a ring of
// empty ones), and draws the same as the whole picture: placed, scaled and turned, cut by a frame
// rectangle, and in every blending.
TEST_F(TextureCacheTest, APictureKeepsOnlyItsNonEmptyPartAndDrawsTheSame) {
  PixelImage img;  // 200 × 150, a shaded, partly see-through patch from (50, 40) to (125, 100)
  img.width = 200;
  img.height = 150;
  img.rgba.assign(200 * 150 * 4, 0);
  for (int y = 40; y <= 100; ++y) {
    for (int x = 50; x <= 125; ++x) {
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * 200 + x) * 4];
      p[0] = static_cast<uint8_t>(x * 2);
      p[1] = static_cast<uint8_t>(250 - y * 2);
      p[2] = static_cast<uint8_t>((x * y) % 256);
      p[3] = static_cast<uint8_t>(x < 54 || y > 96 ? 80 : 255);
    }
  }
  ASSERT_TRUE(writePng(img, (dir_ / "patch.png").string()));
  auto gl = Gles2Renderer::createHeadless(128, 128);
  ASSERT_TRUE(gl) << Gles2Renderer::lastError();
  gl->setClearColor({30, 160, 200, 255});

  Texture* cut = TextureCache::shared().addImage("patch.png");
  ASSERT_TRUE(cut);
  cut->retain();
  Texture* whole = Texture::createFromPixels(200, 150, img.rgba, "patch, whole");
  whole->retain();
  ASSERT_FALSE(cut->pixels().empty());
  EXPECT_TRUE(cut->isTrimmed());
  EXPECT_EQ(cut->width(), 200) << "the picture keeps its size";
  EXPECT_EQ(cut->stored().x, 49);
  EXPECT_EQ(cut->stored().y, 39);
  EXPECT_EQ(cut->stored().width, 78);
  EXPECT_EQ(cut->stored().height, 63);
  EXPECT_EQ(cut->pixelBytes(), 78u * 63 * 4);
  EXPECT_FALSE(whole->isTrimmed()) << "pictures made from pixels are kept as given";
  int wrong = 0;
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 200; ++x) wrong += !(cut->pixelAt(x, y) == img.at(x, y));
  }
  EXPECT_EQ(wrong, 0);

  struct Way {
    const char* what;
    Rect frame;  // the part of the picture shown, in its pixels
    float scale, rotation;
    BlendMode blend;
  };
  const Way ways[] = {
      {"whole, as it is", {0, 0, 200, 150}, 0.6f, 0, BlendMode::Normal},
      {"bigger and turned", {0, 0, 200, 150}, 1.1f, 33, BlendMode::Normal},
      {"a frame across the cut", {20, 15, 70, 60}, 1.5f, -20, BlendMode::Normal},
      {"a frame outside the patch", {140, 110, 50, 30}, 2, 0, BlendMode::Normal},
      {"multiplied", {0, 0, 200, 150}, 0.8f, 12, BlendMode::Multiply},
      {"added", {0, 0, 200, 150}, 0.8f, 12, BlendMode::Additive},
      {"premultiplied", {0, 0, 200, 150}, 0.6f, 0, BlendMode::Premultiplied},
      {"screened", {0, 0, 200, 150}, 0.9f, 45, BlendMode::Screen},
  };
  auto draw = [&](Texture* t, const Way& w) {
    gl->beginFrame({128, 128});
    Sprite* s = Sprite::createWithTexture(t, w.frame);
    s->setPosition({64, 64});
    s->setScale(w.scale);
    s->setRotation(w.rotation);
    s->setBlendMode(w.blend);
    s->visit(*gl, Affine::identity());
    PixelImage out;
    EXPECT_TRUE(gl->readPixels(out));
    gl->endFrame();
    AutoreleasePool::drain();
    return out;
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.what);
    const PixelImage a = draw(cut, w), b = draw(whole, w);
    const int worst = worstDifference(a, b);
    EXPECT_LE(worst, 3) << "drawn colours may differ only by rounding";
  }
  cut->release();
  whole->release();
}

// A picture with no see-through pixel at all (a background) is drawn without blending when it is
// drawn with full alpha: the rasteriser does not read what is under it, the picture is the same.
TEST_F(TextureCacheTest, AnOpaquePictureIsDrawnWithoutBlendingAndLooksTheSame) {
  PixelImage img;
  img.width = 160;
  img.height = 120;
  img.rgba.resize(160 * 120 * 4);
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 160; ++x) {
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * 160 + x) * 4];
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y * 2);
      p[2] = static_cast<uint8_t>((x * y) % 256);
      p[3] = 255;
    }
  }
  ASSERT_TRUE(writePng(img, (dir_ / "back.png").string()));
  auto gl = Gles2Renderer::createHeadless(128, 128);
  ASSERT_TRUE(gl) << Gles2Renderer::lastError();
  gl->setClearColor({30, 160, 200, 255});
  Texture* file = TextureCache::shared().addImage("back.png");
  ASSERT_TRUE(file);
  file->retain();
  Texture* given = Texture::createFromPixels(160, 120, img.rgba, "back, given");
  given->retain();
  ASSERT_FALSE(file->pixels().empty());
  EXPECT_TRUE(file->stored().opaque);
  struct Way {
    const char* what;
    uint8_t opacity;
    BlendMode blend;
    bool blended;  // whether the picture from the file is still blended
  };
  const Way ways[] = {
      {"as it is", 255, BlendMode::Normal, false},
      {"premultiplied", 255, BlendMode::Premultiplied, false},
      {"half faded", 128, BlendMode::Normal, true},
      {"added", 255, BlendMode::Additive, true},
      {"multiplied", 255, BlendMode::Multiply, true},
  };
  auto draw = [&](Texture* t, const Way& w, double& blended) {
    gl->beginFrame({128, 128});
    Sprite* s = Sprite::createWithTexture(t);
    s->setPosition({64, 64});
    s->setScale(0.9f);
    s->setRotation(20);
    s->setOpacity(w.opacity);
    s->setBlendMode(w.blend);
    s->visit(*gl, Affine::identity());
    PixelImage out;
    EXPECT_TRUE(gl->readPixels(out));
    gl->endFrame();
    blended = gl->lastFrameStats().blendedPixels;
    AutoreleasePool::drain();
    return out;
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.what);
    double fromFile = 0, fromPixels = 0;
    const PixelImage a = draw(file, w, fromFile), b = draw(given, w, fromPixels);
    const int worst = worstDifference(a, b);
    EXPECT_EQ(worst, 0);
    EXPECT_GT(fromPixels, 0) << "a picture made from pixels is always blended";
    EXPECT_EQ(fromFile > 0, w.blended);
  }
  file->release();
  given->release();
}

// A picture that is mostly empty between what it shows (here a round blob top-left, a shaded
// patch bottom-right and a thin line between them) is drawn through the rectangles around its
// non-empty pixels: upright quads fill far fewer pixels, and every way of drawing it looks as the
// whole picture does. Turned quads, and quads whose corners differ in colour, draw it all.
TEST_F(TextureCacheTest, AMostlyEmptyPictureIsDrawnThroughItsPartsAndLooksTheSame) {
  constexpr int kW = 256, kH = 240;
  PixelImage img;
  img.width = kW;
  img.height = kH;
  img.rgba.assign(static_cast<size_t>(kW) * kH * 4, 0);
  auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    uint8_t* p = &img.rgba[(static_cast<size_t>(y) * kW + x) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
  };
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const int dx = x - 50, dy = y - 45;
      if (dx * dx + dy * dy < 34 * 34) put(x, y, 240, static_cast<uint8_t>(y), 40, static_cast<uint8_t>(120 + dx * 3));
      if (x >= 170 && x < 235 && y >= 160 && y < 228) {
        put(x, y, static_cast<uint8_t>(x), 90, static_cast<uint8_t>(y), x < 176 ? 60 : 255);
      }
    }
  }
  for (int i = 0; i < 110; ++i) put(80 + i, 70 + i, 20, 20, 250, 200);  // a thin diagonal line
  ASSERT_TRUE(writePng(img, (dir_ / "blobs.png").string()));
  auto gl = Gles2Renderer::createHeadless(160, 160);
  ASSERT_TRUE(gl) << Gles2Renderer::lastError();
  gl->setClearColor({30, 160, 200, 255});
  Texture* file = TextureCache::shared().addImage("blobs.png");
  ASSERT_TRUE(file);
  file->retain();
  Texture* whole = Texture::createFromPixels(kW, kH, img.rgba, "blobs, whole");
  whole->retain();
  ASSERT_FALSE(file->pixels().empty());
  const Texture::Stored& kept = file->stored();
  ASSERT_FALSE(kept.parts.empty());
  EXPECT_TRUE(whole->stored().parts.empty()) << "pictures made from pixels are drawn whole";
  // Every pixel a filtered sample of a non-empty one could reach lies inside a part.
  int outside = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      if (img.at(x, y) == Color4B{0, 0, 0, 0}) continue;
      for (int ny = std::max(0, y - 1); ny <= std::min(kH - 1, y + 1); ++ny) {
        for (int nx = std::max(0, x - 1); nx <= std::min(kW - 1, x + 1); ++nx) {
          bool in = false;
          for (const Texture::Stored::Part& p : kept.parts) {
            in = in || (nx - kept.x >= p.x && nx - kept.x < p.x + p.width && ny - kept.y >= p.y &&
                        ny - kept.y < p.y + p.height);
          }
          outside += !in;
        }
      }
    }
  }
  EXPECT_EQ(outside, 0);

  struct Way {
    const char* what;
    Rect frame;  // the part of the picture shown, in its pixels
    float scaleX, scaleY, rotation;
    bool flipX, flipY;
    BlendMode blend;
    bool boxed;      // drawn under the fade's clip box
    bool fewer;      // fills well under what the whole picture fills
  };
  const Way ways[] = {
      {"upright, smaller", {0, 0, kW, kH}, 0.55f, 0.55f, 0, false, false, BlendMode::Normal, false, true},
      {"upright, bigger and stretched", {0, 0, kW, kH}, 0.9f, 0.7f, 0, false, false, BlendMode::Normal, false, true},
      {"flipped both ways", {0, 0, kW, kH}, 0.6f, 0.6f, 0, true, true, BlendMode::Normal, false, true},
      {"a frame across the parts", {30, 20, 180, 190}, 0.8f, 0.75f, 0, false, false, BlendMode::Normal, false, true},
      {"under the fade's box", {0, 0, kW, kH}, 0.6f, 0.6f, 0, false, false, BlendMode::Normal, true, true},
      {"added", {0, 0, kW, kH}, 0.6f, 0.6f, 0, false, false, BlendMode::Additive, false, true},
      {"multiplied", {0, 0, kW, kH}, 0.6f, 0.6f, 0, false, false, BlendMode::Multiply, false, true},
      {"premultiplied", {0, 0, kW, kH}, 0.6f, 0.6f, 0, false, false, BlendMode::Premultiplied, false, true},
      {"screened", {0, 0, kW, kH}, 0.6f, 0.6f, 0, false, false, BlendMode::Screen, false, true},
      {"turned", {0, 0, kW, kH}, 0.55f, 0.55f, 17, false, false, BlendMode::Normal, false, false},
  };
  auto draw = [&](Texture* t, const Way& w, double& fill) {
    gl->beginFrame({160, 160});
    const Rect box{35, 30, 70, 90};
    if (w.boxed) gl->clipScreen(&box);
    Sprite* s = Sprite::createWithTexture(t, w.frame);
    s->setPosition({80.3f, 79.6f});
    s->setScale(w.scaleX, w.scaleY);
    s->setRotation(w.rotation);
    s->setFlipX(w.flipX);
    s->setFlipY(w.flipY);
    s->setBlendMode(w.blend);
    s->visit(*gl, Affine::identity());
    gl->clipScreen(nullptr);
    PixelImage out;
    EXPECT_TRUE(gl->readPixels(out));
    gl->endFrame();
    fill = gl->lastFrameStats().filledPixels;
    AutoreleasePool::drain();
    return out;
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.what);
    double fromFile = 0, fromPixels = 0;
    const PixelImage a = draw(file, w, fromFile), b = draw(whole, w, fromPixels);
    const int worst = worstDifference(a, b);
    EXPECT_LE(worst, 3) << "drawn colours may differ only by rounding";
    if (w.fewer) {
      EXPECT_LT(fromFile, 0.6 * fromPixels);
    } else {
      EXPECT_GT(fromFile, 0.75 * fromPixels) << "a turned quad is cut only to the stored part";
    }
  }
  file->release();
  whole->release();
}

// What a picture drawn later hides, where it is fully opaque and drawn upright in full alpha
// replacing what is under it, is not drawn: fewer pixels filled, the same picture. A cover that is
// turned, faded, added or drawn before is no cover.
TEST_F(TextureCacheTest, WhatAnOpaquePictureDrawnOverHidesIsNotDrawn) {
  PixelImage back;  // opaque all over, shaded
  back.width = back.height = 128;
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      back.rgba.insert(back.rgba.end(), {static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 2), 90, 255});
    }
  }
  PixelImage lid;  // 96 × 96: opaque from 8 to 87 on both axes, see-through round it
  lid.width = lid.height = 96;
  for (int y = 0; y < 96; ++y) {
    for (int x = 0; x < 96; ++x) {
      const bool solid = x >= 8 && x < 88 && y >= 8 && y < 88;
      lid.rgba.insert(lid.rgba.end(), {200, static_cast<uint8_t>(x + y), 40, static_cast<uint8_t>(solid ? 255 : 100)});
    }
  }
  ASSERT_TRUE(writePng(back, (dir_ / "back.png").string()));
  ASSERT_TRUE(writePng(lid, (dir_ / "lid.png").string()));
  auto gl = Gles2Renderer::createHeadless(128, 128);
  ASSERT_TRUE(gl) << Gles2Renderer::lastError();
  Texture* files[2] = {TextureCache::shared().addImage("back.png"), TextureCache::shared().addImage("lid.png")};
  ASSERT_TRUE(files[0] && files[1]);
  Texture* given[2] = {Texture::createFromPixels(128, 128, back.rgba, "back, given"),
                       Texture::createFromPixels(96, 96, lid.rgba, "lid, given")};
  for (Texture* t : {files[0], files[1], given[0], given[1]}) t->retain();
  ASSERT_FALSE(files[0]->pixels().empty() || files[1]->pixels().empty());
  EXPECT_TRUE(files[0]->stored().opaque);
  ASSERT_EQ(files[1]->stored().solid.size(), 1u);
  EXPECT_TRUE(given[1]->stored().solid.empty()) << "pictures made from pixels hide nothing";

  struct Way {
    const char* what;
    float rotation;
    uint8_t opacity;
    BlendMode blend;
    bool lidFirst;  // the lid drawn before the background
    double hidden;  // how much less is filled than without covers, in the lid's solid 64 × 64 cells
  };
  const double solid = 64 * 1.1 * 64 * 1.1;
  const Way ways[] = {
      {"over it, as it is", 0, 255, BlendMode::Normal, false, solid},
      {"over it, premultiplied", 0, 255, BlendMode::Premultiplied, false, solid},
      {"over it, faded", 0, 200, BlendMode::Normal, false, 0},
      {"over it, turned", 10, 255, BlendMode::Normal, false, 0},
      {"over it, added", 0, 255, BlendMode::Additive, false, 0},
      {"under it", 0, 255, BlendMode::Normal, true, 96 * 1.1 * 96 * 1.1},  // all of the lid
  };
  auto draw = [&](Texture* const* t, const Way& w, double& fill) {
    gl->beginFrame({128, 128});
    Sprite* b = Sprite::createWithTexture(t[0]);
    b->setPosition({64, 64});
    Sprite* l = Sprite::createWithTexture(t[1]);
    l->setPosition({60.5f, 70.25f});
    l->setScale(1.1f);
    l->setRotation(w.rotation);
    l->setOpacity(w.opacity);
    l->setBlendMode(w.blend);
    for (Sprite* s : w.lidFirst ? std::vector<Sprite*>{l, b} : std::vector<Sprite*>{b, l}) {
      s->visit(*gl, Affine::identity());
    }
    PixelImage out;
    EXPECT_TRUE(gl->readPixels(out));
    gl->endFrame();
    fill = gl->lastFrameStats().filledPixels;
    AutoreleasePool::drain();
    return out;
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.what);
    double fromFiles = 0, fromPixels = 0;
    const PixelImage a = draw(files, w, fromFiles), b = draw(given, w, fromPixels);
    const int worst = worstDifference(a, b);
    EXPECT_LE(worst, 3) << "drawn colours may differ only by rounding";
    EXPECT_NEAR(fromPixels - fromFiles, w.hidden, 2);
  }
  for (Texture* t : {files[0], files[1], given[0], given[1]}) t->release();
}

// Where a picture is solid and drawn upright in full alpha replacing what is under it, it is drawn
// unblended (a CPU rasteriser fills such pixels several times faster), tinted or not, and looks the
// same; faded, turned or added it stays blended all over.
TEST_F(TextureCacheTest, WhereAPictureIsSolidItIsDrawnUnblendedAndLooksTheSame) {
  PixelImage lid;  // 96 × 96: opaque from 8 to 87 on both axes, see-through round it
  lid.width = lid.height = 96;
  for (int y = 0; y < 96; ++y) {
    for (int x = 0; x < 96; ++x) {
      const bool solid = x >= 8 && x < 88 && y >= 8 && y < 88;
      lid.rgba.insert(lid.rgba.end(), {200, static_cast<uint8_t>(x + y), static_cast<uint8_t>(x * 2), static_cast<uint8_t>(solid ? 255 : 100)});
    }
  }
  ASSERT_TRUE(writePng(lid, (dir_ / "lid.png").string()));
  auto gl = Gles2Renderer::createHeadless(128, 128);
  ASSERT_TRUE(gl) << Gles2Renderer::lastError();
  gl->setClearColor({30, 160, 200, 255});
  Texture* file = TextureCache::shared().addImage("lid.png");
  ASSERT_TRUE(file);
  Texture* given = Texture::createFromPixels(96, 96, lid.rgba, "lid, given");
  for (Texture* t : {file, given}) t->retain();
  ASSERT_FALSE(file->pixels().empty());
  ASSERT_EQ(file->stored().solid.size(), 1u);

  struct Way {
    const char* what;
    float rotation;
    Color4B tint;
    BlendMode blend;
    double unblended;  // pixels drawn unblended: the lid's solid 64 × 64 cells, scaled
  };
  const double solid = 64 * 1.1 * 64 * 1.1;
  const Way ways[] = {
      {"as it is", 0, {255, 255, 255, 255}, BlendMode::Normal, solid},
      {"premultiplied", 0, {255, 255, 255, 255}, BlendMode::Premultiplied, solid},
      {"tinted", 0, {180, 255, 90, 255}, BlendMode::Normal, solid},
      {"faded", 0, {255, 255, 255, 200}, BlendMode::Normal, 0},
      {"turned", 10, {255, 255, 255, 255}, BlendMode::Normal, 0},
      {"added", 0, {255, 255, 255, 255}, BlendMode::Additive, 0},
  };
  auto draw = [&](Texture* t, const Way& w, double& fill, double& blended) {
    gl->beginFrame({128, 128});
    Sprite* l = Sprite::createWithTexture(t);
    l->setPosition({60.5f, 70.25f});
    l->setScale(1.1f);
    l->setRotation(w.rotation);
    l->setColor({w.tint.r, w.tint.g, w.tint.b});
    l->setOpacity(w.tint.a);
    l->setBlendMode(w.blend);
    l->visit(*gl, Affine::identity());
    PixelImage out;
    EXPECT_TRUE(gl->readPixels(out));
    gl->endFrame();
    fill = gl->lastFrameStats().filledPixels;
    blended = gl->lastFrameStats().blendedPixels;
    AutoreleasePool::drain();
    return out;
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.what);
    double fillFile = 0, fillGiven = 0, blendedFile = 0, blendedGiven = 0;
    const PixelImage a = draw(file, w, fillFile, blendedFile), b = draw(given, w, fillGiven, blendedGiven);
    EXPECT_EQ(worstDifference(a, b), 0);
    EXPECT_NEAR(fillFile, fillGiven, 2) << "every pixel is still drawn once";
    EXPECT_NEAR(blendedGiven, fillGiven, 1) << "a picture made from pixels is blended all over";
    EXPECT_NEAR(fillFile - blendedFile, w.unblended, 2);
  }
  for (Texture* t : {file, given}) t->release();
}

// Which pictures are drawn through parts: only those with much to leave out, in few rectangles.
TEST_F(TextureCacheTest, WhichPicturesAreDrawnThroughParts) {
  struct Case {
    const char* file;
    int every;  // a non-empty pixel every `every` pixels on both axes (1: all of them)
    int x0, y0, x1, y1;  // where they are, inclusive
    bool parts;
  };
  const Case cases[] = {
      {"ring.png", 1, 0, 0, 199, 199, true},       // a frame round an empty middle (drawn below)
      {"nearlyfull.png", 1, 10, 10, 189, 189, false},  // too little left out
      {"speckled.png", 37, 0, 0, 199, 199, false},  // dots all over: in cells few enough, nothing left out
      {"opaque.png", 1, 0, 0, 199, 199, false},     // a background: nothing to leave out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    PixelImage img;
    img.width = 200;
    img.height = 200;
    img.rgba.assign(200 * 200 * 4, 0);
    for (int y = c.y0; y <= c.y1; y += c.every) {
      for (int x = c.x0; x <= c.x1; x += c.every) {
        const bool middle = x > 20 && x < 180 && y > 20 && y < 180;
        if (std::string(c.file) == "ring.png" && middle) continue;
        img.rgba[(static_cast<size_t>(y) * 200 + x) * 4 + 3] = std::string(c.file) == "opaque.png" ? 255 : 130;
      }
    }
    ASSERT_TRUE(writePng(img, (dir_ / c.file).string()));
    Texture* t = TextureCache::shared().addImage(c.file);
    ASSERT_TRUE(t);
    t->pixels();
    EXPECT_EQ(!t->stored().parts.empty(), c.parts);
  }
}

// Pictures that touch their edges, are all empty, or have too little to cut.
TEST_F(TextureCacheTest, WhatAPictureKeepsOfItself) {
  struct Case {
    const char* file;
    int size;
    int x0, y0, x1, y1;  // the non-empty pixels, inclusive; x1 < x0 for none
    Texture::Stored kept;
    bool opaque = false;  // every pixel fully opaque
  };
  const Case cases[] = {
      {"corner.png", 160, 0, 0, 5, 4, {0, 0, 7, 6}},       // no ring beyond the picture's edges
      {"empty.png", 160, 1, 1, 0, 0, {0, 0, 1, 1}},        // one empty pixel draws the same
      {"full.png", 160, 1, 1, 158, 158, {0, 0, 160, 160}},  // the ring reaches the edges
      {"band.png", 160, 0, 79, 159, 80, {0, 78, 160, 4}},   // a band across the middle
      {"little.png", 100, 10, 10, 89, 89, {0, 0, 100, 100}},  // 13 kB to save: kept whole
      {"solid.png", 160, 0, 0, 159, 159, {0, 0, 160, 160}, true},  // a background
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    PixelImage img;
    img.width = c.size;
    img.height = c.size;
    img.rgba.assign(static_cast<size_t>(c.size) * c.size * 4, 0);
    for (int y = c.y0; y <= c.y1; ++y) {
      for (int x = c.x0; x <= c.x1; ++x) {
        img.rgba[(static_cast<size_t>(y) * c.size + x) * 4 + 3] = 255;
      }
    }
    ASSERT_TRUE(writePng(img, (dir_ / c.file).string()));
    Texture* t = TextureCache::shared().addImage(c.file);
    ASSERT_TRUE(t);
    t->pixels();
    EXPECT_EQ(t->stored().x, c.kept.x);
    EXPECT_EQ(t->stored().y, c.kept.y);
    EXPECT_EQ(t->stored().width, c.kept.width);
    EXPECT_EQ(t->stored().height, c.kept.height);
    EXPECT_EQ(t->stored().opaque, c.opaque);
    EXPECT_EQ(t->size(), Size(static_cast<float>(c.size), static_cast<float>(c.size)));
  }
}

namespace {

// A host without threads (the browser) has no decoder workers: a picture waits in the queue until
// the game thread decodes it, in slices between frames, oldest first and at least one a call.
TEST_F(TextureCacheTest, WithoutWorkersPicturesWaitForTheGameThreadsSlices) {
  Texture::stopDecoders();
  Texture::setDecoderThreads(0);
  std::string error;
  std::vector<Texture*> made;
  for (const char* name : {"a.png", "b.png", "c.png"}) {
    Texture* t = Texture::createFromFile((dir_ / name).string(), name, error);
    ASSERT_NE(t, nullptr) << error;
    t->retain();
    made.push_back(t);
  }
  for (Texture* t : made) EXPECT_FALSE(t->pixelsReady()) << t->name();
  EXPECT_EQ(Texture::decodeQueued(0), 1);  // a spent budget still decodes one
  EXPECT_TRUE(made[0]->pixelsReady());
  EXPECT_FALSE(made[1]->pixelsReady());
  EXPECT_EQ(Texture::decodeQueued(1000), 2);
  EXPECT_EQ(Texture::decodeQueued(1000), 0);
  for (Texture* t : made) {
    EXPECT_TRUE(t->pixelsReady());
    EXPECT_EQ(t->pixels().size(), 3u * 2 * 4);
    t->release();
  }
  Texture::stopDecoders();
  Texture::setDecoderThreads(-1);
}

}  // namespace
