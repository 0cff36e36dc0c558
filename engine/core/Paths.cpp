#include "engine/core/Paths.h"

#include <filesystem>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
std::string& assetDir() {
  static auto& d = *new std::string(".");  // never destroyed: see Director::shared
  return d;
}
std::string& writeDir() {
  static auto& d = *new std::string(".");
  return d;
}
std::string join(const std::string& dir, const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}
}  // namespace

void setAssetRoot(const std::string& dir) { assetDir() = dir; }
const std::string& assetRoot() { return assetDir(); }
std::string assetPath(const std::string& name) { return join(assetDir(), name); }

void setWritableDir(const std::string& dir) {
  writeDir() = dir;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) log("writable directory %s could not be created: %s", dir.c_str(), ec.message().c_str());
  // Set once at start: what a write killed last time left (the saved picture's temporary) goes.
  removeCutShortWrites(dir);
}
const std::string& writableDir() { return writeDir(); }
std::string writablePath(const std::string& name) { return join(writeDir(), name); }

}  // namespace engine
