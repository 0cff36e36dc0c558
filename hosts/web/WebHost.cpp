#include "hosts/web/WebHost.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/core/FrameWork.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/host/DesktopHostCalls.h"
#include "engine/input/InputDispatcher.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/web/BrowserStorage.h"
#include "hosts/desktop/GameEntry.h"

// The page's side of the hand-over (hosts/web/page/sorvella.js defines window.sorvella*).
EM_JS(void, sorvella_page_line, (const char* line), {
  const text = UTF8ToString(line);
  window.sorvellaEvents.push(text);
  console.log(text);
});
EM_JS(void, sorvella_page_done, (int status), {
  window.sorvellaStatus = status;
  window.sorvellaDone = true;
});
// A screenshot (kind 0, a PNG) or a dump (kind 1, JSON text) made in the in-memory file system:
// the page keeps it by the name the script gave, and the file goes.
EM_JS(void, sorvella_page_file, (int kind, const char* name, const char* path), {
  const file = UTF8ToString(path);
  const bytes = FS.readFile(file);
  FS.unlink(file);
  if (kind === 0) {
    window.sorvellaScreenshots[UTF8ToString(name)] = new Blob([bytes], {type: 'image/png'});
  } else {
    window.sorvellaDumps[UTF8ToString(name)] = new TextDecoder().decode(bytes);
  }
});
EM_JS(void, sorvella_page_share, (const char* path), {
  const file = UTF8ToString(path);
  if (!FS.analyzePath(file).exists) return;  // the game said why in its log
  window.sorvellaShare(new Blob([FS.readFile(file)], {type: 'image/png'}));
});
// frames=page: one entry per frame, [game time, the frame's milliseconds (input handed over since
// the last frame, decoding, ticks and drawing together), then what they went on, in the order
// of sorvellaFrameWork's names (engine/core/FrameWork.h)].
EM_JS(void, sorvella_page_frame_time, (double gameTime, double ms, const double* work, int kinds), {
  const entry = [gameTime, ms];
  for (let i = 0; i < kinds; ++i) entry.push(HEAPF64[(work >> 3) + i]);
  (window.sorvellaFrameTimes = window.sorvellaFrameTimes || []).push(entry);
});
EM_JS(void, sorvella_page_frame_work_name, (const char* name), {
  (window.sorvellaFrameWork = window.sorvellaFrameWork || []).push(UTF8ToString(name));
});
// The first frame drawn, after the first scene's pictures were warmed up (make web-bench).
EM_JS(void, sorvella_page_first_frame, (), {
  window.sorvellaFirstFrameAt = performance.now();
});
EM_JS(void, sorvella_page_resume_audio, (), {
  if (Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state !== 'running') {
    Module.SDL2.audioContext.resume();
  }
});

