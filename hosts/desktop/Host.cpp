#include "hosts/desktop/Host.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/host/DesktopHostCalls.h"
#include "engine/core/Scene.h"
#include "engine/host/DesktopHostCalls.h"
#include "engine/input/InputDispatcher.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Layer.h"
#include "hosts/desktop/GameEntry.h"
#include "hosts/desktop/Icon.h"
#include "hosts/desktop/SceneDump.h"
#include "hosts/desktop/Viewers.h"

#ifndef SORVELLA_DEFAULT_ASSETS
#define SORVELLA_DEFAULT_ASSETS "assets"
#endif

namespace desktop {
namespace {

using engine::Director;

double now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

bool makeParentFolder(const std::string& path, std::string& error) {
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (parent.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(parent, ec);
  if (ec) {
    error = "cannot make the folder " + parent.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace

DesktopHost::DesktopHost(Options options) : options_(std::move(options)) {}

DesktopHost::~DesktopHost() {
  Director& d = Director::shared();
  if (started_) engine::settings().flush();
  d.purge();
  d.setRenderer(nullptr);
  renderer_.reset();
  engine::setAudio(nullptr);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
  if (logSink_) engine::removeLogSink(logSink_);
  if (eventSink_) engine::removeEventSink(eventSink_);
  engine::setLogToStderr(true);
  if (events_ && ownsEvents_) std::fclose(events_);
  if (frameTimes_) std::fclose(frameTimes_);
  if (events_ && !ownsEvents_) std::fflush(events_);
}

bool DesktopHost::open(std::string& error) {
  // The events stream: one line per event, stamped with the game time of the frame it happened in
  // (a frame's timers and actions see the frame's own time; touches and host callbacks between two
  // frames see the time of the frame before).
  // The log lines are in the stream, wherever it goes; a second copy on the terminal only confuses.
  engine::setLogToStderr(false);
  if (options_.events.empty()) {
    events_ = stdout;
  } else {
    events_ = std::fopen(options_.events.c_str(), "w");
    if (!events_) {
      error = "cannot write the events file " + options_.events + ": " + std::strerror(errno);
      return false;
    }
    ownsEvents_ = true;
  }
  std::FILE* out = events_;
  logSink_ = engine::addLogSink([out](const std::string& line) {
    std::fprintf(out, "%.3f log %s\n", Director::shared().time(), line.c_str());
    std::fflush(out);
  });
  eventSink_ = engine::addEventSink([this, out](const std::string& kind, const std::string& details) {
    const double t = Director::shared().time();
    std::fprintf(out, "%.3f %s %s\n", t, kind.c_str(), details.c_str());
    // Asked for, what a scene still does while it fades out shows once more under its name: a
    // left scene should leave nothing behind ("left BathView sfx play 9 ...").
    const Director& d = Director::shared();
    if (showLeft_ && d.tickingScene() && d.tickingScene() == d.outgoingScene()) {
      std::fprintf(out, "%.3f left %s %s %s\n", t, sceneNameOf(d.outgoingScene()).c_str(),
                   kind.c_str(), details.c_str());
    }
    std::fflush(out);
  });

  if (!options_.frameTimes.empty()) {
    std::string why;
    if (!makeParentFolder(options_.frameTimes, why)) {
      error = why;
      return false;
    }
    frameTimes_ = std::fopen(options_.frameTimes.c_str(), "w");
    if (!frameTimes_) {
      error = "cannot write the frame times file " + options_.frameTimes + ": " +
              std::strerror(errno);
      return false;
    }
    std::fputs("# game_time update_ms draw_ms swap_ms\n", frameTimes_);
  }

  engine::setAssetRoot(options_.assetDir.empty() ? SORVELLA_DEFAULT_ASSETS : options_.assetDir);
  engine::setWritableDir(options_.dataDir.empty() ? defaultDataDir() : options_.dataDir);
  if (options_.headless || !options_.script.empty()) {
    // Headless and scripted runs write only inside their data folder: a shared picture is kept in
    // its "shared" folder. Only play by hand in the window copies it to the user's pictures.
    engine::desktopHostCalls().registerMethod("", "SaveImageAndroidJNI", [](const std::string&) {
      engine::copyToNumberedPicture(engine::writablePath("Image_Save.png"),
                                    engine::writablePath("shared"));
    });
  }
  if (options_.seed) {
    engine::seedRandom(*options_.seed);
  } else if (options_.headless || !options_.script.empty()) {
    engine::seedRandom(1);  // runs without a seed still repeat exactly
  } else {
    engine::seedRandomFromOS();
  }
  if (!options_.lang.empty()) {
    // The application reads the device language from the locale variables, LC_ALL first.
    setenv("LC_ALL", options_.lang.c_str(), 1);
  }

  if (options_.headless) {
    renderer_ = engine::Gles2Renderer::createHeadless(options_.width, options_.height);
    if (!renderer_) {
      error = "headless drawing needs an OpenGL ES 2 context (EGL on SDL's offscreen driver): " +
              engine::Gles2Renderer::lastError();
      return false;
    }
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("no display to open a window on (") + SDL_GetError() +
              "); try --headless";
      return false;
    }
    videoStarted_ = true;
    engine::Gles2Renderer::askForColourOnly();
    window_ = SDL_CreateWindow("Sorvella", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      error = std::string("the window could not be made: ") + SDL_GetError();
      return false;
    }
    if (SDL_Surface* icon = makeIcon()) {
      SDL_SetWindowIcon(window_, icon);
      SDL_FreeSurface(icon);
    }
    renderer_ = engine::Gles2Renderer::createForWindow(window_);
    if (!renderer_) {
      error = "the window needs an OpenGL ES 2 context: " + engine::Gles2Renderer::lastError();
      return false;
    }
    engine::setAudio(std::make_unique<engine::SdlMixerAudio>());
  }
  Director::shared().setRenderer(renderer_.get());
  return true;
}

void DesktopHost::drawableSize(int& w, int& h) const {
  w = h = 0;
  if (renderer_) renderer_->outputSize(w, h);
  if (w <= 0 || h <= 0) {
    w = options_.width;
    h = options_.height;
  }
}

bool DesktopHost::start(std::string& error) {
  int w = 0, h = 0;
  drawableSize(w, h);
  const char* viewerOption = !options_.viewSkeleton.empty()    ? "--view-skeleton"
                             : !options_.viewParticles.empty() ? "--view-particles"
                                                               : nullptr;
  if (viewerOption) {
    const ViewerEntry* v = findViewer(viewerOption);
    if (!v || !v->make) {
      error = std::string(viewerOption) + " is not built into this executable yet";
      return false;
    }
    ViewerRequest req;
    req.file = options_.viewSkeleton.empty() ? options_.viewParticles : options_.viewSkeleton;
    req.atlas = options_.atlas;
    req.animation = options_.animation;
    Director& d = Director::shared();
    d.setFrameSize({static_cast<float>(w), static_cast<float>(h)});
    d.setDesignResolution({1024, 768});
    engine::Scene* scene = v->make(req);
    if (!scene) {
      error = "the viewer could not show " + req.file;
      return false;
    }
    d.runWithScene(scene);
  } else {
    gameEntry().rendererStart(w, h);
    if (!options_.start.empty() && !(gameEntry().startAt && gameEntry().startAt(options_.start))) {
      error = "--start: there is no place \"" + options_.start + "\"";
      return false;
    }
  }
  started_ = true;
  reportSceneChange();  // the first scene shows from the start
  lastFrameAt_ = now();
  return true;
}

bool DesktopHost::recreateContext() {
  if (!renderer_) return false;
  if (options_.viewSkeleton.empty() && options_.viewParticles.empty()) {
    // As on a device after a lost surface: the renderer start rebuilds the graphics state, once.
    int w = 0, h = 0;
    drawableSize(w, h);
    gameEntry().rendererStart(w, h);
  } else {
    renderer_->recreate();  // a viewer has no renderer start of its own
  }
  if (!renderer_->sdlRenderer()) {
    engine::log("desktop: the GL context could not be made again: %s",
                engine::Gles2Renderer::lastError().c_str());
    quit_ = true;
    return false;
  }
  engine::log("desktop: drawing again in GL context %u",
              static_cast<unsigned>(renderer_->generation()));
  return true;
}

void DesktopHost::toggleFullscreen() {
  if (!window_) return;
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void DesktopHost::pumpEvents() {
  SDL_Event e;
  Director& d = Director::shared();
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_FOCUS_LOST:
            enterBackground();
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            enterForeground();
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int w = 0, h = 0;
            drawableSize(w, h);
            d.setFrameSize({static_cast<float>(w), static_cast<float>(h)});
            break;
          }
          default:
            break;
        }
        break;
      case SDL_RENDER_DEVICE_RESET:
        engine::log("desktop: the GL context was lost; making it again");
        recreateContext();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION: {
        if (background_ || !window_) break;
        const bool isMotion = e.type == SDL_MOUSEMOTION;
        if (!isMotion && e.button.button != SDL_BUTTON_LEFT) break;
        if (isMotion && !mouseDown_) break;
        // Window points to drawable pixels (they differ on high-density screens).
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        drawableSize(pw, ph);
        const float mx = static_cast<float>(isMotion ? e.motion.x : e.button.x);
        const float my = static_cast<float>(isMotion ? e.motion.y : e.button.y);
        const engine::Vec2 view{mx * pw / ww, my * ph / wh};
        if (e.type == SDL_MOUSEBUTTONDOWN) {
          mouseDown_ = true;
          d.input().touchBegan(0, view);
        } else if (e.type == SDL_MOUSEBUTTONUP) {
          if (!mouseDown_) break;
          mouseDown_ = false;
          d.input().touchEnded(0, view);
        } else {
          d.input().touchMoved(0, view);
        }
        break;
      }
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
            e.key.keysym.sym == SDLK_AC_BACK) {
          if (!background_) backKey();
        } else if (e.key.keysym.sym == SDLK_F11) {
          toggleFullscreen();
        }
        break;
      default:
        break;
    }
  }
}

