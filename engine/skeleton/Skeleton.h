// One posed skeleton made from shared skeleton data: bones with their local pose and world
// transforms, slots with colour and attachment, the draw order and the active skin.
// Game thread only (or whichever single thread owns the instance).
#pragma once
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::skel {

class Skeleton;

class Bone {
 public:
  Bone(const BoneData& data, Bone* parent) : data_(&data), parent_(parent) { setToSetupPose(); }

  const BoneData& data() const { return *data_; }
  Bone* parent() const { return parent_; }
  void setToSetupPose();
  /// Works out the world transform from the local pose and the parent's world transform (which
  /// must be current), honouring the bone's inherit mode.
  void updateWorldTransform(const Skeleton& skeleton);

  // Local pose, as animations set it.
  float x = 0, y = 0;
  float rotation = 0;  // degrees, counter-clockwise, relative to the parent
  float scaleX = 1, scaleY = 1;
  float shearX = 0, shearY = 0;

  /// Bone space → skeleton space: columns (a, b) and (c, d) are the bone's x and y axes, (tx, ty)
  /// its origin.
  const Affine& world() const { return world_; }
  float getWorldX() const { return world_.tx; }
  float getWorldY() const { return world_.ty; }
  /// The bone's own rotation (relative to its parent) as currently posed, degrees counter-clockwise.
  float getRotation() const { return rotation; }
  /// Length of the bone's world x axis.
  float getWorldScaleX() const;
  /// Length of the bone's world y axis.
  float getWorldScaleY() const;
  /// Direction of the world x axis, degrees counter-clockwise.
  float getWorldRotationX() const;

 private:
  const BoneData* data_;
  Bone* parent_;
  Affine world_;
};

class Slot {
 public:
  Slot(const SlotData& data, Bone& bone) : data_(&data), bone_(&bone) { setToSetupPose(nullptr); }

  const SlotData& data() const { return *data_; }
  Bone& bone() const { return *bone_; }
  /// Colour and dark colour back to setup; the attachment too when `skeleton` is given.
  void setToSetupPose(const Skeleton* skeleton);

  Color color;
  Color dark;
  const Attachment* attachment = nullptr;

 private:
  const SlotData* data_;
  Bone* bone_;
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

  /// World transforms of every bone, parents first.
  void updateWorldTransform();
  /// Bones, slot colours, attachments and draw order back to setup (pictures swapped in by code
  /// are replaced by the setup attachments).
  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();

  Bone* findBone(std::string_view name);
  const Bone* findBone(std::string_view name) const;
  Slot* findSlot(std::string_view name);
  int findSlotIndex(std::string_view name) const { return data_->findSlot(name); }

  /// The attachment `key` for a slot: the active skin first, then the default skin; null if absent.
  const Attachment* getAttachment(int slotIndex, std::string_view key) const;
  /// Shows attachment `key` in the slot (empty key: none). False when either is unknown.
  bool setAttachment(std::string_view slotName, std::string_view key);
  /// Makes a skin active (null: only the default skin). Slots keep what they show.
  void setSkin(const Skin* skin) { skin_ = skin; }
  const Skin* skin() const { return skin_; }

  /// Shows a picture made by code in the slot; the skeleton keeps it alive until the slot gets
  /// another picture made by code or the skeleton goes.
  void showOwnedAttachment(int slotIndex, std::unique_ptr<RegionAttachment> attachment);

  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  /// Slots back to front.
  std::vector<Slot*>& drawOrder() { return drawOrder_; }
  const std::vector<Slot*>& drawOrder() const { return drawOrder_; }

  Color color;
  float x = 0, y = 0;  // where the root bones stand
  float scaleX = 1, scaleY = 1;  // applied to the root bones

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::vector<Slot*> drawOrder_;
  const Skin* skin_ = nullptr;
  std::map<int, std::unique_ptr<RegionAttachment>> owned_;
};

}  // namespace engine::skel
