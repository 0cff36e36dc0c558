// The headless driver every scene test uses: it runs the engine without a window at a chosen window
// size, steps frames of exactly 1/60 s, injects touches in design units through the same view → scene
// path a window uses, presses back, sends the app to the background and back, seeds the random source,
// captures log lines and events, and gives typed access to the running scene. Game thread only; one
// driver at a time (the engine's director is shared).
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/render/RecordingRenderer.h"

namespace engine {

class Application;
class Node;
class Renderer;
class Sprite;

struct HeadlessOptions {
  /// Window size in pixels: deliberately not the design size, so exact fit stretches both axes
  /// (by 1.25 and 0.9375, exact in binary, so touches come back to the same design point).
  Size window{1280, 720};
  Size design{1024, 768};
  uint64_t seed = 1;
  /// Copy log lines to stderr as well as capturing them.
  bool echoLog = false;
  /// Makes the renderer frames are drawn with (e.g. an offscreen GLES2 one); the recorder when unset.
  /// The GLES2 renderer waits for the GPU at the end of every frame, so stepped frames never pile up
  /// in the driver however fast they are stepped.
  std::function<std::unique_ptr<Renderer>()> makeRenderer;
};

class HeadlessDriver {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit HeadlessDriver(HeadlessOptions options = {});
  /// Frees every scene, picture and the application; the engine is ready for the next driver.
  ~HeadlessDriver();
  HeadlessDriver(const HeadlessDriver&) = delete;
  HeadlessDriver& operator=(const HeadlessDriver&) = delete;

  // --- start -----------------------------------------------------------------------------------
  /// Launches an application (the driver owns it): its launch builds the first scene.
  bool launch(Application* app);
  /// Shows a scene as the first one, or replaces the running one at once (stepping one frame).
  void run(Scene* scene);

  // --- time ------------------------------------------------------------------------------------
  /// Steps `frames` frames of exactly 1/60 s.
  void step(int frames = 1);
  /// Steps the frames that `seconds` takes (rounded up to whole frames).
  void advance(double seconds);
  /// Steps until `done` holds (checked after each frame) or `maxFrames` pass; true if it held.
  bool stepUntil(const std::function<bool()>& done, int maxFrames = 600);
  /// Game time and frames stepped so far.
  double time() const;
  int frames() const { return frames_; }

  // --- input (design units) --------------------------------------------------------------------
  void touchDown(Vec2 p, int id = 0);
  void touchMove(Vec2 p, int id = 0);
  void touchUp(Vec2 p, int id = 0);
  void touchCancel(Vec2 p, int id = 0);
  /// Down, one frame, up.
  void tap(Vec2 p, int id = 0);
  /// Down at `from`, `moves` moves one frame apart along the line, one more frame, up at `to`.
  void drag(Vec2 from, Vec2 to, int moves = 10, int id = 0);
  void pressBack();
  /// Design point → window pixels (origin top-left), the way a window reports a finger.
  Vec2 toView(Vec2 design) const;

  // --- lifecycle and randomness ----------------------------------------------------------------
  /// Cancels every touch in progress, then the application's entered-background (the director's
  /// stopAnimation without an application).
  void enterBackground();
  /// The application's will-enter-foreground (startAnimation without an application).
  void enterForeground();
  void seed(uint64_t s);

  // --- what happened ---------------------------------------------------------------------------
  std::vector<std::string> logLines() const;
  bool logged(const std::string& substring) const;
  int countLogged(const std::string& substring) const;
  void clearLog();
  struct EventLine {
    std::string kind, details;
  };
  std::vector<EventLine> events() const;
  /// The details of every event of `kind`, in order.
  std::vector<std::string> eventsOf(const std::string& kind) const;
  bool hasEvent(const std::string& kind, const std::string& substring) const;
  void clearEvents();

  // --- the running scene -----------------------------------------------------------------------
  Scene* runningScene() const { return Director::shared().runningScene(); }
  /// The first node of type T in the running scene (the scene itself included), breadth first.
  template <class T>
  T* runningLayer() const {
    return find<T>(runningScene());
  }
  template <class T>
  static T* find(Node* root) {
    T* hit = nullptr;
    walk(root, [&](Node* n) {
      if (!hit) hit = dynamic_cast<T*>(n);
      return hit == nullptr;
    });
    return hit;
  }
  /// Every sprite of the running scene currently showing `picture`, in breadth-first order.
  std::vector<Sprite*> spritesShowing(const std::string& picture) const;
  Sprite* spriteShowing(const std::string& picture) const;
  /// The scene point at the middle of a node's content (where to tap it).
  static Vec2 centreOf(const Node* n);
  /// Visits nodes breadth first until `visit` returns false.
  static void walk(Node* root, const std::function<bool(Node*)>& visit);

  // --- drawing ---------------------------------------------------------------------------------
  /// The recorder frames are drawn with (unless another renderer was plugged in).
  RecordingRenderer& recorder() { return recorder_; }
  /// Draws with `r` from now on (not owned; null goes back to the recorder).
  void setRenderer(Renderer* r);
  Renderer* renderer() const { return Director::shared().renderer(); }

 private:
  HeadlessOptions options_;
  RecordingRenderer recorder_;
  std::unique_ptr<Renderer> owned_;
  std::unique_ptr<Application> app_;
  int frames_ = 0;
  int logSink_ = 0, eventSink_ = 0;
  mutable std::mutex mutex_;  // log lines may come from worker threads
  std::vector<std::string> log_;
  std::vector<EventLine> events_;
};

}  // namespace engine
