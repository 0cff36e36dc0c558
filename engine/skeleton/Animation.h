// Skeleton animations: keyed timelines for bone rotation, translation, scale and shear, slot colour,
// slot attachment and draw order, and how one animation poses a skeleton at a given time.
// Data is read-only once read; apply() runs on the thread that owns the skeleton (the game thread).
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine::skel {

class Skeleton;

/// The stretch of animation time one application covers. Continuous timelines pose at `time`;
/// stepped ones (attachment, draw order) apply the keys passed in it, so a key is honoured at the
/// moment it is reached and a picture swapped in by code stays until a key actually changes it.
struct KeyWindow {
  float last = -1;     // animation time of the previous application; −1: the entry just started
  float time = 0;      // animation time now
  float duration = 0;  // the animation's length
  bool wrapped = false;  // a loop ended in between: keys in (last, duration] then [0, time]
  /// Index of the last key passed in this window, or −1 when none was.
  int lastPassed(const std::vector<float>& times) const;
};

enum class CurveType : uint8_t { Linear, Stepped, Bezier };

class Timeline {
 public:
  virtual ~Timeline() = default;
  virtual void apply(Skeleton& skeleton, const KeyWindow& window) const = 0;
  /// Time of the last key, seconds.
  float lastKeyTime() const { return times.empty() ? 0 : times.back(); }

  std::vector<float> times;  // key times in seconds, non-decreasing
};

/// Keys of one or more float channels with a curve shaping the segment that starts at each key.
class CurveTimeline : public Timeline {
 public:
  explicit CurveTimeline(int channelCount) : channels(channelCount) {}
  /// Values of every channel at `time` (which is not before the first key).
  void valuesAt(float time, float* out) const;

  int channels;
  std::vector<float> values;     // channels per key
  std::vector<CurveType> curves;  // per key
  /// Per key and channel, for bezier keys: the two control points in absolute time and value
  /// (time1, value1, time2, value2).
  std::vector<float> bezier;
};

class BoneTimeline : public CurveTimeline {
 public:
  enum class Property : uint8_t { Rotate, Translate, TranslateX, TranslateY, Scale, ScaleX, ScaleY,
                                  Shear, ShearX, ShearY };
  BoneTimeline(Property p, int boneIndex);
  void apply(Skeleton& skeleton, const KeyWindow& window) const override;

  Property property;
  int bone;
};

class SlotColorTimeline : public CurveTimeline {
 public:
  /// Rgba: r, g, b, a. Rgb: r, g, b. Alpha: a. Rgba2: r, g, b, a and dark r, g, b. Rgb2: r, g, b
  /// and dark r, g, b.
  enum class Channels : uint8_t { Rgba, Rgb, Alpha, Rgba2, Rgb2 };
  SlotColorTimeline(Channels c, int slotIndex);
  void apply(Skeleton& skeleton, const KeyWindow& window) const override;

  Channels kind;
  int slot;
};

class AttachmentTimeline : public Timeline {
 public:
  void apply(Skeleton& skeleton, const KeyWindow& window) const override;

  int slot = 0;
  std::vector<std::string> names;  // per key; empty: no attachment
};

class DrawOrderTimeline : public Timeline {
 public:
  void apply(Skeleton& skeleton, const KeyWindow& window) const override;

  std::vector<std::vector<int>> orders;  // per key: slot indices back to front; empty: setup order
};

class Animation {
 public:
  /// Poses the skeleton for an entry whose track time went from `lastTrackTime` (−1 at its first
  /// application) to `trackTime`. A looping animation repeats; one that doesn't holds its last frame.
  void apply(Skeleton& skeleton, float lastTrackTime, float trackTime, bool loop) const;

  std::string name;
  float duration = 0;  // seconds: the time of the last key of any timeline
  std::vector<std::unique_ptr<Timeline>> timelines;
};

}  // namespace engine::skel
