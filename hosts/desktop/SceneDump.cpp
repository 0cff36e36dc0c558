/*
 * Writes a node tree as indented JSON and names the scene on show. dumpNodeTree starts the
 * recursive node(), which appends each node's common fields, then those the node gives through
 * describe(), then its children, all to one shared string. The small writers quoted, number and
 * pair keep the text valid JSON. Hidden nodes are written too, with visible set to false.
 */
#include "hosts/desktop/SceneDump.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/Node.h"
#include "engine/core/NodeDescription.h"
#include "engine/core/Scene.h"
#include "engine/ui/Layer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace desktop {
namespace {

// Gives a class name without its namespaces. The demangled text comes from malloc, so it is copied
// before being freed; if demangling fails, the raw name is used.
std::string demangle(const char* mangled) {
  int status = 0;
  char* s = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && s ? s : mangled;
  std::free(s);
  // "sorvella::MainScreen" -> "MainScreen"
  size_t colon = out.rfind("::");
  if (colon != std::string::npos) out = out.substr(colon + 2);
  return out;
}


void quoted(std::string& out, const std::string& s) {
  out += '"';
  // The bytes must be unsigned: UTF-8 bytes from 0x80 up would be negative as signed chars and be
  // escaped as control characters, instead of passing through unchanged.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

void number(std::string& out, double v) {
  // JSON has no way to write infinity or NaN.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[32];
  // Three decimals are finer than a pixel and keep dumps stable across runs.
  std::snprintf(buf, sizeof buf, "%.3f", v);
  // Trailing zeros go, then a bare point: "1.500" becomes "1.5" and "100.000" becomes "100". The
  // point stops the loop before the zeros of the whole part.
  std::string s = buf;
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  // A tiny negative such as -0.0004 rounds to "-0.000" and is trimmed to "-0".
  if (s == "-0") s = "0";
  out += s;
}

void pair(std::string& out, double a, double b) {
  out += '[';
  number(out, a);
  out += ", ";
  number(out, b);
  out += ']';
}

void node(std::string& out, const engine::Node& n, int depth) {
  const std::string pad(static_cast<size_t>(depth) * 2 + 2, ' ');
  // Each key begins with the comma that ends the field before it, which is why "kind" is written
  // by hand first.
  auto key = [&](const char* k) {
    out += ",\n" + pad;
    quoted(out, k);
    out += ": ";
  };
  out += "{\n" + pad + "\"kind\": ";
  quoted(out, n.kindName());
  if (auto* s = dynamic_cast<const engine::Sprite*>(&n)) {
    key("picture");
    if (!s->textureName().empty()) {
      quoted(out, s->textureName());
    } else {
      // A sprite keeps its picture key even without a texture name; other nodes have no such key
      // here.
      out += "null";
    }
  }
  if (!n.getName().empty()) {
    key("name");
    quoted(out, n.getName());
  }
  key("position");
  pair(out, n.getPositionX(), n.getPositionY());
  key("anchor");
  pair(out, n.getAnchorPoint().x, n.getAnchorPoint().y);
  key("scaleX");
  number(out, n.getScaleX());
  key("scaleY");
  number(out, n.getScaleY());
  key("rotation");
  number(out, n.getRotation());
  key("z");
  number(out, n.getZOrder());
  key("opacity");
  number(out, n.getOpacity());
  key("visible");
  out += n.isVisible() ? "true" : "false";
  key("tag");
  number(out, n.getTag());
  engine::NodeDescription d;
  n.describe(d);
  for (const engine::NodeDescription::Field& f : d.fields()) {
    key(f.key.c_str());
    switch (f.kind) {
      case engine::NodeDescription::Kind::Text: quoted(out, f.text); break;
      case engine::NodeDescription::Kind::Number: number(out, f.number); break;
      case engine::NodeDescription::Kind::Flag: out += f.flag ? "true" : "false"; break;
    }
  }
  key("children");
  const auto& children = n.getChildren();
  if (children.empty()) {
    out += "[]";
  } else {
    out += "[\n";
    for (size_t i = 0; i < children.size(); ++i) {
      out += pad + "  ";
      // Two levels deeper, because the array and the object each indent once: under the root, a
      // child's braces stand at 4 spaces and its keys at 6.
      node(out, *children[i], depth + 2);
      if (i + 1 < children.size()) out += ",";
      out += "\n";
    }
    out += pad + "]";
  }
  out += "\n" + std::string(static_cast<size_t>(depth) * 2, ' ') + "}";
}

}  // namespace

// The first direct child that is a Layer gives the name, since the scene may be only a container
// for it; without one, the scene's own class does.
std::string sceneNameOf(const engine::Scene* scene) {
  if (!scene) return "none";
  for (const engine::Node* child : scene->getChildren()) {
    if (dynamic_cast<const engine::Layer*>(child)) return demangle(typeid(*child).name());
  }
  return demangle(typeid(*scene).name());
}

std::string dumpNodeTree(const engine::Node& root) {
  std::string out;
  node(out, root, 0);
  out += "\n";
  return out;
}

}  // namespace desktop
