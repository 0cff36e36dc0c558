/*
 * Creates scenes sized to the director's window and computes the black ring that makes the round
 * fade. A transition object only keeps the incoming scene alive and remembers the duration. The
 * drawing is static and stateless: drawIris() gets the hole's radius for a given progress from
 * irisRadius() and submits the whole ring as one triangle batch.
 */
#include "engine/core/Scene.h"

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

void TransitionRoundFade::drawIris(Renderer& r, Size design, float progress) {
  float inner = irisRadius(design, progress);
  float outer = irisRadius(design, 0) * 2 + 16;  // well past every corner
  Vec2 c{design.width / 2, design.height / 2};
  const Color4B black{0, 0, 0, 255};
  std::vector<Vertex> v;
  std::vector<uint16_t> idx;
  v.reserve(kSegments * 2);
  for (int i = 0; i < kSegments; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / kSegments;
    Vec2 dir{std::cos(a), std::sin(a)};
    v.push_back({c + dir * inner, {0, 0}, black});
    v.push_back({c + dir * outer, {0, 0}, black});
  }
  for (int i = 0; i < kSegments; ++i) {
    uint16_t i0 = static_cast<uint16_t>(2 * i), o0 = static_cast<uint16_t>(2 * i + 1);
    // The modulo closes the ring: segment 63 joins vertices 126 and 127 to 0 and 1.
    uint16_t i1 = static_cast<uint16_t>(2 * ((i + 1) % kSegments));
    uint16_t o1 = static_cast<uint16_t>(i1 + 1);
    idx.insert(idx.end(), {i0, o0, o1, i0, o1, i1});
  }
  r.drawTriangles(nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                  static_cast<int>(idx.size()), BlendMode::Normal);
}

}  // namespace engine
