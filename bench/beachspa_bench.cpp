// The beach spa's cost: building the whole scene (the largest of the game: the beach, the tub, the
// sprite-built girl, the princess, the sun, the drops, every tool group and the panel) with the
// picture caches cold and warm, and one frame at its busiest moment: the shower spraying over her
// head while the pack washes off, with every ambient animation running (the background's frames,
// the drifting clouds, the sun, the swaying beach objects, the breathing girl, the hand pointer).
// `ratio` = frame time (tick and draw) / raw draw time of the same triangles.
#include "SceneBench.h"
#include "beachspa/Princess_Phase3.h"

using namespace engine;

namespace {

const bool kBuilds = scene_bench::buildBenchmarks("BeachSpa", "beachspa", &Princess_Phase3::scene);

void moveTo(HeadlessDriver& d, Vec2 from, Vec2 to, int n) {
  for (int i = 1; i <= n; ++i) {
    d.touchMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(n)));
    d.step();
  }
}

constexpr Vec2 kTap{790, 235}, kHairColour{909, 159}, kHair{600, 480}, kShower{121, 361}, kHead{400, 470};

void BM_BeachSpaFrameShowerSpraying(benchmark::State& state) {
  scene_bench::World world("beachspa");
  HeadlessDriver& d = world.driver();
  Princess_Phase3* view = scene_bench::show<Princess_Phase3>(world, &Princess_Phase3::scene);
  d.advance(5.6);
  world.tap(kTap);  // the tub fills
  d.advance(2.5);
  world.tap(kTap);
  d.advance(4);
  d.touchDown(kHairColour);  // a colour, its brush over her hair, and the pack's clock
  d.step();
  moveTo(d, kHairColour, kHair, 20);
  d.touchUp(kHair);
  d.advance(10);
  d.touchDown(kShower);  // the shower taken to her head
  d.step();
  moveTo(d, kShower, kHead, 10);
  if (!view || !view->showerHeld() || !view->bathBreathingStarted()) {
    state.SkipWithError("the shower is not in the finger over a full tub");
    return;
  }
  d.step(30);  // the spray fills out
  scene_bench::frameAgainstRawDraw(state, world, [&](int i) {
    // The finger trembles over her head every fourth frame; far fewer moves than the wash needs.
    if (i % 4 == 0) {
      d.touchMove(kHead + Vec2{static_cast<float>(i % 8) - 2, 0});
    }
  });
  state.counters["spraying"] = view->showerHeld();
}
BENCHMARK(BM_BeachSpaFrameShowerSpraying)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
