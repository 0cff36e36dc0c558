// Update cost of the scene graph: a scene of 1,000 nodes, each running a repeat-forever sequence of
// eased moves and scales (the kind of idle motion every screen is full of), stepped at 1/60 s.
// Reports the time per frame and, as the counter per_node, the time per node per frame.
#include <benchmark/benchmark.h>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

void buildScene(int count) {
  Director& d = Director::shared();
  d.purge();
  d.setFrameSize({1280, 720});
  d.setDesignResolution({1024, 768});
  Scene* scene = Scene::create();
  for (int i = 0; i < count; ++i) {
    Node* n = Node::create();
    n->setPosition({static_cast<float>(i % 40) * 25, static_cast<float>(i / 40) * 30});
    n->setContentSize({20, 20});
    // Durations differ per node so cycles end on different frames, as in a real scene.
    float t = 0.5f + static_cast<float>(i % 7) * 0.1f;
    n->runAction(RepeatForever::create(Sequence::create({
        EaseBackInOut::create(MoveBy::create(t, {0, 10})),
        EaseBounceOut::create(MoveBy::create(t, {0, -10})),
        EaseBackOut::create(ScaleTo::create(t, 1.05f)),
        ScaleTo::create(t, 1.0f),
    })));
    scene->addChild(n);
  }
  d.runWithScene(scene);
  d.mainLoop(1.0f / 60);  // settle the autorelease pool
}

void BM_UpdateEasedSequences(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  buildScene(count);
  Director& d = Director::shared();
  for (auto _ : state) d.mainLoop(1.0f / 60);  // no renderer: timers and actions only
  state.counters["per_node"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                      benchmark::Counter::kInvert);
  state.counters["nodes"] = count;
  d.purge();
}

}  // namespace

BENCHMARK(BM_UpdateEasedSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);
