#include "engine/store/web/BrowserStorage.h"

#include <emscripten.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/store/SettingsStore.h"

// One write-back at a time; one asked for meanwhile runs when it ends.
EM_JS(void, sorvella_sync_storage, (), {
  const s = Module.sorvellaStorage || (Module.sorvellaStorage = {running: false, again: false});
  if (s.running) {
    s.again = true;
    return;
  }
  s.running = true;
  const run = () => FS.syncfs(false, (err) => {
    if (err) console.log('storage: the settings could not be kept in IndexedDB: ' + err);
    if (s.again) {
      s.again = false;
      run();
    } else {
      s.running = false;
    }
  });
  run();
});

namespace engine::web {
namespace {

std::string& lastWritten() {
  static std::string& s = *new std::string();
  return s;
}

// Read every frame to see whether the settings changed: in one go, not through a stream.
std::string readAll(const std::string& path) {
  std::string text;
  readWholeFile(path, text);
  return text;
}

}  // namespace

void persistBrowserStorage() {
  lastWritten() = readAll(settings().path());
  sorvella_sync_storage();
}

void persistBrowserStorageIfChanged() {
  std::string now = readAll(settings().path());
  if (now == lastWritten()) return;
  lastWritten() = std::move(now);
  sorvella_sync_storage();
}

}  // namespace engine::web
