// Playing the makeover's and the dress-up's runner scripts through the built executable in a
// scratch folder of the build tree, and the effects of a scene's last visit. Test thread only.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunnerEvents.h"

namespace runner_test {

namespace fs = std::filesystem;

/// Plays `script` (a file of `scriptsDir`) with seed 1; `--data-dir` is the run's "data" folder,
/// and the desktop host's copy of a shared picture goes into it as well (not the user's folder).
/// `size` is the drawing surface: game_test::kPixelsUnreadSize unless the test looks into a picture
/// the play drew ("" for the full size).
inline game_test::ScriptRun play(const std::string& scriptsDir, const std::string& script,
                                 const std::string& size = game_test::kPixelsUnreadSize) {
  const fs::path dir =
      fs::path(SORVELLA_BINARY_DIR) / ("runner-" + fs::path(script).stem().string() + "-" + std::to_string(::getpid()));
  game_test::ScriptOptions options;
  options.environment = "XDG_PICTURES_DIR='" + (dir / "data" / "pictures").string() + "' ";
  options.size = size;
  return game_test::runScript(SORVELLA_SORVELLA_EXE, SORVELLA_ASSET_DIR, scriptsDir + "/" + script, dir, options);
}

/// The effects heard from the last time `scene` was entered.
inline std::vector<std::string> lastVisit(const game_test::ScriptRun& run, const std::string& scene) {
  double from = 0;
  for (const game_test::RunnerEvent& e : run.events)
    if (e.kind == "scene" && e.details == scene) from = e.time;
  return game_test::effectsBetween(run.events, from, 1e9);
}

/// How often `file` was started in the whole run.
inline int timesHeard(const game_test::ScriptRun& run, const std::string& file) {
  return game_test::timesHeard(game_test::effectsHeard(run.events), file);
}

}  // namespace runner_test
