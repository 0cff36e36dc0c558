// The scene dump of the scripted runner: a node and its subtree as JSON (kind, picture, transform,
// opacity, visibility, tag, what the node describes of itself, children in drawing order).
// Main (game) thread only.
#pragma once
#include <string>

namespace engine {
class Node;
class Scene;
}

namespace desktop {

/// The subtree of `root` as indented JSON text.
std::string dumpNodeTree(const engine::Node& root);

/// The name the events stream gives a scene: the class of its screen layer (its first child that
/// is not a plain node), else the scene's own class.
std::string sceneNameOf(const engine::Scene* scene);

}  // namespace desktop