void DesktopHost::reportSceneChange() {
  Director& d = Director::shared();
  if (d.sceneSerial() == lastSceneSerial_ || !d.runningScene()) return;
  lastSceneSerial_ = d.sceneSerial();
  engine::emitEvent("scene", sceneNameOf(d.runningScene()));
}

template <class Fn>
void DesktopHost::timedInput(Fn&& fn) {
  const double t0 = now();
  fn();
  inputMs_ += (now() - t0) * 1000.0;
}

void DesktopHost::step(double dt) {
  Director& d = Director::shared();
  const uint64_t presented = renderer_ ? renderer_->presentedFrames() : 0;
  const double t0 = now();
  d.mainLoop(static_cast<float>(dt));
  const double loopMs = (now() - t0) * 1000.0;
  reportSceneChange();
  if (frameTimes_) {
    // Update: the input handed over since the last frame (a tap may build a scene) and the frame's
    // ticks; draw and swap as the renderer measured them, when it drew this frame.
    double drawMs = 0, swapMs = 0;
    if (renderer_ && renderer_->presentedFrames() != presented) {
      drawMs = renderer_->lastFrameStats().drawMs;
      swapMs = renderer_->lastFrameStats().swapMs;
    }
    const double updateMs = std::max(0.0, loopMs - drawMs - swapMs) + inputMs_;
    std::fprintf(frameTimes_, "%.3f %.3f %.3f %.3f\n", d.time(), updateMs, drawMs, swapMs);
  }
  inputMs_ = 0;
}

