#include "engine/store/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Events.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// The value a stored JSON value reads as: a boolean, or a whole number within int (written as
// 3 or 3.0); nothing for anything else.
std::optional<std::variant<bool, int>> readValue(const Json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number_unsigned()) {
    const auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  if (v.is_number_integer()) {
    const auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) ||
        d != std::floor(d)) {
      return std::nullopt;
    }
    return static_cast<int>(d);
  }
  return std::nullopt;
}

bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable: the directory entry is synced too.
void syncDirectory(const std::string& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::unique_ptr<SettingsStore>& shared() {
  static std::unique_ptr<SettingsStore> store;
  return store;
}

std::mutex& sharedMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {}

void SettingsStore::loadLocked() {
  if (loaded_) return;
  loaded_ = true;
  std::error_code ec;
  // A temporary file at start is what a write cut short left: the stored file is still whole.
  const std::string tmp = path_ + ".tmp";
  if (std::filesystem::symlink_status(tmp, ec).type() != std::filesystem::file_type::not_found && !ec) {
    if (std::filesystem::remove(tmp, ec)) {
      log("settings: removed %s, left by a write that was cut short", tmp.c_str());
    } else {
      log("settings: can't remove %s, left by a write that was cut short", tmp.c_str());
    }
  }
  auto status = std::filesystem::status(path_, ec);
  if (status.type() == std::filesystem::file_type::not_found) return;  // first run: nothing yet
  std::string text;
  bool read = false;
  if (status.type() == std::filesystem::file_type::regular) {
    std::ifstream in(path_, std::ios::binary);
    if (in) {
      std::ostringstream buf;
      buf << in.rdbuf();
      text = buf.str();
      read = !in.bad();
    }
  }
  if (!read) {
    log("settings: can't read %s; starting empty", path_.c_str());
    return;
  }
  Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    // Nothing in it can be read, but it may be all a player chose: it is kept beside, in one copy
    // (a later corrupt file takes its place), and the next flush writes a good file.
    const std::string kept = path_ + ".corrupt";
    if (::rename(path_.c_str(), kept.c_str()) == 0) {
      log("settings: %s is corrupt; kept as %s, starting empty", path_.c_str(), kept.c_str());
    } else {
      log("settings: %s is corrupt; starting empty (it could not be kept as %s: %s)", path_.c_str(),
          kept.c_str(), std::strerror(errno));
    }
    return;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (std::optional<Value> v = readValue(it.value())) {
      values_[it.key()] = *v;
    } else {
      // One odd value costs only itself; it stays in the file as it was.
      log("settings: \"%s\" in %s is not a bool or an int; not read", it.key().c_str(), path_.c_str());
      foreign_[it.key()] = it.value().dump(-1, ' ', false, Json::error_handler_t::replace);
    }
  }
}

bool SettingsStore::getBool(const std::string& key, bool defaultValue) {
  std::lock_guard<std::mutex> lock(mutex_);
  loadLocked();
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<bool>(it->second)) return defaultValue;
  return std::get<bool>(it->second);
}

int SettingsStore::getInt(const std::string& key, int defaultValue) {
  std::lock_guard<std::mutex> lock(mutex_);
  loadLocked();
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<int>(it->second)) return defaultValue;
  return std::get<int>(it->second);
}

void SettingsStore::setBool(const std::string& key, bool value) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    values_[key] = value;
    foreign_.erase(key);
    dirty_ = true;
  }
  emitEvent("store", key + "=" + (value ? "true" : "false"));
}

void SettingsStore::setInt(const std::string& key, int value) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    values_[key] = value;
    foreign_.erase(key);
    dirty_ = true;
  }
  emitEvent("store", key + "=" + std::to_string(value));
}

std::string SettingsStore::serializeLocked() const {
  Json doc = Json::object();
  for (const auto& [key, text] : foreign_) doc[key] = Json::parse(text, nullptr, false);
  for (const auto& [key, value] : values_) {
    if (std::holds_alternative<bool>(value)) {
      doc[key] = std::get<bool>(value);
    } else {
      doc[key] = std::get<int>(value);
    }
  }
  // Keys come from the game's code, but a stray byte must never make the file unreadable.
  return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

void SettingsStore::setBeforeRenameHookForTest(std::function<void()> hook) {
  std::lock_guard<std::mutex> lock(mutex_);
  beforeRename_ = std::move(hook);
}

bool SettingsStore::flush() {
  std::lock_guard<std::mutex> lock(mutex_);
  loadLocked();
  if (!dirty_) return true;
  std::filesystem::path target(path_);
  std::string dir = target.parent_path().string();
  std::error_code ec;
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);

  std::string tmp = path_ + ".tmp";
  std::string data = serializeLocked();
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    log("settings: can't write %s: %s", tmp.c_str(), std::strerror(errno));
    return false;
  }
  bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
  int err = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    log("settings: can't write %s: %s", tmp.c_str(), std::strerror(err ? err : errno));
    ::unlink(tmp.c_str());
    return false;
  }
  if (beforeRename_) beforeRename_();
  if (::rename(tmp.c_str(), path_.c_str()) != 0) {
    log("settings: can't replace %s: %s", path_.c_str(), std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  syncDirectory(dir);
  dirty_ = false;
  return true;
}

SettingsStore& settings() {
  std::lock_guard<std::mutex> lock(sharedMutex());
  auto& s = shared();
  if (!s) s = std::make_unique<SettingsStore>(writablePath("settings.json"));
  return *s;
}

void resetSettingsForTest() {
  std::lock_guard<std::mutex> lock(sharedMutex());
  shared().reset();
}

}  // namespace engine
