// The bone-attached sprite on the test skeleton: what it takes over from its bone every frame, its
// hidden-during list and the messages of misuse.
#include <gtest/gtest.h>

#include <cmath>

#include "ComponentsHarness.h"
#include "components/SkeletonSprite.h"
#include "engine/skeleton/SkeletonNode.h"

namespace {

using components_test::Harness;

// Checks a sprite that takes its position, rotation and scale from a skeleton's bone as frames
// pass. SetUp() puts one looping character in a running scene; the tests then hang a sprite on her
// by bone name, let frames go by and compare the sprite with the bone. The character stands at
// (400, 100) with scale 0.8, while the expected values are the bone's plain coordinates within the
// skeleton, so a sprite placed in scene coordinates would fail.
class SkeletonSpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Layer* scene = h.run(engine::Layer::create());
    girl = engine::SkeletonNode::create("bath view.json", "bath view.atlas", 1);
    girl->setAnimation(0, "Idle", true);
    girl->setPosition(400, 100);
    girl->setScale(0.8f);
    scene->addChild(girl);
  }
  Harness h;
  engine::SkeletonNode* girl = nullptr;
};

TEST_F(SkeletonSpriteTest, FollowsTheBoneOriginItsOwnRotationAndWorldScaleWhileTheCharacterAnimates) {
  SkeletonSprite* mask = SkeletonSprite::create("placeholder.png", girl);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->getParent(), girl);
  EXPECT_EQ(mask->getSkeletonNode(), girl);
  mask->AttachBone("face", 0, 0);
  // The position compared below is still the bone's bare origin: moving the anchor point off
  // centre must not add a shift of its own.
  mask->setAnchorPoint({0.55f, 0.01f});
  girl->setAnimation(0, "Down_Right_Happy", false);  // moves and turns the face bone
  // One frame at a time while the bone is moving, so a sprite lagging a frame behind it would be
  // caught.
  for (int i = 0; i < 40; ++i) {
    h.frames(1);
    const engine::skel::Bone* face = girl->findBone("face");
    ASSERT_NE(face, nullptr);
    EXPECT_FLOAT_EQ(mask->getPositionX(), face->getWorldX());
    EXPECT_FLOAT_EQ(mask->getPositionY(), face->getWorldY());
    EXPECT_FLOAT_EQ(mask->getRotation(), -face->getRotation()) << "own rotation, not the parent's";
    EXPECT_FLOAT_EQ(mask->getScaleX(), face->getWorldScaleX());
    EXPECT_FLOAT_EQ(mask->getScaleY(), face->getWorldScaleY());
  }
  // Guards the rotation check above: if the bone's own and world rotation happened to be nearly
  // equal, a sprite copying the wrong one would pass as well.
  const engine::skel::Bone* face = girl->findBone("face");
  // The head is turned by 30° in the setup pose; the face's own 10° plus the key is all it takes.
  EXPECT_GT(std::fabs(face->getWorldRotationX() - face->getRotation()), 20.0f);
}

TEST_F(SkeletonSpriteTest, OffsetsAreAddedAlongTheSkeletonsAxesAndScaleCanBeLeftToTheOwner) {
  SkeletonSprite* drops = SkeletonSprite::create("placeholder.png", girl);
  // The offset is added to the bone's position as it is, without turning it by the bone's angle:
  // 12 goes to x and -7 to y although the face is rotated.
  drops->AttachBone("face", 12, -7);
  EXPECT_EQ(drops->GetOffsetX(), 12);
  EXPECT_EQ(drops->GetOffsetY(), -7);
  drops->CanUpdateScaling(false);
  drops->setScale(2.5f);
  h.frames(3);
  const engine::skel::Bone* face = girl->findBone("face");
  EXPECT_FLOAT_EQ(drops->getPositionX(), face->getWorldX() + 12);
  EXPECT_FLOAT_EQ(drops->getPositionY(), face->getWorldY() - 7);
  EXPECT_FLOAT_EQ(drops->getScaleX(), 2.5f) << "the owner's scale stays with follow scale off";
  drops->CanUpdateScaling(true);
  h.frames(1);
  EXPECT_FLOAT_EQ(drops->getScaleX(), face->getWorldScaleX()) << "and is overwritten with it on";
  // This says that all three flags are true: a single false one makes the inner expression true
  // and the check fail.
  EXPECT_FALSE(!drops->GetAttachedScaling() || !drops->GetAttachedRotation() || !drops->GetAttachedPosition());
}