namespace web {
namespace {

using engine::Director;

// Pictures decoded per frame while the browser waits for the next one: about half of a 60 Hz
// frame, so the frame still makes its deadline (a picture already started finishes).
constexpr double kDecodeBudgetMs = 8.0;
// A frame that would draw a picture still queued waits (is not drawn; the canvas keeps the frame
// before) while the next frames decode, at most this many in a row (some 130 ms): the
// frame after a change at once, and the one the fade's iris opens on, then draw what is ready
// instead of decoding whole backgrounds where they are drawn. A frame after one that waited draws
// nothing itself, so it decodes for longer.
constexpr int kPictureWaitFrames = 8;
constexpr double kWaitingDecodeBudgetMs = 20.0;
// Sounds first wanted in a frame are decoded at the start of the next (one at least, more while
// they fit in this): the tap that builds a scene does not decode the scene's first voice line too.
constexpr double kSoundDecodeBudgetMs = 4.0;
// A script plays as many frames as fit in this much of one browser frame: far faster than real
// time, and the page still draws and answers between ticks.
constexpr double kScriptTickMs = 12.0;
// Before the first scene shows, its pictures are decoded and uploaded over the browser's first
// frames, this much of each (the page is still loading; the game's clock has not started), so
// the first frame draws the title at once instead of decoding it all. At most kWarmTicks of
// them: a picture that never uploads can't hold the game back.
constexpr double kWarmDecodeMs = 12.0;
constexpr std::size_t kWarmUploadBytes = 4u << 20;
constexpr int kWarmTicks = 300;

double now() { return emscripten_get_now() / 1000.0; }

}  // namespace

WebHost::WebHost(desktop::Options options) : options_(std::move(options)) {}

WebHost::~WebHost() {
  if (logSink_) engine::removeLogSink(logSink_);
  if (eventSink_) engine::removeEventSink(eventSink_);
}

bool WebHost::open(std::string& error) {
  // The events stream, in the desktop's own format, goes to the page when a script plays or the
  // page asked for it (events=console).
  eventsToPage_ = !options_.script.empty() || options_.events == "console";
  engine::setLogToStderr(!eventsToPage_);
  if (eventsToPage_) {
    logSink_ = engine::addLogSink([](const std::string& line) { sorvella_page_line(logLine(line).c_str()); });
    eventSink_ = engine::addEventSink([this](const std::string& kind, const std::string& details) {
      eventLines(kind, details, [](const std::string& line) { sorvella_page_line(line.c_str()); });
    });
  }

  engine::setAssetRoot("/assets");
  engine::setWritableDir(engine::web::kBrowserDataDir);
  // The shared picture goes to the device (the Web Share API, else a download); a script keeps
  // it in the data folder as the desktop does, and the page shares it too when its address asks
  // for that (share).
  const bool scripted = !options_.script.empty();
  engine::desktopHostCalls().registerMethod("", "SaveImageAndroidJNI", [scripted](const std::string&) {
    const std::string picture = engine::writablePath("Image_Save.png");
    if (scripted) engine::copyToNumberedPicture(picture, engine::writablePath("shared"));
    sorvella_page_share(picture.c_str());
  });
  if (options_.seed) {
    engine::seedRandom(*options_.seed);
  } else if (scripted) {
    engine::seedRandom(1);  // as the desktop runner: runs without a seed still repeat exactly
  } else {
    engine::seedRandomFromOS();
  }
  if (!options_.lang.empty()) setenv("LC_ALL", options_.lang.c_str(), 1);

  // The browser has one thread for the game: pictures are decoded between frames, sounds when
  // first wanted.
  engine::Texture::setDecoderThreads(0);
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("the canvas could not be used: ") + SDL_GetError();
    return false;
  }
  engine::Gles2Renderer::askForColourOnly();
  window_ = SDL_CreateWindow("Sorvella", 0, 0, options_.width, options_.height, SDL_WINDOW_OPENGL);
  if (!window_) {
    error = std::string("the canvas window could not be made: ") + SDL_GetError();
    return false;
  }
  renderer_ = engine::Gles2Renderer::createForWindow(window_);
  if (!renderer_) {
    error = "the canvas needs WebGL: " + engine::Gles2Renderer::lastError();
    return false;
  }
  auto mixer = std::make_unique<engine::SdlMixerAudio>(false);
  mixer->setDecodeBetweenFrames(true);
  mixer_ = mixer.get();
  engine::setAudio(std::move(mixer));
  Director::shared().setRenderer(renderer_.get());
  Director::shared().setPictureWaitFrames(kPictureWaitFrames);
  return true;
}

