// The bath's cost: building the whole scene (every picture, the skeleton, the particle systems) with
// the picture caches cold and warm, and one frame at its busiest moment, the shower spraying over her
// head while the rinse timers run, drawn through the GLES2 renderer (Mesa on the CPU here). The frame
// is compared with submitting the very same triangles straight to SDL: `ratio` = frame time (tick and
// draw) / raw draw time, medians of frames timed with the GPU drained first. A cold build reads
// every picture's size again and queues its decoding on the decoder workers, as a tap does.
#include "SceneBench.h"
#include "bath/BathView.h"

using namespace engine;

namespace {

const bool kBuilds = scene_bench::buildBenchmarks("Bath", "bath", &BathView::scene);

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
  scene_bench::World world("bath");
  HeadlessDriver& d = world.driver();
  BathView* bath = scene_bench::show<BathView>(world, &BathView::scene);
  holdShowerOverHead(d);
  if (!bath || !bath->showerSpray()->isActive()) {
    state.SkipWithError("the shower is not spraying");
    return;
  }
  scene_bench::frameAgainstRawDraw(state, world, {}, {.medians = true, .particles = false});
  state.counters["spray"] = bath->showerSpray()->getParticleCount();
  state.counters["rinse_timers"] = bath->rinseTimers();
}

BENCHMARK(BM_BathFrameShowerSpraying)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
