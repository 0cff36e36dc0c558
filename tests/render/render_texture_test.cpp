// Render-to-texture end to end: a node tree drawn into a 1024 x 768 picture, saved as PNG in the
// writable directory, checked by a real PNG reader and by reading the pixels back; and the safe
// failure on a renderer that cannot draw into pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

Texture* solid(Color4B c, const char* name) {
  std::vector<uint8_t> px(8 * 8 * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = c.r;
    px[i + 1] = c.g;
    px[i + 2] = c.b;
    px[i + 3] = c.a;
  }
  return Texture::createFromPixels(8, 8, std::move(px), name);
}

// A sprite of a flat colour covering the design rectangle from (x0, y0) to (x1, y1).
Sprite* box(Color4B c, float x0, float y0, float x1, float y1) {
  Sprite* s = Sprite::createWithTexture(solid(c, "box"));
  s->setAnchorPoint({0, 0});
  s->setPosition(x0, y0);
  s->setScale((x1 - x0) / 8, (y1 - y0) / 8);
  return s;
}

bool nearColour(Color4B a, Color4B b, int tol = 3) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
         std::abs(a.a - b.a) <= tol;
}

class RenderTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder per test: ctest runs the cases of this file as parallel processes.
    dir_ = fs::path(SORVELLA_BINARY_DIR) / "test-output" / "render_texture" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    setWritableDir(dir_.string());
    logSink_ = addLogSink([this](const std::string& l) { logs_.push_back(l); });
    eventSink_ = addEventSink([this](const std::string& k, const std::string& d) {
      events_.push_back(k + " " + d);
    });
  }
  void TearDown() override {
    Director::shared().setRenderer(nullptr);
    removeLogSink(logSink_);
    removeEventSink(eventSink_);
    AutoreleasePool::drain();
  }
  // The activity as a layer would be: a full background, a square near the top-left corner, a
  // half-transparent band, children inside a moved parent.
  Node* activity() {
    Node* root = Node::create();
    root->addChild(box({200, 30, 30, 255}, 0, 0, 1024, 768));           // red background
    root->addChild(box({30, 30, 220, 255}, 0, 668, 100, 768), 2);      // blue, top-left
    root->addChild(box({255, 255, 255, 128}, 0, 0, 1024, 100), 3);     // white band, bottom
    Node* group = Node::create();
    group->setPosition(800, 300);
    group->addChild(box({20, 200, 20, 255}, 0, 0, 50, 50));            // green at (800..850, 300..350)
    root->addChild(group, 1);
    return root;
  }
  fs::path dir_;
  int logSink_ = 0, eventSink_ = 0;
  std::vector<std::string> logs_, events_;
};

TEST_F(RenderTextureTest, SavesTheNodeAsAnUprightPngOfExactlyTheRequestedSize) {
  auto gl = Gles2Renderer::createHeadless(1024, 768);
  ASSERT_TRUE(gl) << Gles2Renderer::lastError();
  Director::shared().setRenderer(gl.get());

  RenderTexture* rt = RenderTexture::create(1024, 768);
  ASSERT_TRUE(rt);
  Node* root = activity();
  rt->begin();
  rt->visitNode(root);
  rt->end();
  ASSERT_TRUE(rt->saveToFile("Image_Save.png"));

  const fs::path file = dir_ / "Image_Save.png";
  ASSERT_TRUE(fs::exists(file));
  const std::string check = "pngcheck -q '" + file.string() + "' > /dev/null";
  EXPECT_EQ(std::system(check.c_str()), 0) << "pngcheck rejects " << file;
  ASSERT_FALSE(events_.empty());
  EXPECT_EQ(events_.back(), "picture " + file.string());

  PixelImage img;
  ASSERT_TRUE(readPicture(file.string(), img));
  EXPECT_EQ(img.width, 1024);
  EXPECT_EQ(img.height, 768);
  // Rows count from the top in the file; y counts up in the design.
  EXPECT_TRUE(nearColour(img.at(50, 50), {30, 30, 220, 255}));                // blue square, top-left
  EXPECT_TRUE(nearColour(img.at(512, 384), {200, 30, 30, 255}));              // background
  EXPECT_TRUE(nearColour(img.at(825, 768 - 325), {20, 200, 20, 255}));        // inside the moved group
  EXPECT_TRUE(nearColour(img.at(512, 768 - 50), {228, 143, 143, 255}));       // band over background
  EXPECT_EQ(img.at(1023, 767).a, 255);
}

