#include "engine/render/Gles2Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/core/FrameWork.h"
#include "engine/core/Log.h"
#include "engine/core/ResidentMemory.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr const char* kDriver = "opengles2";
// One SDL submission holds at most this many vertices; bigger batches are split.
constexpr size_t kMaxBatchVertices = 1u << 16;
// Decoded pictures uploaded ahead of their first draw, per frame: about one full-screen background
// (1024 × 768 × 4 bytes is 3 MB), so a new scene's pictures go up over the frames of its fade.
constexpr size_t kUploadBytesPerFrame = 4u << 20;
// A held quad is split into its solid and see-through parts only while that takes no more than
// this many piece-by-cover cuts (a few solid rectangles over a few parts).
constexpr size_t kMostSplits = 256;

double nowMs() {
  return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

std::string& errorText() {
  static std::string e;
  return e;
}

void fail(const std::string& why) {
  errorText() = why;
  log("renderer: %s", why.c_str());
}

// Every renderer alive, so a texture freed later finds the context its GPU copy lives in. Never
// destroyed: pictures may still be freed while the process exits.
std::vector<Gles2Renderer*>& liveRenderers() {
  static auto& v = *new std::vector<Gles2Renderer*>();
  return v;
}
uint32_t nextGeneration = 1;

SDL_BlendMode sdlBlend(BlendMode b) {
  switch (b) {
    case BlendMode::Normal:
      return SDL_BLENDMODE_BLEND;
    case BlendMode::Additive:
      return SDL_BLENDMODE_ADD;
    case BlendMode::Premultiplied:
      return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                        SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    case BlendMode::Multiply:
      return SDL_BLENDMODE_MUL;
    case BlendMode::Screen:
      // 1 − (1 − s)(1 − d) = s + d·(1 − s)
      return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
                                        SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  }
  return SDL_BLENDMODE_BLEND;
}

int findDriver() {
  int n = SDL_GetNumRenderDrivers();
  for (int i = 0; i < n; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, kDriver) == 0) return i;
  }
  return -1;
}

bool readCurrent(SDL_Renderer* r, int w, int h, PixelImage& out) {
  out.width = w;
  out.height = h;
  out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  if (w <= 0 || h <= 0) return false;
  // SDL reads what is asked into a buffer of its own, then flips it into ours: read in bands, so a
  // screenshot (the share's picture among them) does not hold the frame twice at its moment.
  constexpr int kBandBytes = 256 * 1024;
  const int band = std::max(1, kBandBytes / (w * 4));
  for (int y = 0; y < h; y += band) {
    const SDL_Rect rows{0, y, w, std::min(band, h - y)};
    if (SDL_RenderReadPixels(r, &rows, SDL_PIXELFORMAT_ABGR8888, out.rgba.data() + static_cast<size_t>(y) * w * 4,
                             w * 4) != 0) {
      log("renderer: reading pixels failed: %s", SDL_GetError());
      return false;
    }
  }
  return true;
}

#if defined(__SANITIZE_ADDRESS__)
// The GL driver (Mesa) keeps allocations for the life of the process in its own globals, and SDL
// unloads it when a GL window closes; the leak checker then sees those allocations orphaned. Pinned
// (never unloaded), the driver's memory stays reachable and only our own leaks are reported.
void pinDriverLibraries() {
  // SDL loads and unloads some of these while it makes the window and the context; pinned first,
  // they stay.
  for (const char* lib : {"libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0", "libGLdispatch.so.0",
                          "libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2", "libglapi.so.0"}) {
    dlopen(lib, RTLD_NOW | RTLD_NODELETE);
  }
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && *name) dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
#else
void pinDriverLibraries() {}
#endif

}  // namespace

const std::string& Gles2Renderer::lastError() { return errorText(); }

std::unique_ptr<Gles2Renderer> Gles2Renderer::createForWindow(SDL_Window* window) {
  if (!window) {
    fail("no window to draw into");
    return nullptr;
  }
  std::unique_ptr<Gles2Renderer> r(new Gles2Renderer());
  r->window_ = window;
  if (!r->makeContext()) return nullptr;
  return r;
}

