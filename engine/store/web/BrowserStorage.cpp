#include "engine/store/web/BrowserStorage.h"

#include <emscripten.h>

#include <string>

#include "engine/core/Log.h"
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

int& lastSynced() {
  static int n = 0;  // the store starts having changed nothing
  return n;
}

}  // namespace

void persistBrowserStorage() {
  lastSynced() = settings().fileChanges();
  sorvella_sync_storage();
}

void persistBrowserStorageIfChanged() {
  // The store counts its own writes: nothing is read here, every frame.
  if (settings().fileChanges() == lastSynced()) return;
  persistBrowserStorage();
}

}  // namespace engine::web
