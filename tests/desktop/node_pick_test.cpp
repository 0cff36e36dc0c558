// The runner's node picking: what a finger can reach in a scene, one chance per picture, at the
// middle of its box on the screen, through the transforms of its parents.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "hosts/desktop/NodePick.h"

using namespace engine;
using desktop::PickKind;

namespace {

constexpr Size kScreen{1024, 768};

// The scenes and pictures a test makes are the autorelease pool's; it frees them afterwards.
class NodePicking : public ::testing::Test {
 protected:
  void TearDown() override { AutoreleasePool::drain(); }
};

Sprite* picture(Node* parent, const std::string& name, float w, float h, Vec2 at) {
  Sprite* s = Sprite::createWithTexture(Texture::createFromPixels(
      static_cast<int>(w), static_cast<int>(h),
      std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 255), name));
  s->setPosition(at);
  parent->addChild(s);
  return s;
}

// Every pick the first `n` numbers give, as "what x y".
std::vector<std::string> picks(const Node& root, PickKind kind, int n) {
  std::vector<std::string> out;
  for (int k = 0; k < n; ++k) {
    desktop::NodePick p;
    if (!desktop::pickNode(root, kScreen, kind, static_cast<std::uint64_t>(k), p)) break;
    out.push_back(p.what + " " + std::to_string(static_cast<int>(p.at.x)) + " " +
                  std::to_string(static_cast<int>(p.at.y)));
  }
  return out;
}

TEST_F(NodePicking, ReachesWhatIsDrawnAndLeavesOutBackgroundsHiddenAndFarAwayNodes) {
  Scene* scene = Scene::create();
  picture(scene, "background.png", 1024, 768, {512, 384});  // the whole screen
  picture(scene, "tool.png", 100, 50, {200, 100});
  picture(scene, "dimmed.png", 40, 40, {600, 600})->setOpacity(150);
  picture(scene, "mask.png", 40, 40, {700, 500})->setOpacity(0);  // transparent, to be rubbed on
  picture(scene, "hidden.png", 40, 40, {300, 300})->setVisible(false);
  picture(scene, "parked.png", 40, 40, {1000, -1000});  // parked outside the screen
  Sprite* hiddenParent = picture(scene, "box.png", 10, 10, {50, 50});
  hiddenParent->setVisible(false);
  picture(hiddenParent, "inside.png", 10, 10, {5, 5});

  std::set<std::string> touchable, target;
  for (const std::string& p : picks(*scene, PickKind::Touchable, 12)) touchable.insert(p);
  for (const std::string& p : picks(*scene, PickKind::Target, 12)) target.insert(p);
  EXPECT_EQ(touchable, (std::set<std::string>{"tool.png 200 100", "dimmed.png 600 600"}));
  EXPECT_EQ(target, (std::set<std::string>{"tool.png 200 100", "dimmed.png 600 600",
                                          "mask.png 700 500"}));

  Scene* empty = Scene::create();
  picture(empty, "background.png", 1024, 768, {512, 384});
  desktop::NodePick p;
  EXPECT_FALSE(desktop::pickNode(*empty, kScreen, PickKind::Target, 3, p));
}

TEST_F(NodePicking, FortyBubblesWeighAsMuchAsOneToolAndToolsAndRubTargetsComeFirst) {
  Scene* scene = Scene::create();
  for (int i = 0; i < 40; ++i) picture(scene, "bubble.png", 10, 10, {20.0f + i * 20, 700});
  picture(scene, "sponge.png", 60, 60, {500, 200});
  const std::vector<std::string> first = picks(*scene, PickKind::Touchable, 6);
  ASSERT_EQ(first.size(), 6u);
  // Groups in drawing order, one number each: bubble, sponge, bubble, sponge...
  EXPECT_EQ(first[1], "sponge.png 500 200");
  EXPECT_EQ(first[3], "sponge.png 500 200");
  EXPECT_EQ(first[0], "bubble.png 20 700");
  EXPECT_EQ(first[2], "bubble.png 40 700") << "the next number takes the next bubble";

  // What a child picks up is one of a kind and lit; the dimmed tool waits.
  picture(scene, "dimmed.png", 60, 60, {800, 200})->setOpacity(150);
  for (const std::string& p : picks(*scene, PickKind::Tool, 5)) EXPECT_EQ(p, "sponge.png 500 200");
  // Odd numbers aim at what waits to be rubbed on, when something does.
  picture(scene, "mask.png", 40, 40, {300, 500})->setOpacity(0);
  const std::vector<std::string> targets = picks(*scene, PickKind::Target, 6);
  EXPECT_EQ(targets[1], "mask.png 300 500");
  EXPECT_EQ(targets[3], "mask.png 300 500");
  EXPECT_EQ(targets[5], "mask.png 300 500");
  EXPECT_NE(targets[0], "mask.png 300 500");
}

// A held tool makes the scene show where it goes: with what was shown before the finger went
// down, numbers with the second bit set aim only at what has appeared since.
TEST_F(NodePicking, TargetsPreferWhatAppearedSinceTheFingerWentDown) {
  Scene* scene = Scene::create();
  picture(scene, "tray.png", 60, 60, {800, 200});
  picture(scene, "water.png", 200, 100, {300, 150});
  Sprite* marker = picture(scene, "marker.png", 30, 30, {586, 271});
  marker->setVisible(false);
  std::unordered_set<const Node*> before;
  desktop::shownNodes(*scene, before);
  marker->setVisible(true);
  for (std::uint64_t k : {2u, 6u, 10u, 14u, 3u}) {
    desktop::NodePick p;
    ASSERT_TRUE(desktop::pickNode(*scene, kScreen, PickKind::Target, k, p, &before));
    EXPECT_EQ(p.what, "marker.png") << k;
  }
  std::set<std::string> others;
  for (std::uint64_t k : {0u, 4u, 8u}) {
    desktop::NodePick p;
    ASSERT_TRUE(desktop::pickNode(*scene, kScreen, PickKind::Target, k, p, &before));
    others.insert(p.what);
  }
  EXPECT_EQ(others, (std::set<std::string>{"tray.png", "water.png", "marker.png"}));
}

TEST_F(NodePicking, AimsThroughTheParentsTransformsAndAtThePartOnTheScreen) {
  Scene* scene = Scene::create();
  // A layer squeezed to half height from its top edge, as the host's banner squeeze does.
  Node* layer = Node::create();
  layer->setContentSize(kScreen);
  layer->setAnchorPoint({0.5f, 1});
  layer->setPosition({512, 768});
  layer->setScale(1, 0.5f);
  scene->addChild(layer);
  picture(layer, "button.png", 100, 100, {100, 368});
  // Half off the left edge: aimed at the middle of the half that shows.
  picture(scene, "edge.png", 100, 40, {0, 20});

  std::set<std::string> got;
  for (const std::string& p : picks(*scene, PickKind::Touchable, 2)) got.insert(p);
  EXPECT_EQ(got, (std::set<std::string>{"button.png 100 568", "edge.png 25 20"}));
}

}  // namespace
