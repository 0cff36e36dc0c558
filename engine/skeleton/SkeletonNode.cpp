/*
 * Shows an animated skeleton as a scene node. Creating a node by file name goes through a cache of
 * skeleton data shared between nodes, and on a miss uses text parsed earlier by readAhead if there
 * is any. Each node then owns its pose and its animation state; update advances the state, writes
 * it into the pose and recomputes bone transforms, and draw turns the resulting slots into batched
 * triangles. A node whose data failed to load still exists but is empty, so the methods check for
 * a skeleton or state first. The two caches are unguarded statics, so calls that touch them must
 * not overlap between threads.
 */
#include "engine/skeleton/SkeletonNode.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>

#include "engine/core/FrameWork.h"
#include "engine/core/Log.h"
#include "engine/core/NodeDescription.h"
#include "engine/core/Paths.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {

namespace {

// Skeleton data by (json, atlas, scale), read once and kept: the level screen shows the same girl
// three times, and it is built again on every return to it. Reading a skeleton file is the costly
// part of building a scene that shows one (tens of milliseconds in a browser); the data itself is
// small, and what it holds of its pictures is only their names while nothing shows them.
std::map<std::string, std::shared_ptr<const skel::SkeletonData>>& dataCache() {
  // Never destroyed: a skeleton freed by another static at exit still looks itself up here.
  static auto& c = *new std::map<std::string, std::shared_ptr<const skel::SkeletonData>>();
  return c;
}

// True while every page picture of the data is still the one the picture cache knows by its name:
// a cache emptied since (the engine's shutdown, a test starting afresh) asks for a fresh read.
bool pagesStillCached(const skel::SkeletonData& data) {
  if (!data.atlas) return true;
  for (const skel::AtlasPage& page : data.atlas->pages()) {
    // A page with no picture is passed over; counting it as stale would force a fresh read on
    // every load of that skeleton. The pointers are compared, not just the names, so a picture
    // loaded again under the same name also counts as a change.
    if (page.texture && TextureCache::shared().find(page.texture->name()) != page.texture) return false;
  }
  return true;
}

// Skeleton files parsed ahead (readAhead), by file, until the first node made from one reads it.
std::map<std::string, std::shared_ptr<const skel::SkeletonDocument>>& readAheadDocuments() {
  // Allocated once and never freed, so no exit-time destruction order applies to it.
  static auto& d = *new std::map<std::string, std::shared_ptr<const skel::SkeletonDocument>>();
  return d;
}

// The folder keeps its trailing slash so a page name can be appended directly: "ui/girl.atlas"
// gives "ui/", and "girl.atlas" gives an empty string.
std::string folderOf(const std::string& file) {
  size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Returns the shared data for this file, atlas and scale, or null after logging the reason.
// Failures are not cached, so a later call tries the files again.
std::shared_ptr<const skel::SkeletonData> load(const std::string& jsonFile,
                                               const std::string& atlasFile, float scale) {
  std::ostringstream key;
  // The line breaks keep the parts apart, as in "girl.json\ngirl.atlas\n0.5". readAhead matches
  // the start of this key, so the JSON file must stay first and be followed by a line break.
  key << jsonFile << '\n' << atlasFile << '\n' << scale;
  auto& cache = dataCache();
  if (auto hit = cache.find(key.str()); hit != cache.end()) {
    if (pagesStillCached(*hit->second)) {
      // Pages whose copies went with the last node are decoded ahead again, as new ones are.
      if (const auto& atlas = hit->second->atlas) {
        for (const skel::AtlasPage& page : atlas->pages()) {
          if (page.texture) page.texture->decodeAgain();
        }
      }
      return hit->second;
    }
    // Only the cache's share goes; nodes still showing the old data keep it alive through their
    // own.
    cache.erase(hit);
  }
  // Opened after the lookup, so a cache hit is not covered by the span.
  FrameWorkSpan span(FrameWork::Skeleton);

  std::string json, atlasText, error;
  if (!readWholeFile(assetPath(jsonFile), json)) {
    log("skeleton \"%s\" could not be loaded: the file is missing or unreadable", jsonFile.c_str());
    return nullptr;
  }
  if (!readWholeFile(assetPath(atlasFile), atlasText)) {
    log("skeleton \"%s\" could not be loaded: its atlas \"%s\" is missing or unreadable",
        jsonFile.c_str(), atlasFile.c_str());
    return nullptr;
  }
  std::shared_ptr<skel::Atlas> atlas = skel::Atlas::read(atlasText, &error);
  if (!atlas) {
    log("skeleton \"%s\" could not be loaded: atlas \"%s\": %s", jsonFile.c_str(), atlasFile.c_str(),
        error.c_str());
    return nullptr;
  }
  // Pages come before the skeleton is read, because its attachments take their pictures from the
  // atlas. Page files are looked for beside the atlas file.
  atlas->loadPages(folderOf(atlasFile));
  std::shared_ptr<const skel::SkeletonData> data;
  auto& ahead = readAheadDocuments();
  if (auto doc = ahead.find(jsonFile); doc != ahead.end()) {
    data = skel::readSkeletonJson(*doc->second, atlas, scale, &error);
    // A parsed document serves one read and is dropped even if that read fails. Another scale or
    // atlas for the same file is then parsed from the text again.
    ahead.erase(doc);
  } else {
    data = skel::readSkeletonJson(json, atlas, scale, &error);
  }
  if (!data) {
    log("skeleton \"%s\" could not be loaded: %s", jsonFile.c_str(), error.c_str());
    return nullptr;
  }
  cache[key.str()] = data;
  return data;
}

// Premultiplied pictures change only the Normal case; the other modes map the same way for both
// kinds. The last return covers a value outside the enum.
BlendMode blendOf(skel::SlotBlend b, bool premultiplied) {
  switch (b) {
    case skel::SlotBlend::Normal: return premultiplied ? BlendMode::Premultiplied : BlendMode::Normal;
    case skel::SlotBlend::Additive: return BlendMode::Additive;
    case skel::SlotBlend::Multiply: return BlendMode::Multiply;
    case skel::SlotBlend::Screen: return BlendMode::Screen;
  }
  return BlendMode::Normal;
}

// Clamps first, since tints may leave 0 to 1 and the narrowing cast would wrap. 0.5 becomes 127.5,
// which lround takes to 128.
uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Collects consecutive attachments that share a picture and a blend mode into one draw call.
class Batch {
 public:
  explicit Batch(Renderer& r) : r_(r) {}
  // The last run of triangles is drawn here, so a batch must end before its renderer does.
  ~Batch() { flush(); }

  /// Room for `vertices` more vertices drawn with this picture and blend.
  void begin(const Texture* t, BlendMode b, size_t vertices) {
    // Must run before the fields below change, because flush draws the waiting triangles with the
    // old picture and blend. The size check keeps each index within 16 bits.
    if (t != texture_ || b != blend_ || vertices_.size() + vertices > kMaxVertices) flush();
    texture_ = t;
    blend_ = b;
    // Callers number vertices from 0 within their own shape. If 4 vertices are already waiting,
    // base_ is 4 and the caller's index 2 is stored as 6.
    base_ = static_cast<uint16_t>(vertices_.size());
  }
  void vertex(Vec2 pos, Vec2 uv, Color4B c) { vertices_.push_back({pos, uv, c}); }
  void index(uint16_t i) { indices_.push_back(static_cast<uint16_t>(base_ + i)); }

  void flush() {
    if (!indices_.empty()) {
      r_.drawTriangles(texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()), blend_);
    }
    vertices_.clear();
    indices_.clear();
  }

 private:
  static constexpr size_t kMaxVertices = std::numeric_limits<uint16_t>::max();
  Renderer& r_;
  const Texture* texture_ = nullptr;
  BlendMode blend_ = BlendMode::Normal;
  uint16_t base_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<uint16_t> indices_;
};

// Skeleton-space positions of a mesh's vertices in the current pose.
void meshPositions(const skel::MeshAttachment& m, const skel::Slot& slot,
                   const skel::Skeleton& skeleton, std::vector<Vec2>& out) {
  out.resize(static_cast<size_t>(m.vertexCount));
  if (!m.weighted()) {
    const Affine& w = slot.bone().world();
    // Unweighted meshes store plain x, y pairs in the space of the slot's own bone.
    for (size_t i = 0; i < out.size(); ++i) out[i] = w.apply({m.vertices[2 * i], m.vertices[2 * i + 1]});
    return;
  }
  const auto& bones = skeleton.bones();
  size_t b = 0, v = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    // For each vertex, `bones` holds a count and then that many bone indices, while `vertices`
    // holds x, y, weight for each of those bones. The two cursors therefore move at different
    // rates: a vertex with 2 bones takes 3 entries of `bones` and 6 of `vertices`.
    int n = m.bones[b++];
    Vec2 p;
    for (int k = 0; k < n; ++k) {
      const Affine& w = bones[static_cast<size_t>(m.bones[b++])].world();
      Vec2 q = w.apply({m.vertices[v], m.vertices[v + 1]});
      // Weighted average of where each bone would put the point: x of 10 at weight 0.75 and 14 at
      // 0.25 gives 7.5 + 3.5 = 11.
      p += q * m.vertices[v + 2];
      v += 3;
    }
    out[i] = p;
  }
}

}  // namespace

