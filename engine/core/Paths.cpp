#include "engine/core/Paths.h"

#include <sys/stat.h>

#include <cstdio>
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
  // Avoids a doubled slash: both "data" and "data/" with "a.png" give "data/a.png".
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

bool readWholeFile(const std::string& path, std::string& out) {
  out.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  struct stat st {};
  // A folder opens too, with no size to read (asked of the open file: one path lookup less).
  bool ok = ::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode);
  ok = ok && std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  ok = size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    out.resize(static_cast<std::size_t>(size));
    ok = std::fread(out.data(), 1, out.size(), f) == out.size();
  }
  std::fclose(f);
  if (!ok) out.clear();
  return ok;
}

}  // namespace engine
