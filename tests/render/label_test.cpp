// Text labels: drawn with SDL_ttf, cached by font, size and text, tinted like sprites, and safe with
// fonts that can't be found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/NodeDescription.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/Label.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Checks labels mostly by their measured boxes, shared texture pointers and log lines, and in the
// last case by pixels of a headless GLES2 frame. The fixture collects the log of each test through
// a sink and cleans up the autorelease pool and the text cache afterwards. Sizes are compared with
// ranges and ratios, since exact glyph metrics depend on the font and its rasteriser.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sink_ = addLogSink([this](const std::string& l) { logs_.push_back(l); });
  }
  void TearDown() override {
    // The sink's lambda holds this fixture's address, so it has to go before the fixture does.
    removeLogSink(sink_);
    // Draining first lets go of labels nobody retained; the purge keeps pictures still in use, so
    // in the other order theirs would stay cached.
    AutoreleasePool::drain();
    Label::purgeCache();
  }
  int sink_ = 0;
  std::vector<std::string> logs_;
};

TEST_F(LabelTest, TextIsMeasuredAndTheSameTextSharesOnePicture) {
  Label* a = Label::create("Sorvella", kDejaVu, 40);
  Label* b = Label::create("Sorvella", kDejaVu, 40);
  Label* longer = Label::create("Sorvella Sorvella", kDejaVu, 40);
  Label* bigger = Label::create("Sorvella", kDejaVu, 80);
  ASSERT_TRUE(a->hasPicture());
  EXPECT_EQ(a->getTexture(), b->getTexture());
  EXPECT_NE(a->getTexture(), bigger->getTexture());
  Size s = a->getContentSize();
  EXPECT_GT(s.width, 100);
  EXPECT_GE(s.height, 40);
  EXPECT_LT(s.height, 70);
  // Two words and a space between them, hence more than twice the width.
  EXPECT_GT(longer->getContentSize().width, 2 * s.width);
  EXPECT_NEAR(bigger->getContentSize().height, 2 * s.height, 4);

  // A two-line text is about twice as tall as one line.
  Label* two = Label::create("Sorvella\nSorvella", kDejaVu, 40);
  EXPECT_NEAR(two->getContentSize().height, 2 * s.height, 6);
  EXPECT_NEAR(two->getContentSize().width, s.width, 4);
}

TEST_F(LabelTest, NewTextResizesAndDescribesItself) {
  Label* l = Label::create("ab", kDejaVu, 30);
  float narrow = l->getContentSize().width;
  l->setString("abcdef");
  EXPECT_GT(l->getContentSize().width, 2 * narrow);
  NodeDescription d;
  l->describe(d);
  ASSERT_TRUE(d.find("text"));
  EXPECT_EQ(d.find("text")->text, "abcdef");
  EXPECT_EQ(d.find("fontSize")->number, 30);
  l->setString("");
  EXPECT_FALSE(l->hasPicture());
  EXPECT_EQ(l->getContentSize(), Size());
}

TEST_F(LabelTest, AnUnknownFontFallsBackWithOneLogLine) {
  // The texts differ so that the second label can't reuse the first one's cached picture: it has
  // to look the font up again, yet must not log again.
  Label* a = Label::create("Hi", "No Such Font", 24);
  Label* b = Label::create("Ho", "No Such Font", 24);
  EXPECT_TRUE(a->hasPicture());
  EXPECT_TRUE(b->hasPicture());
  int mentions = 0;
  for (const std::string& l : logs_) mentions += l.find("No Such Font") != std::string::npos;
  EXPECT_EQ(mentions, 1);
}

TEST_F(LabelTest, ABrokenFontFileGivesAnEmptyLabel) {
  // An existing file that is not a font at all.
  Label* l = Label::create("Hi", SORVELLA_SOURCE_DIR "/CMakeLists.txt", 24);
  EXPECT_FALSE(l->hasPicture());
  EXPECT_EQ(l->getContentSize(), Size());
  EXPECT_FALSE(logs_.empty());
}

TEST_F(LabelTest, UnusedTextPicturesArePurged) {
  Label::purgeCache();
  int before = Label::cachedCount();
  Label* kept = Label::create("kept", kDejaVu, 20);
  kept->retain();
  Label::create("dropped", kDejaVu, 20);
  EXPECT_EQ(Label::cachedCount(), before + 2);
  // "dropped" lives until the pool drains, so both pictures count before this point and only the
  // retained one survives the purge.
  AutoreleasePool::drain();
  Label::purgeCache();
  EXPECT_EQ(Label::cachedCount(), before + 1);
  kept->release();
}

TEST_F(LabelTest, DrawsInItsColourWhereItStands) {
  auto r = Gles2Renderer::createHeadless(256, 128);
  ASSERT_TRUE(r) << Gles2Renderer::lastError();
  Label* l = Label::create("\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88", kDejaVu, 64);  // full blocks
  l->setColor({255, 40, 0});
  // With the anchor at the bottom-left corner the text's box starts at (20, 20), which the
  // sampling below relies on.
  l->setAnchorPoint({0, 0});
  l->setPosition(20, 20);
  // The frame's size equals the drawable's, so one unit is one pixel; only y needs turning over,
  // as 128 - y.
  r->beginFrame({256, 128});
  l->visit(*r, Affine::identity());
  PixelImage img;
  ASSERT_TRUE(r->readPixels(img));
  r->endFrame();
  Size s = l->getContentSize();
  // The middle of the text's box is inked in the label's colour; outside stays clear.
  Color4B mid = img.at(20 + static_cast<int>(s.width / 2), 128 - 20 - static_cast<int>(s.height / 2));
  EXPECT_GT(mid.r, 200);
  EXPECT_LT(mid.g, 80);
  EXPECT_LT(mid.b, 30);
  Color4B outside = img.at(250, 5);
  EXPECT_EQ(outside.r, 0);
}

}  // namespace
