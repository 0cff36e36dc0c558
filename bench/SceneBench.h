// What the makeover and dress-up benchmarks share: the game's services on the generated assets
// drawing through the GLES2 renderer (Mesa on the CPU here), a scene's build with the picture caches
// cold or warm, and one frame at a scene's busiest moment compared with submitting the very same
// triangles straight to SDL: `ratio` = frame time (tick and draw) / raw draw time.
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
#include "shell/GameGlobals.h"
#include "shell/GoogleAnalytics.h"

namespace scene_bench {

inline double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

/// A scratch writable folder, recording audio and host calls, analytics to a loopback port nobody
/// answers on, and the headless driver drawing through the GLES2 renderer at the design size.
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
    engine::setHostCalls(std::make_unique<engine::RecordingHostCalls>());
    GoogleAnalytics::setEndpoint("http://127.0.0.1:9");
    resetGameGlobals();
    engine::HeadlessOptions o;
    o.window = {1024, 768};
    o.makeRenderer = [this]() -> std::unique_ptr<engine::Renderer> {
      auto r = engine::Gles2Renderer::createHeadless(1024, 768);
      if (!r) {
        std::fprintf(stderr, "bench: %s\n", engine::Gles2Renderer::lastError().c_str());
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
  engine::Gles2Renderer* gles_ = nullptr;
  std::unique_ptr<engine::HeadlessDriver> driver_;
};

/// Builds the scene `make` makes, again and again, with the picture and particle caches emptied
/// before each build (cold) or kept (warm).
inline void build(benchmark::State& state, const std::string& name, engine::Scene* (*make)(), bool cold) {
  World world(name);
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
    resetGameGlobals();
    state.ResumeTiming();
  }
  state.counters["pictures"] = engine::TextureCache::shared().count();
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

/// Times one frame (tick and draw) of the running scene, as it is now, against the raw draw of the
/// same triangles. `keepBusy` runs before every iteration, untimed, to keep the moment busy (bursts
/// fired again as they end).
inline void frameAgainstRawDraw(benchmark::State& state, World& world, const std::function<void(int)>& keepBusy) {
  engine::HeadlessDriver& d = world.driver();
  // The triangles of one such frame, captured once and laid out for SDL.
  engine::RecordingRenderer recorder;
  engine::Director::shared().setRenderer(&recorder);
  d.step();
  engine::Director::shared().setRenderer(&world.gles());
  engine::Gles2Renderer& r = world.gles();
  int outW = 0, outH = 0;
  r.outputSize(outW, outH);
  const float sx = static_cast<float>(outW) / 1024.0f, sy = static_cast<float>(outH) / 768.0f;
  struct RawCall {
    SDL_Texture* texture;
    SDL_BlendMode blend;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  };
  std::vector<RawCall> raw;
  int triangles = 0;
  for (const engine::DrawCall& c : recorder.calls()) {
    if (c.target != 0) continue;
    RawCall rc{c.texturePtr ? r.textureFor(c.texturePtr) : nullptr,
               c.blend == engine::BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND, {}, {}};
    for (const engine::Vertex& v : c.vertices) {
      SDL_Vertex sv;
      sv.position = {v.pos.x * sx, static_cast<float>(outH) - v.pos.y * sy};
      sv.color = {v.color.r, v.color.g, v.color.b, v.color.a};
      sv.tex_coord = {v.uv.x, v.uv.y};
      rc.vertices.push_back(sv);
    }
    rc.indices.assign(c.indices.begin(), c.indices.end());
    triangles += static_cast<int>(c.indices.size()) / 3;
    raw.push_back(std::move(rc));
  }
  SDL_Renderer* sdl = r.sdlRenderer();
  // A few frames first: the first ones after the capture pay for the renderer's warm-up.
  for (int i = 0; i < 10; ++i) {
    d.step();
    r.finish();
  }

  double frameTime = 0, rawTime = 0;
  int batches = 0, particles = 0, iteration = 0;
  for (auto _ : state) {
    keepBusy(iteration++);
    auto t0 = std::chrono::steady_clock::now();
    d.step();
    r.finish();
    auto t1 = std::chrono::steady_clock::now();

    SDL_SetRenderTarget(sdl, nullptr);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    for (const RawCall& c : raw) {
      if (c.texture) SDL_SetTextureBlendMode(c.texture, c.blend);
      SDL_RenderGeometry(sdl, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                         c.indices.data(), static_cast<int>(c.indices.size()));
    }
    uint8_t px[4];
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_ABGR8888, px, 4);
    SDL_RenderPresent(sdl);
    auto t2 = std::chrono::steady_clock::now();

    frameTime += seconds(t0, t1);
    rawTime += seconds(t1, t2);
    batches = r.lastFrameStats().batches;
    particles = std::max(particles, particlesUnder(d.runningScene()));
    state.SetIterationTime(seconds(t0, t1));
    world.audio().clearCalls();
  }
  const double iters = static_cast<double>(state.iterations());
  state.counters["frame_ms"] = frameTime / iters * 1e3;
  state.counters["raw_ms"] = rawTime / iters * 1e3;
  state.counters["ratio"] = rawTime > 0 ? frameTime / rawTime : 0;
  state.counters["triangles"] = triangles;
  state.counters["batches"] = batches;
  state.counters["particles"] = particles;
}

}  // namespace scene_bench
