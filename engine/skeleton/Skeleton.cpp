/*
 * Keeps the live pose of one skeleton and turns it into world transforms. The constructor builds
 * bones and slots from the shared data, puts the slots in setup pose and computes the transforms
 * once. After that, a change to a local pose shows in world() only when updateWorldTransform() has
 * run again. That pass walks the bones in list order, so each parent must stand before its
 * children. Slots hold bare attachment pointers, owned either by the shared data or by owned_.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>

namespace engine::skel {

namespace {
constexpr float kTiny = 1e-5f;

Vec2 normalised(Vec2 v, float len) { return len > 0 ? v / len : v; }
}  // namespace

void Bone::setToSetupPose() {
  const BoneData& d = *data_;
  x = d.x;
  y = d.y;
  rotation = d.rotation;
  scaleX = d.scaleX;
  scaleY = d.scaleY;
  shearX = d.shearX;
  shearY = d.shearY;
}

void Bone::updateWorldTransform(const Skeleton& skeleton) {
  // The local 2×2 part: the x axis turned by rotation + shearX and scaled by scaleX, the y axis
  // turned by rotation + 90° + shearY and scaled by scaleY.
  float rx = degToRad(rotation + shearX);
  float ry = degToRad(rotation + 90 + shearY);
  const Affine local{std::cos(rx) * scaleX, std::sin(rx) * scaleX, std::cos(ry) * scaleY,
                     std::sin(ry) * scaleY, 0, 0};
  // A root takes the skeleton's own scale and position here; children receive both through their
  // parent's world transform. A root's inherit mode is not consulted.
  if (!parent_) {
    float sx = skeleton.scaleX, sy = skeleton.scaleY;
    world_ = {local.a * sx, local.b * sy, local.c * sx, local.d * sy, x * sx + skeleton.x,
              y * sy + skeleton.y};
    return;
  }
  const Affine& p = parent_->world_;
  // The origin goes through the parent's full transform in every mode; the modes below change only
  // the linear part.
  Vec2 origin = p.apply({x, y});
  Affine parentLinear{p.a, p.b, p.c, p.d, 0, 0};
  switch (data_->inherit) {
    case Inherit::Normal:
      break;
    case Inherit::OnlyTranslation:
      parentLinear = Affine::identity();
      break;
    case Inherit::NoRotationOrReflection: {
      // Keep the parent's scale along its own axes (x axis length, and the area it spans over
      // that length for y) but not its turn or mirror.
      float lenX = std::hypot(p.a, p.b);
      // For a parent turned 90° with scales 2 and 3, (a, b) = (0, 2) and (c, d) = (-3, 0): lenX is
      // 2, det is 6, and the result is scale 2 by 6 / 2 = 3 with no turn.
      float det = p.a * p.d - p.c * p.b;
      if (lenX > kTiny) {
        parentLinear = {lenX, 0, 0, std::fabs(det) / lenX, 0, 0};
      } else {
        parentLinear = {0, 0, 0, std::hypot(p.c, p.d), 0, 0};
      }
      break;
    }
    case Inherit::NoScale:
    case Inherit::NoScaleOrReflection: {
      // The parent's axes at unit length: its turn and shear stay, its scale goes.
      float lenX = std::hypot(p.a, p.b), lenY = std::hypot(p.c, p.d);
      Vec2 ax = normalised({p.a, p.b}, lenX), ay = normalised({p.c, p.d}, lenY);
      if (lenX <= kTiny && lenY <= kTiny) {
        ax = {1, 0};
        ay = {0, 1};
      } else if (lenX <= kTiny) {
        // A collapsed axis has no direction of its own, so it is rebuilt at a right angle to the
        // other: ay = (0, 1) gives ax = (1, 0).
        ax = {ay.y, -ay.x};
      } else if (lenY <= kTiny) {
        ay = {-ax.y, ax.x};
      }
      // A negative cross product means the parent mirrors; flipping the y axis removes the mirror
      // and keeps the turn.
      if (data_->inherit == Inherit::NoScaleOrReflection && ax.x * ay.y - ay.x * ax.y < 0) {
        ay = ay * -1;
      }
      parentLinear = {ax.x, ax.y, ay.x, ay.y, 0, 0};
      break;
    }
  }
  world_ = parentLinear * local;
  world_.tx = origin.x;
  world_.ty = origin.y;
}

float Bone::getWorldScaleX() const { return std::hypot(world_.a, world_.b); }
float Bone::getWorldScaleY() const { return std::hypot(world_.c, world_.d); }
float Bone::getWorldRotationX() const { return radToDeg(std::atan2(world_.b, world_.a)); }

void Slot::setToSetupPose(const Skeleton* skeleton) {
  color = data_->color;
  dark = data_->dark;
  if (skeleton) {
    attachment = data_->attachment.empty() ? nullptr
                                           : skeleton->getAttachment(data_->index, data_->attachment);
  }
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  // The reserve is needed: bones point at each other inside this vector, and growing it would
  // leave those pointers dangling.
  bones_.reserve(data_->bones.size());
  for (const BoneData& b : data_->bones) {
    bones_.emplace_back(b, b.parent >= 0 ? &bones_[static_cast<size_t>(b.parent)] : nullptr);
  }
  slots_.reserve(data_->slots.size());
  for (const SlotData& s : data_->slots) slots_.emplace_back(s, bones_[static_cast<size_t>(s.bone)]);
  setSlotsToSetupPose();
  updateWorldTransform();
}

void Skeleton::updateWorldTransform() {
  for (Bone& b : bones_) b.updateWorldTransform(*this);
}

void Skeleton::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
  for (Bone& b : bones_) b.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
  drawOrder_.clear();
  for (Slot& s : slots_) {
    drawOrder_.push_back(&s);
    s.setToSetupPose(this);
  }
  owned_.clear();  // no slot shows a picture made by code any more
}

Bone* Skeleton::findBone(std::string_view name) {
  int i = data_->findBone(name);
  return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

const Bone* Skeleton::findBone(std::string_view name) const {
  int i = data_->findBone(name);
  return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

Slot* Skeleton::findSlot(std::string_view name) {
  int i = data_->findSlot(name);
  return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)];
}

const Attachment* Skeleton::getAttachment(int slotIndex, std::string_view key) const {
  if (skin_) {
    if (const Attachment* a = skin_->find(slotIndex, key)) return a;
  }
  return data_->defaultSkin ? data_->defaultSkin->find(slotIndex, key) : nullptr;
}

bool Skeleton::setAttachment(std::string_view slotName, std::string_view key) {
  Slot* slot = findSlot(slotName);
  if (!slot) return false;
  if (key.empty()) {
    slot->attachment = nullptr;
    return true;
  }
  const Attachment* a = getAttachment(slot->data().index, key);
  // On an unknown key the slot keeps what it showed.
  if (!a) return false;
  slot->attachment = a;
  return true;
}

void Skeleton::showOwnedAttachment(int slotIndex, std::unique_ptr<RegionAttachment> attachment) {
  Slot& slot = slots_[static_cast<size_t>(slotIndex)];
  // The slot is pointed at the new picture before the map entry is replaced, which frees the
  // slot's previous one. The index must be valid.
  slot.attachment = attachment.get();
  owned_[slotIndex] = std::move(attachment);
}

}  // namespace engine::skel
