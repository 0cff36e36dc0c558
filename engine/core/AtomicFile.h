// Files written so that a crash or a kill at any moment leaves either the old file whole or the new
// one: the bytes go to a temporary file beside the target ("NAME.tmp"), which is synced and then
// renamed over it. A temporary found later is what a write cut short left. Any thread.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// The temporary file a write of `path` goes through: `path` + ".tmp", in the same folder.
std::string temporaryFileFor(const std::string& path);

/// Writes `data` as `path` through its temporary file: written, synced, renamed over `path`, the
/// folder synced. The file is made with mode 0644 (less the umask). False with `error` when any
/// step fails; the temporary is removed then and `path` is as it was. `beforeRename` (tests only)
/// runs after the temporary is written and synced.
bool writeFileAtomically(const std::string& path, std::string_view data, std::string& error,
                         const std::function<void()>& beforeRename = {});

/// Removes the temporary files that writes cut short left in `folder` (not below it): regular
/// files whose names start with `prefix` and end in ".tmp", one log line each. Returns how many.
int removeCutShortWrites(const std::string& folder, const std::string& prefix = "");

}  // namespace engine
