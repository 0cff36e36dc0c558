/*
 * Tracks the latest constructed application in one global pointer and works out the language code
 * from the environment.
 */
#include "engine/core/Application.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {
namespace {
Application* gApp = nullptr;
}

Application::Application() { gApp = this; }
Application::~Application() {
  // A newer instance may have taken the pointer; destroying the older one must not clear it.
  if (gApp == this) gApp = nullptr;
}
Application* Application::sharedApplication() { return gApp; }

void Application::showFullScreenAd() {}

const char* Application::currentLanguageCode() const {
  // LC_ALL wins over LANG, as in the C library; "it_IT.UTF-8" -> "it".
  static std::string code;
  const char* v = std::getenv("LC_ALL");
  // An empty variable counts as unset, so the next one is tried.
  if (!v || !*v) v = std::getenv("LC_MESSAGES");
  if (!v || !*v) v = std::getenv("LANG");
  if (!v || !*v || std::strcmp(v, "C") == 0 || std::strcmp(v, "POSIX") == 0) return "en";
  code.assign(v, std::strlen(v) < 2 ? std::strlen(v) : 2);
  return code.c_str();
}

int Application::run() { return applicationDidFinishLaunching() ? 0 : 1; }

}  // namespace engine
