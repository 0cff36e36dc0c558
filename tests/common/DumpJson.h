// Reading the runner's scene dumps in tests: read one, walk its nodes, find a node by its kind or
// the nodes showing a picture.
// Test thread only.
#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game_test {

/// The dump in `file`; a discarded value (not an object) when it is missing or malformed.
inline nlohmann::json readDump(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

/// Calls `visit` on every node of a dump, depth first.
inline void walkDump(const nlohmann::json& n, const std::function<void(const nlohmann::json&)>& visit) {
  if (!n.is_object()) return;
  visit(n);
  if (n.contains("children"))
    for (const auto& c : n["children"]) walkDump(c, visit);
}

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

/// The nodes of a dump that show `picture`, in the dump's order (depth first).
inline std::vector<const nlohmann::json*> nodesShowing(const nlohmann::json& dump, const std::string& picture) {
  std::vector<const nlohmann::json*> out;
  walkDump(dump, [&](const nlohmann::json& n) {
    if (n.value("picture", "") == picture) out.push_back(&n);
  });
  return out;
}

}  // namespace game_test
