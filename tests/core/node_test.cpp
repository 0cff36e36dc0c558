// Nodes: draw order and z-order ties, bounding boxes, space conversions, opacity and visibility, and
// tree edits made while the tree is being walked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Layer.h"

using namespace engine;

namespace {

// Checks the scene graph by building small trees and comparing what they draw, compute or keep
// alive with fixed values. Tests about drawing or ticking give a Scene to a HeadlessDriver, then
// step or advance it before reading the recorder or the nodes. Tests with no driver query loose
// nodes directly and drain the autorelease pool themselves. Sprites are told apart in the recorded
// draw order by the names of their textures, and node types built on Counted share one static
// count of live objects.
Texture* picture(const std::string& name, int w = 10, int h = 10) {
  return Texture::createFromPixels(w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 255), name);
}

Sprite* sprite(const std::string& name) { return Sprite::createWithTexture(picture(name)); }

// Children with a negative z are drawn before their parent, so drawn must list "P" as well.
// Reorders are applied one at a time, once all children are in.
struct ZCase {
  const char* name;
  std::vector<std::pair<std::string, int>> children;  // added in this order, with their z-order
  std::vector<std::pair<std::string, int>> reorders;  // then moved to these z-orders
  std::vector<std::string> drawn;                     // the parent is "P"
};

class ZOrderTable : public ::testing::TestWithParam<ZCase> {};

TEST_P(ZOrderTable, DrawsByZOrderWithTiesInOrderOfAddition) {
  const ZCase& c = GetParam();
  HeadlessDriver d;
  Scene* scene = Scene::create();
  Sprite* parent = sprite("P");
  scene->addChild(parent);
  for (auto& [name, z] : c.children) parent->addChild(sprite(name), z);
  for (auto& [name, z] : c.reorders) {
    // The cast holds because this test adds only sprites. The break right after setZOrder matters:
    // the call may rearrange the list being walked, so the loop must not go on.
    for (Node* n : parent->getChildren()) {
      if (static_cast<Sprite*>(n)->textureName() == name) {
        n->setZOrder(z);
        break;
      }
    }
  }
  d.run(scene);
  d.step();
  EXPECT_EQ(d.recorder().textureOrder(), c.drawn);
}

// In "mixed", B and F (-1) come first, then P, then A, C and E (0) in order of addition, then D
// (1). Moving A from 0 to 1 puts it behind B and C although it was added first, while setting the
// z it already has leaves it in place. Case names become test names, so they must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Node, ZOrderTable,
    ::testing::Values(
        ZCase{"ties", {{"A", 0}, {"B", 0}, {"C", 0}}, {}, {"P", "A", "B", "C"}},
        ZCase{"mixed",
              {{"A", 0}, {"B", -1}, {"C", 0}, {"D", 1}, {"E", 0}, {"F", -1}},
              {},
              {"B", "F", "P", "A", "C", "E", "D"}},
        ZCase{"negativeBeforeParent", {{"A", 5}, {"B", -5}, {"C", -10}}, {}, {"C", "B", "P", "A"}},
        ZCase{"reorderedGoesLastAmongItsTies",
              {{"A", 0}, {"B", 1}, {"C", 1}},
              {{"A", 1}},
              {"P", "B", "C", "A"}},
        ZCase{"reorderToSameZKeepsPlace", {{"A", 0}, {"B", 0}}, {{"A", 0}}, {"P", "A", "B"}},
        ZCase{"reorderBelowParent", {{"A", 0}, {"B", 0}}, {{"B", -1}}, {"B", "P", "A"}}),
    [](const ::testing::TestParamInfo<ZCase>& i) { return std::string(i.param.name); });

// The anchor is a fraction of the content size. It marks the point that lands on position and the
// pivot for scale and rotation. The expected box starts at its lowest corner, as y grows upward.
struct BoxCase {
  const char* name;
  Size size;
  Vec2 anchor;
  Vec2 position;
  float scaleX, scaleY;
  float rotation;  // degrees clockwise
  Rect box;
};

class BoundingBoxTable : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoundingBoxTable, IsTheAxisAlignedBoxOfTheTransformedContent) {
  const BoxCase& c = GetParam();
  Node* n = Node::create();
  n->setContentSize(c.size);
  n->setAnchorPoint(c.anchor);
  n->setPosition(c.position);
  n->setScale(c.scaleX, c.scaleY);
  n->setRotation(c.rotation);
  Rect b = n->boundingBox();
  EXPECT_NEAR(b.origin.x, c.box.origin.x, 1e-3);
  EXPECT_NEAR(b.origin.y, c.box.origin.y, 1e-3);
  EXPECT_NEAR(b.size.width, c.box.size.width, 1e-3);
  EXPECT_NEAR(b.size.height, c.box.size.height, 1e-3);
  AutoreleasePool::drain();
}

