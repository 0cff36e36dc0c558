// Where files are: the asset folder (read-only game files, by the names the game uses) and the
// writable directory (settings, the saved picture). Set once at start-up, read from any thread after.
#pragma once
#include <string>

namespace engine {

/// The folder asset names are resolved against (pictures, sounds, skeletons, particle descriptions).
void setAssetRoot(const std::string& dir);
const std::string& assetRoot();
/// Full path of an asset file; absolute names are returned unchanged.
std::string assetPath(const std::string& name);

/// The application's writable directory, created if missing; the temporary files that writes cut
/// short left in it ("*.tmp", engine/core/AtomicFile.h) are removed, one log line each.
void setWritableDir(const std::string& dir);
const std::string& writableDir();
/// Full path of a file in the writable directory.
std::string writablePath(const std::string& name);

/// The whole file at `path` in `out`, read in one go (a stream copied through its buffer costs a
/// call per few bytes, which in the browser's file system is a trip out to JavaScript). False
/// when it can't be opened or read; `out` is then empty.
bool readWholeFile(const std::string& path, std::string& out);

}  // namespace engine
