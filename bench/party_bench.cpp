// The dance party's cost: building the whole scene with the picture caches cold and warm, and one
// frame at its busiest moment, the dancing lights over the party with the radio's music waves, both
// characters and their dancing hands, drawn through the GLES2 renderer (Mesa on the CPU here). The
// frame is compared with submitting the very same triangles straight to SDL: `ratio` = frame time
// (tick and draw) / raw draw time.
#include "SceneBench.h"
#include "engine/render/Sprite.h"
#include "party/DancePartyView.h"

using namespace engine;

namespace {

// The beach spa's second lights chosen: the party hangs them and their tub design.
void topLightTwo() { topLightNo = 2; }

void BM_PartyBuildColdCache(benchmark::State& state) {
  scene_bench::build(state, "party", &DancePartyView::scene, true, topLightTwo);
}
void BM_PartyBuildWarmCache(benchmark::State& state) {
  scene_bench::build(state, "party", &DancePartyView::scene, false, topLightTwo);
}
BENCHMARK(BM_PartyBuildColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartyBuildWarmCache)->Unit(benchmark::kMillisecond);

// The radio tapped: 0.6 s later the dancing lights are up, the waves stream and both dance; the
// 210 frames measured below end 4.1 s into the show, before the lights fade at 5 s.
void BM_PartyFrameDancingLights(benchmark::State& state) {
  scene_bench::World world("party");
  HeadlessDriver& d = world.driver();
  topLightTwo();
  d.run(DancePartyView::scene());
  d.advance(0.5);
  d.tap({950, 270});
  d.advance(0.6);
  DancePartyView* party = d.runningLayer<DancePartyView>();
  if (!party || !party->musicWaves()->isVisible() || party->dancingLights()->getOpacity() != 255) {
    state.SkipWithError("the dancing lights are not showing");
    return;
  }

  scene_bench::frameAgainstRawDraw(state, world, {}, {.particles = false});
  state.counters["waves"] = party->musicWaves()->getParticleCount();
}

BENCHMARK(BM_PartyFrameDancingLights)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