// Scale applies before rotation. In "allTogether" 100x50 becomes 200x25, and a quarter turn about
// its bottom centre at (200, 100) gives a box 25 wide and 200 high from (200, 0); turning first
// would give 100x50. A negative scale, as in "mirrored", still yields a positive width.
INSTANTIATE_TEST_SUITE_P(
    Node, BoundingBoxTable,
    ::testing::Values(
        BoxCase{"centreAnchor", {100, 50}, {0.5f, 0.5f}, {200, 100}, 1, 1, 0, {150, 75, 100, 50}},
        BoxCase{"cornerAnchor", {100, 50}, {0, 0}, {200, 100}, 1, 1, 0, {200, 100, 100, 50}},
        BoxCase{"scaledAboutTopRight", {100, 50}, {1, 1}, {200, 100}, 2, 2, 0, {0, 0, 200, 100}},
        BoxCase{"mirrored", {100, 50}, {0.5f, 0.5f}, {200, 100}, -1, 1, 0, {150, 75, 100, 50}},
        BoxCase{"quarterTurn", {100, 50}, {0.5f, 0.5f}, {200, 100}, 1, 1, 90, {175, 50, 50, 100}},
        // Clockwise: the content's right edge swings down below the anchor.
        BoxCase{"quarterTurnAboutCorner", {100, 50}, {0, 0}, {200, 100}, 1, 1, 90, {200, 0, 50, 100}},
        BoxCase{"eighthTurn", {100, 100}, {0.5f, 0.5f}, {200, 100}, 1, 1, 45,
                {200 - 70.71068f, 100 - 70.71068f, 141.42136f, 141.42136f}},
        BoxCase{"allTogether", {100, 50}, {0.5f, 0}, {200, 100}, 2, 0.5f, 90, {200, 0, 25, 200}}),
    [](const ::testing::TestParamInfo<BoxCase>& i) { return std::string(i.param.name); });

TEST(Node, PointsGoToNodeSpaceAndBackThroughNestedParents) {
  Node* outer = Node::create();
  outer->setPosition({300, 200});
  outer->setRotation(30);
  outer->setScale(2, 0.5f);
  Node* inner = Node::create();
  inner->setContentSize({40, 40});
  inner->setAnchorPoint({0.5f, 0.5f});
  inner->setPosition({-20, 60});
  inner->setRotation(-75);
  outer->addChild(inner);
  // A round trip would also succeed if both conversions were wrong in the same way, hence the
  // fixed anchor check after the loop.
  for (Vec2 p : {Vec2(0, 0), Vec2(512, 384), Vec2(-100, 900)}) {
    Vec2 back = inner->convertToWorldSpace(inner->convertToNodeSpace(p));
    EXPECT_NEAR(back.x, p.x, 1e-2);
    EXPECT_NEAR(back.y, p.y, 1e-2);
  }
  // The anchor point lands on the position in the parent's space.
  Vec2 anchorInParent = inner->nodeToParentTransform().apply({20, 20});
  // (20, 20) is the middle of the 40x40 content and so the pivot: the -75 degree turn does not
  // move it.
  EXPECT_NEAR(anchorInParent.x, -20, 1e-4);
  EXPECT_NEAR(anchorInParent.y, 60, 1e-4);
  AutoreleasePool::drain();
}

TEST(Node, ALayerSqueezedAboutItsTopEdgeKeepsThatEdge) {
  HeadlessDriver d;
  Layer* layer = Layer::create();
  EXPECT_EQ(layer->getContentSize(), Size(1024, 768));
  layer->setAnchorPoint({0.5f, 1});
  layer->setScaleY(0.9f);
  Vec2 top = layer->convertToWorldSpace({300, 768});
  Vec2 bottom = layer->convertToWorldSpace({300, 0});
  EXPECT_NEAR(top.x, 300, 1e-3);
  EXPECT_NEAR(top.y, 768, 1e-3);
  // Squeezed to 0.9 about y = 768, the bottom edge rises to 768 - 691.2 = 76.8.
  EXPECT_NEAR(bottom.y, 768 * 0.1f, 1e-3);
  // No setPosition call is needed: the layer's anchor acts only as the pivot, so now the bottom
  // edge is the one that holds still.
  layer->setAnchorPoint({0.5f, 0});
  EXPECT_NEAR(layer->convertToWorldSpace({300, 0}).y, 0, 1e-3);
}

