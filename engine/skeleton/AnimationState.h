// Which animations play on a skeleton: numbered tracks, each with a current entry and a queue of
// entries that follow it, advanced by frame time and applied in track order. Animations cut over at
// once (no mixing). Game thread only.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine::skel {

class Animation;
class Skeleton;
class SkeletonData;

/// One animation playing, or waiting to play, on a track.
struct TrackEntry {
  const Animation* animation = nullptr;
  bool loop = false;
  /// Queued entry: the previous entry's track time at which this one starts, seconds.
  /// Current entry: seconds still to wait before it starts (set by a delayed add on an empty track).
  float delay = 0;
  float trackTime = 0;   // seconds played (scaled), from the entry's start
  float trackLast = -1;  // track time at the last application; −1 before the first
  float timeScale = 1;   // multiplies the state's (scaled) frame time for this entry

  /// The animation's name, or "" when the entry has none.
  const std::string& animationName() const;
  /// True once a non-looping entry has played to its end, or a looping one through once.
  bool complete() const;
};

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const SkeletonData> data);

  /// Makes `name` the current entry of `track`, dropping the track's queue. An unknown name clears
  /// the track (leaving it with no current animation) and returns null.
  TrackEntry* setAnimation(int track, const std::string& name, bool loop);
  TrackEntry* setAnimation(int track, const Animation* animation, bool loop);
  /// Queues `name` behind the track's last entry (on an empty track it is set, starting after
  /// `delay` seconds when that is positive). delay > 0: seconds of the previous entry's play;
  /// delay ≤ 0: when the previous entry ends (a looping one: at its next loop end) plus delay.
  /// An unknown name changes nothing and returns null.
  TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
  TrackEntry* addAnimation(int track, const Animation* animation, bool loop, float delay);
  /// Removes the track's entries; the pose stays as it is.
  void clearTrack(int track);
  void clearTracks();

  /// Advances every track by dt seconds (times the time scale), starting queued entries whose
  /// time has come; the surplus of a frame carries into the entry that starts.
  void update(float dt);
  /// Poses the skeleton from every track, lowest first. An entry that ended during the last update
  /// is first applied up to its end, so its last keys are never skipped.
  void apply(Skeleton& skeleton);

  /// The track's current entry, or null.
  TrackEntry* getCurrent(int track);
  const TrackEntry* getCurrent(int track) const;
  /// Queued entries waiting behind the current one.
  int queuedCount(int track) const;
  int trackCount() const { return static_cast<int>(tracks_.size()); }

  /// Multiplies every frame time (1 = as authored; 0.4 plays at 0.4 of the speed).
  void setTimeScale(float s) { timeScale_ = s; }
  float getTimeScale() const { return timeScale_; }

  const SkeletonData& data() const { return *data_; }

 private:
  struct Track {
    std::unique_ptr<TrackEntry> current;
    std::deque<std::unique_ptr<TrackEntry>> queue;
    std::vector<std::unique_ptr<TrackEntry>> ended;  // ended in update, awaiting their last apply
  };
  Track* track(int index, bool create);
  const Track* track(int index) const;

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Track> tracks_;
  float timeScale_ = 1;
};

}  // namespace engine::skel
