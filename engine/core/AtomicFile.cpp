/*
 * Replaces a file by filling a sibling and renaming it over the target. The data is synced before
 * the rename, since a rename that reached the disk first could leave a short file under the real
 * name. The clean-up finds leftovers by the same suffix the writer adds; it can't tell them from a
 * temporary still being written, so it must not run during a write in that folder.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kTemporarySuffix = ".tmp";

bool writeAll(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    // One call may take only part of the data: if 4096 of 10000 bytes go, the next starts at 4096
    // with 5904 left.
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable: the folder's entry is synced too.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string temporaryFileFor(const std::string& path) { return path + kTemporarySuffix; }

bool writeFileAtomically(const std::string& path, std::string_view data, std::string& error,
                         const std::function<void()>& beforeRename) {
  const std::string tmp = temporaryFileFor(path);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = tmp + ": " + std::strerror(errno);
    return false;
  }
  bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
  // Saved before close() and unlink(), which may overwrite errno.
  int err = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    error = tmp + ": " + std::strerror(err);
    ::unlink(tmp.c_str());
    return false;
  }
  if (beforeRename) beforeRename();
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    error = "can't replace " + path + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  // A failure here is not reported: the new file is already in place.
  syncFolder(std::filesystem::path(path).parent_path().string());
  return true;
}

int removeCutShortWrites(const std::string& folder, const std::string& prefix) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return 0;  // no folder yet: nothing was written there
  int removed = 0;
  const std::string suffix = kTemporarySuffix;
  for (const fs::directory_entry& entry : it) {
    const std::string name = entry.path().filename().string();
    // At least one character must stand between prefix and suffix: with prefix "save", "save.tmp"
    // (8 = 4 + 4) is skipped and "save1.tmp" is taken. The length test also keeps the suffix
    // position from wrapping below zero.
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
      continue;
    }
    if (!entry.is_regular_file(ec)) continue;
    if (fs::remove(entry.path(), ec)) {
      log("removed %s, left by a write that was cut short", entry.path().c_str());
      ++removed;
    } else {
      log("can't remove %s, left by a write that was cut short: %s", entry.path().c_str(),
          ec.message().c_str());
    }
  }
  return removed;
}

}  // namespace engine