// Parses a file before any node needs it, leaving the document for load to pick up. True means the
// file is parsed or already read; false means it could not be read or is not valid JSON.
bool SkeletonNode::readAhead(const std::string& jsonFile) {
  FrameWorkSpan span(FrameWork::Skeleton);
  auto& ahead = readAheadDocuments();
  if (ahead.count(jsonFile)) return true;
  for (const auto& [key, data] : dataCache()) {
    // Matches a cached entry with any atlas or scale. Including the line break stops "girl.json"
    // from matching a longer name that begins the same way.
    if (key.compare(0, jsonFile.size() + 1, jsonFile + "\n") == 0 && pagesStillCached(*data)) {
      return true;  // read already
    }
  }
  std::string json;
  if (!readWholeFile(assetPath(jsonFile), json)) return false;
  auto doc = skel::parseSkeletonJson(json);
  if (!doc) return false;  // the node made from it says why
  ahead[jsonFile] = std::move(doc);
  return true;
}

// Counts documents still waiting; the number falls as nodes are made from them.
size_t SkeletonNode::filesReadAhead() { return readAheadDocuments().size(); }

SkeletonNode* SkeletonNode::create(const std::string& jsonFile, const std::string& atlasFile,
                                   float scale) {
  SkeletonNode* n = createWithData(load(jsonFile, atlasFile, scale));
  // Kept even when loading failed, so describe can still name the file beside its "loaded" flag.
  if (n) n->file_ = jsonFile;
  return n;
}

