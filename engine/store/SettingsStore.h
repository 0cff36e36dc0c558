// The settings store: booleans and integers by key, kept in one file in the writable directory
// and written atomically, so a crash during a flush never loses what was stored before.
// Safe to call from any thread (a lock guards it); the "store" events go to the caller's thread.
#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace engine {

class SettingsStore {
 public:
  /// The store kept in `path`; the file is read on first use, and a temporary file a cut-short
  /// write left beside it is removed then (one log line). Every key that reads as a bool or an int
  /// is kept; any other value is logged (one line each) and written back untouched. A file that is
  /// no JSON object at all is renamed to `path` + ".corrupt" (one log line) and the store starts
  /// empty.
  explicit SettingsStore(std::string path);

  /// The stored value, or `defaultValue` when the key is missing or holds an integer.
  bool getBool(const std::string& key, bool defaultValue = false);
  /// The stored value, or `defaultValue` when the key is missing or holds a boolean.
  int getInt(const std::string& key, int defaultValue = 0);
  /// Sets a value in memory (reported as "store KEY=true|false"); flush() writes it.
  void setBool(const std::string& key, bool value);
  /// Sets a value in memory (reported as "store KEY=VALUE"); flush() writes it.
  void setInt(const std::string& key, int value);
  /// Writes the file if anything changed since the last flush: a temporary file beside it, synced,
  /// then renamed over it. Returns false (one log line, values kept in memory) when that fails.
  bool flush();

  const std::string& path() const { return path_; }
  /// How many times the store has changed its files (a write, a leftover removed, a corrupt file
  /// set aside): a host that mirrors the folder elsewhere copies it again when this moves.
  int fileChanges() const { return fileChanges_.load(); }
  /// Tests only: runs after the temporary file is written and synced, just before the rename.
  void setBeforeRenameHookForTest(std::function<void()> hook);

 private:
  using Value = std::variant<bool, int>;
  void loadLocked();
  std::string serializeLocked() const;

  std::mutex mutex_;
  std::string path_;
  std::map<std::string, Value> values_;
  // Values in the file that are neither a bool nor an int (as JSON text): not readable through
  // the store, but written back as they were.
  std::map<std::string, std::string> foreign_;
  bool loaded_ = false;
  bool dirty_ = false;
  std::atomic<int> fileChanges_{0};
  std::function<void()> beforeRename_;
};

/// The game's store, in writablePath("settings.json").
SettingsStore& settings();
/// Forgets the in-memory values (unflushed ones are lost, as in a crash) so that the next call to
/// settings() reads the file again, as a restarted game would. Tests only.
void resetSettingsForTest();

}  // namespace engine
