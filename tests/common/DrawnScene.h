// What a child sees of a frame, from the draw calls the recording renderer kept: the picture drawn on
// top at a scene point, and the scene points where a picture shows opaque pixels. Each call's
// triangles are mapped back to their picture's pixels, so transparent margins, rotations, scales,
// atlas regions and tints all count as they would on the screen. Game thread only; the pictures must
// still be loaded (take it right after the frame).
#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/RecordingRenderer.h"
#include "engine/render/Texture.h"

namespace game_test {

class DrawnScene {
 public:
  /// Opaque enough to count as seen (of 255).
  static constexpr int kSeen = 128;

  explicit DrawnScene(const engine::RecordingRenderer& r) {
    for (const engine::DrawCall& c : r.calls())
      if (c.target == 0) calls_.push_back(c);
  }

  struct Hit {
    int call = -1;          // index in draw order
    std::string picture;    // the picture's name
    engine::Color4B texel;  // the picture's pixel there, tinted by the vertex colour
  };

  /// The topmost call that shows an opaque pixel at `p`, skipping calls `skip` rejects; none if
  /// nothing is drawn there. `below` limits the search to calls drawn before that index.
  std::optional<Hit> topAt(engine::Vec2 p, int below = -1,
                           const std::function<bool(const std::string&)>& skip = {}) const {
    const int last = below < 0 ? static_cast<int>(calls_.size()) : below;
    for (int i = last - 1; i >= 0; --i) {
      if (skip && skip(calls_[static_cast<size_t>(i)].texture)) continue;
      const auto t = texelAt(i, p);
      if (t && t->a >= kSeen) return Hit{i, calls_[static_cast<size_t>(i)].texture, *t};
    }
    return std::nullopt;
  }

  /// The indices of the calls drawing `picture`, in draw order.
  std::vector<int> callsOf(const std::string& picture) const {
    std::vector<int> out;
    for (size_t i = 0; i < calls_.size(); ++i)
      if (calls_[i].texture == picture) out.push_back(static_cast<int>(i));
    return out;
  }

  /// Scene points of call `i` on a grid `step` units apart where its own pixel is opaque.
  std::vector<engine::Vec2> opaquePoints(int i, float step = 2) const {
    std::vector<engine::Vec2> out;
    const engine::Rect b = calls_[static_cast<size_t>(i)].bounds();
    for (float y = std::floor(b.minY()); y <= b.maxY(); y += step)
      for (float x = std::floor(b.minX()); x <= b.maxX(); x += step) {
        const auto t = texelAt(i, {x, y});
        if (t && t->a >= kSeen) out.push_back({x, y});
      }
    return out;
  }

  /// The box around the opaque pixels of call `i` (empty when it shows none).
  engine::Rect opaqueBox(int i, float step = 1) const {
    const std::vector<engine::Vec2> pts = opaquePoints(i, step);
    if (pts.empty()) return {};
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const engine::Vec2& q : pts) {
      x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }

  /// The share of call `i`'s opaque pixels that are on top of the frame (not covered by later calls).
  double visibleShare(int i, float step = 2) const {
    const std::vector<engine::Vec2> pts = opaquePoints(i, step);
    if (pts.empty()) return 0;
    int seen = 0;
    for (const engine::Vec2& q : pts) {
      const auto top = topAt(q);
      seen += top && top->call == i;
    }
    return static_cast<double>(seen) / static_cast<double>(pts.size());
  }

  /// Call `i`'s pixel (tinted) at scene point `p`, if one of its triangles covers `p`.
  std::optional<engine::Color4B> texelAt(int i, engine::Vec2 p) const {
    const engine::DrawCall& c = calls_[static_cast<size_t>(i)];
    if (!c.texturePtr || c.texturePtr->pixels().empty()) return std::nullopt;
    for (size_t k = 0; k + 2 < c.indices.size(); k += 3)
      if (const auto t = triangleTexel(c, k, p)) return t;
    return std::nullopt;
  }

  /// Call `i`'s pixel at `p` as the screen shows it where its own triangles overlap: the last of
  /// them that is opaque there (a skeleton draws all its parts in one call, later parts over
  /// earlier ones), else the last that covers `p`.
  std::optional<engine::Color4B> shownTexelAt(int i, engine::Vec2 p) const {
    const engine::DrawCall& c = calls_[static_cast<size_t>(i)];
    if (!c.texturePtr || c.texturePtr->pixels().empty()) return std::nullopt;
    std::optional<engine::Color4B> last;
    for (size_t k = c.indices.size() / 3 * 3; k >= 3; k -= 3) {
      const auto t = triangleTexel(c, k - 3, p);
      if (!t) continue;
      if (t->a >= kSeen) return t;
      if (!last) last = t;
    }
    return last;
  }

  const std::vector<engine::DrawCall>& calls() const { return calls_; }

 private:
  /// The pixel (tinted) that the triangle at `k` of call `c` puts at `p`, if it covers `p`.
  static std::optional<engine::Color4B> triangleTexel(const engine::DrawCall& c, size_t k, engine::Vec2 p) {
    const engine::Vertex& a = c.vertices[c.indices[k]];
    const engine::Vertex& b = c.vertices[c.indices[k + 1]];
    const engine::Vertex& d = c.vertices[c.indices[k + 2]];
    const float den = (b.pos.y - d.pos.y) * (a.pos.x - d.pos.x) + (d.pos.x - b.pos.x) * (a.pos.y - d.pos.y);
    if (std::fabs(den) < 1e-6f) return std::nullopt;
    const float l1 = ((b.pos.y - d.pos.y) * (p.x - d.pos.x) + (d.pos.x - b.pos.x) * (p.y - d.pos.y)) / den;
    const float l2 = ((d.pos.y - a.pos.y) * (p.x - d.pos.x) + (a.pos.x - d.pos.x) * (p.y - d.pos.y)) / den;
    const float l3 = 1 - l1 - l2;
    constexpr float e = -1e-4f;
    if (l1 < e || l2 < e || l3 < e) return std::nullopt;
    const float u = l1 * a.uv.x + l2 * b.uv.x + l3 * d.uv.x;
    const float v = l1 * a.uv.y + l2 * b.uv.y + l3 * d.uv.y;
    const engine::Texture& t = *c.texturePtr;
    const int px = std::clamp(static_cast<int>(u * static_cast<float>(t.width())), 0, t.width() - 1);
    const int py = std::clamp(static_cast<int>(v * static_cast<float>(t.height())), 0, t.height() - 1);
    const engine::Color4B q = t.pixelAt(px, py);
    const engine::Color4B tint = a.color;
    return engine::Color4B{static_cast<uint8_t>(q.r * tint.r / 255), static_cast<uint8_t>(q.g * tint.g / 255),
                           static_cast<uint8_t>(q.b * tint.b / 255), static_cast<uint8_t>(q.a * tint.a / 255)};
  }

  std::vector<engine::DrawCall> calls_;
};

/// The frame a world's scene draws next: one frame stepped and read.
template <class World>
DrawnScene drawn(World& world) {
  world.driver().step();
  return DrawnScene(world.driver().recorder());
}

/// How far apart two boxes lie: 0 where they touch or overlap, else the larger of the gaps across
/// and up.
inline float gap(const engine::Rect& a, const engine::Rect& b) {
  const float dx = std::max({0.0f, b.minX() - a.maxX(), a.minX() - b.maxX()});
  const float dy = std::max({0.0f, b.minY() - a.maxY(), a.minY() - b.maxY()});
  return std::max(dx, dy);
}

}  // namespace game_test
