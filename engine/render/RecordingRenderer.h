// A renderer that draws nothing and records every draw call (picture, vertices, blend mode, target) in
// order, so tests can assert what was drawn where and in which order. Game thread only.
#pragma once
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

struct DrawCall {
  std::string texture;               // the picture's name; empty for flat colour
  const Texture* texturePtr = nullptr;
  std::vector<Vertex> vertices;      // as given, in the target's coordinates
  std::vector<uint16_t> indices;
  BlendMode blend = BlendMode::Normal;
  int target = 0;                    // 0: the screen; n: the n-th nested render target
  /// The axis-aligned box around the vertices.
  Rect bounds() const;
  /// The first vertex's colour (sprites tint all four alike).
  Color4B color() const { return vertices.empty() ? Color4B{} : vertices[0].color; }
};

class RecordingRenderer : public Renderer {
 public:
  void beginFrame(Size design) override;
  void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                     const uint16_t* indices, int indexCount, BlendMode blend) override;
  void beginTarget(Texture* target, Color4B clear) override;
  void endTarget() override;
  void endFrame() override;

  /// The calls since the latest beginFrame (render-target drawing between frames is kept too).
  const std::vector<DrawCall>& calls() const { return calls_; }
  /// Picture names of the screen's calls, in draw order (flat colour shows as "").
  std::vector<std::string> textureOrder() const;
  /// Index in calls() of the first call drawing `texture`, or -1.
  int indexOf(const std::string& texture) const;
  /// The first call drawing `texture`, or null.
  const DrawCall* find(const std::string& texture) const;
  int count(const std::string& texture) const;
  int frameCount() const { return frames_; }
  Size designSize() const { return design_; }
  void clear() { calls_.clear(); }

 private:
  std::vector<DrawCall> calls_;
  int frames_ = 0;
  int depth_ = 0;
  Size design_;
};

}  // namespace engine