SkeletonNode* SkeletonNode::createWithData(std::shared_ptr<const skel::SkeletonData> data) {
  return make<SkeletonNode>(std::move(data));
}

SkeletonNode::SkeletonNode(std::shared_ptr<const skel::SkeletonData> data) {
  if (!data) return;
  // The skeleton copies the pointer before the state moves it away; in the other order the
  // skeleton would get null. Both members are set together or not at all.
  skeleton_ = std::make_unique<skel::Skeleton>(data);
  state_ = std::make_unique<skel::AnimationState>(std::move(data));
}

SkeletonNode::~SkeletonNode() {
  // The last node showing kept data gives back its pages' copies (decoded again if it shows
  // again), as a scene's own pictures go when it leaves: the kept data holds their names only.
  if (!skeleton_) return;
  // Taken before the resets, which would otherwise drop the node's way to reach the data.
  const std::shared_ptr<const skel::SkeletonData> data = skeleton_->sharedData();
  // Skeleton and state must let go first, or their own shares would be counted below and the pages
  // would look still in use.
  skeleton_.reset();
  state_.reset();
  // Held here, and by the cache: nothing else shows it.
  if (data.use_count() != 2 || !data->atlas) return;
  for (const skel::AtlasPage& page : data->atlas->pages()) {
    // The picture cache's own hold and the atlas's: no sprite shows the page either.
    if (page.texture && page.texture->referenceCount() == 2) page.texture->releaseCopies();
  }
}

