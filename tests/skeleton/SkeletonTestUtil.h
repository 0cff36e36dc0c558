// Helpers shared by the skeleton tests: fixture files, skeletons read from text, a renderer that
// keeps what it is asked to draw, and a log catcher. Game thread only.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"

namespace skeltest {

inline std::string dataPath(const std::string& name) { return std::string(SORVELLA_TEST_DATA) + "/" + name; }

inline std::string readData(const std::string& name) {
  std::ifstream in(dataPath(name), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::shared_ptr<engine::skel::Atlas> atlasFrom(const std::string& text) {
  std::string error;
  std::shared_ptr<engine::skel::Atlas> a = engine::skel::Atlas::read(text, &error);
  EXPECT_TRUE(a) << error;
  return a;
}

/// Reads skeleton text with no atlas (attachments keep their own size, no picture).
inline std::shared_ptr<const engine::skel::SkeletonData> skeletonFrom(const std::string& json,
                                                                      float scale = 1) {
  std::string error;
  auto d = engine::skel::readSkeletonJson(json, nullptr, scale, &error);
  EXPECT_TRUE(d) << error;
  return d;
}

/// Reads a fixture skeleton with a fixture atlas (pictures not loaded).
inline std::shared_ptr<const engine::skel::SkeletonData> fixture(const std::string& json,
                                                                 const std::string& atlas) {
  std::string error;
  auto a = atlasFrom(readData(atlas));
  if (!a) return nullptr;
  auto d = engine::skel::readSkeletonJson(readData(json), a, 1, &error);
  EXPECT_TRUE(d) << json << ": " << error;
  return d;
}

/// The reader's complaint about `json` ("" when it was accepted).
inline std::string rejection(const std::string& json,
                             std::shared_ptr<const engine::skel::Atlas> atlas = nullptr) {
  std::string error;
  auto d = engine::skel::readSkeletonJson(json, std::move(atlas), 1, &error);
  return d ? std::string() : error;
}

/// A skeleton posed at the start of `animation` and advanced to `time` seconds in one step.
struct Posed {
  explicit Posed(std::shared_ptr<const engine::skel::SkeletonData> d) : skeleton(d), state(d) {}
  void play(const std::string& animation, bool loop) {
    skeleton.setToSetupPose();
    state.setAnimation(0, animation, loop);
    step(0);
  }
  void step(float dt) {
    state.update(dt);
    state.apply(skeleton);
    skeleton.updateWorldTransform();
  }
  engine::skel::Skeleton skeleton;
  engine::skel::AnimationState state;
};

/// Keeps every draw call.
class CaptureRenderer : public engine::Renderer {
 public:
  struct Call {
    const engine::Texture* texture;
    std::vector<engine::Vertex> vertices;
    std::vector<uint16_t> indices;
    engine::BlendMode blend;
  };
  void beginFrame(engine::Size) override {}
  void drawTriangles(const engine::Texture* texture, const engine::Vertex* v, int vn,
                     const uint16_t* idx, int in, engine::BlendMode blend) override {
    calls.push_back({texture, std::vector<engine::Vertex>(v, v + vn), std::vector<uint16_t>(idx, idx + in), blend});
  }
  void beginTarget(engine::Texture*, engine::Color4B) override {}
  void endTarget() override {}
  void endFrame() override {}

  /// Every vertex of every call, in order.
  std::vector<engine::Vertex> allVertices() const {
    std::vector<engine::Vertex> out;
    for (const Call& c : calls) out.insert(out.end(), c.vertices.begin(), c.vertices.end());
    return out;
  }
  std::vector<Call> calls;
};

/// Collects log lines while it lives (and keeps them off stderr).
class LogCatcher {
 public:
  LogCatcher() {
    id_ = engine::addLogSink([this](const std::string& line) { lines.push_back(line); });
    engine::setLogToStderr(false);
  }
  ~LogCatcher() {
    engine::removeLogSink(id_);
    engine::setLogToStderr(true);
  }
  std::vector<std::string> lines;

 private:
  int id_;
};

}  // namespace skeltest
