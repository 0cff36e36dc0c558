// The desktop host: a window "Sorvella" (or SDL's offscreen surface when headless) with the GLES2
// renderer, the mouse as the one touch, Escape and Backspace as the back key, minimise and focus as
// background and foreground, frames paced at the director's interval; it plays by hand, runs
// scripts and the built-in tour, and writes the events stream. Main (game) thread only.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "hosts/common/RunnerTarget.h"
#include "hosts/desktop/FlashRecorder.h"
#include "hosts/desktop/Options.h"
#include "hosts/desktop/SceneDump.h"
#include "hosts/desktop/Script.h"

struct SDL_Window;

namespace engine {
class Gles2Renderer;
class Scene;
}

namespace desktop {

class DesktopHost : public runner::RunnerTarget {
 public:
  explicit DesktopHost(Options options);
  ~DesktopHost() override;
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  /// Opens the events stream, the window or offscreen surface with its GLES2 renderer, and audio.
  /// False with `error` (no GLES2 context, an events file that can't be written...).
  bool open(std::string& error);
  /// open() refused what the command line asked for (an asset folder that is not the game's, an
  /// events stream onto a device, no display without --headless...): the exit code is 2.
  bool usageRefused() const { return usageRefused_; }
  /// Starts what is shown: the game (or demo) through its renderer start, or a viewer's scene.
  bool start(std::string& error);

  /// Plays in the window until it is closed. Returns the exit code.
  int play();
  /// Runs a script; 0 when every line passed.
  int runScript(const std::vector<ScriptCommand>& commands, const std::string& name);
  /// The built-in tour: its screenshots go to `folder` (made if missing).
  int tour(const std::string& folder);

  /// The GL context was lost: calls the renderer start again, as the Android host does after a
  /// lost surface, and it rebuilds the graphics state (a viewer's context is made again here). One
  /// new context either way; false (and the window closes) when none can be made.
  bool recreateContext();

  // ScriptTarget (what RunnerTarget leaves to the host)
  void backKey() override;
  void enterBackground() override;
  void enterForeground() override;
  void frame() override;
  /// Posts SDL's render-device reset, which the next frame handles as a real one.
  bool loseContext(std::string& error) override;
  /// The window was closed (or the process asked to stop).
  bool stopped() const override { return quit_; }

 protected:
  engine::Gles2Renderer* renderer() const override { return renderer_.get(); }
  /// A screenshot or dump is a file at the script's path (its folder made as makeParentFolder says).
  bool keepPicture(const engine::PixelImage& picture, const std::string& path,
                   std::string& error) override;
  bool keepDump(const std::string& json, const std::string& path, std::string& error) override;
  void handInput(const std::function<void()>& deliver) override;

 private:
  void pumpEvents();
  void step(double dt);
  void drawableSize(int& w, int& h) const;
  void toggleFullscreen();
  /// The game's asset folder (--assets, else the build's) exists and has the game's manifest.
  bool checkAssetFolder(std::string& error) const;

  Options options_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<engine::Gles2Renderer> renderer_;
  std::FILE* events_ = nullptr;
  bool ownsEvents_ = false;
  std::FILE* frameTimes_ = nullptr;  // --frame-times
  std::unique_ptr<FlashRecorder> flash_;  // --flash-report, --record
  double inputMs_ = 0;  // time spent handing input to the game since the last frame (its update)
  double inputCpuMs_ = 0;  // the game thread's CPU time of that

  int logSink_ = 0, eventSink_ = 0;
  bool usageRefused_ = false;
  bool videoStarted_ = false;
  bool started_ = false;
  bool quit_ = false;
  bool mouseDown_ = false;
  double nextFrameAt_ = 0;  // seconds on SDL's performance counter
  double lastFrameAt_ = 0;
};

}  // namespace desktop
