#include "hosts/desktop/Host.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <time.h>
#if defined(SORVELLA_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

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
#include "engine/input/InputDispatcher.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Layer.h"
#include "hosts/desktop/GameEntry.h"
#include "hosts/desktop/Icon.h"
#include "hosts/desktop/SceneDump.h"
#include "hosts/desktop/Viewers.h"

#ifndef SORVELLA_DEFAULT_ASSETS
// Used when no asset folder is given in the options. The build may define its own; this fallback
// is relative to the working directory.
#define SORVELLA_DEFAULT_ASSETS "assets"
#endif

namespace desktop {
namespace {

using engine::Director;

// An installed game keeps its assets in ../share/sorvella beside its bin folder, wherever it was
// installed; a build uses the generated asset folder it was built with.
std::string defaultAssetDir() {
  if (char* base = SDL_GetBasePath()) {
    const std::filesystem::path installed =
        (std::filesystem::path(base) / ".." / "share" / "sorvella").lexically_normal();
    SDL_free(base);
    std::error_code ec;
    if (std::filesystem::exists(installed / "manifest.json", ec)) return installed.string();
  }
  return SORVELLA_DEFAULT_ASSETS;
}

// Seconds from an arbitrary starting point, so only differences between two calls mean anything.
double now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// The game thread's own CPU time in milliseconds: what a frame costs on one core whatever else the
// machine runs (with LP_NUM_THREADS=0 Mesa rasterises on this thread too).
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Makes the folder a file goes into. Inside the current folder's tree every missing folder is
// made; outside it only the last one, next to a folder that exists, so a mistyped path does not
// leave a trail of new folders across the disk.
bool makeParentFolder(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  const fs::path parent = fs::path(path).parent_path();
  std::error_code ec;
  if (parent.empty() || fs::is_directory(parent, ec)) return true;
  fs::path whole = fs::absolute(parent, ec).lexically_normal();
  if (!whole.has_filename()) whole = whole.parent_path();
  const fs::path here = fs::current_path(ec);
  const fs::path inside = here.empty() ? fs::path() : whole.lexically_relative(here);
  const bool underHere = !inside.empty() && *inside.begin() != "..";
  if (underHere) {
    fs::create_directories(whole, ec);
  } else if (fs::is_directory(whole.parent_path(), ec)) {
    fs::create_directory(whole, ec);
  } else {
    error = "cannot make the folder " + parent.string() + ": " + whole.parent_path().string() +
            " does not exist (outside the current folder only the last folder of a path is made)";
    return false;
  }
  if (ec) {
    error = "cannot make the folder " + parent.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// The events stream goes into a file that is written from the start, or into a pipe (another
// program reads it as it comes); a folder, a terminal or a device is not a stream of lines.
bool eventsTargetIsUsable(const std::string& path, std::string& error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return true;  // a new file
  if (S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode)) return true;
  error = "--events " + path + " is not a regular file or a pipe";
  return false;
}

// A display server to show the window on is named in the environment (or SDL is told which video
// driver to use). Without one SDL would probe each driver, some printing their own complaints, and
// fall back to one that shows nothing.
bool displayNamed() {
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

// Full screen is the window manager's to give: SDL asks it for one. Where none runs (a bare X
// server) SDL still reports the screen's size while the window keeps its own, and the picture and
// the mouse would be laid out for a size the window does not have. An EWMH window manager names
// its check window on the root window.
bool windowManagerRuns(SDL_Window* window) {
#if defined(SORVELLA_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                     data && count == 1;
  if (data) XFree(data);
  return named;
#else
  (void)window;
  return true;  // elsewhere the compositor is the window manager
#endif
}

// SDL's video drivers that show nothing: it picks one of them when no display server answers.
bool showsNothing(const char* driver) {
  return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0;
}

}  // namespace

DesktopHost::DesktopHost(Options options) : options_(std::move(options)) {}

DesktopHost::~DesktopHost() {
  Director& d = Director::shared();
  if (started_) engine::settings().flush();
  flash_.reset();  // writes its report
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
  if (!options_.events.empty() && !eventsTargetIsUsable(options_.events, error)) {
    usageRefused_ = true;
    return false;
  }
  if (!checkAssetFolder(error)) {
    usageRefused_ = true;
    return false;
  }
  engine::setLogToStderr(false);
  // Played by hand in a window, the terminal stays quiet: the events stream goes where --events
  // says, else nowhere. Headless and scripted runs write it to standard output.
  const bool quiet = options_.events.empty() && !options_.headless && options_.script.empty();
  if (quiet) {
    events_ = nullptr;
  } else if (options_.events.empty()) {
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
  if (out) {
    logSink_ = engine::addLogSink([out](const std::string& line) {
      std::fprintf(out, "%s\n", logLine(line).c_str());
      std::fflush(out);
    });
    eventSink_ = engine::addEventSink([this, out](const std::string& kind, const std::string& details) {
      eventLines(kind, details, [out](const std::string& line) { std::fprintf(out, "%s\n", line.c_str()); });
      std::fflush(out);
    });
  }

  if (!options_.frameTimes.empty()) {
    std::string why;
    if (!makeParentFolder(options_.frameTimes, why)) {
      error = "--frame-times " + options_.frameTimes + ": " + why;
      usageRefused_ = true;
      return false;
    }
    frameTimes_ = std::fopen(options_.frameTimes.c_str(), "w");
    if (!frameTimes_) {
      error = "cannot write the frame times file " + options_.frameTimes + ": " +
              std::strerror(errno);
      return false;
    }
    std::fputs("# game_time update_ms draw_ms swap_ms cpu_ms fill blended\n", frameTimes_);
  }

  if (!options_.flashReport.empty() || !options_.record.empty()) {
    flash_ = std::make_unique<FlashRecorder>(options_.flashReport, options_.record);
    if (!flash_->open(error)) return false;
  }

  engine::setAssetRoot(options_.assetDir.empty() ? defaultAssetDir() : options_.assetDir);
  engine::setWritableDir(options_.dataDir.empty() ? defaultDataDir() : options_.dataDir);
  if (options_.headless || !options_.script.empty()) {
    // Headless and scripted runs write only inside their data folder: a shared picture is kept in
    // its "shared" folder. Only play by hand in the window copies it to the user's pictures.
    engine::desktopHostCalls().registerMethod("", "SaveImageAndroidJNI", [](const std::string&) {
      engine::copyToNumberedPicture(engine::writablePath("Image_Save.png"),
                                    engine::writablePath("shared"));
    });
    engine::removeCutShortPictureCopies(engine::writablePath("shared"));
  } else {
    engine::removeCutShortPictureCopies(engine::picturesFolderInUse());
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
    if (!displayNamed()) {
      error = "there is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is "
              "set); --headless plays without one";
      usageRefused_ = true;
      return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("there is no display to open a window on (") + SDL_GetError() +
              "); --headless plays without one";
      usageRefused_ = true;
      return false;
    }
    videoStarted_ = true;
    if (showsNothing(SDL_GetCurrentVideoDriver())) {
      // Where no display server answers, SDL falls back to a driver that shows nothing: the game
      // would play unseen, as fast as it can.
      error = "there is no display to open a window on; --headless plays without one";
      usageRefused_ = true;
      return false;
    }
    engine::Gles2Renderer::askForColourOnly();
    window_ = SDL_CreateWindow("Sorvella", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      error = std::string("the window could not be made: ") + SDL_GetError();
      return false;
    }
    if (SDL_Surface* icon = loadIcon()) {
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
  int maxW = 0, maxH = 0;
  renderer_->largestSize(maxW, maxH);
  if ((maxW > 0 && options_.width > maxW) || (maxH > 0 && options_.height > maxH)) {
    error = "--size " + std::to_string(options_.width) + "x" + std::to_string(options_.height) +
            " is larger than this GL driver draws (at most " + std::to_string(maxW) + "x" +
            std::to_string(maxH) + ")";
    usageRefused_ = true;
    return false;
  }
  Director::shared().setRenderer(renderer_.get());
  return true;
}

bool DesktopHost::checkAssetFolder(std::string& error) const {
  const char* manifest = gameEntry().assetManifest;
  // A viewer reads the files it is given; the demo draws its pictures in code.
  if (!manifest || !options_.viewSkeleton.empty() || !options_.viewParticles.empty()) return true;
  const std::string folder = options_.assetDir.empty() ? SORVELLA_DEFAULT_ASSETS : options_.assetDir;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    error = (options_.assetDir.empty() ? "the game's asset folder " : "--assets ") + folder +
            ": no such folder";
    return false;
  }
  if (!std::filesystem::is_regular_file(std::filesystem::path(folder) / manifest, ec)) {
    error = (options_.assetDir.empty() ? "the game's asset folder " : "--assets ") + folder +
            " is not the game's asset folder (it has no " + manifest + ")";
    return false;
  }
  return true;
}

// Reports pixels, not window points. Without a renderer, or when it gives an empty size, the size
// asked for in the options stands in, so a caller such as the mouse scaling has something to work
// with.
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
      usageRefused_ = true;
      return false;
    }
  }
  started_ = true;
  reportSceneChange();  // the first scene shows from the start
  lastFrameAt_ = now();
  return true;
}

// Rebuilds the graphics after a lost context. In the game or demo this is the second and later
// call of rendererStart, which does not launch the application again. If no renderer comes out of
// it, the host quits, since nothing could be drawn any more.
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
  if (!full && !windowManagerRuns(window_)) {
    engine::log("desktop: full screen needs a window manager; the window keeps its size");
    return;
  }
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
            // A resize or full screen: the design stays stretched over the whole drawable (the
            // renderer reads its size every frame) and the mouse maps through the new size.
            int w = 0, h = 0;
            drawableSize(w, h);
            if (w != static_cast<int>(d.frameSize().width) ||
                h != static_cast<int>(d.frameSize().height)) {
              d.setFrameSize({static_cast<float>(w), static_cast<float>(h)});
              engine::log("desktop: drawing at %d x %d", w, h);
            }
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
        if (inBackground() || !window_) break;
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
          if (!inBackground()) backKey();
        } else if (e.key.keysym.sym == SDLK_F11) {
          toggleFullscreen();
        }
        break;
      default:
        break;
    }
  }
}

