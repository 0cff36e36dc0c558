/*
 * Splits a quad into two triangles sharing the diagonal from corner 0 to 2.
 */
#include "engine/render/Renderer.h"

namespace engine {

void Renderer::drawQuad(const Texture* texture, const Vertex corners[4], BlendMode blend) {
  static const uint16_t kIdx[6] = {0, 1, 2, 0, 2, 3};
  drawTriangles(texture, corners, 4, kIdx, 6, blend);
}

}  // namespace engine