void Gles2Renderer::askForColourOnly() {
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

std::unique_ptr<Gles2Renderer> Gles2Renderer::createHeadless(int width, int height) {
  if (width <= 0 || height <= 0) {
    fail("headless size must be positive");
    return nullptr;
  }
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // Headless means no display server at all: EGL on SDL's offscreen driver, Mesa on the CPU.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    fail(std::string("SDL video could not start: ") + SDL_GetError());
    return nullptr;
  }
  pinDriverLibraries();
  askForColourOnly();
  SDL_Window* w = SDL_CreateWindow("Sorvella", 0, 0, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!w) {
    fail(std::string("no OpenGL ES 2 context can be made: no offscreen GL window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<Gles2Renderer> r(new Gles2Renderer());
  r->window_ = w;
  r->ownsWindow_ = true;
  if (!r->makeContext()) return nullptr;  // the destructor closes the window and video
  return r;
}

Gles2Renderer::~Gles2Renderer() {
  dropContext();
  if (ownsWindow_ && window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

bool Gles2Renderer::makeContext() {
  returnLargeBlocksWhenFreed();  // the driver's texture copies are such blocks too
  pinDriverLibraries();
  int index = findDriver();
  if (index < 0) {
    fail("this SDL has no OpenGL ES 2 renderer (the software renderer is never used)");
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, kDriver);
  // An explicit driver index: SDL does not fall back to another driver when this one fails.
  sdl_ = SDL_CreateRenderer(window_, index, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!sdl_) {
    fail(std::string("no OpenGL ES 2 context can be made: ") + SDL_GetError());
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdl_, &info) != 0 || std::strcmp(info.name, kDriver) != 0 ||
      !(info.flags & SDL_RENDERER_TARGETTEXTURE)) {
    fail(std::string("SDL made a \"") + info.name + "\" renderer, not an OpenGL ES 2 one");
    SDL_DestroyRenderer(sdl_);
    sdl_ = nullptr;
    return false;
  }
  generation_ = nextGeneration++;
  liveRenderers().push_back(this);
  pinDriverLibraries();
  pass_ = Pass{};
  passStack_.clear();
  return true;
}

void Gles2Renderer::closeTargets() {
  while (!passStack_.empty()) endTarget();
}

void Gles2Renderer::dropContext() {
  if (!sdl_) return;
  closeTargets();
  auto& live = liveRenderers();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  held_.clear();
  vertices_.clear();
  indices_.clear();
  batchTexture_ = nullptr;
  // SDL frees every texture of the context with it; the pictures' handles go stale and are
  // replaced on their next use (their generation no longer matches).
  SDL_DestroyRenderer(sdl_);
  sdl_ = nullptr;
}

bool Gles2Renderer::recreate() {
  dropContext();
  inFrame_ = false;
  return makeContext();
}

void Gles2Renderer::outputSize(int& width, int& height) const {
  width = height = 0;
  if (sdl_) SDL_GetRendererOutputSize(sdl_, &width, &height);
}

void Gles2Renderer::largestSize(int& width, int& height) const {
  width = height = 0;
  SDL_RendererInfo info;
  if (sdl_ && SDL_GetRendererInfo(sdl_, &info) == 0) {
    width = info.max_texture_width;
    height = info.max_texture_height;
  }
}

void Gles2Renderer::releaseTexture(Texture* t) {
  if (!t->backendHandle) return;
  for (Gles2Renderer* r : liveRenderers()) {
    if (r->generation_ != t->backendGeneration) continue;
    auto* tex = static_cast<SDL_Texture*>(t->backendHandle);
    if (r->batchTexture_ == tex || !r->held_.empty()) r->flush();
    SDL_DestroyTexture(tex);
    break;
  }
  t->backendHandle = nullptr;
  t->backendGeneration = 0;
}

SDL_Texture* Gles2Renderer::textureFor(const Texture* texture) {
  if (!sdl_ || !texture) return nullptr;
  // The backend fields are this renderer's cache on the picture, not part of its value.
  Texture* t = const_cast<Texture*>(texture);
  if (t->backendHandle && t->backendGeneration == generation_) {
    return static_cast<SDL_Texture*>(t->backendHandle);
  }
  if (t->backendHandle) releaseTexture(t);  // made by another (or a lost) context
  if (t->width() <= 0 || t->height() <= 0) return nullptr;
  SDL_Texture* tex = nullptr;
  if (t->isTarget()) {
    tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, t->width(),
                            t->height());
    if (tex) {
      // A new target starts transparent, whatever the driver left in the memory.
      SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
      SDL_SetRenderTarget(sdl_, tex);
      SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
      SDL_RenderClear(sdl_);
      SDL_SetRenderTarget(sdl_, previous);
    }
  } else {
    // Waits for the decoder if the picture is drawn before it was uploaded ahead.
    const std::vector<uint8_t>& px = t->pixels();
    if (px.size() < t->pixelBytes()) return nullptr;
    FrameWorkSpan span(FrameWork::Upload);
    const Texture::Stored& kept = t->stored();
    tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kept.width,
                            kept.height);
    if (tex && SDL_UpdateTexture(tex, nullptr, px.data(), kept.width * 4) != 0) {
      log("renderer: picture \"%s\" could not be uploaded: %s", t->name().c_str(), SDL_GetError());
      SDL_DestroyTexture(tex);
      tex = nullptr;
    }
    // The GL driver keeps its own copy: ours is read from the file again if the context is lost.
    if (tex) t->dropPixels();
  }
  if (!tex) {
    log("renderer: no texture for \"%s\" (%d x %d): %s", t->name().c_str(), t->width(), t->height(),
        SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  t->backendHandle = tex;
  t->backendGeneration = generation_;
  t->releaseBackend = &Gles2Renderer::releaseTexture;
  ++stats_.uploads;
  return tex;
}

void Gles2Renderer::uploadAhead() { uploadDecoded(kUploadBytesPerFrame); }

int Gles2Renderer::uploadDecoded(std::size_t maxBytes) {
  if (!sdl_) return 0;
  int count = 0;
  for (Texture* t : TextureCache::shared().readyToUpload(generation_, maxBytes)) {
    textureFor(t);
    ++count;
  }
  return count;
}

void Gles2Renderer::beginFrame(Size design) {
  if (!sdl_) return;
  frameStartMs_ = nowMs();
  closeTargets();
  flush();
  uploadAhead();
  int w = 0, h = 0;
  outputSize(w, h);
  pass_ = Pass{};
  // Exact fit: the design rectangle is stretched over the whole drawable on both axes.
  pass_.scaleX = design.width > 0 ? static_cast<float>(w) / design.width : 1.0f;
  pass_.scaleY = design.height > 0 ? static_cast<float>(h) / design.height : 1.0f;
  pass_.width = static_cast<float>(w);
  pass_.height = static_cast<float>(h);
  clip_ = Clip{};
  applyTarget();
  SDL_SetRenderDrawColor(sdl_, clear_.r, clear_.g, clear_.b, clear_.a);
  SDL_RenderClear(sdl_);
  inFrame_ = true;
  captureReady_ = false;
}

void Gles2Renderer::applyTarget() {
  SDL_Texture* tex = pass_.target ? textureFor(pass_.target) : nullptr;
  SDL_SetRenderTarget(sdl_, tex);
}

namespace {

// True when every vertex, in SDL's pixels (y down), lies on one side of the box.
template <typename Box>
bool whollyOutside(const Box& box, const Vertex* vertices, int count, float sx, float sy, float h) {
  float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (int i = 0; i < count; ++i) {
    const float x = vertices[i].pos.x * sx, y = h - vertices[i].pos.y * sy;
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  return right <= box.left || left >= box.right || bottom <= box.top || top >= box.bottom;
}

}  // namespace

void Gles2Renderer::drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                                  const uint16_t* indices, int indexCount, BlendMode blend) {
  if (!sdl_ || !vertices || !indices || vertexCount <= 0 || indexCount <= 0) return;
  for (int i = 0; i < indexCount; ++i) {
    if (indices[i] >= vertexCount) {
      log("renderer: triangle index %d out of range (%d vertices), nothing drawn", indices[i],
          vertexCount);
      return;
    }
  }
  const bool onScreen = !pass_.target;
  bool boxed = clip_.on && onScreen;
  const float sx = pass_.scaleX, sy = pass_.scaleY, h = pass_.height;
  if (boxed && whollyOutside(clip_, vertices, vertexCount, sx, sy, h)) {
    // Hidden by the fade's box: its picture is not even asked for, so the incoming scene's
    // pictures are decoded as the iris reaches them, not all in the frame it closes.
    stats_.triangles += indexCount / 3;
    return;
  }
  SDL_Texture* tex = nullptr;
  if (texture) {
    tex = textureFor(texture);
    if (!tex) return;
  }
  const bool trimmed = texture && texture->isTrimmed();
  const bool upright = texture && isUprightQuad(vertices, vertexCount, indices, indexCount);
  // An opaque picture drawn with full alpha replaces what is under it whether it is blended or
  // not (source · 1 + destination · 0): unblended, the rasteriser does not read the destination.
  const bool fullAlpha = std::all_of(vertices, vertices + vertexCount, [](const Vertex& v) { return v.color.a == 255; });
  const bool replaces = fullAlpha && (blend == BlendMode::Normal || blend == BlendMode::Premultiplied);
  const bool opaque = texture && texture->stored().opaque && replaces;
  std::vector<Vertex>& own = trimScratch_;
  own.clear();
  float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (int i = 0; i < vertexCount; ++i) {
    Vertex v = vertices[i];
    // y up in our coordinates, y down in SDL's
    v.pos = {v.pos.x * sx, h - v.pos.y * sy};
    if (trimmed) v.uv = texture->mapToStored(v.uv);
    left = std::min(left, v.pos.x);
    right = std::max(right, v.pos.x);
    top = std::min(top, v.pos.y);
    bottom = std::max(bottom, v.pos.y);
    own.push_back(v);
  }
  stats_.triangles += indexCount / 3;
  // What lies outside the target (or, on the screen, outside the fade's box) is not handed over:
  // the rasteriser would only find it outside, but the pixels it is asked for are what it costs.
  // Upright quads are cut along whole rectangles; other triangles only to the fade's box, as cutting
  // one at the screen's edge moves which pixels along its other edges it covers (a pixel here and
  // there, seen in the plays' pictures).
  const bool fadeBoxed = boxed && (left < clip_.left || right > clip_.right || top < clip_.top || bottom > clip_.bottom);
  Clip cut;
  cut.on = true;
  cut.right = pass_.width;
  cut.bottom = pass_.height;
  if (boxed) {
    cut = {true, std::max(cut.left, clip_.left), std::max(cut.top, clip_.top), std::min(cut.right, clip_.right),
           std::min(cut.bottom, clip_.bottom)};
  }
  if (right <= cut.left || left >= cut.right || bottom <= cut.top || top >= cut.bottom) return;  // wholly hidden
  cut_ = cut;
  Held held;
  held.texture = tex;
  held.blend = blend;
  held.opaque = opaque;
  if (upright) {
    held.upright = true;
    addPieces(*texture, own.data(), held, onScreen && replaces);
  } else {
    // Collected as a batch would be, into the held draw's own vertices.
    vertices_.swap(held.vertices);
    indices_.swap(held.indices);
    if (trimmed || fadeBoxed) {
      // A trimmed picture keeps only its non-empty part: triangles are cut to it (what lies outside
      // would draw empty pixels, which change nothing whatever the blending). Cut to the fade's
      // box, what lies outside is covered anyway.
      cut_ = clip_;
      for (int i = 0; i + 2 < indexCount; i += 3) {
        addClipped(own[indices[i]], own[indices[i + 1]], own[indices[i + 2]], trimmed, fadeBoxed);
      }
    } else {
      vertices_.assign(own.begin(), own.end());
      indices_.assign(indices, indices + indexCount);
    }
    vertices_.swap(held.vertices);
    indices_.swap(held.indices);
  }
  if (onScreen) {
    held_.push_back(std::move(held));
  } else {
    drawHeld(held);
  }
}

bool Gles2Renderer::isUprightQuad(const Vertex* v, int vertexCount, const uint16_t* indices, int indexCount) {
  static const uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};
  if (vertexCount != 4 || indexCount != 6 || !std::equal(indices, indices + 6, kQuad)) return false;
  auto same = [](Color4B a, Color4B b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
  // Corners bottom-left, bottom-right, top-right, top-left: u along x, v along y, one colour.
  return v[0].pos.y == v[1].pos.y && v[2].pos.y == v[3].pos.y && v[0].pos.x == v[3].pos.x &&
         v[1].pos.x == v[2].pos.x && v[0].uv.y == v[1].uv.y && v[2].uv.y == v[3].uv.y &&
         v[0].uv.x == v[3].uv.x && v[1].uv.x == v[2].uv.x && v[0].pos.x != v[1].pos.x &&
         v[0].pos.y != v[3].pos.y && v[0].uv.x != v[1].uv.x && v[0].uv.y != v[3].uv.y &&
         same(v[0].color, v[1].color) && same(v[0].color, v[2].color) && same(v[0].color, v[3].color);
}

namespace {

// The point at `t` on the line from (t0, p0) to (t1, p1), exactly p0 or p1 at its ends: the quad's
// own edges stay where it put them (a sprite's edge often lies on pixel centres).
float along(float t, float t0, float t1, float p0, float p1) {
  if (t == t0) return p0;
  if (t == t1) return p1;
  return p0 + (t - t0) * (p1 - p0) / (t1 - t0);
}

}  // namespace

float Gles2Renderer::Held::xAt(float u) const {
  return along(u, corner.uv.x, far.uv.x, corner.pos.x, far.pos.x);
}
float Gles2Renderer::Held::yAt(float v) const {
  return along(v, corner.uv.y, far.uv.y, corner.pos.y, far.pos.y);
}
float Gles2Renderer::Held::uAt(float x) const {
  return along(x, corner.pos.x, far.pos.x, corner.uv.x, far.uv.x);
}
float Gles2Renderer::Held::vAt(float y) const {
  return along(y, corner.pos.y, far.pos.y, corner.uv.y, far.uv.y);
}

void Gles2Renderer::addPieces(const Texture& texture, const Vertex* q, Held& held, bool covers) {
  // q: the quad's corners in the target's pixels, texture coordinates over the stored pixels. On
  // an upright quad x follows u and y follows v, each on its own.
  held.corner = q[0];
  held.far = {{q[2].pos.x, q[2].pos.y}, {q[2].uv.x, q[2].uv.y}, q[0].color};
  const float uLow = std::min(q[0].uv.x, q[2].uv.x), uHigh = std::max(q[0].uv.x, q[2].uv.x);
  const float vLow = std::min(q[0].uv.y, q[2].uv.y), vHigh = std::max(q[0].uv.y, q[2].uv.y);
  auto region = [&](float u0, float u1, float v0, float v1, std::vector<Box>& out) {
    u0 = std::max(u0, uLow), u1 = std::min(u1, uHigh), v0 = std::max(v0, vLow), v1 = std::min(v1, vHigh);
    if (u0 >= u1 || v0 >= v1) return;
    const float x0 = held.xAt(u0), x1 = held.xAt(u1), y0 = held.yAt(v0), y1 = held.yAt(v1);
    Box b{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    b = {std::max(b.left, cut_.left), std::max(b.top, cut_.top), std::min(b.right, cut_.right),
         std::min(b.bottom, cut_.bottom)};
    if (b.left < b.right && b.top < b.bottom) out.push_back(b);
  };
  // A row's edges come from the same whole pixel line, so neighbouring rows meet exactly.
  const Texture::Stored& kept = texture.stored();
  const float sw = static_cast<float>(kept.width), sh = static_cast<float>(kept.height);
  auto inStored = [&](const Texture::Stored::Part& p, std::vector<Box>& out) {
    region(static_cast<float>(p.x) / sw, static_cast<float>(p.x + p.width) / sw, static_cast<float>(p.y) / sh,
           static_cast<float>(p.y + p.height) / sh, out);
  };
  if (!kept.parts.empty()) {
    for (const Texture::Stored::Part& p : kept.parts) inStored(p, held.pieces);
  } else if (texture.isTrimmed()) {
    region(0, 1, 0, 1, held.pieces);  // what lies outside the stored part draws empty pixels
  } else {
    region(uLow, uHigh, vLow, vHigh, held.pieces);
  }
  if (!covers) return;
  if (kept.opaque) {
    held.covers = held.pieces;
  } else {
    for (const Texture::Stored::Part& p : kept.solid) inStored(p, held.covers);
  }
}

void Gles2Renderer::toBatch(SDL_Texture* tex, BlendMode blend, bool opaque, size_t adds) {
  if (tex != batchTexture_ || blend != batchBlend_ || opaque != batchOpaque_ ||
      vertices_.size() + adds > kMaxBatchVertices) {
    sendBatch();
    batchTexture_ = tex;
    batchBlend_ = blend;
    batchOpaque_ = opaque;
  }
}

void Gles2Renderer::drawHeld(const Held& held) {
  if (held.upright) {
    auto add = [&](const std::vector<Box>& boxes, bool opaque) {
      if (boxes.empty()) return;
      toBatch(held.texture, held.blend, opaque, boxes.size() * 4);
      for (const Box& b : boxes) {
        const int first = static_cast<int>(vertices_.size());
        for (Vec2 p : {Vec2{b.left, b.bottom}, Vec2{b.right, b.bottom}, Vec2{b.right, b.top}, Vec2{b.left, b.top}}) {
          // SDL refuses texture coordinates outside 0–1, even by a rounding error.
          vertices_.push_back({p, {std::clamp(held.uAt(p.x), 0.0f, 1.0f), std::clamp(held.vAt(p.y), 0.0f, 1.0f)},
                               held.corner.color});
        }
        for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + k);
      }
    };
    // A picture that replaces what is under it (its covers) where it is solid does so unblended
    // too, and a CPU rasteriser fills unblended pixels several times faster: those parts go
    // unblended, the rest blended. Neither part overlaps the other, so the one that goes into the
    // batch already open goes first.
    if (held.opaque || held.covers.empty() || held.pieces.size() * held.covers.size() > kMostSplits) {
      add(held.pieces, held.opaque);
      return;
    }
    splitSolid(held.pieces, held.covers, solidScratch_, restScratch_);
    const bool solidFirst = batchTexture_ == held.texture && batchBlend_ == held.blend && batchOpaque_;
    add(solidFirst ? solidScratch_ : restScratch_, solidFirst);
    add(solidFirst ? restScratch_ : solidScratch_, !solidFirst);
    return;
  }
  toBatch(held.texture, held.blend, held.opaque, held.vertices.size());
  const int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), held.vertices.begin(), held.vertices.end());
  for (int i : held.indices) indices_.push_back(base + i);
}

namespace {

// What is left of `pieces` once `cover` is taken out: each piece it overlaps gives up to four, the
// bands above and below it and the sides beside it, edged exactly where the cover is.
void takeOut(std::vector<Gles2Renderer::Box>& pieces, const Gles2Renderer::Box& cover,
             std::vector<Gles2Renderer::Box>& scratch) {
  scratch.clear();
  for (const Gles2Renderer::Box& p : pieces) {
    if (cover.right <= p.left || cover.left >= p.right || cover.bottom <= p.top || cover.top >= p.bottom) {
      scratch.push_back(p);
      continue;
    }
    const float top = std::max(p.top, cover.top), bottom = std::min(p.bottom, cover.bottom);
    if (p.top < cover.top) scratch.push_back({p.left, p.top, p.right, cover.top});
    if (cover.bottom < p.bottom) scratch.push_back({p.left, cover.bottom, p.right, p.bottom});
    if (p.left < cover.left) scratch.push_back({p.left, top, cover.left, bottom});
    if (cover.right < p.right) scratch.push_back({cover.right, top, p.right, bottom});
  }
  pieces.swap(scratch);
}

}  // namespace

void Gles2Renderer::splitSolid(const std::vector<Box>& pieces, const std::vector<Box>& covers,
                               std::vector<Box>& solid, std::vector<Box>& rest) {
  solid.clear();
  rest.assign(pieces.begin(), pieces.end());
  for (const Box& c : covers) {
    // What is left of the pieces outside the covers before this one: its part inside this one is
    // solid, and no pixel is in two pieces.
    for (const Box& p : rest) {
      const Box in{std::max(p.left, c.left), std::max(p.top, c.top), std::min(p.right, c.right),
                   std::min(p.bottom, c.bottom)};
      if (in.left < in.right && in.top < in.bottom) solid.push_back(in);
    }
    takeOut(rest, c, boxScratch_);
  }
}

void Gles2Renderer::drawHeldDraws() {
  if (held_.empty()) return;
  // Back to front: what the draws after this one hide of it is not drawn. A draw cut into more
  // pieces than this stops being cut (each piece is two more triangles).
  constexpr size_t kMostPieces = 64;
  hidden_.clear();
  for (size_t i = held_.size(); i-- > 0;) {
    Held& held = held_[i];
    if (held.upright) {
      for (const Box& cover : hidden_) {
        if (held.pieces.empty() || held.pieces.size() > kMostPieces) break;
        takeOut(held.pieces, cover, boxScratch_);
      }
    }
    hidden_.insert(hidden_.end(), held.covers.begin(), held.covers.end());
  }
  std::vector<Held> held;
  held.swap(held_);  // drawHeld may flush, which must not find them again
  for (const Held& h : held) drawHeld(h);
  held.clear();
  held.swap(held_);  // keeps the list's room for the next frame
}

namespace {

Vertex lerpVertex(const Vertex& a, const Vertex& b, float t) {
  auto mix = [t](uint8_t x, uint8_t y) {
    return static_cast<uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
  };
  Vertex v;
  v.pos = {a.pos.x + (b.pos.x - a.pos.x) * t, a.pos.y + (b.pos.y - a.pos.y) * t};
  v.uv = {a.uv.x + (b.uv.x - a.uv.x) * t, a.uv.y + (b.uv.y - a.uv.y) * t};
  v.color = {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
             mix(a.color.a, b.color.a)};
  return v;
}

}  // namespace

void Gles2Renderer::addClipped(const Vertex& a, const Vertex& b, const Vertex& c, bool toPicture, bool toBox) {
  std::vector<Vertex>& poly = clipScratch_;
  poly.assign({a, b, c});
  // Sutherland–Hodgman against the four edges of the unit square in texture space, then those of
  // the box in the target's pixels.
  const Clip box = cut_;
  for (int edge = toPicture ? 0 : 4; edge < (toBox ? 8 : 4) && !poly.empty(); ++edge) {
    auto dist = [edge, &box](const Vertex& v) {
      switch (edge) {
        case 0: return v.uv.x;
        case 1: return 1 - v.uv.x;
        case 2: return v.uv.y;
        case 3: return 1 - v.uv.y;
        case 4: return v.pos.x - box.left;
        case 5: return box.right - v.pos.x;
        case 6: return v.pos.y - box.top;
        default: return box.bottom - v.pos.y;
      }
    };
    bool allInside = true;
    for (const Vertex& v : poly) allInside = allInside && dist(v) >= 0;
    if (allInside) continue;
    std::vector<Vertex>& next = clipScratch2_;
    next.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
      const Vertex& p = poly[i];
      const Vertex& q = poly[(i + 1) % poly.size()];
      const float dp = dist(p), dq = dist(q);
      if (dp >= 0) next.push_back(p);
      if ((dp >= 0) != (dq >= 0)) next.push_back(lerpVertex(p, q, dp / (dp - dq)));
    }
    poly.swap(next);
  }
  if (poly.size() < 3) return;
  const int first = static_cast<int>(vertices_.size());
  for (Vertex v : poly) {
    if (toPicture) v.uv = {std::clamp(v.uv.x, 0.0f, 1.0f), std::clamp(v.uv.y, 0.0f, 1.0f)};
    vertices_.push_back(v);
  }
  for (int k = 1; k + 1 < static_cast<int>(poly.size()); ++k) {
    indices_.push_back(first);
    indices_.push_back(first + k);
    indices_.push_back(first + k + 1);
  }
}

void Gles2Renderer::clipScreen(const Rect* box) {
  clip_ = Clip{};
  if (!box) return;
  // The screen's pass as beginFrame set it up (the box is in design units).
  const Pass& screen = passStack_.empty() ? pass_ : passStack_.front();
  clip_.on = true;
  clip_.left = box->minX() * screen.scaleX;
  clip_.right = box->maxX() * screen.scaleX;
  clip_.top = screen.height - box->maxY() * screen.scaleY;
  clip_.bottom = screen.height - box->minY() * screen.scaleY;
}

void Gles2Renderer::flush() {
  drawHeldDraws();
  sendBatch();
}

void Gles2Renderer::sendBatch() {
  if (vertices_.empty() || !sdl_) {
    vertices_.clear();
    indices_.clear();
    return;
  }
  SDL_BlendMode mode = batchOpaque_ ? SDL_BLENDMODE_NONE : sdlBlend(batchBlend_);
  if (batchTexture_) {
    SDL_SetTextureBlendMode(batchTexture_, mode);
  } else {
    SDL_SetRenderDrawBlendMode(sdl_, mode);
  }
  const Vertex* v = vertices_.data();
  static_assert(sizeof(Color4B) == sizeof(SDL_Color), "vertex colours are passed to SDL as they are");
  if (SDL_RenderGeometryRaw(sdl_, batchTexture_, &v->pos.x, sizeof(Vertex),
                            reinterpret_cast<const SDL_Color*>(&v->color), sizeof(Vertex), &v->uv.x,
                            sizeof(Vertex), static_cast<int>(vertices_.size()), indices_.data(),
                            static_cast<int>(indices_.size()), sizeof(int)) != 0) {
    log("renderer: drawing failed: %s", SDL_GetError());
  }
  ++stats_.batches;
  if (recording_) {
    recording_->push_back({SDL_GetRenderTarget(sdl_), batchTexture_, static_cast<int>(mode), vertices_, indices_});
  }
  double area = 0;
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const Vec2 a = vertices_[static_cast<size_t>(indices_[i])].pos;
    const Vec2 b = vertices_[static_cast<size_t>(indices_[i + 1])].pos;
    const Vec2 c = vertices_[static_cast<size_t>(indices_[i + 2])].pos;
    area += std::fabs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y))) / 2;
  }
  stats_.filledPixels += area;
  if (mode != SDL_BLENDMODE_NONE) stats_.blendedPixels += area;
  vertices_.clear();
  indices_.clear();
}