void DesktopHost::handInput(const std::function<void()>& deliver) {
  const double t0 = now(), c0 = threadCpuMs();
  deliver();
  inputMs_ += (now() - t0) * 1000.0;
  inputCpuMs_ += threadCpuMs() - c0;
}

void DesktopHost::step(double dt) {
  Director& d = Director::shared();
  const uint64_t presented = renderer_ ? renderer_->presentedFrames() : 0;
  if (flash_ && renderer_) renderer_->captureNextFrame();
  const double t0 = now(), c0 = threadCpuMs();
  d.mainLoop(static_cast<float>(dt));
  const double loopMs = (now() - t0) * 1000.0;
  const double cpuMs = threadCpuMs() - c0 + inputCpuMs_;
  reportSceneChange();
  engine::PixelImage drawn;
  if (flash_ && renderer_ && renderer_->takeCapture(drawn)) {
    flash_->add(drawn, d.time(), sceneNameOf(d.runningScene()));
  }
  if (frameTimes_) {
    // Update: the input handed over since the last frame (a tap may build a scene) and the frame's
    // ticks; draw and swap as the renderer measured them, when it drew this frame.
    double drawMs = 0, swapMs = 0, fill = 0, blended = 0;
    if (renderer_ && renderer_->presentedFrames() != presented) {
      const engine::Gles2Renderer::Stats& s = renderer_->lastFrameStats();
      drawMs = s.drawMs;
      swapMs = s.swapMs;
      int w = 0, h = 0;
      renderer_->outputSize(w, h);
      const double screen = static_cast<double>(w) * h;
      fill = screen > 0 ? s.filledPixels / screen : 0;
      blended = screen > 0 ? s.blendedPixels / screen : 0;
    }
    const double updateMs = std::max(0.0, loopMs - drawMs - swapMs) + inputMs_;
    std::fprintf(frameTimes_, "%.3f %.3f %.3f %.3f %.3f %.3f %.3f\n", d.time(), updateMs, drawMs, swapMs,
                 cpuMs, fill, blended);
  }
  inputMs_ = 0;
  inputCpuMs_ = 0;
}