// A non-empty list works in both directions: the sprite is hidden while a listed animation plays
// and shown again by the component once another one is current.
TEST_F(SkeletonSpriteTest, HiddenExactlyWhileAListedAnimationIsCurrent) {
  SkeletonSprite* mask = SkeletonSprite::create("placeholder.png", girl);
  mask->AttachBone("face");
  mask->ExcludedAnimationInList("Up_Happy");
  h.frames(2);
  EXPECT_TRUE(mask->isVisible());
  girl->setAnimation(0, "Up_Happy", false);
  h.frames(1);
  EXPECT_FALSE(mask->isVisible());
  girl->setAnimation(0, "Idle", true);
  h.frames(1);
  EXPECT_TRUE(mask->isVisible());

  // "Idle" is not on the list, so without the forced flag the frames below would show the sprite
  // again, as they did just above.
  mask->SetForcedVisibility(true);
  mask->setVisible(false);
  girl->setAnimation(0, "Idle", true);
  h.frames(2);
  EXPECT_FALSE(mask->isVisible()) << "forced visibility leaves it to the owner";
}

// With nothing listed, the owner's setVisible(false) has to survive an animation change; the test
// above shows that a filled list would turn the sprite visible again.
TEST_F(SkeletonSpriteTest, AnEmptyHiddenDuringListNeverTouchesVisibility) {
  SkeletonSprite* mask = SkeletonSprite::create("placeholder.png", girl);
  mask->AttachBone("face");
  mask->setVisible(false);
  girl->setAnimation(0, "Up_Happy", false);
  h.frames(3);
  EXPECT_FALSE(mask->isVisible());
}

// Misuse ends in two ways: a picture that cannot be used gives no sprite at all, while a wrong
// bone, animation or skeleton leaves a sprite that goes on working unattached.
TEST_F(SkeletonSpriteTest, MisuseIsLoggedAndPlayGoesOn) {
  EXPECT_EQ(SkeletonSprite::create("", girl), nullptr);
  EXPECT_TRUE(h.logged("Invalid filename for sprite"));
  EXPECT_EQ(SkeletonSprite::create("no such picture.png", girl), nullptr);

  SkeletonSprite* mask = SkeletonSprite::create("placeholder.png", girl);
  // A position unlike any default, so that the check after the frames can tell "left alone" from
  // "reset to zero".
  mask->setPosition(33, 44);
  mask->AttachBone("no such bone");
  // A plain line naming the skeleton's file and the bone, not an assertion's text.
  EXPECT_TRUE(h.logged("skeleton \"bath view.json\" has no bone \"no such bone\" for \"placeholder.png\""));
  EXPECT_FALSE(h.logged("Assertion failed: Argument must be non-NULL"));
  EXPECT_EQ(mask->GetBone(), nullptr);
  h.frames(3);
  EXPECT_EQ(mask->getPosition(), (engine::Vec2{33, 44})) << "unattached, it stays where it is";

  mask->ExcludedAnimationInList("Moonwalk");
  EXPECT_TRUE(h.logged("Invalid Animation Name"));
  h.frames(2);
  EXPECT_TRUE(mask->isVisible()) << "an unknown name is kept but never matches";

  SkeletonSprite* empty = SkeletonSprite::create();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->getSkeletonNode(), nullptr);
  // A null skeleton does not stop the creation; it is reported later, when a bone is asked for.
  SkeletonSprite* loose = SkeletonSprite::create("placeholder.png", nullptr);
  ASSERT_NE(loose, nullptr);
  loose->AttachBone("face");
  EXPECT_TRUE(h.logged("skeleton sprite \"placeholder.png\": no skeleton to find the bone \"face\" on"));
  EXPECT_EQ(loose->GetBone(), nullptr);
}

}  // namespace
