// The browser host: the game on a canvas the page fills the screen with, the GLES2 renderer over
// WebGL, frames driven by the browser (emscripten_set_main_loop: one tick per animation frame,
// nothing blocks), pictures decoded in slices between frames, the settings kept in IndexedDB.
// Input comes from the page (hosts/web/page/page.js): the first finger or the mouse as the one
// touch, a touch cancel as a cancel, the back button and Escape as the back key, page hidden and
// shown as background and foreground. With a script it plays it as the desktop runner does, a few
// frames a tick, and hands the events stream, screenshots and dumps to the page.
// Browser (game) thread only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "hosts/common/RunnerTarget.h"
#include "hosts/desktop/Options.h"
#include "hosts/desktop/Script.h"

struct SDL_Window;

namespace engine {
class Gles2Renderer;
class SdlMixerAudio;
}

namespace web {

class WebHost : public runner::RunnerTarget {
 public:
  explicit WebHost(desktop::Options options);
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  /// The events stream to the page, the canvas window and its renderer, audio, storage.
  bool open(std::string& error);
  /// The game's renderer start; the script, when there is one, plays from the next tick.
  bool start(std::vector<desktop::ScriptCommand> script, std::string& error);
  /// One animation frame of the browser.
  void tick();

  /// The page's input, in canvas pixels (origin top-left).
  void pageTouch(desktop::TouchPhase phase, float x, float y);
  /// The canvas has a new size in pixels.
  void resize(int width, int height);
  /// The page was hidden (true) or shown again.
  void pageHidden(bool hidden);
  /// The page's first gesture let audio start: what was asked for while it could not sound is
  /// dropped (no burst of queued effects) and the music starts from its beginning.
  void audioUnlocked();

  // ScriptTarget (what RunnerTarget leaves to the host)
  void backKey() override;
  void enterBackground() override;
  void enterForeground() override;
  void frame() override;

 protected:
  engine::Gles2Renderer* renderer() const override { return renderer_.get(); }
  /// A screenshot or dump goes to the page (window.sorvellaScreenshots, window.sorvellaDumps).
  bool keepPicture(const engine::PixelImage& picture, const std::string& path,
                   std::string& error) override;
  bool keepDump(const std::string& json, const std::string& path, std::string& error) override;
  void handInput(const std::function<void()>& deliver) override;

 private:
  void step(double dt);
  /// One browser frame of decoding and uploading the first scene's pictures before it shows;
  /// false once they are all up (and from then on).
  bool warmUp();
  void pumpEvents();

  desktop::Options options_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<engine::Gles2Renderer> renderer_;
  engine::SdlMixerAudio* mixer_ = nullptr;  // the game's audio (owned by engine::audio())
  std::vector<desktop::ScriptCommand> script_;
  std::unique_ptr<desktop::ScriptPlayer> player_;
  bool scriptDone_ = false;
  bool eventsToPage_ = false;
  int logSink_ = 0, eventSink_ = 0;
  bool touchDown_ = false;
  double lastTickAt_ = 0;
  int warmTicks_ = 0;
  std::vector<std::string> skeletonsAhead_;  // skeleton files the loading frames are still to parse
  bool firstFrameShown_ = false;
  bool frameWorkNamed_ = false;  // the page has the names of a frame's kinds of work
};

}  // namespace web
