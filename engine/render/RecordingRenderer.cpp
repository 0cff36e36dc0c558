/*
 * Keeps a copy of each draw call so that a frame can be queried after it was drawn. beginFrame
 * empties the list, beginTarget and endTarget move a nesting depth that drawTriangles stamps on
 * each call, and the queries search the list from its front.
 */
#include "engine/render/RecordingRenderer.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace engine {

Rect DrawCall::bounds() const {
  if (vertices.empty()) return {};
  // Starting from a real vertex keeps the origin out of the box: x values 10 and 30 give x 10,
  // width 20.
  float x0 = vertices[0].pos.x, x1 = x0, y0 = vertices[0].pos.y, y1 = y0;
  for (const Vertex& v : vertices) {
    x0 = std::min(x0, v.pos.x);
    x1 = std::max(x1, v.pos.x);
    y0 = std::min(y0, v.pos.y);
    y1 = std::max(y1, v.pos.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void RecordingRenderer::beginFrame(Size design) {
  calls_.clear();
  design_ = design;
  depth_ = 0;
}

void RecordingRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                                      const uint16_t* indices, int indexCount, BlendMode blend) {
  DrawCall c;
  c.texture = texture ? texture->name() : std::string();
  // Not retained, so it is usable only while the texture lives; the copied name outlasts it.
  c.texturePtr = texture;
  if (vertices && vertexCount > 0) c.vertices.assign(vertices, vertices + vertexCount);
  if (indices && indexCount > 0) c.indices.assign(indices, indices + indexCount);
  c.blend = blend;
  c.target = depth_;
  calls_.push_back(std::move(c));
}

void RecordingRenderer::beginTarget(Texture*, Color4B) { ++depth_; }

void RecordingRenderer::endTarget() {
  // An unmatched endTarget leaves the depth at 0, so later calls still count as the screen's.
  if (depth_ > 0) --depth_;
}

void RecordingRenderer::endFrame() { ++frames_; }

std::vector<std::string> RecordingRenderer::textureOrder() const {
  std::vector<std::string> out;
  for (const DrawCall& c : calls_) {
    if (c.target == 0) out.push_back(c.texture);
  }
  return out;
}

int RecordingRenderer::indexOf(const std::string& texture) const {
  // Searches calls into render targets too, unlike textureOrder().
  for (size_t i = 0; i < calls_.size(); ++i) {
    if (calls_[i].texture == texture) return static_cast<int>(i);
  }
  return -1;
}

const DrawCall* RecordingRenderer::find(const std::string& texture) const {
  int i = indexOf(texture);
  // Points into calls_, so a later draw call, beginFrame or clear() can invalidate it.
  return i < 0 ? nullptr : &calls_[static_cast<size_t>(i)];
}

int RecordingRenderer::count(const std::string& texture) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                        [&](const DrawCall& c) { return c.texture == texture; }));
}

}  // namespace engine
