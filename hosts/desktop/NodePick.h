// Points of the running scene for the runner's node commands (`tap-node`, `drag-node`, `rub-node`):
// what a child would reach for, read from the live node tree the scene dump shows. Game thread only.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_set>

#include "engine/core/Types.h"

namespace engine {
class Node;
}

namespace desktop {

enum class PickKind {
  Touchable,  // what is drawn: visible, not transparent (tools, buttons, props, the character)
  Tool,       // what is drawn fully opaque (lit) and is one of a kind (at most two of its picture):
              // what a child picks up; every touchable when nothing is
  Target,     // also what is drawn transparent, waiting to be rubbed on (a mask, bubbles, dirt);
              // an odd k takes only those when there are any; with `shownBefore`, k with its
              // second bit set takes only what has appeared since (a marker shown for a held tool)
};

struct NodePick {
  engine::Vec2 at;   // the middle of the node's box inside the screen, in design units
  std::string what;  // the node's picture, else its kind
};

/// Chooses among the nodes of `root` that a finger can reach: drawn (the node and every parent
/// visible), with a size, on the screen and smaller than a background (under 40 % of the screen).
/// They are grouped by picture (else kind) in drawing order, so forty bubbles weigh as much as one
/// tool; `k` picks group k mod (number of groups) of those `kind` takes, then one node of it.
/// False when there is none.
bool pickNode(const engine::Node& root, engine::Size screen, PickKind kind, std::uint64_t k,
              NodePick& out, const std::unordered_set<const engine::Node*>* shownBefore = nullptr);

/// Every node of `root` that is drawn now (it and every parent visible), for `shownBefore`.
void shownNodes(const engine::Node& root, std::unordered_set<const engine::Node*>& out);

}  // namespace desktop