bool WebHost::start(std::vector<desktop::ScriptCommand> script, std::string& error) {
  int w = 0, h = 0;
  renderer_->outputSize(w, h);
  if (w <= 0 || h <= 0) {
    w = options_.width;
    h = options_.height;
  }
  desktop::gameEntry().rendererStart(w, h);
  const desktop::GameEntry& g = desktop::gameEntry();
  if (!options_.start.empty() && !(g.startAt && g.startAt(options_.start))) {
    error = "--start: there is no place \"" + options_.start + "\"";
    return false;
  }
  reportSceneChange();
  if (!options_.script.empty()) {
    script_ = std::move(script);
    player_ = std::make_unique<desktop::ScriptPlayer>(script_, options_.script, *this);
  }
  lastTickAt_ = now();
  warmTicks_ = kWarmTicks;
  // Every skeleton file of the game: a JSON file beside an atlas of the same name.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(engine::assetPath(""), ec)) {
    const std::filesystem::path file = entry.path();
    if (file.extension() != ".json") continue;
    std::filesystem::path atlas = file;
    atlas.replace_extension(".atlas");
    if (std::filesystem::exists(atlas, ec)) skeletonsAhead_.push_back(file.filename().string());
  }
  std::sort(skeletonsAhead_.rbegin(), skeletonsAhead_.rend());  // taken from the back: in name order
  return true;
}

bool WebHost::warmUp() {
  if (warmTicks_ <= 0) return false;
  --warmTicks_;
  engine::Texture::decodeQueued(kWarmDecodeMs);
  const int uploaded = renderer_->uploadDecoded(kWarmUploadBytes);
  const bool pictures = engine::Texture::decodesWaiting() || uploaded > 0;
  // Then the skeleton files, one a frame: parsing one is most of the work of the first node made
  // from it, and the map's three (built by the tap that leaves the title) would all be parsed in
  // that tap.
  if (!pictures && !skeletonsAhead_.empty()) {
    engine::SkeletonNode::readAhead(skeletonsAhead_.back());
    skeletonsAhead_.pop_back();
  }
  if (warmTicks_ > 0 && (pictures || !skeletonsAhead_.empty())) return true;
  warmTicks_ = 0;
  lastTickAt_ = now();  // play by hand starts its clock here
  engine::takeFrameWork();  // the loading's work is no frame's
  return false;
}

void WebHost::tick() {
  if (warmUp()) return;
  if (!firstFrameShown_) {
    firstFrameShown_ = true;
    sorvella_page_first_frame();
  }
  if (player_) {
    if (scriptDone_) return;
    const double begin = now();
    while ((now() - begin) * 1000.0 < kScriptTickMs) {
      if (!player_->step()) {
        scriptDone_ = true;
        engine::settings().flush();
        engine::web::persistBrowserStorage();
        sorvella_page_done(player_->status());
        break;
      }
    }
    return;
  }
  pumpEvents();
  // Play by hand takes the real time since the last frame (at most 0.1 s, so a stall in the
  // browser, a hidden tab, does not fast-forward the game).
  const double t = now();
  const double dt = std::clamp(t - lastTickAt_, 0.0, 0.1);
  lastTickAt_ = t;
  step(dt);
}

void WebHost::step(double dt) {
  const double t0 = emscripten_get_now();
  if (Director::shared().frameWaitedForPictures()) {
    engine::Texture::decodeQueued(kWaitingDecodeBudgetMs);
    renderer_->uploadDecoded(kWarmUploadBytes);
  } else {
    engine::Texture::decodeQueued(kDecodeBudgetMs);
  }
  if (mixer_) mixer_->decodeWaiting(kSoundDecodeBudgetMs);
  Director::shared().mainLoop(static_cast<float>(dt));
  if (options_.frameTimes == "page") {
    if (!frameWorkNamed_) {
      frameWorkNamed_ = true;
      for (std::size_t i = 0; i < engine::kFrameWorkKinds; ++i) {
        sorvella_page_frame_work_name(engine::frameWorkName(static_cast<engine::FrameWork>(i)));
      }
    }
    const engine::FrameWorkTimes work = engine::takeFrameWork();
    const double inputMs = work[static_cast<std::size_t>(engine::FrameWork::Input)];
    sorvella_page_frame_time(Director::shared().time(), emscripten_get_now() - t0 + inputMs,
                             work.data(), static_cast<int>(work.size()));
  }
  reportSceneChange();
  engine::web::persistBrowserStorageIfChanged();
}

