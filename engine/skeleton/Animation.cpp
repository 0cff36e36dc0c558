/*
 * Samples keyed timelines and writes the results into a skeleton's bones, slots and draw order.
 * Animation::apply turns track time into a KeyWindow and hands it to each timeline in list order,
 * so where two write the same property the later one wins. Bone and colour timelines sample their
 * curves at the window's time and start from setup values, while attachment and draw order
 * timelines ask KeyWindow::lastPassed whether a key was reached since the previous application. No
 * playback state is kept here; the caller supplies both track times.
 */
#include "engine/skeleton/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace engine::skel {

namespace {

// Index of the last key at or before t, −1 when t is before the first.
int keyAtOrBefore(const std::vector<float>& times, float t) {
  // upper_bound finds the first key later than t, so the answer is the one before it. Among keys
  // sharing a time the last wins: times 0, 1, 1, 2 with t = 1 give 3 − 1 = 2.
  return static_cast<int>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
}

float cubic(float p0, float p1, float p2, float p3, float s) {
  float u = 1 - s;
  return u * u * u * p0 + 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s * p3;
}

// The value of a bezier segment at time t: find the curve parameter whose time is t (the control
// times lie within the segment, so time grows with the parameter), then take its value.
float bezierValue(float t, float t0, float t1, float t2, float t3, float v0, float v1, float v2,
                  float v3) {
  // Bisection: 24 halvings narrow the parameter to about 6e-8, near the limit of a float, at a
  // fixed cost. It works only while time rises with the parameter.
  float lo = 0, hi = 1;
  for (int i = 0; i < 24; ++i) {
    float mid = (lo + hi) / 2;
    if (cubic(t0, t1, t2, t3, mid) < t) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return cubic(v0, v1, v2, v3, (lo + hi) / 2);
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

int KeyWindow::lastPassed(const std::vector<float>& times) const {
  if (times.empty()) return -1;
  // Keys of the new pass are more recent than those left at the end of the old one, so they are
  // looked up first. With duration 2, last 1.5, time 0.2 and keys at 0.5 and 1.8, no key lies at
  // or before 0.2; the tail is tried and 1.8 > 1.5 returns index 1.
  if (wrapped) {
    int head = keyAtOrBefore(times, time);
    if (head >= 0) return head;
    int tail = keyAtOrBefore(times, duration);
    return tail >= 0 && times[static_cast<size_t>(tail)] > last ? tail : -1;
  }
  int i = keyAtOrBefore(times, time);
  // Strictly later than `last`, so a key applied in the previous window is not applied again.
  return i >= 0 && times[static_cast<size_t>(i)] > last ? i : -1;
}

void CurveTimeline::valuesAt(float time, float* out) const {
  size_t n = times.size();
  int found = keyAtOrBefore(times, time);
  size_t i = found < 0 ? 0 : static_cast<size_t>(found);
  size_t ch = static_cast<size_t>(channels);
  const float* v0 = &values[i * ch];
  // The last key has no segment after it, so its values hold; this also keeps v1 and t1 from
  // reading past the end.
  if (i + 1 >= n || curves[i] == CurveType::Stepped) {
    std::copy(v0, v0 + ch, out);
    return;
  }
  const float* v1 = &values[(i + 1) * ch];
  float t0 = times[i], t1 = times[i + 1];
  if (curves[i] == CurveType::Linear) {
    float f = t1 > t0 ? (time - t0) / (t1 - t0) : 0;
    for (size_t c = 0; c < ch; ++c) out[c] = v0[c] + (v1[c] - v0[c]) * f;
    return;
  }
  for (size_t c = 0; c < ch; ++c) {
    // The index counts every key, whatever its curve type, so linear and stepped keys take up room
    // here too. With 2 channels, key 1 and channel 1 start at (1 · 2 + 1) · 4 = 12.
    const float* b = &bezier[(i * ch + c) * 4];
    out[c] = bezierValue(time, t0, b[0], b[2], t1, v0[c], b[1], b[3], v1[c]);
  }
}

BoneTimeline::BoneTimeline(Property p, int boneIndex)
    : CurveTimeline(p == Property::Translate || p == Property::Scale || p == Property::Shear ? 2 : 1),
      property(p),
      bone(boneIndex) {}

// Keyed values are relative to the setup pose: added for rotation, translation and shear,
// multiplied for scale. The sum or product is assigned, not accumulated, so repeated calls don't
// drift.
void BoneTimeline::apply(Skeleton& skeleton, const KeyWindow& window) const {
  if (times.empty()) return;
  Bone& b = skeleton.bones()[static_cast<size_t>(bone)];
  const BoneData& d = b.data();
  // Before the first key the property holds its setup value.
  float v[2] = {0, 0};
  bool before = window.time < times[0];
  if (!before) valuesAt(window.time, v);
  bool scale = property == Property::Scale || property == Property::ScaleX || property == Property::ScaleY;
  // The neutral value of a factor is 1; a 0 would collapse the bone until its first key.
  if (before && scale) v[0] = v[1] = 1;
  switch (property) {
    case Property::Rotate: b.rotation = d.rotation + v[0]; break;
    case Property::Translate: b.x = d.x + v[0]; b.y = d.y + v[1]; break;
    case Property::TranslateX: b.x = d.x + v[0]; break;
    case Property::TranslateY: b.y = d.y + v[0]; break;
    case Property::Scale: b.scaleX = d.scaleX * v[0]; b.scaleY = d.scaleY * v[1]; break;
    case Property::ScaleX: b.scaleX = d.scaleX * v[0]; break;
    case Property::ScaleY: b.scaleY = d.scaleY * v[0]; break;
    case Property::Shear: b.shearX = d.shearX + v[0]; b.shearY = d.shearY + v[1]; break;
    case Property::ShearX: b.shearX = d.shearX + v[0]; break;
    case Property::ShearY: b.shearY = d.shearY + v[0]; break;
  }
}

namespace {
int colorChannels(SlotColorTimeline::Channels c) {
  switch (c) {
    case SlotColorTimeline::Channels::Rgba: return 4;
    case SlotColorTimeline::Channels::Rgb: return 3;
    case SlotColorTimeline::Channels::Alpha: return 1;
    case SlotColorTimeline::Channels::Rgba2: return 7;
    case SlotColorTimeline::Channels::Rgb2: return 6;
  }
  return 4;
}
}  // namespace

SlotColorTimeline::SlotColorTimeline(Channels c, int slotIndex)
    : CurveTimeline(colorChannels(c)), kind(c), slot(slotIndex) {}

void SlotColorTimeline::apply(Skeleton& skeleton, const KeyWindow& window) const {
  if (times.empty()) return;
  Slot& s = skeleton.slots()[static_cast<size_t>(slot)];
  Color light = s.data().color, dark = s.data().dark;
  if (window.time >= times[0]) {
    // Room for the widest kind, Rgba2 with 7 channels; valuesAt checks no bound.
    float v[7] = {};
    valuesAt(window.time, v);
    switch (kind) {
      case Channels::Rgba:
        light = {clamp01(v[0]), clamp01(v[1]), clamp01(v[2]), clamp01(v[3])};
        break;
      case Channels::Rgb:
        // Keeping the slot's current alpha lets an Alpha timeline on the same slot work beside
        // this one, in either order.
        light = {clamp01(v[0]), clamp01(v[1]), clamp01(v[2]), s.color.a};
        break;
      case Channels::Alpha:
        light = s.color;
        light.a = clamp01(v[0]);
        break;
      case Channels::Rgba2:
        light = {clamp01(v[0]), clamp01(v[1]), clamp01(v[2]), clamp01(v[3])};
        dark = {clamp01(v[4]), clamp01(v[5]), clamp01(v[6]), 1};
        break;
      case Channels::Rgb2:
        light = {clamp01(v[0]), clamp01(v[1]), clamp01(v[2]), s.color.a};
        dark = {clamp01(v[3]), clamp01(v[4]), clamp01(v[5]), 1};
        break;
    }
  } else {
    // Before the first key: setup values for the channels this timeline owns.
    if (kind == Channels::Rgb || kind == Channels::Rgb2) light.a = s.color.a;
    if (kind == Channels::Alpha) {
      float a = light.a;
      light = s.color;
      light.a = a;
    }
  }
  s.color = light;
  if (kind == Channels::Rgba2 || kind == Channels::Rgb2) s.dark = dark;
}

void AttachmentTimeline::apply(Skeleton& skeleton, const KeyWindow& window) const {
  int i = window.lastPassed(times);
  if (i < 0) return;
  Slot& s = skeleton.slots()[static_cast<size_t>(slot)];
  const std::string& key = names[static_cast<size_t>(i)];
  s.attachment = key.empty() ? nullptr : skeleton.getAttachment(slot, key);
}

void DrawOrderTimeline::apply(Skeleton& skeleton, const KeyWindow& window) const {
  int i = window.lastPassed(times);
  if (i < 0) return;
  const std::vector<int>& order = orders[static_cast<size_t>(i)];
  std::vector<Slot*>& drawOrder = skeleton.drawOrder();
  std::vector<Slot>& slots = skeleton.slots();
  for (size_t k = 0; k < drawOrder.size(); ++k) {
    // Only the pointers are rearranged; the slots stay where they are. A non-empty order needs an
    // index for every draw position.
    drawOrder[k] = &slots[order.empty() ? k : static_cast<size_t>(order[k])];
  }
}

void Animation::apply(Skeleton& skeleton, float lastTrackTime, float trackTime, bool loop) const {
  KeyWindow w;
  w.duration = duration;
  if (loop && duration > 0) {
    w.time = std::fmod(trackTime, duration);
    if (lastTrackTime >= 0) {
      w.last = std::fmod(lastTrackTime, duration);
      // With duration 2, going from 1.9 to 2.0 gives time 0 and floor(1) > floor(0.95), so the
      // window wraps and a key at exactly 2 still falls in it.
      w.wrapped = std::floor(trackTime / duration) > std::floor(lastTrackTime / duration);
    }
  } else {
    w.time = std::min(trackTime, duration);
    // Past the end, last and time both equal the duration, so no key is newly passed and the final
    // pose holds.
    w.last = lastTrackTime < 0 ? -1 : std::min(lastTrackTime, duration);
  }
  for (const auto& t : timelines) t->apply(skeleton, w);
}

}  // namespace engine::skel
