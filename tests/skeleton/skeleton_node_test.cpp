// The skeleton node: loading from files, what a bad file leaves behind, drawing in slot order with
// the node's and slots' colours and blend modes, bounds, bone queries, the slot picture swap, and
// ticking only while in a running scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/FrameWork.h"
#include "engine/core/NodeDescription.h"
#include "engine/core/Paths.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonNode.h"
#include "tests/skeleton/SkeletonTestUtil.h"

using namespace engine;
using skeltest::CaptureRenderer;
using skeltest::LogCatcher;

namespace {

class SkeletonNodeTest : public ::testing::Test {
 protected:
  void SetUp() override { setAssetRoot(SORVELLA_TEST_DATA); }
  void TearDown() override {
    AutoreleasePool::drain();
    TextureCache::shared().removeAllTextures();  // the cache would hold its pictures past exit
  }

  // A node from the 3.8 fixture, entered as if its scene were running.
  SkeletonNode* girl(const char* atlas = "girl_old.atlas") {
    SkeletonNode* n = SkeletonNode::create("girl38.json", atlas, 1);
    n->onEnter();
    return n;
  }
  static CaptureRenderer drawn(SkeletonNode* n) {
    CaptureRenderer r;
    n->draw(r, n->nodeToWorldTransform());
    return r;
  }
  // What a node draws 0.4 s into its idle animation.
  static std::vector<Vertex> pose(SkeletonNode* n) {
    n->setAnimation(0, "Idle", true);
    n->tick(0.4f);
    return drawn(n).allVertices();
  }
  static void expectSamePose(const std::vector<Vertex>& got, const std::vector<Vertex>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].pos.x, want[i].pos.x) << "vertex " << i;
      EXPECT_EQ(got[i].pos.y, want[i].pos.y) << "vertex " << i;
      EXPECT_EQ(got[i].uv.x, want[i].uv.x) << "vertex " << i;
      EXPECT_EQ(got[i].uv.y, want[i].uv.y) << "vertex " << i;
    }
  }
};

TEST_F(SkeletonNodeTest, LoadsTheSkeletonAndItsPictures) {
  SkeletonNode* n = girl();
  ASSERT_FALSE(n->isEmpty());
  EXPECT_STREQ(n->kindName(), "SkeletonNode");
  EXPECT_EQ(n->animationNames(), (std::vector<std::string>{"Idle", "Idle(Eb)", "Happy"}));
  EXPECT_TRUE(n->findAnimation("Idle(Eb)"));
  EXPECT_FALSE(n->findAnimation("idle"));
  const Texture* page = n->skeleton()->data().atlas->pages()[0].texture;
  ASSERT_TRUE(page);
  EXPECT_EQ(page->width(), 64);
  // Two nodes from the same files share the data.
  SkeletonNode* other = SkeletonNode::create("girl38.json", "girl_old.atlas", 1);
  EXPECT_EQ(&other->skeleton()->data(), &n->skeleton()->data());
  EXPECT_NE(&SkeletonNode::create("girl38.json", "girl_old.atlas", 0.5f)->skeleton()->data(),
            &n->skeleton()->data());
}

