// The dance party's cost: building the whole scene with the picture caches cold and warm, and one
// frame at its busiest moment, the dancing lights over the party with the radio's music waves, both
// characters and their dancing hands, drawn through the GLES2 renderer (Mesa on the CPU here). The
// frame is compared with submitting the very same triangles straight to SDL: `ratio` = frame time
// (tick and draw) / raw draw time.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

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
#include "engine/render/Sprite.h"
#include "engine/testing/HeadlessDriver.h"
#include "party/DancePartyView.h"
#include "shell/GameGlobals.h"
#include "shell/GoogleAnalytics.h"

using namespace engine;

namespace {

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

/// The game's services for the benchmark: the generated assets, a scratch writable folder, recording
/// audio and host calls, analytics to a loopback port nobody answers on, and the headless driver
/// drawing through the GLES2 renderer at the design size.
class PartyWorld {
 public:
  PartyWorld() {
    setAssetRoot(SORVELLA_ASSET_DIR);
    writable_ = std::filesystem::temp_directory_path() / ("sorvella-party-bench-" + std::to_string(::getpid()));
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
  ~PartyWorld() {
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

void buildParty(benchmark::State& state, bool cold) {
  PartyWorld world;
  topLightNo = 2;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      TextureCache::shared().removeAllTextures();
      ParticleSystem::purgeCache();
      state.ResumeTiming();
    }
    Scene* scene = DancePartyView::scene();
    benchmark::DoNotOptimize(scene);
    state.PauseTiming();
    AutoreleasePool::drain();  // the scene was never shown: it goes with the pool
    world.audio().clearCalls();
    state.ResumeTiming();
  }
  state.counters["pictures"] = TextureCache::shared().count();
}

void BM_PartyBuildColdCache(benchmark::State& state) { buildParty(state, true); }
void BM_PartyBuildWarmCache(benchmark::State& state) { buildParty(state, false); }
BENCHMARK(BM_PartyBuildColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartyBuildWarmCache)->Unit(benchmark::kMillisecond);

// The radio tapped: 0.6 s later the dancing lights are up, the waves stream and both dance; the
// 210 frames measured below end 4.1 s into the show, before the lights fade at 5 s.
void BM_PartyFrameDancingLights(benchmark::State& state) {
  PartyWorld world;
  HeadlessDriver& d = world.driver();
  topLightNo = 2;
  d.run(DancePartyView::scene());
  d.advance(0.5);
  d.tap({950, 270});
  d.advance(0.6);
  DancePartyView* party = d.runningLayer<DancePartyView>();
  if (!party || !party->musicWaves()->isVisible() || party->dancingLights()->getOpacity() != 255) {
    state.SkipWithError("the dancing lights are not showing");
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

  double frameTime = 0, rawTime = 0;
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

    frameTime += seconds(t0, t1);
    rawTime += seconds(t1, t2);
    batches = r.lastFrameStats().batches;
    particles = party->musicWaves()->getParticleCount();
    state.SetIterationTime(seconds(t0, t1));
    world.audio().clearCalls();
  }
  const double iters = static_cast<double>(state.iterations());
  state.counters["frame_ms"] = frameTime / iters * 1e3;
  state.counters["raw_ms"] = rawTime / iters * 1e3;
  state.counters["ratio"] = rawTime > 0 ? frameTime / rawTime : 0;
  state.counters["triangles"] = triangles;
  state.counters["batches"] = batches;
  state.counters["waves"] = particles;
}

BENCHMARK(BM_PartyFrameDancingLights)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
