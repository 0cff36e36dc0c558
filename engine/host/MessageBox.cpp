#include <SDL.h>

#include <cstring>

#include "engine/core/Events.h"
#include "engine/core/Log.h"
#include "engine/host/HostCalls.h"
#include "engine/host/JniHostCalls.h"

namespace engine {
namespace {

// A window system is there to show SDL's box: video is up on a real driver, not a JVM's surface.
bool haveDisplay() {
  if (jniHostCalls()) return false;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

}  // namespace

void showMessageBox(const std::string& title, const std::string& text) {
  emitEvent("msgbox", "\"" + title + "\" \"" + text + "\"");
  if (haveDisplay()) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                                 SDL_GL_GetCurrentWindow()) == 0) {
      return;
    }
    log("message box not shown (%s): %s: %s", SDL_GetError(), title.c_str(), text.c_str());
    return;
  }
  log("message box: %s: %s", title.c_str(), text.c_str());
}

}  // namespace engine
