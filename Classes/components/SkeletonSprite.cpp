/*
 * Builds a sprite as a child of a skeleton node and, on each update, copies a bone's transform
 * onto it and sets its visibility from the animation now playing. Both file-based factories load
 * the picture first and join the skeleton last, so a failed load leaves nothing attached.
 * Following starts only once AttachBone has found a bone; until then update leaves the transform
 * alone. The list of hiding animations works without a bone, but needs a skeleton.
 */
#include "components/SkeletonSprite.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonNode.h"

namespace {

// Misuse is reported the way the engine reports a failed assertion, and play goes on.
void assertionFailed(const char* what) { engine::log("Assertion failed: %s", what); }

template <class Init>
SkeletonSprite* makeWith(Init init) {
  // The new object is deleted here if init fails, and handed to autorelease only on success, so a
  // caller that wants to keep it must retain it or have it in a parent.
  auto* s = new SkeletonSprite();
  if (!init(s)) {
    delete s;
    return nullptr;
  }
  s->autorelease();
  return s;
}

}  // namespace

SkeletonSprite* SkeletonSprite::create(const std::string& file, engine::SkeletonNode* skeleton) {
  return makeWith([&](SkeletonSprite* s) { return s->initWithFile(file, skeleton); });
}

SkeletonSprite* SkeletonSprite::create(const std::string& file, const engine::Rect& rect,
                                       engine::SkeletonNode* skeleton) {
  return makeWith([&](SkeletonSprite* s) { return s->initWithFile(file, rect, skeleton); });
}

SkeletonSprite* SkeletonSprite::create() {
  return makeWith([](SkeletonSprite* s) { return s->Sprite::init(); });
}

bool SkeletonSprite::initWithFile(const std::string& file, engine::SkeletonNode* skeleton) {
  if (file.empty()) {
    assertionFailed("Invalid filename for sprite");
    return false;
  }
  if (!Sprite::init()) return false;
  engine::Texture* picture = engine::TextureCache::shared().addImage(file);
  if (!picture) return false;  // the cache has said which file
  if (!initWithTexture(picture, engine::Rect(0, 0, picture->size().width, picture->size().height), true))
    return false;
  return attachTo(skeleton);
}

bool SkeletonSprite::initWithFile(const std::string& file, const engine::Rect& rect,
                                  engine::SkeletonNode* skeleton) {
  if (file.empty()) {
    assertionFailed("");
    return false;
  }
  if (!Sprite::init()) return false;
  engine::Texture* picture = engine::TextureCache::shared().addImage(file);
  if (!picture) return false;
  if (!initWithTexture(picture, rect, false)) return false;
  return attachTo(skeleton);
}

// Must stay the last step of init: a failure after addChild would make makeWith delete a sprite
// the skeleton still lists. A null skeleton still counts as success and gives a sprite without a
// parent.
bool SkeletonSprite::attachTo(engine::SkeletonNode* skeleton) {
  skeleton_ = skeleton;
  scheduleUpdate();
  if (skeleton_) skeleton_->addChild(this, 0);
  return true;
}

void SkeletonSprite::AttachBone(const std::string& name) {
  // A failed lookup also drops the bone followed before, so the sprite stops at its last
  // transform.
  bone_ = skeleton_ ? skeleton_->findBone(name) : nullptr;
  if (!bone_) {
    // Which skeleton and which bone: a name misspelt in a scene or a bone renamed in the file.
    const std::string picture = getTexture() ? getTexture()->name() : std::string();
    if (!skeleton_) {
      engine::log("skeleton sprite \"%s\": no skeleton to find the bone \"%s\" on", picture.c_str(),
                  name.c_str());
    } else {
      engine::log("skeleton \"%s\" has no bone \"%s\" for \"%s\"", skeleton_->file().c_str(),
                  name.c_str(), picture.c_str());
    }
    boneName_.clear();
    return;
  }
  boneName_ = name;
}

void SkeletonSprite::AttachBone(const std::string& name, float x, float y) {
  offsetX_ = x;
  offsetY_ = y;
  AttachBone(name);
}

void SkeletonSprite::ExcludedAnimationInList(const std::string& name) {
  if (!skeleton_ || !skeleton_->findAnimation(name))
    assertionFailed("Invalid Animation Name");
  hiddenDuring_.push_back(name);
}

void SkeletonSprite::update(float dt) {
  Sprite::update(dt);
  if (bone_) {
    if (followScale_) setScale(bone_->getWorldScaleX(), bone_->getWorldScaleY());
    // The skeleton turns counter-clockwise, the engine clockwise; only the bone's own rotation.
    if (followRotation_) setRotation(-bone_->getRotation());
    // Bone coordinates serve directly as the position because the sprite is the skeleton's child:
    // a bone at (120, 300) with offsets (10, -5) gives (130, 295), whatever the bone's scale.
    if (followPosition_) setPosition(bone_->getWorldX() + offsetX_, bone_->getWorldY() + offsetY_);
  }
  // Returning here keeps the last visibility, so forcing it on while the sprite is hidden does not
  // show it.
  if (forcedVisibility_ || hiddenDuring_.empty() || !skeleton_) return;
  const std::string current = skeleton_->currentAnimation();
  if (current.empty()) return;  // no current animation: visibility stays as it is
  setVisible(std::find(hiddenDuring_.begin(), hiddenDuring_.end(), current) == hiddenDuring_.end());
}
