/*
 * Boxes a transformed rectangle by mapping its four corners and taking their extremes.
 */
#include "engine/core/Types.h"

#include <algorithm>

namespace engine {

Rect transformRect(const Rect& r, const Affine& t) {
  Vec2 p[4] = {t.apply({r.minX(), r.minY()}), t.apply({r.maxX(), r.minY()}),
               t.apply({r.minX(), r.maxY()}), t.apply({r.maxX(), r.maxY()})};
  // Starts from a real corner: zeros would stretch the box to the origin.
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Vec2& q : p) {
    x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
