#include "engine/skeleton/SkeletonData.h"

#include <cmath>

#include "engine/skeleton/Animation.h"

namespace engine::skel {

void RegionAttachment::updateQuad() {
  const TextureRegion& r = region;
  // Scale from the picture's pixels to the attachment's size; whitespace stripped from the left
  // and bottom moves the packed part back to where it was drawn.
  float kx = r.originalWidth > 0 ? width / r.originalWidth * scaleX : 0;
  float ky = r.originalHeight > 0 ? height / r.originalHeight * scaleY : 0;
  float left = -width / 2 * scaleX + r.offsetX * kx;
  float bottom = -height / 2 * scaleY + r.offsetY * ky;
  float right = left + r.packedWidth * kx;
  float top = bottom + r.packedHeight * ky;
  float rad = degToRad(rotation);
  float cs = std::cos(rad), sn = std::sin(rad);
  const Vec2 corners[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
  for (int i = 0; i < 4; ++i) {
    Vec2 c = corners[i];
    quad[i] = {c.x * cs - c.y * sn + x, c.x * sn + c.y * cs + y};
  }
}

void MeshAttachment::updateUVs() {
  const TextureRegion& r = region;
  uvs.resize(regionUVs.size() / 2);
  // Mesh coordinates cover the original picture; the packed part starts `offsetX` in from its
  // left and its top lies (original − offsetY − packed) down from the original's top.
  float packedTop = r.originalHeight - r.offsetY - r.packedHeight;
  for (size_t i = 0; i < uvs.size(); ++i) {
    float px = regionUVs[2 * i] * r.originalWidth;
    float py = regionUVs[2 * i + 1] * r.originalHeight;
    float fx = r.packedWidth > 0 ? (px - r.offsetX) / r.packedWidth : 0;
    float fy = r.packedHeight > 0 ? (py - packedTop) / r.packedHeight : 0;
    uvs[i] = r.uvAt(fx, fy);
  }
}

const Attachment* Skin::find(int slot, std::string_view key) const {
  auto it = attachments.find(std::pair<int, std::string_view>(slot, key));
  return it == attachments.end() ? nullptr : it->second;
}

SkeletonData::SkeletonData() = default;
SkeletonData::~SkeletonData() = default;

int SkeletonData::findBone(std::string_view name) const {
  for (const BoneData& b : bones) {
    if (b.name == name) return b.index;
  }
  return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
  for (const SlotData& s : slots) {
    if (s.name == name) return s.index;
  }
  return -1;
}

const Skin* SkeletonData::findSkin(std::string_view name) const {
  for (const auto& s : skins) {
    if (s->name == name) return s.get();
  }
  return nullptr;
}

const Animation* SkeletonData::findAnimation(std::string_view name) const {
  for (const auto& a : animations) {
    if (a->name == name) return a.get();
  }
  return nullptr;
}

const EventData* SkeletonData::findEvent(std::string_view name) const {
  for (const EventData& e : events) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

}  // namespace engine::skel