void WebHost::pumpEvents() {
  // Input comes from the page; SDL's own queue only says the context was lost.
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_RENDER_DEVICE_RESET) {
      engine::log("web: the WebGL context was lost; making it again");
      int w = 0, h = 0;
      renderer_->outputSize(w, h);
      desktop::gameEntry().rendererStart(w, h);
    }
  }
}

void WebHost::frame() {
  pumpEvents();
  step(frameInterval());
}

void WebHost::pageTouch(desktop::TouchPhase phase, float x, float y) {
  if (player_ && !scriptDone_) return;  // a script's own touches play; the page's wait
  if (inBackground()) return;
  engine::FrameWorkSpan span(engine::FrameWork::Input);
  Director& d = Director::shared();
  const engine::Vec2 view{x, y};
  switch (phase) {
    case desktop::TouchPhase::Began:
      touchDown_ = true;
      d.input().touchBegan(0, view);
      break;
    case desktop::TouchPhase::Moved:
      if (touchDown_) d.input().touchMoved(0, view);
      break;
    case desktop::TouchPhase::Ended:
      if (!touchDown_) break;
      touchDown_ = false;
      d.input().touchEnded(0, view);
      break;
    case desktop::TouchPhase::Cancelled:
      if (!touchDown_) break;
      touchDown_ = false;
      d.input().touchCancelled(0, view);
      break;
  }
}

void WebHost::resize(int width, int height) {
  if (width <= 0 || height <= 0 || !window_) return;
  SDL_SetWindowSize(window_, width, height);
  int w = width, h = height;
  renderer_->outputSize(w, h);
  if (w <= 0 || h <= 0) {
    w = width;
    h = height;
  }
  Director::shared().setFrameSize({static_cast<float>(w), static_cast<float>(h)});
}

void WebHost::pageHidden(bool hidden) {
  if (player_ && !scriptDone_) return;  // a script says itself when it goes to the background
  if (hidden) {
    enterBackground();
    // What is stored reaches IndexedDB before the browser may end a hidden page.
    engine::settings().flush();
    engine::web::persistBrowserStorage();
  } else {
    enterForeground();
  }
}

void WebHost::audioUnlocked() {
  // The mixer stood still while the browser held audio back: the effects asked for meanwhile
  // would all sound at once. They go silently (the game's own bookkeeping sees them end), and
  // the music starts from its beginning. Those still waiting for their decoding go with them.
  if (mixer_) mixer_->decodeWaiting(1e12);
  Mix_HaltChannel(-1);
  Mix_RewindMusic();
  sorvella_page_resume_audio();
}

void WebHost::handInput(const std::function<void()>& deliver) {
  engine::FrameWorkSpan span(engine::FrameWork::Input);  // counted in the next frame: a tap may build a scene
  deliver();
}

void WebHost::backKey() {
  if (inBackground()) return;
  engine::FrameWorkSpan span(engine::FrameWork::Input);  // a back key may build a scene
  Director::shared().input().backKey();
}

void WebHost::enterBackground() {
  if (goToBackground()) touchDown_ = false;
}

void WebHost::enterForeground() {
  // The time hidden is not played: the next frame steps from now.
  if (comeToForeground()) lastTickAt_ = now();
}

bool WebHost::keepPicture(const engine::PixelImage& picture, const std::string& path,
                          std::string& error) {
  const std::string file = "/tmp/sorvella-screenshot.png";
  if (!engine::writePng(picture, file, &error)) {
    error = "cannot make the PNG: " + error;
    return false;
  }
  sorvella_page_file(0, path.c_str(), file.c_str());
  return true;
}

bool WebHost::keepDump(const std::string& json, const std::string& path, std::string& error) {
  const std::string file = "/tmp/sorvella-dump.json";
  {
    std::ofstream out(file);
    out << json;
    if (!out) {
      error = "cannot write the dump";
      return false;
    }
  }
  sorvella_page_file(1, path.c_str(), file.c_str());
  return true;
}

}  // namespace web