TEST(Node, OpacityIsTheNodesOwnAndVisibilityHidesTheSubtree) {
  HeadlessDriver d;
  Scene* scene = Scene::create();
  Sprite* parent = sprite("parent");
  Sprite* child = sprite("child");
  Sprite* hidden = sprite("hidden");
  Sprite* belowHidden = sprite("belowHidden");
  parent->setOpacity(100);
  parent->setColor({10, 20, 30});
  parent->addChild(child);
  scene->addChild(parent);
  scene->addChild(hidden);
  hidden->addChild(belowHidden);
  // Nothing hides belowHidden itself; it must be missing from the recording through its parent
  // alone.
  hidden->setVisible(false);
  d.run(scene);
  d.step();
  ASSERT_NE(d.recorder().find("child"), nullptr);
  EXPECT_EQ(d.recorder().find("parent")->color(), Color4B(10, 20, 30, 100));
  EXPECT_EQ(d.recorder().find("child")->color(), Color4B(255, 255, 255, 255));
  EXPECT_EQ(d.recorder().find("hidden"), nullptr);
  EXPECT_EQ(d.recorder().find("belowHidden"), nullptr);
}

TEST(Node, TagsAndChildLookups) {
  Node* p = Node::create();
  Node* a = Node::create();
  a->setTag(5);
  p->addChild(a);             // keeps its own tag
  p->addChild(Node::create(), 0, 6);
  EXPECT_EQ(p->getChildByTag(5), a);
  EXPECT_EQ(p->getChildByTag(6)->getTag(), 6);
  p->removeChildByTag(5);
  EXPECT_EQ(p->getChildByTag(5), nullptr);
  EXPECT_EQ(p->getChildrenCount(), 1);
  p->removeAllChildren();
  EXPECT_EQ(p->getChildrenCount(), 0);
  AutoreleasePool::drain();
}

TEST(Node, BadTreeEditsAreRefusedWithALogLine) {
  HeadlessDriver d;
  Node* p = Node::create();
  Node* c = Node::create();
  p->addChild(c);
  p->addChild(nullptr);
  Node* other = Node::create();
  other->addChild(c);  // already has a parent
  c->addChild(p);      // would be its own ancestor
  EXPECT_EQ(c->getParent(), p);
  EXPECT_EQ(p->getParent(), nullptr);
  // The refusals for null, for a second parent and for a cycle make 3; the valid addChild at the
  // start adds nothing to the count.
  EXPECT_EQ(d.countLogged("addChild"), 3);
}

// The count is never reset, so a test must free its nodes before it ends or the next one starts
// from a wrong number.
struct Counted : Node {
  static inline int alive = 0;
  Counted() { ++alive; }
  ~Counted() override { --alive; }
};

struct UpdateCounter : Counted {
  int updates = 0;
  void update(float) override { ++updates; }
};

// A node whose timer edits the tree around it.
struct Editor : Counted {
  // Cleared after use, because the removed node may be freed once the walk ends.
  Node* victim = nullptr;
  Node* parentForNew = nullptr;
  UpdateCounter* added = nullptr;
  int ticks = 0;
  void edit(float) {
    ++ticks;
    if (victim) {
      victim->removeFromParent();
      victim = nullptr;
    }
    if (parentForNew) {
      // Scheduled before it joins the tree, so its first update depends on when the walk picks it
      // up.
      added = make<UpdateCounter>();
      added->scheduleUpdate();
      parentForNew->addChild(added);
      parentForNew = nullptr;
    }
  }
};

TEST(Node, TreeEditsDuringATickAreSafe) {
  HeadlessDriver d;
  Scene* scene = Scene::create();
  auto* editor = make<Editor>();
  auto* later = make<UpdateCounter>();  // comes after the editor in the walk
  later->scheduleUpdate();
  scene->addChild(editor);
  scene->addChild(later);
  editor->victim = later;
  editor->parentForNew = scene;
  editor->scheduleOnce(&Editor::edit, 0.5f);
  d.run(scene);
  d.advance(0.5);
  EXPECT_EQ(Counted::alive, 2) << "the removed node was freed once the walk was done";
  d.advance(1);
  EXPECT_EQ(editor->ticks, 1);
  ASSERT_NE(editor->added, nullptr);
  // advance(1) is the 60 frames after the one that added the node; an update in that frame too
  // would make 61.
  EXPECT_EQ(editor->added->updates, 60) << "a node added during a frame starts ticking on the next";
  d.run(Scene::create());
  d.step();
  EXPECT_EQ(Counted::alive, 0);
}

TEST(Node, ReplacedSceneIsFreedWithEverythingInIt) {
  HeadlessDriver d;
  Scene* first = Scene::create();
  for (int i = 0; i < 10; ++i) {
    auto* n = make<Counted>();
    // The inner node is held only by the outer one, so a final count of 0 shows that freeing goes
    // down the tree.
    n->addChild(make<Counted>());
    first->addChild(n);
  }
  d.run(first);
  d.step();
  EXPECT_EQ(Counted::alive, 20);
  d.run(Scene::create());
  d.step();
  EXPECT_EQ(Counted::alive, 0);
}

}  // namespace