double DesktopHost::frameInterval() const { return Director::shared().frameInterval(); }

void DesktopHost::frame() {
  if (quit_) return;
  timedInput([this] { pumpEvents(); });
  const double interval = frameInterval();
  if (options_.headless) {
    step(interval);
    return;
  }
  // Paced at the director's interval; a script keeps exact steps, play by hand takes the real
  // time since the last frame (at most 0.1 s, so a stall does not fast-forward the game).
  double t = now();
  if (nextFrameAt_ <= 0 || t - nextFrameAt_ > 0.25) nextFrameAt_ = t;
  if (nextFrameAt_ > t) {
    SDL_Delay(static_cast<Uint32>((nextFrameAt_ - t) * 1000.0));
    t = now();
  }
  nextFrameAt_ += interval;
  double dt = options_.script.empty() ? std::min(0.1, std::max(0.0, t - lastFrameAt_)) : interval;
  lastFrameAt_ = t;
  step(dt);
}

void DesktopHost::touch(TouchPhase phase, engine::Vec2 design) {
  Director& d = Director::shared();
  const engine::Vec2 view = d.convertToUI(design);
  const double t0 = now();  // counted in the next frame's update: a tap may build a scene
  switch (phase) {
    case TouchPhase::Began:
      d.input().touchBegan(0, view);
      break;
    case TouchPhase::Moved:
      d.input().touchMoved(0, view);
      break;
    case TouchPhase::Ended:
      d.input().touchEnded(0, view);
      break;
    case TouchPhase::Cancelled:
      d.input().touchCancelled(0, view);
      break;
  }
  inputMs_ += (now() - t0) * 1000.0;
}

void DesktopHost::backKey() {
  timedInput([] { Director::shared().input().backKey(); });
}

void DesktopHost::enterBackground() {
  if (background_) return;
  background_ = true;
  // No lift comes for a button held while the window lost its focus: the touch ends here.
  mouseDown_ = false;
  Director::shared().input().cancelEveryTouch();
  if (engine::Application* app = engine::Application::sharedApplication()) {
    app->applicationDidEnterBackground();
  } else {
    Director::shared().stopAnimation();
  }
}

