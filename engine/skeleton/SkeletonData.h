// Skeleton data in its setup form, as read from a skeleton JSON file and its atlas: bones, slots,
// skins with their attachments, and animations. Read-only once built and shared by every skeleton
// instance made from it; built and read on the game thread (readers may build it on any thread).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Types.h"
#include "engine/skeleton/Atlas.h"

namespace engine::skel {

class Animation;

/// Colour channels in 0–1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  bool operator==(const Color&) const = default;
};

/// How a bone takes over its parent's transform.
enum class Inherit : uint8_t { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

enum class SlotBlend : uint8_t { Normal, Additive, Multiply, Screen };

struct BoneData {
  int index = 0;
  std::string name;
  int parent = -1;  // index of the parent bone (always lower), −1 for a root
  float length = 0;
  float x = 0, y = 0;
  float rotation = 0;  // degrees, counter-clockwise
  float scaleX = 1, scaleY = 1;
  float shearX = 0, shearY = 0;  // degrees
  Inherit inherit = Inherit::Normal;
};

struct SlotData {
  int index = 0;
  std::string name;
  int bone = 0;
  Color color;
  bool hasDark = false;
  Color dark{0, 0, 0, 1};
  std::string attachment;  // setup attachment key; empty: none
  SlotBlend blend = SlotBlend::Normal;
};

enum class AttachmentType : uint8_t { Region, Mesh, Other };

struct Attachment {
  explicit Attachment(AttachmentType t) : type(t) {}
  virtual ~Attachment() = default;
  AttachmentType type;
  std::string name;
};

/// A picture on a quad, placed in its bone's space.
struct RegionAttachment : Attachment {
  RegionAttachment() : Attachment(AttachmentType::Region) {}
  std::string path;
  float x = 0, y = 0, rotation = 0;  // rotation in degrees, counter-clockwise
  float scaleX = 1, scaleY = 1;
  float width = 0, height = 0;
  Color color;
  TextureRegion region;
  /// Keeps a picture made by code alive for as long as the attachment (empty for atlas pictures,
  /// which the atlas keeps).
  std::shared_ptr<void> keepAlive;
  /// Corners in bone space (bottom-left, bottom-right, top-right, top-left); see updateQuad().
  Vec2 quad[4];

  /// Works out `quad` from the placement and the region's packed and original sizes.
  void updateQuad();
};

/// A picture on a triangle mesh whose vertices sit in one bone's space or are weighted to several.
struct MeshAttachment : Attachment {
  MeshAttachment() : Attachment(AttachmentType::Mesh) {}
  std::string path;
  Color color;
  TextureRegion region;
  int vertexCount = 0;
  std::vector<float> regionUVs;  // 0–1 within the original picture, v down; 2 per vertex
  std::vector<Vec2> uvs;         // the same in the page's texture coordinates
  std::vector<uint16_t> triangles;
  int hullLength = 0;
  float width = 0, height = 0;
  /// Unweighted: x, y per vertex in the slot bone's space. Weighted: x, y, weight per influence.
  std::vector<float> vertices;
  /// Weighted only: per vertex the influence count n, then n bone indices.
  std::vector<int> bones;
  bool weighted() const { return !bones.empty(); }

  /// Maps `regionUVs` into the page through `region`.
  void updateUVs();
};

/// An attachment we read but never draw (bounding boxes, paths, points, clipping).
struct OtherAttachment : Attachment {
  OtherAttachment() : Attachment(AttachmentType::Other) {}
};

/// Orders (slot, key) pairs and lets them be looked up with a string_view key.
struct SkinKeyLess {
  using is_transparent = void;
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    if (a.first != b.first) return a.first < b.first;
    return std::string_view(a.second) < std::string_view(b.second);
  }
};

struct Skin {
  std::string name;
  /// (slot index, attachment key) → attachment (owned by the skeleton data).
  std::map<std::pair<int, std::string>, const Attachment*, SkinKeyLess> attachments;
  const Attachment* find(int slot, std::string_view key) const;
};

struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  std::string audio;
};

class SkeletonData {
 public:
  SkeletonData();
  ~SkeletonData();
  SkeletonData(const SkeletonData&) = delete;
  SkeletonData& operator=(const SkeletonData&) = delete;

  std::string version;  // the exporter's version text, as in the file
  float x = 0, y = 0, width = 0, height = 0;  // setup bounds from the header
  float fps = 30;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<std::unique_ptr<Skin>> skins;
  const Skin* defaultSkin = nullptr;
  std::vector<EventData> events;
  std::vector<std::unique_ptr<Animation>> animations;
  std::vector<std::unique_ptr<Attachment>> attachments;  // owns every skin's attachments
  std::shared_ptr<const Atlas> atlas;  // keeps the pictures the attachments draw alive

  int findBone(std::string_view name) const;  // −1 when absent
  int findSlot(std::string_view name) const;  // −1 when absent
  const Skin* findSkin(std::string_view name) const;
  const Animation* findAnimation(std::string_view name) const;
  const EventData* findEvent(std::string_view name) const;
};

}  // namespace engine::skel