// A scene showing a skeleton is built again on every visit (the map on each return): its file is
// read once, and the later node draws what the first drew. The last node gone gives back the
// pages' copies, and the next node has them decoded ahead again; a picture cache emptied since
// makes the next node read afresh.
TEST_F(SkeletonNodeTest, AFileReadOnceServesEveryLaterNodeAndItsPagesCopiesGoWithTheLast) {
  auto readMs = [] { return takeFrameWork()[static_cast<size_t>(FrameWork::Skeleton)]; };
  takeFrameWork();
  SkeletonNode* first = girl();
  first->retain();
  EXPECT_GT(readMs(), 0) << "the first node reads the file";
  const std::vector<Vertex> before = pose(first);
  const skel::SkeletonData* data = &first->skeleton()->data();
  const Texture* page = data->atlas->pages()[0].texture;
  TextureCache::shared().finishDecoding();
  ASSERT_TRUE(page->hasDecodedPixels());
  first->onExit();
  first->release();
  AutoreleasePool::drain();
  EXPECT_FALSE(page->hasDecodedPixels()) << "the last node gone gives back the page's copy";
  EXPECT_EQ(TextureCache::shared().find(page->name()), page) << "the page is still known by its name";

  SkeletonNode* again = girl();
  EXPECT_EQ(readMs(), 0) << "the second node reads nothing";
  EXPECT_EQ(&again->skeleton()->data(), data);
  // Queued again: a decoder worker may take it at once; a host without workers decodes it
  // between frames.
  Texture::decodeQueued(1000);
  TextureCache::shared().finishDecoding();
  EXPECT_TRUE(page->hasDecodedPixels()) << "its page is decoded ahead again, not where it is drawn";
  expectSamePose(pose(again), before);

  // A page shown by a sprite too keeps its copy when the last node goes.
  again->retain();
  Texture* shown = TextureCache::shared().addImage(page->name());
  shown->retain();
  TextureCache::shared().finishDecoding();
  again->onExit();
  again->release();
  AutoreleasePool::drain();
  EXPECT_TRUE(shown->hasDecodedPixels()) << "a page a sprite still shows keeps its copy";
  shown->release();

  AutoreleasePool::drain();
  TextureCache::shared().removeAllTextures();
  girl();
  EXPECT_GT(readMs(), 0) << "after the picture cache was emptied the file is read again";
}

// A file parsed ahead (the browser's loading frames) is built from what was parsed by its first
// node, which draws what a node read from the text draws; a missing file or one that is no JSON
// is not kept, and the node made from it says why as always.
TEST_F(SkeletonNodeTest, AFileParsedAheadBuildsTheSameNode) {
  const std::vector<Vertex> fromText = pose(girl());
  AutoreleasePool::drain();
  TextureCache::shared().removeAllTextures();  // the kept data goes: the file is read anew
  ASSERT_EQ(SkeletonNode::filesReadAhead(), 0u);
  EXPECT_TRUE(SkeletonNode::readAhead("girl38.json"));
  EXPECT_EQ(SkeletonNode::filesReadAhead(), 1u);
  EXPECT_TRUE(SkeletonNode::readAhead("girl38.json")) << "once is enough";
  EXPECT_EQ(SkeletonNode::filesReadAhead(), 1u);
  const std::vector<Vertex> fromAhead = pose(girl());
  EXPECT_EQ(SkeletonNode::filesReadAhead(), 0u) << "its first node used it";
  EXPECT_TRUE(SkeletonNode::readAhead("girl38.json")) << "read already";
  EXPECT_EQ(SkeletonNode::filesReadAhead(), 0u);
  expectSamePose(fromAhead, fromText);

  const auto dir = std::filesystem::temp_directory_path() / "sorvella_skeleton_ahead_test";
  std::filesystem::create_directories(dir);
  std::ofstream((dir / "cut.json").string()) << "{\"bones\": [";
  EXPECT_FALSE(SkeletonNode::readAhead((dir / "absent.json").string()));
  EXPECT_FALSE(SkeletonNode::readAhead((dir / "cut.json").string()));
  EXPECT_EQ(SkeletonNode::filesReadAhead(), 0u);
  LogCatcher logs;
  EXPECT_TRUE(SkeletonNode::create((dir / "cut.json").string(), "girl_old.atlas", 1)->isEmpty());
  ASSERT_EQ(logs.lines.size(), 1u);
  EXPECT_NE(logs.lines[0].find("not valid JSON"), std::string::npos) << logs.lines[0];
  std::filesystem::remove_all(dir);
}

