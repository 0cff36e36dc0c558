// The browser executable: the page (hosts/web/page) loads it once the asset package and the kept
// settings are in the file system, with arguments from its address (?script=, ?seed=, ?events=,
// ?lang=, ?start=; see docs/web.md). main() starts the game and hands the frames to the browser.
#include <SDL_mixer.h>
#include <emscripten.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/desktop/Options.h"
#include "hosts/desktop/Script.h"
#include "hosts/web/WebHost.h"

namespace {

web::WebHost* host = nullptr;

EM_JS(void, sorvella_page_failed, (int status, const char* why), {
  console.log('sorvella: ' + UTF8ToString(why));
  window.sorvellaStatus = status;
  window.sorvellaDone = true;
});

void tick() { host->tick(); }

int fail(int status, const std::string& why) {
  sorvella_page_failed(status, why.c_str());
  return status;
}

}  // namespace

// What the page calls (hosts/web/page/sorvella.js).
extern "C" {
EMSCRIPTEN_KEEPALIVE void sorvella_touch(int phase, float x, float y) {
  if (host) host->pageTouch(static_cast<desktop::TouchPhase>(phase), x, y);
}
EMSCRIPTEN_KEEPALIVE void sorvella_back() {
  if (host) host->backKey();
}
EMSCRIPTEN_KEEPALIVE void sorvella_hidden(int hidden) {
  if (host) host->pageHidden(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void sorvella_resize(int width, int height) {
  if (host) host->resize(width, height);
}
EMSCRIPTEN_KEEPALIVE void sorvella_audio_unlocked() {
  if (host) host->audioUnlocked();
}
// How many effects the mixer holds as sounding now: before the first touch the browser lets no
// sound out, so what the game asked for meanwhile waits here until the unlock lets it go.
EMSCRIPTEN_KEEPALIVE int sorvella_effects_sounding() { return Mix_Playing(-1); }
}

int main(int argc, char** argv) {
  desktop::Options options;
  std::string error;
  if (!desktop::parseOptions(argc, argv, options, error)) return fail(2, error);
  std::vector<desktop::ScriptCommand> script;
  if (!options.script.empty()) {
    std::ifstream in(options.script);
    if (!in) return fail(2, "cannot read the script " + options.script);
    std::stringstream text;
    text << in.rdbuf();
    if (!desktop::parseScript(text.str(), script, error)) {
      return fail(2, "script " + options.script + ": " + error);
    }
  }
  host = new web::WebHost(options);  // lives as long as the page
  if (!host->open(error) || !host->start(std::move(script), error)) return fail(1, error);
  // The browser calls tick once per animation frame; main returns at once and the page goes on.
  emscripten_set_main_loop(&tick, 0, 0);
  return 0;
}
