// A skeleton-animated node: one skeleton instance and its animation state, made from a skeleton JSON
// file and its atlas. It advances while it is in a running scene and draws its slots in draw order.
// Sections: creation · animation · pose and bones · drawing. Game thread only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

class SkeletonNode : public Node {
 public:
  // --- creation --------------------------------------------------------------------------------
  /// Loads the skeleton `jsonFile` with the pictures of `atlasFile` (asset names; the atlas's page
  /// pictures sit beside it), lengths multiplied by `scale`. Never null: a missing or malformed file
  /// gives one log line and an empty node, which draws nothing and answers every query harmlessly.
  /// Nodes made from the same files and scale share one copy of the data, read once and kept for
  /// the nodes made later (the last node showing it gives back its pages' copies).
  static SkeletonNode* create(const std::string& jsonFile, const std::string& atlasFile,
                              float scale = 1);
  /// Parses the skeleton file `jsonFile` ahead of the first node made from it (the costly part of
  /// reading it), for a host to do while nothing else is going on (the browser's loading frames);
  /// that node then only builds its data from what was parsed. False when the file is missing
  /// or is no JSON (the node made from it says so).
  static bool readAhead(const std::string& jsonFile);
  /// Files parsed ahead whose first node is still to be made.
  static size_t filesReadAhead();
  /// A node for skeleton data already read; null data gives an empty node.
  static SkeletonNode* createWithData(std::shared_ptr<const skel::SkeletonData> data);

  explicit SkeletonNode(std::shared_ptr<const skel::SkeletonData> data);
  ~SkeletonNode() override;
  const char* kindName() const override { return "SkeletonNode"; }
  void describe(NodeDescription& out) const override;
  /// True when loading failed (or there was nothing to load).
  bool isEmpty() const { return !skeleton_; }

  // --- animation -------------------------------------------------------------------------------
  /// Plays `name` on `track` at once, dropping what was queued. An unknown name leaves the track
  /// with no current animation (logged) and returns null.
  skel::TrackEntry* setAnimation(int track, const std::string& name, bool loop);
  /// Queues `name` behind the track's last entry; with `delay` ≤ 0 it starts when that entry has
  /// played through once (plus the delay), with a positive one that many seconds after it started.
  /// On an empty track it is set. Unknown names queue nothing (logged) and return null.
  skel::TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
  /// Removes the track's animations; the pose stays as it is.
  void clearTrack(int track = 0);
  void clearTracks();
  /// The track's current entry, or null.
  skel::TrackEntry* getCurrent(int track = 0);
  const skel::TrackEntry* getCurrent(int track = 0) const;
  /// Name of the current animation of track 0 ("" when none).
  std::string currentAnimation() const;
  /// 1 plays as authored; 0.4 at 0.4 of the speed (an animation then lasts 2.5 times as long).
  void setTimeScale(float scale);
  float getTimeScale() const;
  /// Every animation name, in file order.
  std::vector<std::string> animationNames() const;
  const skel::Animation* findAnimation(const std::string& name) const;

  // --- pose and bones --------------------------------------------------------------------------
  /// Bones, slot colours, attachments and draw order back to setup (pictures shown by
  /// showImageInSlot are replaced by the setup attachments).
  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();
  /// The bone called `name`, or null. Its world position is in this node's own space; its
  /// getRotation() is its own rotation relative to its parent, degrees counter-clockwise.
  skel::Bone* findBone(const std::string& name);
  const skel::Bone* findBone(const std::string& name) const;
  skel::Slot* findSlot(const std::string& name);
  /// Shows the skin attachment `key` in the slot ("" shows nothing). False if either is unknown.
  bool setAttachment(const std::string& slotName, const std::string& key);
  /// Shows picture file `imageFile` in slot `slotName`: a new attachment covering the whole picture
  /// at its pixel size, scale 1, with the x, y and rotation of what the slot shows now. Returns
  /// false and changes nothing when the slot does not exist or the picture can't be loaded. The next
  /// animation key or setup-pose reset that sets the slot's attachment replaces it.
  bool showImageInSlot(const std::string& imageFile, const std::string& slotName);

  /// The skeleton file it was made from (empty for one made from data).
  const std::string& file() const { return file_; }

  skel::Skeleton* skeleton() { return skeleton_.get(); }
  const skel::Skeleton* skeleton() const { return skeleton_.get(); }
  skel::AnimationState* animationState() { return state_.get(); }

  // --- drawing ---------------------------------------------------------------------------------
  /// The box around every attachment of the current pose, in this node's own space.
  Rect skeletonBounds() const;
  /// skeletonBounds() in the parent's space.
  Rect boundingBox() const override;
  void draw(Renderer& r, const Affine& world) override;

  /// Advances the animations by dt seconds and poses the skeleton.
  void update(float dt) override;
  void onEnter() override;

 protected:
  /// The atlas's pages and the pictures its slots show now (showImageInSlot's).
  void addOwnPictures(std::vector<const Texture*>& out) const override;

 private:
  std::unique_ptr<skel::Skeleton> skeleton_;
  std::unique_ptr<skel::AnimationState> state_;
  std::string file_;
};

}  // namespace engine