void DesktopHost::frame() {
  if (quit_) return;
  handInput([this] { pumpEvents(); });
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

void DesktopHost::backKey() {
  handInput([] { Director::shared().input().backKey(); });
}

void DesktopHost::enterBackground() {
  // No lift comes for a button held while the window lost its focus: the touch ends here.
  if (goToBackground()) mouseDown_ = false;
}

void DesktopHost::enterForeground() { comeToForeground(); }

bool DesktopHost::keepPicture(const engine::PixelImage& picture, const std::string& path,
                              std::string& error) {
  if (!makeParentFolder(path, error)) return false;
  if (!engine::writePng(picture, path, &error)) {
    error = "cannot write " + path + ": " + error;
    return false;
  }
  return true;
}

bool DesktopHost::keepDump(const std::string& json, const std::string& path, std::string& error) {
  if (!makeParentFolder(path, error)) return false;
  std::ofstream out(path);
  out << json;
  out.close();
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

// Only posts the event; the context is rebuilt when the next frame() reads the queue. True
// therefore means that it was posted, not that drawing works again.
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

// Ends either by quit_, from the window or a context that could not be rebuilt, or when the
// director itself has ended.
int DesktopHost::play() {
  while (!quit_ && !Director::shared().hasEnded()) frame();
  return 0;
}

int DesktopHost::runScript(const std::vector<ScriptCommand>& commands, const std::string& name) {
  std::string failure;
  int rc = desktop::runScript(commands, name, *this, &failure);
  // Failures go to stderr because stdout may be carrying the events stream.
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
  // An error here is not checked, since screenshot() and dump() make the parent folder themselves
  // and report when they cannot.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (ScriptCommand& c : commands) {
    if (c.op == ScriptCommand::Op::Screenshot || c.op == ScriptCommand::Op::Dump) {
      // Only commands that write a file have their text changed. With the folder "out", the name
      // 01-demo-title.png becomes out/01-demo-title.png.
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