TEST_F(SkeletonNodeTest, ABadFileGivesOneLogLineAndAnEmptyNodeThatAnswersHarmlessly) {
  const auto dir = std::filesystem::temp_directory_path() / "sorvella_skeleton_node_test";
  std::filesystem::create_directories(dir);
  const std::string atlas = skeltest::readData("girl_old.atlas");
  const std::string good = skeltest::readData("girl38.json");
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream((dir / name).string(), std::ios::binary) << text;
    return (dir / name).string();
  };
  // The page picture sits beside the atlas.
  std::filesystem::copy_file(skeltest::dataPath("page.png"), dir / "page.png",
                             std::filesystem::copy_options::overwrite_existing);
  const std::string goodAtlas = write("good.atlas", atlas);
  auto replaced = [&](std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    std::string json, atlas, says;
  } cases[] = {
      {(dir / "absent.json").string(), goodAtlas, "missing or unreadable"},
      {write("a.json", good), (dir / "absent.atlas").string(), "its atlas"},
      {write("truncated.json", good.substr(0, good.size() / 2)), goodAtlas, "not valid JSON"},
      {write("types.json", replaced(good, R"("length": 50)", R"("length": "50")")), goodAtlas, "must be a number"},
      {write("parent.json", replaced(good, R"("parent": "head")", R"("parent": "neck")")), goodAtlas,
       "unknown parent \"neck\""},
      {write("slot.json", replaced(good, R"("bone": "face")", R"("bone": "nose")")), goodAtlas,
       "unknown bone \"nose\""},
      {write("picture.json", replaced(good, R"("path": "flag_rot")", R"("path": "flag_turned")")), goodAtlas,
       "\"flag_turned\", which the atlas does not have"},
      {write("b.json", good), write("broken.atlas", replaced(atlas, "xy: 16, 0", "xy: 16")), "atlas line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    LogCatcher logs;
    SkeletonNode* n = SkeletonNode::create(c.json, c.atlas, 1);
    ASSERT_TRUE(n);
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_NE(logs.lines[0].find(c.json), std::string::npos) << logs.lines[0];
    EXPECT_NE(logs.lines[0].find(c.says), std::string::npos) << logs.lines[0];
    EXPECT_TRUE(n->isEmpty());
    n->onEnter();
    n->setPosition(30, 40);
    EXPECT_EQ(n->setAnimation(0, "Idle", true), nullptr);
    EXPECT_EQ(n->addAnimation(0, "Idle", true, 0), nullptr);
    n->clearTrack(0);
    n->setToSetupPose();
    n->setTimeScale(0.4f);
    n->tick(0.1f);
    EXPECT_EQ(n->currentAnimation(), "");
    EXPECT_TRUE(n->animationNames().empty());
    EXPECT_EQ(n->findBone("face"), nullptr);
    EXPECT_EQ(n->findSlot("eye"), nullptr);
    EXPECT_FALSE(n->showImageInSlot("hair_wet.png", "Hair_1"));
    EXPECT_EQ(n->boundingBox(), Rect(30, 40, 0, 0));
    EXPECT_TRUE(drawn(n).calls.empty());
    NodeDescription desc;
    n->describe(desc);
    ASSERT_TRUE(desc.find("loaded"));
    EXPECT_FALSE(desc.find("loaded")->flag);
  }
  std::filesystem::remove_all(dir);
}

