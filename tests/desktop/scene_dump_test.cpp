// The scene dump: a node tree as JSON with each node's kind, picture, transform and children.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/NodeDescription.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "hosts/desktop/SceneDump.h"

using namespace engine;

namespace {

// A node that tells its current animation, as a skeleton node does.
class Dancer : public Node {
 public:
  const char* kindName() const override { return "Skeleton"; }
  void describe(NodeDescription& d) const override {
    // The quotes inside the name make the dump escape them; written raw, they would end the JSON
    // string early and the parse in the test would throw.
    d.setText("animation", "Idle \"Eb\"");
    d.setFlag("loop", true);
  }
};

TEST(SceneDump, ShowsEveryNodeInDrawingOrder) {
  Scene* scene = Scene::create();
  Sprite* s = Sprite::createWithTexture(
      Texture::createFromPixels(2, 2, std::vector<uint8_t>(16, 255), "BV_bg.png"));
  // 384.25 here and 0.5 below are exact in binary, so they can be compared with EXPECT_EQ after
  // the trip through JSON text.
  s->setPosition(512, 384.25f);
  s->setScale(0.5f, 2);
  s->setRotation(-15);
  s->setOpacity(150);
  s->setTag(1004);
  s->setVisible(false);
  // Added before the dancer but with the higher z, so the order of the children below shows a sort
  // by z and not the order of adding.
  scene->addChild(s, 3);
  Dancer* d = new Dancer();
  d->autorelease();
  scene->addChild(d, 1);
  Label* l = Label::create("Hi", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 20);
  d->addChild(l);
  Sprite* empty = Sprite::create();
  scene->addChild(empty, 5);

  nlohmann::json j = nlohmann::json::parse(desktop::dumpNodeTree(*scene));
  EXPECT_EQ(j["kind"], "Scene");
  ASSERT_EQ(j["children"].size(), 3u);
  const auto& dancer = j["children"][0];  // z 1 before z 3
  EXPECT_EQ(dancer["kind"], "Skeleton");
  EXPECT_EQ(dancer["animation"], "Idle \"Eb\"");
  EXPECT_EQ(dancer["loop"], true);
  EXPECT_EQ(dancer["children"][0]["kind"], "Label");
  EXPECT_EQ(dancer["children"][0]["text"], "Hi");
  const auto& sprite = j["children"][1];
  EXPECT_EQ(sprite["picture"], "BV_bg.png");
  EXPECT_EQ(sprite["position"][0], 512);
  EXPECT_EQ(sprite["position"][1], 384.25);
  // The test sets no anchor; 0.5 is what the sprite starts with.
  EXPECT_EQ(sprite["anchor"][0], 0.5);
  EXPECT_EQ(sprite["scaleX"], 0.5);
  EXPECT_EQ(sprite["scaleY"], 2);
  EXPECT_EQ(sprite["rotation"], -15);
  EXPECT_EQ(sprite["z"], 3);
  EXPECT_EQ(sprite["opacity"], 150);
  EXPECT_EQ(sprite["visible"], false);
  EXPECT_EQ(sprite["tag"], 1004);
  EXPECT_TRUE(sprite["children"].empty());
  // The sprite without a texture has z 5 and so comes last; its picture is null, not an empty
  // string.
  EXPECT_TRUE(j["children"][2]["picture"].is_null());
  // The dancer was handed to the pool by autorelease, so the drain waits until the tree has been
  // dumped and checked.
  AutoreleasePool::drain();
}

}  // namespace