TEST_F(RenderTextureTest, ASmallerPictureTakesTheBottomLeftOfTheDesign) {
  auto gl = Gles2Renderer::createHeadless(64, 64);
  ASSERT_TRUE(gl) << Gles2Renderer::lastError();
  RenderTexture* rt = RenderTexture::create(300, 200);
  rt->setRenderer(gl.get());
  Node* root = Node::create();
  root->addChild(box({0, 0, 255, 255}, 0, 0, 100, 100));
  root->addChild(box({0, 255, 0, 128}, 200, 150, 260, 190));
  rt->begin();
  rt->visitNode(root);
  rt->end();
  PixelImage img;
  ASSERT_TRUE(rt->readPixels(img));
  EXPECT_EQ(img.width, 300);
  EXPECT_EQ(img.height, 200);
  EXPECT_TRUE(nearColour(img.at(50, 150), {0, 0, 255, 255}));
  EXPECT_TRUE(nearColour(img.at(250, 200 - 170), {0, 255, 0, 128}));  // straight alpha again
  EXPECT_EQ(img.at(150, 50).a, 0);                               // never drawn: transparent

  // Shown in a scene, the picture draws where the render texture node stands.
  gl->beginFrame({64, 64});
  rt->setScale(64.0f / 300, 64.0f / 200);
  rt->setPosition(32, 32);
  rt->visit(*gl, Affine::identity());
  PixelImage screen;
  ASSERT_TRUE(gl->readPixels(screen));
  gl->endFrame();
  EXPECT_TRUE(nearColour(screen.at(5, 60), {0, 0, 255, 255}));
}

TEST_F(RenderTextureTest, WithoutADrawingRendererNothingIsSavedAndPlayGoesOn) {
  RecordingRenderer rec;
  Director::shared().setRenderer(&rec);
  RenderTexture* rt = RenderTexture::create(1024, 768);
  rt->begin();
  rt->visitNode(activity());
  rt->end();
  EXPECT_FALSE(rt->saveToFile("Image_Save.png"));
  EXPECT_FALSE(fs::exists(dir_ / "Image_Save.png"));
  ASSERT_FALSE(logs_.empty());
  EXPECT_NE(logs_.back().find("nothing was captured"), std::string::npos) << logs_.back();
  EXPECT_GT(rec.calls().size(), 0u);  // the drawing itself was recorded
  for (const std::string& e : events_) EXPECT_NE(e.rfind("picture", 0), 0u) << e;

  // No renderer at all, and calls out of order: still nothing breaks.
  Director::shared().setRenderer(nullptr);
  RenderTexture* lone = RenderTexture::create(16, 16);
  lone->visitNode(activity());
  lone->end();
  lone->begin();
  lone->end();
  EXPECT_FALSE(lone->saveToFile("nothing.png"));
  EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
}

TEST_F(RenderTextureTest, AnUnwritablePathIsReportedNotFatal) {
  auto gl = Gles2Renderer::createHeadless(64, 64);
  ASSERT_TRUE(gl) << Gles2Renderer::lastError();
  RenderTexture* rt = RenderTexture::create(32, 32);
  rt->setRenderer(gl.get());
  rt->begin();
  rt->visitNode(activity());
  rt->end();
  EXPECT_FALSE(rt->saveToFile("no/such/folder/x.png"));
  ASSERT_FALSE(logs_.empty());
  EXPECT_NE(logs_.back().find("could not be written"), std::string::npos) << logs_.back();
}

}  // namespace