void DesktopHost::enterForeground() {
  if (!background_) return;
  background_ = false;
  if (engine::Application* app = engine::Application::sharedApplication()) {
    app->applicationWillEnterForeground();
  } else {
    Director::shared().startAnimation();
  }
}

bool DesktopHost::hostCallback(const std::string& name, const std::string& arg,
                               std::string& error) {
  const GameEntry& g = gameEntry();
  std::string known;
  for (int i = 0; i < g.callbackCount; ++i) {
    if (name == g.callbacks[i].name) {
      timedInput([&] { g.callbacks[i].deliver(arg); });
      return true;
    }
    known += std::string(known.empty() ? "" : ", ") + g.callbacks[i].name;
  }
  error = "no host callback \"" + name + "\" (the " + g.what + " has: " + known + ")";
  return false;
}

bool DesktopHost::screenshot(const std::string& path, std::string& error) {
  Director& d = Director::shared();
  if (!renderer_) {
    error = "nothing draws: no renderer";
    return false;
  }
  // The state as it is now, drawn again without advancing time.
  engine::PixelImage img;
  renderer_->beginFrame(d.winSize());
  if (engine::Scene* s = d.runningScene()) s->visit(*renderer_, engine::Affine::identity());
  const bool read = renderer_->readPixels(img);
  renderer_->endFrame();
  if (!read) {
    error = "the frame could not be read back";
    return false;
  }
  if (!makeParentFolder(path, error)) return false;
  if (!engine::writePng(img, path, &error)) {
    error = "cannot write " + path + ": " + error;
    return false;
  }
  engine::log("screenshot %s", path.c_str());
  return true;
}

bool DesktopHost::dump(const std::string& path, std::string& error) {
  engine::Scene* s = Director::shared().runningScene();
  if (!s) {
    error = "no scene is running";
    return false;
  }
  if (!makeParentFolder(path, error)) return false;
  std::ofstream out(path);
  out << dumpNodeTree(*s);
  out.close();
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool DesktopHost::loseContext(std::string& error) {
  if (!renderer_) {
    error = "nothing draws: no renderer";
    return false;
  }
  SDL_Event e{};
  e.type = SDL_RENDER_DEVICE_RESET;
  if (SDL_PushEvent(&e) < 0) {
    error = std::string("the lost context could not be posted: ") + SDL_GetError();
    return false;
  }
  return true;
}

std::string DesktopHost::sceneName() const { return sceneNameOf(Director::shared().runningScene()); }

bool DesktopHost::pick(PickKind kind, std::uint64_t k, NodePick& out) const {
  const Director& d = Director::shared();
  return d.runningScene() && pickNode(*d.runningScene(), d.winSize(), kind, k, out,
                                      shownBefore_.empty() ? nullptr : &shownBefore_);
}

void DesktopHost::noteShownNodes() {
  shownBefore_.clear();
  if (const engine::Scene* s = Director::shared().runningScene()) shownNodes(*s, shownBefore_);
}

int DesktopHost::play() {
  while (!quit_ && !Director::shared().hasEnded()) frame();
  return 0;
}

int DesktopHost::runScript(const std::vector<ScriptCommand>& commands, const std::string& name) {
  std::string failure;
  int rc = desktop::runScript(commands, name, *this, &failure);
  if (rc != 0) std::fprintf(stderr, "sorvella: %s\n", failure.c_str());
  return rc;
}

int DesktopHost::tour(const std::string& folder) {
  std::vector<ScriptCommand> commands;
  std::string error;
  if (!parseScript(gameEntry().tourScript, commands, error)) {
    std::fprintf(stderr, "sorvella: the built-in tour is broken: %s\n", error.c_str());
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (ScriptCommand& c : commands) {
    if (c.op == ScriptCommand::Op::Screenshot || c.op == ScriptCommand::Op::Dump) {
      c.text = (std::filesystem::path(folder) / c.text).string();
    }
  }
  std::fprintf(stderr, "sorvella: touring the %s; screenshots go to %s\n", gameEntry().what,
               folder.c_str());
  int rc = runScript(commands, "(built-in tour)");
  if (rc == 0) std::fprintf(stderr, "sorvella: tour done; screenshots are in %s\n", folder.c_str());
  return rc;
}

}  // namespace desktop

#if defined(__SANITIZE_ADDRESS__)
// SDL's X11 video keeps a session-bus connection whose buffers libdbus frees only in
// dbus_shutdown(), which this SDL never calls: not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
