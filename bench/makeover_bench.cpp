// The makeover's cost: building the whole scene (the face layers, the tools, the panel and its 25
// shade buttons) with the picture caches cold and warm, and one frame at its busiest moment: the
// completion, with its burst rising, a shade's burst on her face, the selected tool jumping, the
// shade button pulsing and the settings panel's next button pulsing; the bursts are fired again as
// they end. `ratio` = frame time (tick and draw) / raw draw time of the same triangles.
#include "SceneBench.h"
#include "components/ParticleSetup.h"
#include "makeover/MakeOverView.h"

using namespace engine;

namespace {

const bool kBuilds = scene_bench::buildBenchmarks("MakeOver", "makeover", &MakeOverView::scene);

// The wipe and one shade of each tool: the makeover completes on the last.
void playToCompletion(scene_bench::World& w) {
  HeadlessDriver& d = w.driver();
  d.advance(1.6);
  w.tap({70, 178});
  d.advance(0.8);
  d.touchDown({715, 477});
  d.step();
  for (int i = 0; i < 260; ++i) {
    d.touchMove({715.0f + (i % 2 ? 1.0f : -1.0f), 477});
    d.step();
  }
  d.touchUp({715, 477});
  d.advance(1.8);
  const Vec2 tools[] = {{182, 244}, {259, 276}, {300, 400}, {359, 314}, {425, 337}};
  for (int t = 0; t < 5; ++t) {
    if (t > 0) {
      w.tap(tools[t]);
      d.advance(0.6);
    }
    w.tap({512, 70});
    d.advance(0.3);
  }
}

void BM_MakeOverFrameCompletion(benchmark::State& state) {
  scene_bench::World world("makeover");
  HeadlessDriver& d = world.driver();
  MakeOverView* view = scene_bench::show<MakeOverView>(world, &MakeOverView::scene);
  playToCompletion(world);
  if (!view || !view->isComplete()) {
    state.SkipWithError("the makeover did not complete");
    return;
  }
  // The captured frame has both bursts in the air.
  MakeupPart->ResetParticle(true, {0, 0}, 0, false);
  d.step(20);
  MakeupPart->ResetParticle(false, {754, 392}, 0, false);
  d.step(10);
  scene_bench::frameAgainstRawDraw(state, world, [](int i) {
    // A burst request fires on the next frame; the completion and an item's burst take turns.
    if (i % 90 == 60) MakeupPart->ResetParticle(true, {0, 0}, 0, false);
    if (i % 90 == 80) MakeupPart->ResetParticle(false, {754, 392}, 0, false);
  });
}
BENCHMARK(BM_MakeOverFrameCompletion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
