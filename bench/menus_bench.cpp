// The title screen and the map on the generated assets: how long each takes to build with the picture
// cache cold (every picture read again: its size now, its decoding queued on the decoder workers, as
// at a tap) and warm, and what one frame costs (timers, actions,
// skeletons and particles advanced, then drawn into the offscreen GLES2 renderer) against drawing
// the very same triangles straight into that renderer. The counter `ratio` is the median frame over
// the median bare draw, both timed with the GPU drained first. The world lives in `main`, so it is
// gone before any of the engine's statics.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "shell/GameGlobals.h"
#include "shell/GoogleAnalytics.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Paths.h"
#include "engine/core/Ref.h"
#include "engine/host/RecordingHostCalls.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/testing/Loopback.h"

using namespace engine;

namespace {

/// One game world for every benchmark: the headless driver drawing into offscreen GLES2 at the
/// design size, recording audio and host calls, analytics sent to a closed loopback port.
struct World {
  World() {
    setAssetRoot(SORVELLA_ASSET_DIR);
    setAudio(std::make_unique<RecordingAudio>());
    setHostCalls(std::make_unique<RecordingHostCalls>());
    GoogleAnalytics::setEndpoint("http://127.0.0.1:" + std::to_string(closedLoopbackPort()));
    resetGameGlobals();
    My_ScreenSize = {1024, 768};
    HeadlessOptions o;
    o.window = {1024, 768};
    o.makeRenderer = []() -> std::unique_ptr<Renderer> {
      auto r = Gles2Renderer::createHeadless(1024, 768);
      if (!r) {
        std::fprintf(stderr, "bench: %s\n", Gles2Renderer::lastError().c_str());
        std::exit(1);
      }
      return r;
    };
    driver = std::make_unique<HeadlessDriver>(o);
    gl = dynamic_cast<Gles2Renderer*>(driver->renderer());
  }
  ~World() {
    driver.reset();
    http().shutdown();  // the analytics hits of every build, refused on loopback
    setHostCalls(nullptr);
    setAudio(nullptr);
    GoogleAnalytics::setEndpoint("");
  }
  std::unique_ptr<HeadlessDriver> driver;
  Gles2Renderer* gl = nullptr;
};

World* gWorld = nullptr;  // made and destroyed by main
World& world() { return *gWorld; }

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

using SceneMaker = Scene* (*)();

/// Builds the scene `state.iterations()` times; each built scene is freed untimed. Cold drops the
/// picture cache first, so every picture is read again (its decoding is queued, not timed).
void buildScene(benchmark::State& state, SceneMaker make, bool cold) {
  World& w = world();
  w.driver->run(Scene::create());  // nothing of the screen stays in use between builds
  make();                          // skeleton data and the first picture load out of the way
  AutoreleasePool::drain();
  int pictures = 0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      TextureCache::shared().removeAllTextures();
      state.ResumeTiming();
    }
    Scene* s = make();
    benchmark::DoNotOptimize(s);
    state.PauseTiming();
    pictures = TextureCache::shared().count();
    AutoreleasePool::drain();
    state.ResumeTiming();
  }
  state.counters["pictures"] = pictures;
}

void BM_BuildMainScreen_Cold(benchmark::State& s) { buildScene(s, &MainScreen::scene, true); }
void BM_BuildMainScreen_Warm(benchmark::State& s) { buildScene(s, &MainScreen::scene, false); }
void BM_BuildLevelScreen_Cold(benchmark::State& s) { buildScene(s, &LevelScreen::scene, true); }
void BM_BuildLevelScreen_Warm(benchmark::State& s) { buildScene(s, &LevelScreen::scene, false); }
BENCHMARK(BM_BuildMainScreen_Cold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMainScreen_Warm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildLevelScreen_Cold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildLevelScreen_Warm)->Unit(benchmark::kMillisecond);

/// One frame of the running screen (update + draw, waiting for the GPU) against the bare draw of
/// the triangles that frame drew, submitted straight to the same renderer.
void frameCost(benchmark::State& state, SceneMaker make) {
  World& w = world();
  w.driver->run(make());
  w.driver->advance(3.0);  // everything moving: clouds, sways, the bird, the characters
  w.gl->finish();          // nothing of the warm-up left for the first timed frame to wait for

  std::vector<double> frameTimes, bareTimes;
  size_t triangles = 0, calls = 0;
  RecordingRenderer recorder;
  for (auto _ : state) {
    // The frame, as the game runs it.
    auto t0 = std::chrono::steady_clock::now();
    w.driver->step(1);
    w.gl->finish();
    auto t1 = std::chrono::steady_clock::now();

    // The same frame's triangles, caught by the recorder (untimed), then drawn bare.
    state.PauseTiming();
    w.driver->setRenderer(&recorder);
    w.driver->step(1);
    w.driver->setRenderer(w.gl);
    const std::vector<DrawCall> frame = recorder.calls();
    state.ResumeTiming();
    auto t2 = std::chrono::steady_clock::now();
    w.gl->beginFrame({1024, 768});
    for (const DrawCall& c : frame) {
      w.gl->drawTriangles(c.texturePtr, c.vertices.data(), static_cast<int>(c.vertices.size()),
                          c.indices.data(), static_cast<int>(c.indices.size()), c.blend);
    }
    w.gl->endFrame();
    w.gl->finish();
    auto t3 = std::chrono::steady_clock::now();
    frameTimes.push_back(seconds(t0, t1));
    bareTimes.push_back(seconds(t2, t3));
    calls = frame.size();
    triangles = 0;
    for (const DrawCall& c : frame) triangles += c.indices.size() / 3;
  }
  const double frameMs = median(frameTimes) * 1e3, bareMs = median(bareTimes) * 1e3;
  state.counters["frame_ms"] = frameMs;
  state.counters["bare_ms"] = bareMs;
  state.counters["ratio"] = bareMs > 0 ? frameMs / bareMs : 0;
  state.counters["draws"] = static_cast<double>(calls);
  state.counters["triangles"] = static_cast<double>(triangles);
}

void BM_FrameMainScreen(benchmark::State& s) { frameCost(s, &MainScreen::scene); }
void BM_FrameLevelScreen(benchmark::State& s) { frameCost(s, &LevelScreen::scene); }
BENCHMARK(BM_FrameMainScreen)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_FrameLevelScreen)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  World w;
  gWorld = &w;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gWorld = nullptr;
  return 0;
}
