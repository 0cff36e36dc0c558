// The real drawing backend: SDL's renderer on its OpenGL ES 2 driver, in a window or headless on
// SDL's offscreen video driver (EGL; Mesa draws on the CPU). Batches triangles per texture and blend
// mode, draws into render targets and reads pixels back. Game thread only (the thread owning the GL context).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/PixelImage.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Gles2Renderer : public Renderer {
 public:
  /// A renderer for a window the caller made (and keeps). Null, with lastError() and one log line,
  /// when no OpenGL ES 2 context can be made: there is never a software fallback.
  static std::unique_ptr<Gles2Renderer> createForWindow(SDL_Window* window);
  /// Asks SDL for a window drawing surface with colour only: 2D drawing needs neither a depth nor
  /// a stencil buffer (together over 3 MB at 1024 × 768). Call before making the window.
  static void askForColourOnly();
  /// A renderer drawing into a hidden window of width × height pixels on SDL's offscreen video
  /// driver (initialised here when SDL video is not running yet). Null as above on failure.
  static std::unique_ptr<Gles2Renderer> createHeadless(int width, int height);
  /// Why the last create... or recreate() failed.
  static const std::string& lastError();

  ~Gles2Renderer() override;
  Gles2Renderer(const Gles2Renderer&) = delete;
  Gles2Renderer& operator=(const Gles2Renderer&) = delete;

  // Renderer
  void beginFrame(Size design) override;
  void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                     const uint16_t* indices, int indexCount, BlendMode blend) override;
  void beginTarget(Texture* target, Color4B clear) override;
  void endTarget() override;
  void endFrame() override;
  /// Cuts the screen's triangles to the box before they are handed to SDL.
  void clipScreen(const Rect* box) override;

  /// The colour the screen is cleared to at beginFrame (opaque black by default).
  void setClearColor(Color4B c) { clear_ = c; }
  /// The drawable's size in pixels (the window's, which may differ from its size in screen units).
  void outputSize(int& width, int& height) const;
  /// The largest picture (and so screen or render target) the GL driver draws, in pixels.
  void largestSize(int& width, int& height) const;

  /// Reads the whole current target: the screen as drawn so far this frame (call before endFrame),
  /// or the render target between beginTarget and endTarget. Top row first.
  bool readPixels(PixelImage& out);
  /// Reads a render-target texture's pixels at any time outside a target pass. The target holds
  /// premultiplied colour (see RenderTexture); the bytes are returned as stored.
  bool readTarget(Texture* target, PixelImage& out);
  /// Sends everything batched and waits until the GPU has drawn it. endFrame() does it after
  /// presenting, so at most one frame is ever in flight.
  void finish();
  /// Asks endFrame() to keep a copy of the finished frame before presenting it.
  void captureNextFrame() { captureRequested_ = true; }
  /// The frame kept by captureNextFrame (moved out); false when none was kept.
  bool takeCapture(PixelImage& out);

  /// Drops the GL context and makes a new one on the same window (the surface was lost). Textures
  /// upload again on their next use; render targets come back empty.
  bool recreate();
  /// Changes with every context this renderer makes; a Texture's backendGeneration matches it once
  /// the texture is uploaded into the current context.
  uint32_t generation() const { return generation_; }
  SDL_Renderer* sdlRenderer() const { return sdl_; }
  SDL_Window* window() const { return window_; }

  /// What the last frame cost: SDL draw submissions, triangles, texture uploads, the pixels its
  /// triangles cover as handed to SDL (render targets included; on a CPU rasteriser the cost of a
  /// frame is mostly these) and how many of them are blended, and CPU milliseconds from beginFrame
  /// to the present (draw) and of the present with the wait for the GPU that follows it (swap).
  struct Stats {
    int batches = 0;
    int triangles = 0;
    int uploads = 0;
    double filledPixels = 0;
    double blendedPixels = 0;
    double drawMs = 0;
    double swapMs = 0;
  };
  const Stats& lastFrameStats() const { return lastStats_; }
  /// Frames presented so far (tells whether a frame was drawn since the count was read).
  uint64_t presentedFrames() const { return presented_; }

  /// The SDL texture of a picture in the current context, uploading it if needed (null on failure).
  SDL_Texture* textureFor(const Texture* texture);
  /// Uploads decoded pictures not yet in the context, about `maxBytes` of pixels (at least one),
  /// outside a frame as each frame does at its start; returns how many. A host warms the first
  /// scene up with it before that scene shows.
  int uploadDecoded(std::size_t maxBytes);

  /// A rectangle in the target's pixels (y down).
  struct Box {
    float left = 0, top = 0, right = 0, bottom = 0;
  };

  /// One submission to SDL as it was handed over: the target (null: the screen), the picture,
  /// SDL's blend mode, the vertices in the target's pixels (y down; texture coordinates over the
  /// stored part of a trimmed picture) and the triangles' indices. Benchmarks replay them.
  struct Submission {
    SDL_Texture* target = nullptr;
    SDL_Texture* texture = nullptr;
    int sdlBlendMode = 0;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
  };
  /// Keeps a copy of every submission in `into` from now on (null: no more).
  void recordSubmissions(std::vector<Submission>* into) { recording_ = into; }

 private:
  Gles2Renderer() = default;
  bool makeContext();
  void dropContext();
  void flush();
  /// Adds one triangle (already in the target's pixels, texture coordinates in the stored part of
  /// a trimmed picture), cut to the stored part (`toPicture`) and to what shows of the target (`toBox`).
  void addClipped(const Vertex& a, const Vertex& b, const Vertex& c, bool toPicture, bool toBox);
  /// A quad as drawQuad sends it, upright (its edges along the axes, u along x, v along y), in one colour.
  static bool isUprightQuad(const Vertex* v, int vertexCount, const uint16_t* indices, int indexCount);
  /// A draw collected but not yet batched (see held_).
  struct Held {
    SDL_Texture* texture = nullptr;
    BlendMode blend = BlendMode::Normal;
    bool opaque = false;
    // An upright quad: the rectangles of it to draw (the picture's parts, cut to the box, less what
    // later draws hide), the rectangles where it hides what is under it, and two opposite corners,
    // from which a point's texture coordinates follow.
    bool upright = false;
    std::vector<Box> pieces, covers;
    Vertex corner{}, far{};
    float xAt(float u) const;
    float yAt(float v) const;
    float uAt(float x) const;
    float vAt(float y) const;
    // Any other draw: its triangles as they go to SDL.
    std::vector<Vertex> vertices;
    std::vector<int> indices;
  };
  /// An upright quad (corners as drawQuad orders them, already in the target's pixels) as the
  /// rectangles of the picture's parts it shows, cut to what shows of the target; with `covers`, the
  /// rectangles where it is solid too.
  void addPieces(const Texture& texture, const Vertex* q, Held& held, bool covers);
  /// Starts a new batch unless the draw goes into the current one.
  void toBatch(SDL_Texture* tex, BlendMode blend, bool opaque, size_t adds);
  void drawHeld(const Held& held);
  /// Batches the held draws of the screen, each less what the ones after it hide.
  void drawHeldDraws();
  /// Splits the pieces of a held quad into their parts inside `covers` (`solid`) and the rest,
  /// no pixel in two of them.
  void splitSolid(const std::vector<Box>& pieces, const std::vector<Box>& covers, std::vector<Box>& solid,
                  std::vector<Box>& rest);
  /// Sends the current batch to SDL.
  void sendBatch();
  void closeTargets();
  void applyTarget();
  static void releaseTexture(Texture* t);
  /// Uploads pictures the decoder has finished, a few megabytes a frame, before they are drawn.
  void uploadAhead();

  SDL_Window* window_ = nullptr;
  bool ownsWindow_ = false;
  SDL_Renderer* sdl_ = nullptr;
  uint32_t generation_ = 0;
  Color4B clear_{0, 0, 0, 255};

  // Where vertices go: the screen in design units, or a target in its pixels (y up in both).
  struct Pass {
    Texture* target = nullptr;  // null: the screen
    float scaleX = 1, scaleY = 1, width = 0, height = 0;
  };
  Pass pass_;
  std::vector<Pass> passStack_;
  // clipScreen's box in the screen's pixels (y down).
  struct Clip {
    bool on = false;
    float left = 0, top = 0, right = 0, bottom = 0;
  };
  Clip clip_;
  Clip cut_;  // the draw being added is cut to this: the target, within clip_ on the screen
  bool inFrame_ = false;

  // The batch being collected: one texture, one blend mode (or none, for an opaque picture drawn
  // opaque).
  SDL_Texture* batchTexture_ = nullptr;
  BlendMode batchBlend_ = BlendMode::Normal;
  bool batchOpaque_ = false;
  std::vector<Vertex> vertices_;  // already in the target's pixels, y down
  std::vector<int> indices_;
  std::vector<Vertex> clipScratch_, clipScratch2_;  // addClipped's polygons
  std::vector<Vertex> trimScratch_;  // a trimmed picture's corners before they are cut

  // The screen's draws of the frame so far, batched only when the screen is needed (the frame's
  // end, a render target, a read): what an opaque picture drawn later hides of one is left out.
  std::vector<Held> held_;
  std::vector<Box> hidden_, boxScratch_, solidScratch_, restScratch_;

  std::vector<Submission>* recording_ = nullptr;
  bool captureRequested_ = false;
  bool captureReady_ = false;
  PixelImage capture_;
  Stats stats_, lastStats_;
  double frameStartMs_ = 0;
  uint64_t presented_ = 0;
};

}  // namespace engine
