// The renderer interface: the scene graph emits textured, coloured triangles with a blend mode, in
// draw order. Backends: the GLES2 one (SDL's renderer) and a recorder for tests. Game thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

class Texture;

enum class BlendMode : uint8_t {
  Normal,         // src·α + dst·(1−α)
  Additive,       // src·α + dst
  Premultiplied,  // src + dst·(1−α)
  Multiply,
  Screen,
};

/// Position in the current target's coordinates (design units for the screen, pixels for a
/// render texture; y up), texture coordinates 0–1 with v = 0 at the picture's top row, colour tint.
struct Vertex {
  Vec2 pos;
  Vec2 uv;
  Color4B color;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  /// Starts a frame on the screen: `design` is the coordinate space that fills the window.
  virtual void beginFrame(Size design) = 0;
  /// Draws triangles; `texture` null draws flat colour. Indices refer to `vertices`.
  virtual void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                             const uint16_t* indices, int indexCount, BlendMode blend) = 0;
  /// Redirects drawing into a render-target texture until endTarget(); coordinates are its pixels.
  virtual void beginTarget(Texture* target, Color4B clear) = 0;
  virtual void endTarget() = 0;
  /// Finishes the frame (presents it, for a window).
  virtual void endFrame() = 0;
  /// Asks that what is drawn on the screen from now on be cut to `box` (design units), as it is
  /// covered opaque everywhere else (by the round fade's black): a backend whose cost is the pixels
  /// it fills leaves out the rest. Render targets are never cut. `clipScreen(nullptr)` ends it. A
  /// backend may draw everything.
  virtual void clipScreen(const Rect* box) { (void)box; }

  /// Draws one quad: corners in order bottom-left, bottom-right, top-right, top-left.
  void drawQuad(const Texture* texture, const Vertex corners[4], BlendMode blend);
};

}  // namespace engine