void SkeletonNode::describe(NodeDescription& out) const {
  if (!file_.empty()) out.setText("skeleton", file_);
  out.setFlag("loaded", !isEmpty());
  out.setText("animation", currentAnimation());
  if (const skel::TrackEntry* e = getCurrent(0)) out.setFlag("loop", e->loop);
}

// Lists the atlas pages and also the pictures in slots, since showImageInSlot can show one that
// belongs to no page. A picture may appear more than once.
void SkeletonNode::addOwnPictures(std::vector<const Texture*>& out) const {
  if (!skeleton_) return;
  if (const auto& atlas = skeleton_->data().atlas) {
    for (const skel::AtlasPage& page : atlas->pages()) {
      if (page.texture) out.push_back(page.texture);
    }
  }
  for (const skel::Slot& slot : skeleton_->slots()) {
    const skel::Attachment* a = slot.attachment;
    if (!a) continue;
    const skel::TextureRegion* region = nullptr;
    if (a->type == skel::AttachmentType::Region) {
      region = &static_cast<const skel::RegionAttachment*>(a)->region;
    } else if (a->type == skel::AttachmentType::Mesh) {
      region = &static_cast<const skel::MeshAttachment*>(a)->region;
    }
    if (region && region->texture) out.push_back(region->texture);
  }
}

// --- animation -----------------------------------------------------------------------------------

skel::TrackEntry* SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
  return state_ ? state_->setAnimation(track, name, loop) : nullptr;
}

skel::TrackEntry* SkeletonNode::addAnimation(int track, const std::string& name, bool loop,
                                             float delay) {
  return state_ ? state_->addAnimation(track, name, loop, delay) : nullptr;
}

void SkeletonNode::clearTrack(int track) {
  if (state_) state_->clearTrack(track);
}

void SkeletonNode::clearTracks() {
  if (state_) state_->clearTracks();
}

skel::TrackEntry* SkeletonNode::getCurrent(int track) {
  return state_ ? state_->getCurrent(track) : nullptr;
}

const skel::TrackEntry* SkeletonNode::getCurrent(int track) const {
  // A const unique_ptr still yields a non-const object, so the cast is what selects the const
  // overload.
  return state_ ? static_cast<const skel::AnimationState&>(*state_).getCurrent(track) : nullptr;
}

std::string SkeletonNode::currentAnimation() const {
  const skel::TrackEntry* e = getCurrent(0);
  return e ? e->animationName() : std::string();
}

void SkeletonNode::setTimeScale(float scale) {
  if (state_) state_->setTimeScale(scale);
}

float SkeletonNode::getTimeScale() const { return state_ ? state_->getTimeScale() : 1; }

std::vector<std::string> SkeletonNode::animationNames() const {
  std::vector<std::string> names;
  if (!skeleton_) return names;
  for (const auto& a : skeleton_->data().animations) names.push_back(a->name);
  return names;
}

const skel::Animation* SkeletonNode::findAnimation(const std::string& name) const {
  return skeleton_ ? skeleton_->data().findAnimation(name) : nullptr;
}

// --- pose and bones ------------------------------------------------------------------------------

void SkeletonNode::setToSetupPose() {
  if (!skeleton_) return;
  skeleton_->setToSetupPose();
  // Bones' world transforms are refreshed at once, so bounds and drawing are right even before the
  // next update.
  skeleton_->updateWorldTransform();
}

