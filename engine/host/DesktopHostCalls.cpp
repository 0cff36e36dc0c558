/*
 * Answers host calls from a map keyed by class and method name, and saves pictures to disk. The
 * shared registry is built and filled on first use; a call then arrives at invoke(), which finds
 * the handler and runs it with the call's text. Both picture functions check the source first,
 * then let copyPicture() find a free name, and differ only in how they choose the folder and
 * number the files. File errors end as a log line and an empty path, not as exceptions.
 */
#include "engine/host/DesktopHostCalls.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {

void DesktopHostCalls::registerMethod(const std::string& className, const std::string& method,
                                      Method fn) {
  // The class name is stored as given, while invoke() looks up the slash form, so register "a/b",
  // not "a.b".
  methods_[{className, method}] = std::move(fn);
}

void DesktopHostCalls::unregisterMethod(const std::string& className, const std::string& method) {
  methods_.erase({className, method});
}

bool DesktopHostCalls::invoke(const HostCall& call, std::string& why) {
  std::string cls = call.className;
  for (char& ch : cls) {
    if (ch == '.') ch = '/';
  }
  auto it = methods_.find({cls, call.method});
  // The exact class goes first, so a handler registered for one class overrides the one registered
  // for any class.
  if (it == methods_.end()) it = methods_.find({"", call.method});
  if (it == methods_.end()) {
    why = "method not found";
    return false;
  }
  Method fn = it->second;  // a copy: the method may re-register itself
  // An empty handler still counts as found: the call does nothing and isn't reported as skipped.
  if (fn) fn(call.text.value_or(""));
  return true;
}

namespace {
std::string& picturesFolder() {
  static std::string dir;
  return dir;
}

// Copies `source` to the first free name that `nameFor(n)` gives in `dir` (n from 0), logging the
// outcome in one line; the new path or "".
template <class NameFor>
std::string copyPicture(const std::string& source, const std::filesystem::path& dir, NameFor nameFor) {
  namespace fs = std::filesystem;
  // The error_code overloads keep file errors from throwing. A folder that can't be made isn't
  // checked here; it shows up as a failed copy below.
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::path target;
  for (int n = 0; n < 1000; ++n) {
    target = dir / nameFor(n);
    if (!fs::exists(target, ec)) break;
  }
  // With copy_options::none an existing target is an error, so when all 1000 names are taken the
  // last one is not overwritten and the copy fails.
  if (!fs::copy_file(source, target, fs::copy_options::none, ec)) {
    log("picture %s not copied to %s: %s", source.c_str(), target.c_str(), ec.message().c_str());
    return "";
  }
  log("picture saved to %s", target.c_str());
  return target.string();
}

bool pictureExists(const std::string& source) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(source, ec)) return true;
  log("picture %s not copied: file not found", source.c_str());
  return false;
}

}  // namespace

void setPicturesFolder(const std::string& dir) { picturesFolder() = dir; }

std::string copyToPicturesFolder(const std::string& source) {
  namespace fs = std::filesystem;
  if (!pictureExists(source)) return "";
  fs::path dir;
  // An empty setting or environment variable counts as unset and falls through to the next choice.
  if (!picturesFolder().empty()) {
    dir = picturesFolder();
  } else if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) {
    dir = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    dir = fs::path(home) / "Pictures";
  } else {
    log("picture %s not copied: no pictures folder (HOME is not set)", source.c_str());
    return "";
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  // Two saves within one second get numbered names rather than overwriting each other.
  return copyPicture(source, dir, [&stamp](int n) {
    // n = 0 leaves the bare time stamp; n = 1 appends "_1".
    return std::string("Sorvella_") + stamp + (n ? "_" + std::to_string(n) : "") + ".png";
  });
}

std::string copyToNumberedPicture(const std::string& source, const std::string& folder) {
  if (!pictureExists(source)) return "";
  // Numbers start at 1: with 1 and 2 already in the folder, n = 2 is the first free one and gives
  // 3.
  return copyPicture(source, folder,
                     [](int n) { return "Sorvella_" + std::to_string(n + 1) + ".png"; });
}

void installDesktopHostMethods(DesktopHostCalls& calls) {
  calls.registerMethod("", "SaveImageAndroidJNI", [](const std::string&) {
    copyToPicturesFolder(writablePath("Image_Save.png"));
  });
  struct Notice {
    const char* method;
    const char* line;
  };
  static constexpr Notice kNotices[] = {
      {"showMore", "host: asked to show the more-games button"},
      {"hideMore", "host: asked to hide the more-games button"},
      {"mainScreenTrue", "host: told the home screen is showing"},
      {"mainScreenFalse", "host: told the home screen is not showing"},
      {"showInterstitialAd", "host: asked for a full-screen advertisement"},
  };
  for (const Notice& n : kNotices) {
    // The handler outlives this loop, so it captures the pointer itself; the literal it points to
    // lasts as long as the program.
    const char* line = n.line;
    calls.registerMethod("", n.method, [line](const std::string&) { log("%s", line); });
  }
  calls.registerMethod("", "call_multilang", [](const std::string& text) {
    log("host: told the language is %s", text.c_str());
  });
  // Does nothing, but must be registered: without it the call would be logged as skipped.
  calls.registerMethod("", "getInstance", [](const std::string&) {});
}

DesktopHostCalls& desktopHostCalls() {
  static DesktopHostCalls calls;
  // Runs once, after `calls` exists, so methods replaced or removed later stay that way.
  static bool installed = (installDesktopHostMethods(calls), true);
  (void)installed;
  return calls;
}

}  // namespace engine