void Gles2Renderer::beginTarget(Texture* target, Color4B clear) {
  if (!sdl_ || !target || !target->isTarget()) {
    log("renderer: beginTarget needs a render-target texture");
    return;
  }
  flush();
  passStack_.push_back(pass_);
  pass_ = Pass{};
  pass_.target = target;
  pass_.width = static_cast<float>(target->width());
  pass_.height = static_cast<float>(target->height());
  if (!textureFor(target)) {
    pass_ = passStack_.back();
    passStack_.pop_back();
    return;
  }
  target->retain();  // kept alive while drawing goes into it
  applyTarget();
  SDL_SetRenderDrawColor(sdl_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(sdl_);
}

void Gles2Renderer::endTarget() {
  if (!sdl_ || passStack_.empty()) return;
  flush();
  Texture* finished = pass_.target;
  pass_ = passStack_.back();
  passStack_.pop_back();
  applyTarget();
  if (finished) finished->release();
}

bool Gles2Renderer::readPixels(PixelImage& out) {
  if (!sdl_) return false;
  flush();
  int w = 0, h = 0;
  if (pass_.target) {
    w = pass_.target->width();
    h = pass_.target->height();
  } else {
    outputSize(w, h);
  }
  return readCurrent(sdl_, w, h, out);
}

void Gles2Renderer::finish() {
  if (!sdl_) return;
  flush();
  // Reading a pixel back makes the driver finish every command before it (and, on Mesa's CPU
  // driver, costs far less than glFinish). The pixel is GL's first one, the bottom-left corner,
  // which every drawable has: a window made smaller on the X server is already smaller for the
  // driver after the present, while SDL still flips rows with the old height until its resize
  // event comes; the old top-left row lies past the new top, and the software driver does not
  // clip such a read (it crashed there).
  uint8_t px[4];
  int w = 0, h = 0;
  outputSize(w, h);
  SDL_Rect one{0, SDL_GetRenderTarget(sdl_) ? 0 : std::max(0, h - 1), 1, 1};
  SDL_RenderReadPixels(sdl_, &one, SDL_PIXELFORMAT_ABGR8888, px, 4);
}

bool Gles2Renderer::readTarget(Texture* target, PixelImage& out) {
  if (!sdl_ || !target || !target->isTarget()) return false;
  flush();
  SDL_Texture* tex = textureFor(target);
  if (!tex) return false;
  SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
  SDL_SetRenderTarget(sdl_, tex);
  bool ok = readCurrent(sdl_, target->width(), target->height(), out);
  SDL_SetRenderTarget(sdl_, previous);
  return ok;
}

void Gles2Renderer::endFrame() {
  if (!sdl_) return;
  closeTargets();  // a target left open by mistake
  flush();
  if (captureRequested_) {
    captureRequested_ = false;
    captureReady_ = readPixels(capture_);
  }
  const double drawnAt = nowMs();
  SDL_RenderPresent(sdl_);
  // One frame in flight at most: the driver (Mesa on the CPU here) would otherwise queue frame
  // after frame, with their memory, for as long as the game outruns it.
  finish();
  inFrame_ = false;
  stats_.drawMs = frameStartMs_ > 0 ? drawnAt - frameStartMs_ : 0;
  stats_.swapMs = nowMs() - drawnAt;
  addFrameWork(FrameWork::Draw, stats_.drawMs);
  addFrameWork(FrameWork::Present, stats_.swapMs);
  frameStartMs_ = 0;
  ++presented_;
  lastStats_ = stats_;
  stats_ = Stats{};
}

bool Gles2Renderer::takeCapture(PixelImage& out) {
  if (!captureReady_) return false;
  out = std::move(capture_);
  capture_ = PixelImage{};
  captureReady_ = false;
  return true;
}

}  // namespace engine