TEST_F(SkeletonNodeTest, DrawsSlotsInDrawOrderWithTintAndBlend) {
  SkeletonNode* n = girl();
  n->setOpacity(128);
  n->setColor({255, 128, 0});
  CaptureRenderer r = drawn(n);
  // body, tail, hair and eye share the page and the normal blend: one call; the badge is additive;
  // the cape mesh (normal again) is a third call.
  ASSERT_EQ(r.calls.size(), 3u);
  EXPECT_EQ(r.calls[0].blend, BlendMode::Normal);
  EXPECT_EQ(r.calls[0].vertices.size(), 16u);
  EXPECT_EQ(r.calls[0].indices.size(), 24u);
  EXPECT_EQ(r.calls[1].blend, BlendMode::Additive);
  EXPECT_EQ(r.calls[2].vertices.size(), 4u);
  EXPECT_EQ(r.calls[0].texture, n->skeleton()->data().atlas->pages()[0].texture);
  // First the body quad: 8 × 16 at 8 above the body bone (0, 40).
  const Vertex& bl = r.calls[0].vertices[0];
  EXPECT_NEAR(bl.pos.x, -4, 1e-4);
  EXPECT_NEAR(bl.pos.y, 40, 1e-4);
  EXPECT_NEAR(r.calls[0].vertices[2].pos.y, 56, 1e-4);
  EXPECT_NEAR(bl.uv.x, 0, 1e-6);
  EXPECT_NEAR(bl.uv.y, 0.5f, 1e-6);
  // Node opacity × node colour × slot colour (the cape's slot is half transparent).
  EXPECT_EQ(bl.color, (Color4B{255, 128, 0, 128}));
  EXPECT_EQ(r.calls[2].vertices[0].color, (Color4B{255, 128, 0, 64}));
  // The weighted cape: its first vertex rides the body bone only.
  EXPECT_NEAR(r.calls[2].vertices[0].pos.x, -8, 1e-4);
  EXPECT_NEAR(r.calls[2].vertices[0].pos.y, 32, 1e-4);

  // Half way into "Happy" the body moves above the tail and hair; the empty hair slot draws nothing.
  n->setAnimation(0, "Happy", false);
  n->tick(0.5f);
  r = drawn(n);
  std::vector<Vertex> v = r.allVertices();
  ASSERT_EQ(v.size(), 20u);
  EXPECT_NEAR(v[0].pos.x, -24, 1e-4);  // the tail comes first now
  EXPECT_NEAR(v[4].pos.x, -4, 1e-4);   // then the body
  // A transparent node draws nothing at all.
  n->setOpacity(0);
  EXPECT_TRUE(drawn(n).calls.empty());
}

TEST_F(SkeletonNodeTest, PremultipliedPagesDrawPremultiplied) {
  std::string atlasText = skeltest::readData("girl_new.atlas");
  atlasText.replace(atlasText.find("pma: false"), 10, "pma: true");
  auto atlas = skeltest::atlasFrom(atlasText);
  atlas->loadPages(std::string(SORVELLA_TEST_DATA) + "/");
  std::string error;
  auto d = skel::readSkeletonJson(skeltest::readData("girl38.json"), atlas, 1, &error);
  ASSERT_TRUE(d) << error;
  SkeletonNode* n = SkeletonNode::createWithData(d);
  n->setOpacity(128);
  CaptureRenderer r = drawn(n);
  ASSERT_FALSE(r.calls.empty());
  EXPECT_EQ(r.calls[0].blend, BlendMode::Premultiplied);
  EXPECT_EQ(r.calls[0].vertices[0].color, (Color4B{128, 128, 128, 128}));
}

TEST_F(SkeletonNodeTest, BoundingBoxCoversEveryAttachment) {
  SkeletonNode* n = girl();
  Rect b = n->skeletonBounds();
  EXPECT_NEAR(b.minX(), -24, 1e-3);     // the tail's left edge
  EXPECT_NEAR(b.maxX(), 12, 1e-3);      // the badge's right edge (its whitespace stripped)
  EXPECT_NEAR(b.minY(), 32, 1e-3);      // the tail's and the cape's bottom
  EXPECT_NEAR(b.maxY(), 125.375f, 1e-2);  // a corner of the turned hair on the turned head
  n->setPosition(100, 10);
  n->setScale(2);
  Rect p = n->boundingBox();
  EXPECT_NEAR(p.minX(), 100 - 48, 1e-3);
  EXPECT_NEAR(p.minY(), 10 + 64, 1e-3);
  EXPECT_NEAR(p.size.width, 72, 1e-3);
}

