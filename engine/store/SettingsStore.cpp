/*
 * Keeps bool and int settings in memory and mirrors them to one JSON file. The first get, set or
 * flush loads the file under the lock and sorts its entries into two maps: readable values, and
 * foreign ones held as JSON text. Setters change only memory and mark it dirty; a flush merges
 * both maps into one document and replaces the file through the atomic writer. One shared
 * instance, created on first request, sits behind its own mutex.
 */
#include "engine/store/SettingsStore.h"

#include <stdio.h>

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

#include "engine/core/AtomicFile.h"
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
  // Tested before the signed case because is_number_integer() is also true for unsigned numbers:
  // 18446744073709551615 read as int64_t would become -1 and pass the range check below.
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
    // The range is checked before the cast, since converting an out-of-range double to int is
    // undefined. 3.0 passes and gives 3; 2.5 differs from its floor, 2, and is refused.
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) ||
        d != std::floor(d)) {
      return std::nullopt;
    }
    return static_cast<int>(d);
  }
  return std::nullopt;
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

// The caller must hold mutex_.
void SettingsStore::loadLocked() {
  if (loaded_) return;
  // Set before any work, so a load that fails is not tried and logged again on every later call.
  loaded_ = true;
  std::error_code ec;
  // A temporary file at start is what a write cut short left: the stored file is still whole.
  const std::string tmp = temporaryFileFor(path_);
  if (std::filesystem::symlink_status(tmp, ec).type() != std::filesystem::file_type::not_found && !ec) {
    if (std::filesystem::remove(tmp, ec)) {
      ++fileChanges_;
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
      // An empty file counts as read; its empty text then fails to parse and takes the
      // corrupt-file path below.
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
      ++fileChanges_;
      log("settings: %s is corrupt; kept as %s, starting empty", path_.c_str(), kept.c_str());
    } else {
      log("settings: %s is corrupt; starting empty (it could not be kept as %s: %s)", path_.c_str(),
          kept.c_str(), std::strerror(errno));
    }
    return;
  }
  // For {"a": true, "b": 3.0, "c": "x"}, a and b go to values_ as true and 3, while c goes to
  // foreign_ as the text "x" with its quotes.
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
  // Types are not converted: a stored 1 is not true, so the default comes back.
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
    // The block ends the lock before the event goes out: mutex_ is not recursive, so code that
    // reacts to the event on this thread could not call the store while it was held.
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    values_[key] = value;
    // Keeps a key in one map only, so the old foreign value is not written back.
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

// flush() holds mutex_ while the hook runs, so the hook must not call this store.
void SettingsStore::setBeforeRenameHookForTest(std::function<void()> hook) {
  std::lock_guard<std::mutex> lock(mutex_);
  beforeRename_ = std::move(hook);
}

bool SettingsStore::flush() {
  std::lock_guard<std::mutex> lock(mutex_);
  loadLocked();
  if (!dirty_) return true;
  const std::string dir = std::filesystem::path(path_).parent_path().string();
  std::error_code ec;
  // A bare file name has an empty parent and needs no folder. An error here is not checked, as the
  // write that follows then fails and reports it.
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  std::string error;
  if (!writeFileAtomically(path_, serializeLocked(), error, beforeRename_)) {
    log("settings: can't write %s: %s", path_.c_str(), error.c_str());
    return false;
  }
  // Cleared only after a successful write, so a failed flush leaves the values due for the next
  // one.
  dirty_ = false;
  ++fileChanges_;
  return true;
}

SettingsStore& settings() {
  std::lock_guard<std::mutex> lock(sharedMutex());
  auto& s = shared();
  // The path is fixed at this first call, so the writable directory must be set before it.
  if (!s) s = std::make_unique<SettingsStore>(writablePath("settings.json"));
  return *s;
}

// Destroys the store, so references obtained earlier from settings() must not be used afterwards.
void resetSettingsForTest() {
  std::lock_guard<std::mutex> lock(sharedMutex());
  shared().reset();
}

}  // namespace engine
