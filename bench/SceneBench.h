// What the scene benchmarks share: the game's services on the generated assets drawing through the
// GLES2 renderer (Mesa on the CPU here), a scene's build with the picture caches cold or warm, and
// one frame at a scene's busiest moment compared with submitting the very same triangles straight to
// SDL: `ratio` = frame time (tick and draw) / raw draw time. A benchmark makes its World in its own
// scope (or in `main`), so the world is gone before any of the engine's statics.
#pragma once
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Paths.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/host/RecordingHostCalls.h"
#include "engine/net/HttpClient.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/testing/Loopback.h"
#include "shell/GameGlobals.h"
#include "shell/GoogleAnalytics.h"

namespace scene_bench {

inline double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

/// One frame as the game lives it, timed: `first` where given (what arrives before the frame, such
/// as a tap asking for the next scene), the tick and the draw, and the wait for the GPU. Wall-clock
/// milliseconds; `first` returning false stops there (-1).
inline double timedFrame(engine::HeadlessDriver& d, engine::Gles2Renderer& r,
                         const std::function<bool()>& first = {}) {
  const auto t0 = std::chrono::steady_clock::now();
  if (first && !first()) return -1;
  d.step();
  r.finish();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

/// A scratch writable folder, recording audio and host calls, analytics to a closed loopback port,
/// and the headless driver drawing through the GLES2 renderer at the design size. `name` names the
/// folder and the benchmark in the one line said when there is no GLES2 ("bench_NAME: ...").
class World {
 public:
  explicit World(const std::string& name) {
    engine::setAssetRoot(SORVELLA_ASSET_DIR);
    writable_ = std::filesystem::temp_directory_path() / ("sorvella-" + name + "-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(writable_);
    engine::setWritableDir(writable_.string());
    auto audio = std::make_unique<engine::RecordingAudio>();
    audio_ = audio.get();
    engine::setAudio(std::move(audio));
    auto host = std::make_unique<engine::RecordingHostCalls>();
    host_ = host.get();
    engine::setHostCalls(std::move(host));
    GoogleAnalytics::setEndpoint("http://127.0.0.1:" + std::to_string(engine::closedLoopbackPort()));
    resetGame();
    engine::HeadlessOptions o;
    o.window = {1024, 768};
    o.makeRenderer = [this, name]() -> std::unique_ptr<engine::Renderer> {
      auto r = engine::Gles2Renderer::createHeadless(1024, 768);
      if (!r) {
        std::fprintf(stderr, "bench_%s: %s\n", name.c_str(), engine::Gles2Renderer::lastError().c_str());
        std::exit(1);
      }
      gles_ = r.get();
      return r;
    };
    driver_ = std::make_unique<engine::HeadlessDriver>(o);
  }
  ~World() {
    driver_.reset();
    engine::http().shutdown();  // the analytics hits of every build, refused on loopback
    engine::setHostCalls(nullptr);
    engine::setAudio(nullptr);
    GoogleAnalytics::setEndpoint("");
    resetGameGlobals();
    std::error_code ignored;
    std::filesystem::remove_all(writable_, ignored);
  }
  engine::HeadlessDriver& driver() { return *driver_; }
  engine::Gles2Renderer& gles() { return *gles_; }
  engine::RecordingAudio& audio() { return *audio_; }

  /// The game's globals as at its start, on a screen of the design size.
  static void resetGame() {
    resetGameGlobals();
    My_ScreenSize = {1024, 768};
  }

  /// Forgets what the stand-ins and the driver recorded (the game keeps none of it), so a long run
  /// measures the game's memory, not a growing record of it.
  void forgetRecords() {
    audio_->clearCalls();
    host_->clear();
    driver_->clearLog();
    driver_->clearEvents();
  }

  // A child's hands, one touch event a frame.
  void tap(engine::Vec2 p) {
    driver_->touchDown(p);
    driver_->step();
    driver_->touchUp(p);
    driver_->step();
  }

 private:
  std::filesystem::path writable_;
  engine::RecordingAudio* audio_ = nullptr;
  engine::RecordingHostCalls* host_ = nullptr;
  engine::Gles2Renderer* gles_ = nullptr;
  std::unique_ptr<engine::HeadlessDriver> driver_;
};

/// Builds the scene `make` makes, again and again, with the picture and particle caches emptied
/// before each build (cold) or kept (warm), from the game's globals as at its start. `setUp`, where
/// given, sets what the scene needs of them before every build, untimed.
inline void build(benchmark::State& state, const std::string& name, engine::Scene* (*make)(), bool cold,
                  const std::function<void()>& setUp = {}) {
  World world(name);
  if (setUp) setUp();
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      engine::TextureCache::shared().removeAllTextures();
      engine::ParticleSystem::purgeCache();
      state.ResumeTiming();
    }
    engine::Scene* scene = make();
    benchmark::DoNotOptimize(scene);
    state.PauseTiming();
    engine::AutoreleasePool::drain();  // the scene was never shown: it goes with the pool
    world.audio().clearCalls();
    World::resetGame();
    if (setUp) setUp();
    state.ResumeTiming();
  }
  state.counters["pictures"] = engine::TextureCache::shared().count();
}

/// Registers a scene's two build benchmarks, BM_<name>BuildColdCache and BM_<name>BuildWarmCache,
/// building what `make` makes (see build()); the value is only there to register at namespace scope:
///     const bool kBuilds = scene_bench::buildBenchmarks("Bath", "bath", &BathView::scene);
inline bool buildBenchmarks(const std::string& name, const std::string& folder, engine::Scene* (*make)(),
                            const std::function<void()>& setUp = {}) {
  for (bool cold : {true, false}) {
    benchmark::RegisterBenchmark(("BM_" + name + (cold ? "BuildColdCache" : "BuildWarmCache")).c_str(),
                                 [=](benchmark::State& state) { build(state, folder, make, cold, setUp); })
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}

/// Shows the scene `make` makes in the world's driver and gives its screen layer, of class `Layer`
/// (null when the scene has none): how a frame benchmark opens.
template <class Layer>
Layer* show(World& world, engine::Scene* (*make)()) {
  world.driver().run(make());
  return world.driver().runningLayer<Layer>();
}

/// Particles alive in every particle system under `root`.
inline int particlesUnder(engine::Node* root) {
  int n = 0;
  engine::HeadlessDriver::walk(root, [&n](engine::Node* node) {
    if (auto* p = dynamic_cast<engine::ParticleSystem*>(node)) n += p->getParticleCount();
    return true;
  });
  return n;
}

/// How frameAgainstRawDraw sums its frames up.
struct FrameReport {
  bool medians = false;   // frame_ms and raw_ms are the median frames, not the means
  bool particles = true;  // a `particles` counter: the most particles alive under the scene in a frame
};

/// Times one frame (tick and draw, the GPU drained) of the running scene, as it is now, against the
/// raw draw of the same triangles. `keepBusy`, where given, runs before every iteration, untimed, to
/// keep the moment busy (bursts fired again as they end).
inline void frameAgainstRawDraw(benchmark::State& state, World& world, const std::function<void(int)>& keepBusy = {},
                                FrameReport report = {}) {
  engine::HeadlessDriver& d = world.driver();
  engine::Gles2Renderer& r = world.gles();
  // The submissions of one such frame, exactly as the engine hands them to SDL (cut triangles,
  // texture coordinates over what a trimmed picture keeps, opaque pictures unblended).
  std::vector<engine::Gles2Renderer::Submission> raw;
  r.recordSubmissions(&raw);
  d.step();
  r.recordSubmissions(nullptr);
  int triangles = 0;
  for (const engine::Gles2Renderer::Submission& c : raw) triangles += static_cast<int>(c.indices.size()) / 3;
  SDL_Renderer* sdl = r.sdlRenderer();
  // A few frames first: the first ones after the capture pay for the renderer's warm-up.
  for (int i = 0; i < 10; ++i) timedFrame(d, r);

  std::vector<double> frameTimes, rawTimes;
  int batches = 0, particles = 0, iteration = 0;
  for (auto _ : state) {
    if (keepBusy) keepBusy(iteration);
    ++iteration;
    const double frameMs = timedFrame(d, r);
    auto t1 = std::chrono::steady_clock::now();

    SDL_SetRenderTarget(sdl, nullptr);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    SDL_Texture* target = nullptr;
    for (const engine::Gles2Renderer::Submission& c : raw) {
      if (c.target != target) SDL_SetRenderTarget(sdl, target = c.target);
      const auto mode = static_cast<SDL_BlendMode>(c.sdlBlendMode);
      if (c.texture) {
        SDL_SetTextureBlendMode(c.texture, mode);
      } else {
        SDL_SetRenderDrawBlendMode(sdl, mode);
      }
      const engine::Vertex* v = c.vertices.data();
      SDL_RenderGeometryRaw(sdl, c.texture, &v->pos.x, sizeof(engine::Vertex),
                            reinterpret_cast<const SDL_Color*>(&v->color), sizeof(engine::Vertex), &v->uv.x,
                            sizeof(engine::Vertex), static_cast<int>(c.vertices.size()), c.indices.data(),
                            static_cast<int>(c.indices.size()), sizeof(int));
    }
    if (target) SDL_SetRenderTarget(sdl, nullptr);
    uint8_t px[4];
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_ABGR8888, px, 4);
    SDL_RenderPresent(sdl);
    auto t2 = std::chrono::steady_clock::now();

    frameTimes.push_back(frameMs / 1e3);
    rawTimes.push_back(seconds(t1, t2));
    batches = r.lastFrameStats().batches;
    if (report.particles) particles = std::max(particles, particlesUnder(d.runningScene()));
    state.SetIterationTime(frameMs / 1e3);
    world.audio().clearCalls();
  }
  auto mean = [](const std::vector<double>& v) {
    double sum = 0;
    for (double t : v) sum += t;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
  };
  const double frameMs = (report.medians ? median(frameTimes) : mean(frameTimes)) * 1e3;
  const double rawMs = (report.medians ? median(rawTimes) : mean(rawTimes)) * 1e3;
  state.counters["frame_ms"] = frameMs;
  state.counters["raw_ms"] = rawMs;
  state.counters["ratio"] = rawMs > 0 ? frameMs / rawMs : 0;
  state.counters["triangles"] = triangles;
  state.counters["batches"] = batches;
  if (report.particles) state.counters["particles"] = particles;
}

}  // namespace scene_bench
