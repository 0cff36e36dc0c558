// The pool's cost: building the whole scene (the poolside with its idle motions, the floats, the
// drink, the princess and her bubbles, the panel) with the picture caches cold and warm, and one
// frame at its busiest moment: she swims to a float while every idle animation of the poolside runs
// (the glinting floor, the rippling water, the swaying plants and objects, the umbrella, the duck,
// the bobbing floats, the pulsing drink and bubble, the hint hand); each swim is followed by the next
// to the other float. `ratio` = frame time (tick and draw) / raw draw time of the same triangles.
#include "SceneBench.h"
#include "pool/Pool_View.h"

using namespace engine;

namespace {

const bool kBuilds = scene_bench::buildBenchmarks("Pool", "pool", &Pool_View::scene);

constexpr Vec2 kBall{610, 251}, kTube{880, 185}, kTubeWaiting{880, 215};

void BM_PoolFrameSwimming(benchmark::State& state) {
  scene_bench::World world("pool");
  HeadlessDriver& d = world.driver();
  Pool_View* view = scene_bench::show<Pool_View>(world, &Pool_View::scene);
  d.advance(5.1);  // touch comes on 5 s in
  world.tap(kTube);
  d.advance(1.0);  // halfway to the tube
  if (!view || view->floatInUse() != pool::Tube || view->isReady()) {
    state.SkipWithError("she is not swimming");
    return;
  }
  bool toBall = true;
  scene_bench::frameAgainstRawDraw(state, world, [&](int) {
    // Arrived: off again to the other float at once (the scene's own touch wait is skipped).
    if (view->floatInUse() != pool::NoFloat || !view->isReady()) return;
    view->TouchEnable();
    world.tap(toBall ? kBall : kTubeWaiting);
    toBall = !toBall;
  });
  state.counters["swimming"] = view->floatInUse() != pool::NoFloat;
}
BENCHMARK(BM_PoolFrameSwimming)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