void SkeletonNode::setBonesToSetupPose() {
  if (!skeleton_) return;
  skeleton_->setBonesToSetupPose();
  skeleton_->updateWorldTransform();
}

void SkeletonNode::setSlotsToSetupPose() {
  // No transform refresh here, as resetting slots moves no bone.
  if (skeleton_) skeleton_->setSlotsToSetupPose();
}

skel::Bone* SkeletonNode::findBone(const std::string& name) {
  return skeleton_ ? skeleton_->findBone(name) : nullptr;
}

const skel::Bone* SkeletonNode::findBone(const std::string& name) const {
  return skeleton_ ? static_cast<const skel::Skeleton&>(*skeleton_).findBone(name) : nullptr;
}

skel::Slot* SkeletonNode::findSlot(const std::string& name) {
  return skeleton_ ? skeleton_->findSlot(name) : nullptr;
}

bool SkeletonNode::setAttachment(const std::string& slotName, const std::string& key) {
  return skeleton_ && skeleton_->setAttachment(slotName, key);
}

// Puts a picture file into a slot as a new region attachment. It takes position and rotation from
// the region shown there, if any, and its size from the picture itself. False means an empty node,
// an unknown slot or a picture that would not load.
bool SkeletonNode::showImageInSlot(const std::string& imageFile, const std::string& slotName) {
  if (!skeleton_) return false;
  int slotIndex = skeleton_->findSlotIndex(slotName);
  if (slotIndex < 0) {
    log("skeleton \"%s\" has no slot \"%s\" to show \"%s\" in", file_.c_str(), slotName.c_str(),
        imageFile.c_str());
    return false;
  }
  Texture* t = TextureCache::shared().addImage(imageFile);  // logs a picture it can't load
  if (!t) return false;
  auto a = std::make_unique<skel::RegionAttachment>();
  a->name = slotName;
  a->path = imageFile;
  const skel::Slot& slot = skeleton_->slots()[static_cast<size_t>(slotIndex)];
  if (slot.attachment && slot.attachment->type == skel::AttachmentType::Region) {
    const auto* shown = static_cast<const skel::RegionAttachment*>(slot.attachment);
    a->x = shown->x;
    a->y = shown->y;
    a->rotation = shown->rotation;
  }
  a->width = static_cast<float>(t->width());
  a->height = static_cast<float>(t->height());
  a->region = skel::TextureRegion::wholePicture(t, a->width, a->height);
  // Taken before the pointer below is built, whose deleter gives this reference back. The
  // attachment thus keeps its picture alive as long as it exists itself.
  t->retain();
  a->keepAlive = std::shared_ptr<void>(t, [](void* p) { static_cast<Texture*>(p)->release(); });
  // Comes after placement, size and region are set; drawing and bounds use the quad, not those
  // fields.
  a->updateQuad();
  skeleton_->showOwnedAttachment(slotIndex, std::move(a));
  return true;
}

// --- drawing and time ----------------------------------------------------------------------------

Rect SkeletonNode::skeletonBounds() const {
  // Covers region and mesh attachments in skeleton space, including ones draw skips for being
  // transparent or lacking a picture.
  if (!skeleton_) return {};
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool any = false;
  auto add = [&](Vec2 p) {
    // The first point sets all four edges. Starting from 0 would pull the origin in: points (10,
    // 10) and (20, 30) must give a 10 by 20 box at (10, 10).
    if (!any) {
      minX = maxX = p.x;
      minY = maxY = p.y;
      any = true;
      return;
    }
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  };
  std::vector<Vec2> mesh;
  for (const skel::Slot* slot : skeleton_->drawOrder()) {
    const skel::Attachment* a = slot->attachment;
    if (!a) continue;
    if (a->type == skel::AttachmentType::Region) {
      const auto& r = static_cast<const skel::RegionAttachment&>(*a);
      for (const Vec2& c : r.quad) add(slot->bone().world().apply(c));
    } else if (a->type == skel::AttachmentType::Mesh) {
      meshPositions(static_cast<const skel::MeshAttachment&>(*a), *slot, *skeleton_, mesh);
      for (const Vec2& p : mesh) add(p);
    }
  }
  return any ? Rect(minX, minY, maxX - minX, maxY - minY) : Rect();
}

