// The director: shows one scene at a time and replaces it (at once or through the round fade), runs
// the frame (timers and actions, frame hooks, drawing, the autorelease pool), and maps the window onto
// the design space with exact fit. Game thread only.
// Sections: scenes · view · frame loop · shutdown.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

class InputDispatcher;
class Renderer;
class Scene;

/// How the design rectangle meets the window. Exact fit stretches it over the whole window on both
/// axes: no borders, the aspect ratio is not kept.
enum class ResolutionPolicy { ExactFit };

class Director {
 public:
  static Director& shared();
  ~Director();

  // --- scenes ----------------------------------------------------------------------------------
  /// Shows the first scene at once (it enters now). With a scene already showing, it is replaced.
  void runWithScene(Scene* scene);
  /// Replaces the running scene at the start of the next frame; a TransitionRoundFade fades into its
  /// incoming scene. The old scene is freed with everything in it once it has gone. A second request
  /// before that frame wins over the first; a request during a fade ends the fade at once first.
  /// From the request on, the scene being left plays no more: every node it has then is paused
  /// (Node::pause: its timers, updates and actions stand still, so nothing it would have done later
  /// is heard or reaches the host; a once-timer asked for with no delay still runs, such as the
  /// burst of the tap that left), it gets no touch and no back key, and it goes on being drawn
  /// during the fade.
  void replaceScene(Scene* scene);
  /// Replaces through the round fade of `fadeSeconds` (0: at once).
  void replaceScene(Scene* scene, float fadeSeconds);
  /// The scene being shown; during a fade, the incoming one. Null before the first scene.
  Scene* runningScene() const { return current_; }
  /// The scene fading out, during a fade; null otherwise.
  Scene* outgoingScene() const { return outgoing_; }
  bool isInTransition() const { return outgoing_ != nullptr; }
  /// True from a request to replace the showing scene until the fade (if any) has ended: the input
  /// goes to no scene meanwhile.
  bool isChangingScene() const { return pending_ != nullptr || outgoing_ != nullptr; }
  /// The scene whose timers and actions are running now, inside a frame's ticks; null outside them
  /// (touches, the back key, host callbacks and frame hooks run outside). Lets the events stream
  /// tell what a fading-out scene still does.
  Scene* tickingScene() const { return ticking_; }
  /// Counts scene changes; touches remember it so that a new scene never hears a touch that began
  /// before it (or during a fade).
  uint64_t sceneSerial() const { return sceneSerial_; }

  // --- view ------------------------------------------------------------------------------------
  /// The window's drawable size in pixels.
  void setFrameSize(Size pixels);
  Size frameSize() const { return frame_; }
  void setDesignResolution(Size design, ResolutionPolicy policy = ResolutionPolicy::ExactFit);
  /// The design size (the frame size until a design resolution is set).
  Size winSize() const;
  Size designSize() const { return winSize(); }
  /// View point (pixels, origin top-left, y down) → scene point (design units, origin bottom-left).
  Vec2 convertToGL(Vec2 viewPoint) const;
  /// Scene point (design units) → view point (pixels, origin top-left).
  Vec2 convertToUI(Vec2 scenePoint) const;
  /// The frame-rate overlay (not drawn by this engine; kept for the game's settings).
  void setDisplayStats(bool on) { displayStats_ = on; }
  bool isDisplayStats() const { return displayStats_; }

  // --- frame loop ------------------------------------------------------------------------------
  /// Seconds between frames the host should keep (default 1/60).
  void setFrameInterval(double seconds);
  double frameInterval() const { return interval_; }
  /// Stops the loop: frames no longer advance timers or actions, nor draw (frame hooks still run).
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  /// One frame: the pending scene change, timers and actions of the showing scene(s) by dt seconds,
  /// the frame hooks, drawing (when a renderer is set), then the autorelease pool.
  void mainLoop(float dt);
  /// Game time: the sum of the dt of every frame that advanced the scenes. It moves on at the start
  /// of a frame, so what a frame's timers and actions do happens at the frame's own time. Readable
  /// from any thread (log lines of worker threads are stamped with it).
  double time() const { return time_.load(std::memory_order_relaxed); }
  uint64_t frameCount() const { return frames_; }
  /// Adds a function run once every frame after the timers (e.g. the HTTP client's dispatch).
  int addFrameHook(std::function<void()> fn);
  void removeFrameHook(int id);
  /// The renderer frames are drawn with (not owned); null draws nothing.
  void setRenderer(Renderer* r) { renderer_ = r; }
  Renderer* renderer() const { return renderer_; }
  /// Touches and the back key for the showing scene.
  InputDispatcher& input();
  /// For a host that decodes pictures between frames (no decoder workers: the browser). A frame
  /// that would draw a picture still waiting for its decoding is not drawn, up to `frames` frames
  /// in a row: the screen keeps the frame before (a browser's canvas stays as it was) while the
  /// host decodes, so no frame decodes whole pictures where it draws them (the frame after a
  /// change at once, the frame the fade's iris opens on the incoming scene). Timers and actions
  /// run in those frames as in any other. 0 (the default) draws every frame.
  void setPictureWaitFrames(int frames) { pictureWaitFrames_ = frames > 0 ? frames : 0; }
  /// True when the last frame was not drawn because its pictures were still being decoded.
  bool frameWaitedForPictures() const { return waitedFrames_ > 0; }

  // --- shutdown --------------------------------------------------------------------------------
  /// Frees every scene, hook, observer, touch and cached picture and resets the director to its
  /// first state (tests run many games in one process).
  void purge();
  /// Purges and marks the game as ended; hosts leave their loop.
  void end();
  bool hasEnded() const { return ended_; }

 private:
  Director();
  void applyPendingScene();
  /// The fade's progress, 0 to 1; from half-way on it shows the incoming scene.
  float fadeProgress() const;
  /// At the fade's half-time, when the iris has closed over the outgoing scene: its pictures that
  /// the incoming scene does not use leave memory, and the incoming scene's come in.
  void coverOutgoing();
  void finishTransition();
  void releaseScene(Scene* s);
  void draw();
  /// The frame's scene (through the fade's box and iris, during a fade) into `r`.
  void drawScene(Renderer& r);
  /// True when every picture the frame would draw can be drawn without decoding it.
  bool picturesReady();

  Scene* current_ = nullptr;   // retained
  Scene* outgoing_ = nullptr;  // retained, during a fade
  Scene* pending_ = nullptr;   // retained, until the next frame
  Scene* ticking_ = nullptr;   // during a scene's tick
  float pendingFade_ = 0;
  double fadeDuration_ = 0, fadeElapsed_ = 0;
  bool covered_ = false;  // the fade has passed half-time (coverOutgoing has run)
  uint64_t sceneSerial_ = 1;

  Size frame_;
  Size design_;
  bool displayStats_ = false;
  double interval_ = 1.0 / 60;
  bool animating_ = true;
  bool ended_ = false;
  std::atomic<double> time_{0};  // written on the game thread only
  uint64_t frames_ = 0;
  Renderer* renderer_ = nullptr;
  int pictureWaitFrames_ = 0;
  int waitedFrames_ = 0;  // frames in a row not drawn for their pictures
  struct Hook {
    int id;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_;
  int nextHook_ = 1;
  std::unique_ptr<InputDispatcher> input_;
};

}  // namespace engine
