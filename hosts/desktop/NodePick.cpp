#include "hosts/desktop/NodePick.h"

#include <algorithm>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Sprite.h"

namespace desktop {
namespace {

// A background covers most of the screen; a finger aimed at it is a tap anywhere.
constexpr float kLargestShare = 0.4f;

// A picture shown at most this often is one of a kind (a tool), not a decoration.
constexpr size_t kMostOfATool = 2;

struct Group {
  std::string what;
  std::vector<engine::Vec2> points;
  bool lit = true;           // every node of it fully opaque
  bool transparent = true;   // every node of it at opacity 0
};

using NodeSet = std::unordered_set<const engine::Node*>;

// `skip`: nodes left out (their children are still looked at).
void collect(const engine::Node& n, const engine::Affine& parentWorld, const engine::Rect& screen,
             PickKind kind, bool isRoot, const NodeSet* skip, std::vector<Group>& groups) {
  if (!n.isVisible()) return;
  const engine::Affine world = parentWorld * n.nodeToParentTransform();
  const engine::Size size = n.getContentSize();
  const bool drawn = kind == PickKind::Target || n.getOpacity() > 0;
  const bool skipped = skip && skip->count(&n);
  if (!isRoot && drawn && !skipped && size.width > 0 && size.height > 0) {
    // The box in parent space, taken to the world by the parent's transform.
    const engine::Rect box = engine::transformRect(n.boundingBox(), parentWorld);
    const float x0 = std::max(box.minX(), screen.minX()), x1 = std::min(box.maxX(), screen.maxX());
    const float y0 = std::max(box.minY(), screen.minY()), y1 = std::min(box.maxY(), screen.maxY());
    const float shown = (x1 - x0) * (y1 - y0);
    if (x1 > x0 && y1 > y0 && shown < kLargestShare * screen.size.width * screen.size.height) {
      std::string what = n.kindName();
      if (auto* s = dynamic_cast<const engine::Sprite*>(&n); s && !s->textureName().empty()) {
        what = s->textureName();
      }
      auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) { return x.what == what; });
      if (g == groups.end()) g = groups.insert(groups.end(), Group{what, {}});
      g->points.push_back({(x0 + x1) / 2, (y0 + y1) / 2});
      g->lit = g->lit && n.getOpacity() == 255;
      g->transparent = g->transparent && n.getOpacity() == 0;
    }
  }
  for (const engine::Node* c : n.getChildren()) collect(*c, world, screen, kind, false, skip, groups);
}

}  // namespace

void shownNodes(const engine::Node& root, NodeSet& out) {
  if (!root.isVisible()) return;
  out.insert(&root);
  for (const engine::Node* c : root.getChildren()) shownNodes(*c, out);
}

bool pickNode(const engine::Node& root, engine::Size screen, PickKind kind, std::uint64_t k,
              NodePick& out, const NodeSet* shownBefore) {
  const engine::Rect onScreen(0, 0, screen.width, screen.height);
  std::vector<Group> groups;
  if (kind == PickKind::Target && shownBefore && (k & 2)) {
    collect(root, engine::Affine::identity(), onScreen, kind, true, shownBefore, groups);
  }
  if (groups.empty()) collect(root, engine::Affine::identity(), onScreen, kind, true, nullptr, groups);
  // Narrowed to tools, or to what waits to be rubbed on; all of them when the narrowing is empty.
  std::vector<const Group*> from;
  for (const Group& g : groups) {
    if (kind == PickKind::Tool && g.lit && g.points.size() <= kMostOfATool) from.push_back(&g);
    if (kind == PickKind::Target && (k & 1) && g.transparent) from.push_back(&g);
  }
  if (kind == PickKind::Target) k >>= 2;
  if (from.empty()) {
    for (const Group& g : groups) from.push_back(&g);
  }
  if (from.empty()) return false;
  const Group& g = *from[k % from.size()];
  out.at = g.points[(k / from.size()) % g.points.size()];
  out.what = g.what;
  return true;
}

}  // namespace desktop
