// A picture that rides on one bone of a skeleton character: every frame it takes over the bone's
// position (plus an offset in skeleton space), own rotation and world scale, and it can hide itself
// while the character plays listed animations. It is a child of the skeleton node. Game thread only.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/Sprite.h"

namespace engine {
class SkeletonNode;
namespace skel {
class Bone;
}
}  // namespace engine

class SkeletonSprite : public engine::Sprite {
 public:
  /// The whole picture `file`, added to `skeleton` as a child (z 0) and updated every frame.
  /// Null when the name is empty ("Invalid filename for sprite") or the picture can't be loaded.
  static SkeletonSprite* create(const std::string& file, engine::SkeletonNode* skeleton);
  /// The same with only `rect` of the picture (pixels, origin top-left as in the picture file).
  static SkeletonSprite* create(const std::string& file, const engine::Rect& rect,
                                engine::SkeletonNode* skeleton);
  /// An empty sprite bound to no skeleton, without the per-frame update.
  static SkeletonSprite* create();

  bool initWithFile(const std::string& file, engine::SkeletonNode* skeleton);
  bool initWithFile(const std::string& file, const engine::Rect& rect, engine::SkeletonNode* skeleton);
  const char* kindName() const override { return "SkeletonSprite"; }

  engine::SkeletonNode* getSkeletonNode() const { return skeleton_; }

  /// Follows the bone `name`; the offsets keep their values. An unknown bone logs the skeleton's
  /// file and the bone's name and leaves the sprite unattached where it stands.
  void AttachBone(const std::string& name);
  /// The same, and sets the offsets (skeleton space, not turned or scaled with the bone).
  void AttachBone(const std::string& name, float x, float y);

  void CanUpdateScaling(bool on) { followScale_ = on; }
  void CanUpdateRotation(bool on) { followRotation_ = on; }
  void CanUpdatePosition(bool on) { followPosition_ = on; }
  bool GetAttachedScaling() const { return followScale_; }
  bool GetAttachedRotation() const { return followRotation_; }
  bool GetAttachedPosition() const { return followPosition_; }

  engine::skel::Bone* GetBone() const { return bone_; }
  float GetOffsetX() const { return offsetX_; }
  float GetOffsetY() const { return offsetY_; }

  /// On: the owner controls visibility and the hidden-during list is not applied.
  void SetForcedVisibility(bool on) { forcedVisibility_ = on; }
  bool GetForcedVisibility() const { return forcedVisibility_; }
  /// Hides the sprite while `name` is the current animation of track 0 (exact match). A name the
  /// skeleton lacks logs "Invalid Animation Name" and is kept (it never matches).
  void ExcludedAnimationInList(const std::string& name);

  /// The per-frame step (the scheduler calls it).
  void update(float dt) override;

 private:
  bool attachTo(engine::SkeletonNode* skeleton);

  engine::SkeletonNode* skeleton_ = nullptr;  // not owned: the sprite is its child
  std::string boneName_;
  float offsetX_ = 0, offsetY_ = 0;
  bool followScale_ = true;
  bool followRotation_ = true;
  bool followPosition_ = true;
  bool forcedVisibility_ = false;
  std::vector<std::string> hiddenDuring_;
  engine::skel::Bone* bone_ = nullptr;
};
