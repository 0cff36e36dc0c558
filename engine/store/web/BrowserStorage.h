// The browser keeps the writable directory in IndexedDB: the page mounts it (Emscripten's IDBFS)
// and reads it back before the game starts; these calls write it back. One IndexedDB transaction
// carries each write-back, so a tab closed in the middle leaves the old or the new files whole.
// Browser (game) thread only.
#pragma once

namespace engine::web {

/// Where the page mounts the kept directory.
inline constexpr const char* kBrowserDataDir = "/data";

/// Writes the directory back to IndexedDB now (after one already running, if any).
void persistBrowserStorage();
/// Writes it back when the settings file differs from what was last written back: cheap enough
/// for every frame (the file is a few hundred bytes in memory).
void persistBrowserStorageIfChanged();

}  // namespace engine::web