Rect SkeletonNode::boundingBox() const { return transformRect(skeletonBounds(), nodeToParentTransform()); }

void SkeletonNode::draw(Renderer& r, const Affine& world) {
  if (!skeleton_ || opacity_ == 0) return;
  const skel::Color nodeTint{color_.r / 255.0f, color_.g / 255.0f, color_.b / 255.0f, opacity_ / 255.0f};
  const skel::Color skeletonTint = nodeTint * skeleton_->color;
  Batch batch(r);
  std::vector<Vec2> mesh;
  for (const skel::Slot* slot : skeleton_->drawOrder()) {
    const skel::Attachment* a = slot->attachment;
    if (!a || a->type == skel::AttachmentType::Other) continue;
    const bool isRegion = a->type == skel::AttachmentType::Region;
    const auto* region = isRegion ? static_cast<const skel::RegionAttachment*>(a) : nullptr;
    // Whatever is neither Region nor Other is cast to a mesh, so a new attachment type has to be
    // handled before this line.
    const auto* meshAtt = isRegion ? nullptr : static_cast<const skel::MeshAttachment*>(a);
    const skel::TextureRegion& picture = isRegion ? region->region : meshAtt->region;
    if (!picture.texture) continue;  // its page picture is missing
    skel::Color tint = skeletonTint * slot->color * (isRegion ? region->color : meshAtt->color);
    if (tint.a <= 0) continue;
    // Premultiplied pictures need a tint whose colour is scaled by its alpha too: red 1 at alpha
    // 0.5 becomes 0.5.
    if (picture.premultiplied) {
      tint.r *= tint.a;
      tint.g *= tint.a;
      tint.b *= tint.a;
    }
    const Color4B c{channel(tint.r), channel(tint.g), channel(tint.b), channel(tint.a)};
    const BlendMode blend = blendOf(slot->data().blend, picture.premultiplied);
    if (isRegion) {
      const Affine m = world * slot->bone().world();
      batch.begin(picture.texture, blend, 4);
      for (int i = 0; i < 4; ++i) batch.vertex(m.apply(region->quad[i]), picture.uv[i], c);
      // Two triangles, 0-1-2 and 2-3-0, sharing the diagonal between corners 0 and 2.
      for (uint16_t i : {0, 1, 2, 2, 3, 0}) batch.index(i);
    } else {
      // Skipped before begin, which could otherwise split the current batch for a mesh that draws
      // nothing.
      if (meshAtt->triangles.empty()) continue;
      meshPositions(*meshAtt, *slot, *skeleton_, mesh);
      batch.begin(picture.texture, blend, mesh.size());
      // Mesh positions already include the bones, so only the node's transform is applied here,
      // unlike the region case.
      for (size_t i = 0; i < mesh.size(); ++i) batch.vertex(world.apply(mesh[i]), meshAtt->uvs[i], c);
      for (uint16_t i : meshAtt->triangles) batch.index(i);
    }
  }
}

void SkeletonNode::update(float dt) {
  if (!skeleton_) return;
  // The order matters: time advances, the animations are written into the pose, then world
  // transforms are computed from it. Without the last step, drawing would use the bones of the
  // previous frame.
  state_->update(dt);
  state_->apply(*skeleton_);
  skeleton_->updateWorldTransform();
}

void SkeletonNode::onEnter() {
  Node::onEnter();
  // Scheduled here rather than at creation: a node removed with cleanup and added again ticks on.
  scheduleUpdate();
}

}  // namespace engine
