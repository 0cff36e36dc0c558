// The bath's cost: building the whole scene (every picture, the skeleton, the particle systems) with
// the picture caches cold and warm, and one frame at its busiest moment, the shower spraying over her
// head while the rinse timers run, drawn through the GLES2 renderer (Mesa on the CPU here). The frame
// is compared with submitting the very same triangles straight to SDL: `ratio` = frame time (tick and
// draw) / raw draw time, medians of frames timed with the GPU drained first. A cold build reads
// every picture's size again and queues its decoding on the decoder workers, as a tap does.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <algorithm>
#include <vector>

#include "bath/BathView.h"
#include "shell/GameGlobals.h"
#include "shell/GoogleAnalytics.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Paths.h"
#include "engine/core/Ref.h"
#include "engine/host/RecordingHostCalls.h"
#include "engine/net/HttpClient.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/HeadlessDriver.h"

using namespace engine;

namespace {

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

/// The game's services for the benchmark: the generated assets, a scratch writable folder, recording
/// audio and host calls, analytics to a loopback port nobody answers on, and the headless driver
/// drawing through the GLES2 renderer at the design size.
class BathWorld {
 public:
  BathWorld() {
    setAssetRoot(SORVELLA_ASSET_DIR);
    writable_ = std::filesystem::temp_directory_path() / ("sorvella-bath-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(writable_);
    setWritableDir(writable_.string());
    auto audio = std::make_unique<RecordingAudio>();
    audio_ = audio.get();
    setAudio(std::move(audio));
    setHostCalls(std::make_unique<RecordingHostCalls>());
    GoogleAnalytics::setEndpoint("http://127.0.0.1:9");
    resetGameGlobals();
    HeadlessOptions o;
    o.window = {1024, 768};
    o.makeRenderer = [this]() -> std::unique_ptr<Renderer> {
      auto r = Gles2Renderer::createHeadless(1024, 768);
      if (!r) {
        std::fprintf(stderr, "bench: %s\n", Gles2Renderer::lastError().c_str());
        std::exit(1);
      }
      gles_ = r.get();
      return r;
    };
    driver_ = std::make_unique<HeadlessDriver>(o);
  }
  ~BathWorld() {
    driver_.reset();
    http().shutdown();  // the analytics hits of every build, refused on loopback
    setHostCalls(nullptr);
    setAudio(nullptr);
    GoogleAnalytics::setEndpoint("");
    std::error_code ignored;
    std::filesystem::remove_all(writable_, ignored);
  }
  HeadlessDriver& driver() { return *driver_; }
  Gles2Renderer& gles() { return *gles_; }
  RecordingAudio& audio() { return *audio_; }

 private:
  std::filesystem::path writable_;
  RecordingAudio* audio_ = nullptr;
  Gles2Renderer* gles_ = nullptr;
  std::unique_ptr<HeadlessDriver> driver_;
};

void buildBath(benchmark::State& state, bool cold) {
  BathWorld world;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      TextureCache::shared().removeAllTextures();
      ParticleSystem::purgeCache();
      state.ResumeTiming();
    }
    Scene* scene = BathView::scene();
    benchmark::DoNotOptimize(scene);
    state.PauseTiming();
    AutoreleasePool::drain();  // the scene was never shown: it goes with the pool
    world.audio().clearCalls();
    state.ResumeTiming();
  }
  state.counters["pictures"] = TextureCache::shared().count();
}

void BM_BathBuildColdCache(benchmark::State& state) { buildBath(state, true); }
void BM_BathBuildWarmCache(benchmark::State& state) { buildBath(state, false); }
BENCHMARK(BM_BathBuildColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BathBuildWarmCache)->Unit(benchmark::kMillisecond);

// Plays the bath up to the first shower use and holds the spraying shower over her head.
void holdShowerOverHead(HeadlessDriver& d) {
  auto carry = [&d](Vec2 from, Vec2 to) {
    d.touchDown(from);
    d.step();
    for (int i = 1; i <= 20; ++i) {
      d.touchMove(from + (to - from) * (static_cast<float>(i) / 20.0f));
      d.step();
    }
    d.touchUp(to);
    d.step();
  };
  carry({799, 187}, {586, 211});  // the flower tray
  d.advance(3.1);
  carry({199, 690}, {586, 211});  // the bath colour
  d.advance(3.1);
  d.touchDown({974, 134});  // the mask brush, rubbed over the marker
  d.step();
  for (int i = 0; i < 220; ++i) {
    d.touchMove({540.0f + (i % 2 ? 1.0f : -1.0f), 505});
    d.step();
  }
  d.touchUp({540, 505});
  d.advance(0.6);
  d.touchDown({161, 472});  // the shower, over her head
  d.step();
  for (int i = 0; i < 40; ++i) {
    d.touchMove({300.0f + (i % 2 ? 1.0f : -1.0f), 600});
    d.step();
  }
}

void BM_BathFrameShowerSpraying(benchmark::State& state) {
  BathWorld world;
  HeadlessDriver& d = world.driver();
  d.run(BathView::scene());
  holdShowerOverHead(d);
  BathView* bath = d.runningLayer<BathView>();
  if (!bath || !bath->showerSpray()->isActive()) {
    state.SkipWithError("the shower is not spraying");
    return;
  }

  // The triangles of one such frame, captured once and laid out for SDL.
  RecordingRenderer recorder;
  Director::shared().setRenderer(&recorder);
  d.step();
  Director::shared().setRenderer(&world.gles());
  Gles2Renderer& r = world.gles();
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
  for (const DrawCall& c : recorder.calls()) {
    if (c.target != 0) continue;
    RawCall rc{c.texturePtr ? r.textureFor(c.texturePtr) : nullptr,
               c.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND, {}, {}};
    for (const Vertex& v : c.vertices) {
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

  std::vector<double> frameTimes, rawTimes;
  int batches = 0, particles = 0;
  for (auto _ : state) {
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

    frameTimes.push_back(seconds(t0, t1));
    rawTimes.push_back(seconds(t1, t2));
    batches = r.lastFrameStats().batches;
    particles = bath->showerSpray()->getParticleCount();
    state.SetIterationTime(seconds(t0, t1));
    world.audio().clearCalls();
  }
  const double frameMs = median(frameTimes) * 1e3, rawMs = median(rawTimes) * 1e3;
  state.counters["frame_ms"] = frameMs;
  state.counters["raw_ms"] = rawMs;
  state.counters["ratio"] = rawMs > 0 ? frameMs / rawMs : 0;
  state.counters["triangles"] = triangles;
  state.counters["batches"] = batches;
  state.counters["spray"] = particles;
  state.counters["rinse_timers"] = bath->rinseTimers();
}

BENCHMARK(BM_BathFrameShowerSpraying)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
