#include "engine/host/DesktopHostCalls.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/AtomicFile.h"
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
// Every copy's name starts so; so do the temporary files copies cut short left.
constexpr const char* kCopyPrefix = "Sorvella_";

std::string& picturesFolder() {
  static std::string dir;
  return dir;
}

// Copies `source` to the first name that `nameFor(n)` gives in `dir` (n from 0) that is free or an
// empty file, logging the outcome in one line; the new path or "". An empty file is what a copy
// killed mid-way once left (written straight onto its name); no picture is lost by taking its
// name. The copy is written through a temporary file and renamed, so a kill now leaves no copy
// rather than part of one.
template <class NameFor>
std::string copyPicture(const std::string& source, const std::filesystem::path& dir, NameFor nameFor) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::path target;
  bool found = false, overEmpty = false;
  for (int n = 0; n < 1000 && !found; ++n) {
    target = dir / nameFor(n);
    const fs::file_status st = fs::symlink_status(target, ec);
    found = st.type() == fs::file_type::not_found;
    overEmpty = st.type() == fs::file_type::regular && fs::file_size(target, ec) == 0 && !ec;
    found = found || overEmpty;
  }
  if (!found) {
    log("picture %s not copied to %s: every name up to it is taken", source.c_str(), target.c_str());
    return "";
  }
  std::ifstream in(source, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in.is_open() || in.bad()) {
    log("picture %s not copied to %s: it can't be read", source.c_str(), target.c_str());
    return "";
  }
  std::string error;
  if (!writeFileAtomically(target.string(), bytes.str(), error)) {
    log("picture %s not copied to %s: %s", source.c_str(), target.c_str(), error.c_str());
    return "";
  }
  log("picture saved to %s%s", target.c_str(), overEmpty ? ", in place of an empty file" : "");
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

std::string picturesDirFromUserDirs(const std::string& text, const std::string& home) {
  // Lines of the form XDG_PICTURES_DIR="$HOME/Pictures" or XDG_PICTURES_DIR="/abs/path"; the last
  // one counts, as when the shell reads the file. Escapes other than \" are not expected there.
  std::string found;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    static const std::string kKey = "XDG_PICTURES_DIR=";
    if (line.compare(start, kKey.size(), kKey) != 0) continue;
    std::string value = line.substr(start + kKey.size());
    const size_t end = value.find_last_not_of(" \t\r");
    value = end == std::string::npos ? "" : value.substr(0, end + 1);
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
      if (home.empty()) continue;
      found = home + value.substr(5);
    } else if (!value.empty() && value.front() == '/') {
      found = value;
    }
  }
  return found;
}

std::string userPicturesDir() {
  namespace fs = std::filesystem;
  if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return xdg;
  const char* homeVar = std::getenv("HOME");
  const std::string home = homeVar ? homeVar : "";
  fs::path config;
  if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && *c == '/') {
    config = c;
  } else if (!home.empty()) {
    config = fs::path(home) / ".config";
  }
  if (!config.empty()) {
    std::ifstream in(config / "user-dirs.dirs");
    if (in) {
      std::stringstream text;
      text << in.rdbuf();
      const std::string dir = picturesDirFromUserDirs(text.str(), home);
      if (!dir.empty()) return dir;
    }
  }
  if (home.empty()) return "";
  return (fs::path(home) / "Pictures").string();
}

std::string picturesFolderInUse() {
  if (!picturesFolder().empty()) return picturesFolder();
  return userPicturesDir();
}

int removeCutShortPictureCopies(const std::string& folder) {
  return folder.empty() ? 0 : removeCutShortWrites(folder, kCopyPrefix);
}

std::string copyToPicturesFolder(const std::string& source) {
  if (!pictureExists(source)) return "";
  const std::string dir = picturesFolderInUse();
  if (dir.empty()) {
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
    return std::string(kCopyPrefix) + stamp + (n ? "_" + std::to_string(n) : "") + ".png";
  });
}

std::string copyToNumberedPicture(const std::string& source, const std::string& folder) {
  if (!pictureExists(source)) return "";
  return copyPicture(source, folder,
                     [](int n) { return kCopyPrefix + std::to_string(n + 1) + ".png"; });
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