TEST_F(SkeletonNodeTest, BoneQueriesInTheNodesSpace) {
  SkeletonNode* n = girl();
  n->setPosition(500, 300);  // the node's own transform is not part of the bone's values
  const skel::Bone* face = n->findBone("face");
  ASSERT_TRUE(face);
  EXPECT_NEAR(face->getWorldX(), 4.17236f, 1e-4);
  EXPECT_NEAR(face->getWorldY(), 100.88997f, 1e-4);
  const skel::Bone* head = n->findBone("head");
  EXPECT_FLOAT_EQ(head->getRotation(), 10);
  EXPECT_NEAR(head->getWorldScaleX(), 1.2f, 1e-5);
  EXPECT_NEAR(head->getWorldScaleY(), 1, 1e-5);
  EXPECT_EQ(n->findBone("tail"), nullptr);
  n->setAnimation(0, "Idle", true);
  n->tick(0.5f);
  EXPECT_NEAR(head->getRotation(), 20, 1e-3);  // 10 setup + half of the eased 20
  EXPECT_NEAR(face->getWorldX(), 1.2f * std::cos(degToRad(20)) * 5 - std::sin(degToRad(20)) * 10, 1e-3);
}

TEST_F(SkeletonNodeTest, ShowImageInSlotKeepsPlacementAndTakesThePicturesSize) {
  SkeletonNode* n = girl();
  ASSERT_TRUE(n->showImageInSlot("hair_wet.png", "Hair_1"));
  const skel::Slot* hair = n->findSlot("Hair_1");
  ASSERT_TRUE(hair->attachment);
  ASSERT_EQ(hair->attachment->type, skel::AttachmentType::Region);
  const auto& a = static_cast<const skel::RegionAttachment&>(*hair->attachment);
  EXPECT_EQ(a.name, "Hair_1");
  EXPECT_FLOAT_EQ(a.x, 2);
  EXPECT_FLOAT_EQ(a.y, 30);
  EXPECT_FLOAT_EQ(a.rotation, 15);
  EXPECT_FLOAT_EQ(a.width, 12);
  EXPECT_FLOAT_EQ(a.height, 20);
  EXPECT_FLOAT_EQ(a.scaleX, 1);
  EXPECT_FLOAT_EQ(a.scaleY, 1);
  EXPECT_EQ(a.region.texture, TextureCache::shared().find("hair_wet.png"));
  // Drawn with the whole picture: the turned 12 × 20 quad on the turned head.
  CaptureRenderer r = drawn(n);
  std::vector<Vertex> v = r.allVertices();
  ASSERT_EQ(v.size(), 24u);
  const Vertex* swapped = nullptr;
  for (const auto& c : r.calls) {
    if (c.texture == a.region.texture) swapped = &c.vertices[0];
  }
  ASSERT_TRUE(swapped);
  EXPECT_NEAR(swapped[0].pos.x, -4.68930f, 1e-3);
  EXPECT_NEAR(swapped[0].pos.y, 108.25081f, 1e-3);
  EXPECT_NEAR(swapped[2].pos.x, -1.00252f, 1e-3);
  EXPECT_NEAR(swapped[2].pos.y, 131.67117f, 1e-3);
  EXPECT_EQ(swapped[2].uv, Vec2(1, 0));

  // Refused, changing nothing: an unknown slot, a picture that can't load.
  {
    LogCatcher logs;
    EXPECT_FALSE(n->showImageInSlot("hair_wet.png", "Hair_9"));
    EXPECT_FALSE(n->showImageInSlot("no_such_picture.png", "eye"));
    EXPECT_EQ(logs.lines.size(), 2u);
  }
  EXPECT_EQ(hair->attachment, &a);
  EXPECT_EQ(n->findSlot("eye")->attachment->name, "eye_open");

  // A slot showing nothing gets the picture at the bone's origin.
  n->setAttachment("eye", "");
  ASSERT_TRUE(n->showImageInSlot("hair_wet.png", "eye"));
  const auto& e = static_cast<const skel::RegionAttachment&>(*n->findSlot("eye")->attachment);
  EXPECT_FLOAT_EQ(e.x, 0);
  EXPECT_FLOAT_EQ(e.rotation, 0);

  // The setup pose puts the skin's pictures back.
  n->setToSetupPose();
  EXPECT_EQ(n->findSlot("Hair_1")->attachment->name, "hair");
  EXPECT_EQ(n->findSlot("eye")->attachment->name, "eye_open");
}

