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

const bool kBuilds = scene_bench::buildBenchmarks("Party", "party", &DancePartyView::scene, topLightTwo);

// The radio tapped: 0.6 s later the dancing lights are up, the waves stream and both dance; the
// 210 frames measured below end 4.1 s into the show, before the lights fade at 5 s.
void BM_PartyFrameDancingLights(benchmark::State& state) {
  scene_bench::World world("party");
  HeadlessDriver& d = world.driver();
  topLightTwo();
  DancePartyView* party = scene_bench::show<DancePartyView>(world, &DancePartyView::scene);
  d.advance(0.5);
  d.tap({950, 270});
  d.advance(0.6);
  if (!party || !party->musicWaves()->isVisible() || party->dancingLights()->getOpacity() != 255) {
    state.SkipWithError("the dancing lights are not showing");
    return;
  }

  scene_bench::frameAgainstRawDraw(state, world, {}, {.particles = false});
  state.counters["waves"] = party->musicWaves()->getParticleCount();
}

BENCHMARK(BM_PartyFrameDancingLights)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
