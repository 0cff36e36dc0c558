#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

Scene::Scene() {
  anchor_ = {0.5f, 0.5f};
  ignoreAnchor_ = true;
  contentSize_ = Director::shared().winSize();
}

Scene* Scene::create() { return make<Scene>(); }

bool Scene::init() {
  setContentSize(Director::shared().winSize());
  return true;
}

TransitionRoundFade* TransitionRoundFade::create(float duration, Scene* incoming) {
  if (!incoming) {
    log("TransitionRoundFade: the incoming scene is null");
    return nullptr;
  }
  auto* t = make<TransitionRoundFade>();
  // Our own reference, given back in the destructor: an autoreleased incoming scene would
  // otherwise be freed at the next drain while the fade still points to it.
  incoming->retain();
  t->incoming_ = incoming;
  t->duration_ = duration > 0 ? duration : 0;
  return t;
}

TransitionRoundFade::~TransitionRoundFade() {
  if (incoming_) incoming_->release();
}

namespace {
constexpr int kSegments = 64;
}

float TransitionRoundFade::irisRadius(Size design, float progress) {
  // Half the diagonal reaches the corners; the polygon's edges lie a little inside its corners, so
  // the fully open iris is widened to keep the screen's corners clear.
  float full = 0.5f * std::sqrt(design.width * design.width + design.height * design.height);
  // For 800 × 600 the half diagonal is 500; the division gives about 500.6 and the margin 501.6.
  full = full / std::cos(kPi / kSegments) + 1;
  // Falls from 1 to 0 and rises again: 0.25 and 0.75 both give 0.5. Progress outside 0–1 is
  // clamped below.
  float open = progress < 0.5f ? 1 - progress * 2 : progress * 2 - 1;
  if (open < 0) open = 0;
  if (open > 1) open = 1;
  return full * open;
}

namespace {

// Sutherland–Hodgman: what of the convex polygon `poly` lies inside the rectangle [0, w] × [0, h].
void cutToScreen(std::vector<Vertex>& poly, std::vector<Vertex>& scratch, float w, float h) {
  for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
    auto dist = [edge, w, h](const Vertex& v) {
      switch (edge) {
        case 0: return v.pos.x;
        case 1: return w - v.pos.x;
        case 2: return v.pos.y;
        default: return h - v.pos.y;
      }
    };
    scratch.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
      const Vertex& p = poly[i];
      const Vertex& q = poly[(i + 1) % poly.size()];
      const float dp = dist(p), dq = dist(q);
      if (dp >= 0) scratch.push_back(p);
      if ((dp >= 0) != (dq >= 0)) {
        const float t = dp / (dp - dq);
        scratch.push_back({p.pos + (q.pos - p.pos) * t, {0, 0}, p.color});
      }
    }
    poly.swap(scratch);
  }
}

}  // namespace

void TransitionRoundFade::drawIris(Renderer& r, Size design, float progress) {
  const float inner = irisRadius(design, progress);
  const float outer = irisRadius(design, 0) * 2 + 16;  // well past every corner
  const Vec2 c{design.width / 2, design.height / 2};
  const Color4B black{0, 0, 0, 255};
  // Each segment of the ring is cut to the screen: the rasteriser fills only what shows (the whole
  // ring would be some seven screens of black).
  std::vector<Vertex> v, poly, scratch;
  std::vector<uint16_t> idx;
  auto corner = [&](int i, float radius) {
    const float a = 2 * kPi * static_cast<float>(i % kSegments) / kSegments;
    return Vertex{c + Vec2{std::cos(a), std::sin(a)} * radius, {0, 0}, black};
  };
  for (int i = 0; i < kSegments; ++i) {
    poly = {corner(i, inner), corner(i, outer), corner(i + 1, outer), corner(i + 1, inner)};
    cutToScreen(poly, scratch, design.width, design.height);
    if (poly.size() < 3) continue;
    const auto first = static_cast<uint16_t>(v.size());
    v.insert(v.end(), poly.begin(), poly.end());
    for (size_t k = 1; k + 1 < poly.size(); ++k) {
      idx.insert(idx.end(), {first, static_cast<uint16_t>(first + k), static_cast<uint16_t>(first + k + 1)});
    }
  }
  if (idx.empty()) return;
  r.drawTriangles(nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()),
                  BlendMode::Normal);
}

Rect TransitionRoundFade::irisBox(Size design, float progress) {
  const float radius = irisRadius(design, progress) + 2;  // a pixel's edge more, whatever the scale
  const float left = std::max(0.0f, design.width / 2 - radius), bottom = std::max(0.0f, design.height / 2 - radius);
  const float right = std::min(design.width, design.width / 2 + radius);
  const float top = std::min(design.height, design.height / 2 + radius);
  return Rect{left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

}  // namespace engine
