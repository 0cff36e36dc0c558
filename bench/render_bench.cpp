// Drawing sprites through the engine (nodes with rotation, scale and opacity, visited into the GLES2
// renderer) against submitting the same triangles straight to SDL in one SDL_RenderGeometry call.
// Both draw a full-screen background first and wait for the GPU (Mesa on the CPU here) to finish.
// The counter `ratio` is engine time / raw time for the same frame; the goal is <= 1.2 at 500.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

constexpr Size kDesign{1024, 768};

Gles2Renderer& renderer() {
  static std::unique_ptr<Gles2Renderer> r = [] {
    auto made = Gles2Renderer::createHeadless(1024, 768);
    if (!made) {
      std::fprintf(stderr, "bench: %s\n", Gles2Renderer::lastError().c_str());
      std::exit(1);
    }
    return made;
  }();
  return *r;
}

Texture* makePicture(int size, Color4B tint, const char* name) {
  std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
      const int dx = x - size / 2, dy = y - size / 2;
      const bool inside = dx * dx + dy * dy < size * size / 4;
      p[0] = static_cast<uint8_t>(tint.r * x / size);
      p[1] = static_cast<uint8_t>(tint.g * y / size);
      p[2] = tint.b;
      p[3] = inside ? 255 : 0;
    }
  }
  Texture* t = Texture::createFromPixels(size, size, std::move(px), name);
  t->retain();
  return t;
}

struct World {
  Node* root = nullptr;
  std::vector<Sprite*> sprites;
  std::vector<SDL_Vertex> raw;
  std::vector<int> rawIndices;
};

// The scene: a background and n rotated, scaled, half-transparent 128-px sprites.
World build(int n) {
  static Texture* bg = makePicture(64, {90, 160, 255, 255}, "bench-bg");
  static Texture* pic = makePicture(128, {255, 200, 120, 255}, "bench-sprite");
  seedRandom(7);
  World w;
  w.root = Node::create();
  w.root->retain();
  Sprite* back = Sprite::createWithTexture(bg);
  back->setPosition(512, 384);
  back->setScale(1024.0f / 64, 768.0f / 64);
  w.root->addChild(back, -1);
  for (int i = 0; i < n; ++i) {
    Sprite* s = Sprite::createWithTexture(pic);
    s->setPosition(randomRange(0, 1024), randomRange(0, 768));
    s->setRotation(randomRange(0, 360));
    s->setScale(randomRange(0.6f, 1.2f), randomRange(0.6f, 1.2f));
    s->setOpacity(static_cast<uint8_t>(randomRange(128, 255)));
    w.root->addChild(s, i % 7);
    w.sprites.push_back(s);
  }
  // The same triangles as SDL wants them, in drawing order, built once.
  int outW = 0, outH = 0;
  renderer().outputSize(outW, outH);
  const float sx = outW / kDesign.width, sy = outH / kDesign.height;
  for (Node* c : w.root->getChildren()) {
    auto* s = static_cast<Sprite*>(c);
    Affine m = s->nodeToWorldTransform();
    const float cw = s->getContentSize().width, ch = s->getContentSize().height;
    const Vec2 corners[4] = {{0, 0}, {cw, 0}, {cw, ch}, {0, ch}};
    const float u[4] = {0, 1, 1, 0}, v[4] = {1, 1, 0, 0};
    const bool background = w.raw.empty();  // the first child; sent on its own
    // Sprite indices count from the first sprite's vertex.
    const int base = static_cast<int>(w.raw.size()) - 4;
    for (int k = 0; k < 4; ++k) {
      Vec2 p = m.apply(corners[k]);
      SDL_Vertex vx;
      vx.position = {p.x * sx, outH - p.y * sy};
      vx.color = {255, 255, 255, s->getOpacity()};
      vx.tex_coord = {u[k], v[k]};
      w.raw.push_back(vx);
    }
    if (!background) {
      for (int k : {0, 1, 2, 0, 2, 3}) w.rawIndices.push_back(base + k);
    }
  }
  return w;
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

void BM_SpritesEngineVersusRaw(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Gles2Renderer& r = renderer();
  World w = build(n);
  // Both paths draw the same picture; the raw path goes through SDL with one texture, as the
  // engine's batches would at best (the background is a second texture in both).
  SDL_Renderer* sdl = r.sdlRenderer();
  SDL_Texture* pic = r.textureFor(w.sprites.empty() ? nullptr : w.sprites[0]->getTexture());
  SDL_Texture* bg = r.textureFor(static_cast<Sprite*>(w.root->getChildren()[0])->getTexture());
  std::vector<double> engineTimes, rawTimes;
  int batches = 0;
  r.finish();  // nothing of the set-up left for the first timed frame to wait for
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    r.beginFrame(kDesign);
    w.root->visit(r, Affine::identity());
    r.finish();
    r.endFrame();
    auto t1 = std::chrono::steady_clock::now();

    SDL_SetRenderTarget(sdl, nullptr);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    SDL_SetTextureBlendMode(bg, SDL_BLENDMODE_BLEND);
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(sdl, bg, w.raw.data(), 4, kQuad, 6);
    if (pic && n > 0) {
      SDL_SetTextureBlendMode(pic, SDL_BLENDMODE_BLEND);
      if (SDL_RenderGeometry(sdl, pic, w.raw.data() + 4, static_cast<int>(w.raw.size()) - 4,
                             w.rawIndices.data(), static_cast<int>(w.rawIndices.size())) != 0) {
        state.SkipWithError(SDL_GetError());
        break;
      }
    }
    uint8_t px[4];
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_ABGR8888, px, 4);
    SDL_RenderPresent(sdl);
    auto t2 = std::chrono::steady_clock::now();

    engineTimes.push_back(seconds(t0, t1));
    rawTimes.push_back(seconds(t1, t2));
    batches = r.lastFrameStats().batches;
    state.SetIterationTime(seconds(t0, t1));
  }
  const double engineMs = median(engineTimes) * 1e3, rawMs = median(rawTimes) * 1e3;
  state.counters["engine_ms"] = engineMs;
  state.counters["raw_ms"] = rawMs;
  state.counters["ratio"] = rawMs > 0 ? engineMs / rawMs : 0;
  state.counters["batches"] = batches;
  w.root->release();
  AutoreleasePool::drain();
}

BENCHMARK(BM_SpritesEngineVersusRaw)->Arg(100)->Arg(500)->Arg(2000)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
