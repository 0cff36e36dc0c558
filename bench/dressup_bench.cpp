// The dress-up's cost: building the whole scene (the wardrobe with its dresses and 21 buttons, the
// princess's 17 pictures) with the picture caches cold and warm, and one frame at its busiest
// moment: the completion, with its burst rising, an item's burst on her, the done button and the
// last items pulsing; the bursts are fired again as they end. `ratio` = frame time (tick and draw) /
// raw draw time of the same triangles.
#include "SceneBench.h"
#include "components/ParticleSetup.h"
#include "dressup/DressUp.h"

using namespace engine;

namespace {

const bool kBuilds = scene_bench::buildBenchmarks("DressUp", "dressup", &DressUp::scene);

void BM_DressUpFrameCompletion(benchmark::State& state) {
  scene_bench::World world("dressup");
  HeadlessDriver& d = world.driver();
  // She comes from a makeover with every category chosen.
  dreesUpBlush = dreesUpEyeShadow = dreesUpEyeLash = dreesUpEyeBrow = dreesUpLips = 3;
  DressUp* view = scene_bench::show<DressUp>(world, &DressUp::scene);
  d.step();
  // A dress, a hair style, earrings, a necklace and shoes.
  for (Vec2 p : {Vec2{849, 454}, Vec2{808, 590}, Vec2{587, 359}, Vec2{685, 414}, Vec2{913, 117}}) {
    world.tap(p);
    d.advance(0.2);
  }
  if (!view || !view->isComplete()) {
    state.SkipWithError("the dress-up did not complete");
    return;
  }
  // The captured frame has both bursts in the air.
  DressupPart->ResetParticle(true, {0, 0}, 0, false);
  d.step(20);
  DressupPart->ResetParticle(false, {310, 453}, 0, false);
  d.step(10);
  scene_bench::frameAgainstRawDraw(state, world, [](int i) {
    // A burst request fires on the next frame; the completion and an item's burst take turns.
    if (i % 90 == 60) DressupPart->ResetParticle(true, {0, 0}, 0, false);
    if (i % 90 == 80) DressupPart->ResetParticle(false, {310, 453}, 0, false);
  });
}
BENCHMARK(BM_DressUpFrameCompletion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
