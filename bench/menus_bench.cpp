// The title screen and the map on the generated assets: how long each takes to build with the picture
// cache cold (every picture read again: its size now, its decoding queued on the decoder workers, as
// at a tap) and warm, and what one frame costs (timers, actions,
// skeletons and particles advanced, then drawn into the offscreen GLES2 renderer) against drawing
// the very same triangles straight into that renderer. The counter `ratio` is the median frame over
// the median bare draw, both timed with the GPU drained first. The world lives in `main`, so it is
// gone before any of the engine's statics.
#include "SceneBench.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"

using namespace engine;
using scene_bench::median;
using scene_bench::seconds;

namespace {

scene_bench::World* gWorld = nullptr;  // made and destroyed by main
scene_bench::World& world() { return *gWorld; }

using SceneMaker = Scene* (*)();

/// Builds the scene `state.iterations()` times; each built scene is freed untimed. Cold drops the
/// picture cache first, so every picture is read again (its decoding is queued, not timed).
void buildScene(benchmark::State& state, SceneMaker make, bool cold) {
  HeadlessDriver& d = world().driver();
  d.run(Scene::create());  // nothing of the screen stays in use between builds
  make();                  // skeleton data and the first picture load out of the way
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
  HeadlessDriver& d = world().driver();
  Gles2Renderer& gl = world().gles();
  d.run(make());
  d.advance(3.0);  // everything moving: clouds, sways, the bird, the characters
  gl.finish();     // nothing of the warm-up left for the first timed frame to wait for

  std::vector<double> frameTimes, bareTimes;
  size_t triangles = 0, calls = 0;
  RecordingRenderer recorder;
  for (auto _ : state) {
    // The frame, as the game runs it.
    auto t0 = std::chrono::steady_clock::now();
    d.step(1);
    gl.finish();
    auto t1 = std::chrono::steady_clock::now();

    // The same frame's triangles, caught by the recorder (untimed), then drawn bare.
    state.PauseTiming();
    d.setRenderer(&recorder);
    d.step(1);
    d.setRenderer(&gl);
    const std::vector<DrawCall> frame = recorder.calls();
    state.ResumeTiming();
    auto t2 = std::chrono::steady_clock::now();
    gl.beginFrame({1024, 768});
    for (const DrawCall& c : frame) {
      gl.drawTriangles(c.texturePtr, c.vertices.data(), static_cast<int>(c.vertices.size()),
                       c.indices.data(), static_cast<int>(c.indices.size()), c.blend);
    }
    gl.endFrame();
    gl.finish();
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
  scene_bench::World w("menus");
  gWorld = &w;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gWorld = nullptr;
  return 0;
}
