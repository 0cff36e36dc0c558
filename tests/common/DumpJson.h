// Reading the runner's scene dumps in tests: find a node by its kind. Test thread only.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace game_test {

/// The first node of `kind` in a dump, depth first; null when there is none.
inline const nlohmann::json* findKind(const nlohmann::json& node, const std::string& kind) {
  if (node.value("kind", "") == kind) return &node;
  if (node.contains("children")) {
    for (const auto& c : node["children"]) {
      if (const nlohmann::json* hit = findKind(c, kind)) return hit;
    }
  }
  return nullptr;
}

}  // namespace game_test
