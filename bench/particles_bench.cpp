// What a particle system costs per frame with 1,000 live particles: the simulation step, building
// the quads for the renderer, and both together (a renderer that only counts what it is given, so
// the numbers are the engine's own work, not the GPU's); and both together at the most particles a
// description may ask for, and at four times that.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

struct CountingRenderer : Renderer {
  long long triangles = 0;
  void beginFrame(Size) override {}
  void drawTriangles(const Texture*, const Vertex* v, int, const uint16_t*, int indexCount,
                     BlendMode) override {
    triangles += indexCount / 3;
    benchmark::DoNotOptimize(v);
  }
  void beginTarget(Texture*, Color4B) override {}
  void endTarget() override {}
  void endFrame() override {}
};

constexpr int kParticles = 1000;
constexpr float kFrame = 1 / 60.0f;

// A fountain-like gravity emitter with every kind of variance, filled to 1,000 live particles;
// with a fixed lifespan the emission then replaces each particle as it dies.
ParticleSystem* fullSystem(int particles = kParticles) {
  seedRandom(1);
  ParticleDescription d;
  d.maxParticles = particles;
  d.duration = ParticleDescription::kDurationForever;
  d.lifespan = 4;
  d.angle = 90;
  d.angleVariance = 20;
  d.speed = 200;
  d.speedVariance = 50;
  d.gravity = {0, -100};
  d.radialAcceleration = -20;
  d.radialAccelVariance = 10;
  d.tangentialAcceleration = 15;
  d.tangentialAccelVariance = 5;
  d.sourcePositionVariance = {10, 10};
  d.startSize = 24;
  d.startSizeVariance = 8;
  d.finishSize = 4;
  d.rotationStart = 0;
  d.rotationEnd = 360;
  d.rotationEndVariance = 90;
  d.startColor = {1, 0.8f, 0.4f, 1};
  d.startColorVariance = {0, 0.2f, 0.2f, 0};
  d.finishColor = {1, 0.2f, 0.6f, 0};
  d.blend = BlendMode::Additive;
  Texture* t = Texture::createFromPixels(8, 8, std::vector<uint8_t>(8 * 8 * 4, 255), "bench");
  ParticleSystem* ps = ParticleSystem::createWithDescription(d, t);
  ps->retain();
  AutoreleasePool::drain();  // the benchmark's reference is the only one left
  ps->setPosition(512, 200);
  for (int i = 0; i < 60 * 5 && ps->getParticleCount() < particles; ++i) ps->update(kFrame);
  return ps;
}

void BM_ParticlesUpdate(benchmark::State& state) {
  ParticleSystem* ps = fullSystem();
  for (auto _ : state) ps->update(kFrame);
  state.counters["live"] = ps->getParticleCount();
  state.SetItemsProcessed(state.iterations() * ps->getParticleCount());
  ps->release();
}
BENCHMARK(BM_ParticlesUpdate);

void BM_ParticlesDraw(benchmark::State& state) {
  ParticleSystem* ps = fullSystem();
  CountingRenderer r;
  const Affine world = ps->nodeToWorldTransform();
  for (auto _ : state) ps->draw(r, world);
  state.counters["live"] = ps->getParticleCount();
  state.SetItemsProcessed(state.iterations() * ps->getParticleCount());
  benchmark::DoNotOptimize(r.triangles);
  ps->release();
}
BENCHMARK(BM_ParticlesDraw);

void BM_ParticlesUpdateAndDraw(benchmark::State& state) {
  ParticleSystem* ps = fullSystem(static_cast<int>(state.range(0)));
  CountingRenderer r;
  for (auto _ : state) {
    ps->update(kFrame);
    ps->visit(r, Affine::identity());
  }
  state.counters["live"] = ps->getParticleCount();
  state.SetItemsProcessed(state.iterations() * ps->getParticleCount());
  benchmark::DoNotOptimize(r.triangles);
  ps->release();
}
BENCHMARK(BM_ParticlesUpdateAndDraw)
    ->Arg(kParticles)
    ->Arg(ParticleDescription::kMaxParticlesLimit)
    ->Arg(4 * ParticleDescription::kMaxParticlesLimit);

// A finished system still in the scene: what "costs nothing" comes to.
void BM_FinishedSystemVisit(benchmark::State& state) {
  ParticleSystem* ps = fullSystem();
  ps->stopSystem();
  for (int i = 0; i < 60 * 5; ++i) ps->update(kFrame);
  CountingRenderer r;
  for (auto _ : state) ps->visit(r, Affine::identity());
  state.counters["live"] = ps->getParticleCount();
  ps->release();
}
BENCHMARK(BM_FinishedSystemVisit);

}  // namespace