// What a scene change keeps of an outgoing scene because a skeleton of the incoming one uses it:
// the atlas's pages, and a picture shown in a slot by code.
TEST_F(SkeletonNodeTest, ItsPicturesAreTheAtlasPagesAndWhatItsSlotsShow) {
  SkeletonNode* n = girl();
  const Texture* page = n->skeleton()->data().atlas->pages()[0].texture;
  std::vector<const Texture*> pictures;
  n->collectPictures(pictures);
  EXPECT_NE(std::find(pictures.begin(), pictures.end(), page), pictures.end());
  const Texture* wet = TextureCache::shared().addImage("hair_wet.png");
  EXPECT_EQ(std::find(pictures.begin(), pictures.end(), wet), pictures.end());
  ASSERT_TRUE(n->showImageInSlot("hair_wet.png", "Hair_1"));
  pictures.clear();
  n->collectPictures(pictures);
  EXPECT_NE(std::find(pictures.begin(), pictures.end(), wet), pictures.end());
  EXPECT_NE(std::find(pictures.begin(), pictures.end(), page), pictures.end());
  std::vector<const Texture*> none;
  SkeletonNode::create("no_such.json", "girl_old.atlas", 1)->collectPictures(none);
  EXPECT_TRUE(none.empty()) << "an empty node shows nothing";
}

TEST_F(SkeletonNodeTest, ASwappedPictureStaysUntilAKeySetsTheSlot) {
  SkeletonNode* n = girl();
  n->setAnimation(0, "Happy", false);  // empties Hair_1 at 0.5 s
  n->tick(0.1f);
  ASSERT_TRUE(n->showImageInSlot("hair_wet.png", "Hair_1"));
  n->tick(0.3f);
  EXPECT_EQ(n->findSlot("Hair_1")->attachment->name, "Hair_1");
  n->tick(0.2f);
  EXPECT_EQ(n->findSlot("Hair_1")->attachment, nullptr);
}

TEST_F(SkeletonNodeTest, TicksOnlyWhileInARunningScene) {
  SkeletonNode* n = SkeletonNode::create("girl38.json", "girl_old.atlas", 1);
  n->setAnimation(0, "Idle", true);
  n->tick(0.5f);  // not in a running scene: nothing moves
  EXPECT_FLOAT_EQ(n->getCurrent()->trackTime, 0);

  Node* scene = Node::create();
  scene->onEnter();
  scene->addChild(n);
  scene->tick(0.25f);
  EXPECT_NEAR(n->getCurrent()->trackTime, 0.25f, 1e-6);
  // Removed with cleanup and added again, it goes on ticking.
  n->retain();
  scene->removeChild(n, true);
  scene->tick(0.25f);
  EXPECT_NEAR(n->getCurrent()->trackTime, 0.25f, 1e-6);
  scene->addChild(n);
  n->release();
  scene->tick(0.25f);
  EXPECT_NEAR(n->getCurrent()->trackTime, 0.5f, 1e-6);
  scene->onExit();
}

TEST_F(SkeletonNodeTest, TimeScaleCurrentAnimationAndDescription) {
  SkeletonNode* n = girl();
  n->setTimeScale(0.4f);
  EXPECT_FLOAT_EQ(n->getTimeScale(), 0.4f);
  n->setAnimation(0, "Idle(Eb)", false);
  n->addAnimation(0, "Idle", true);
  n->tick(0.3f / 0.4f - 0.01f);
  EXPECT_EQ(n->currentAnimation(), "Idle(Eb)");
  n->tick(0.02f);
  EXPECT_EQ(n->currentAnimation(), "Idle");
  NodeDescription d;
  n->describe(d);
  ASSERT_TRUE(d.find("animation"));
  EXPECT_EQ(d.find("animation")->text, "Idle");
  EXPECT_EQ(d.find("skeleton")->text, "girl38.json");
  EXPECT_TRUE(d.find("loop")->flag);
  n->clearTrack();
  EXPECT_EQ(n->currentAnimation(), "");
  EXPECT_EQ(n->getCurrent(), nullptr);
}

}  // namespace
