// Playing a runner script through the built executable and reading what it left: the events
// stream as (time, kind, details) rows and the effects a child heard, in order. Test thread only.
#pragma once
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace game_test {

struct RunnerEvent {
  double time = 0;
  std::string kind, details;
};

inline std::vector<RunnerEvent> readRunnerEvents(const std::filesystem::path& file) {
  std::vector<RunnerEvent> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream s(line);
    RunnerEvent e;
    if (!(s >> e.time >> e.kind)) continue;
    std::getline(s, e.details);
    if (!e.details.empty() && e.details.front() == ' ') e.details.erase(0, 1);
    out.push_back(e);
  }
  return out;
}

/// The file names of the effects started, in order, with "stopall" where every effect was stopped.
inline std::vector<std::string> effectsHeard(const std::vector<RunnerEvent>& events) {
  std::vector<std::string> out;
  for (const RunnerEvent& e : events) {
    if (e.kind != "sfx") continue;
    if (e.details == "stopall") {
      out.push_back("stopall");
      continue;
    }
    const auto q = e.details.find('"');
    if (e.details.rfind("play ", 0) == 0 && q != std::string::npos)
      out.push_back(e.details.substr(q + 1, e.details.find('"', q + 1) - q - 1));
  }
  return out;
}

/// One run of a script: its exit code, its events, the folder it ran in (screenshots, dumps,
/// "runner.log" with everything it printed) and, where it was kept apart, what it wrote to stderr.
struct ScriptRun {
  int code = -1;
  std::vector<RunnerEvent> events;
  std::filesystem::path dir;
  std::string err;

  /// The events of `kind` whose details contain `text`, in order.
  std::vector<const RunnerEvent*> all(const std::string& kind, const std::string& text = "") const {
    std::vector<const RunnerEvent*> out;
    for (const RunnerEvent& e : events)
      if (e.kind == kind && e.details.find(text) != std::string::npos) out.push_back(&e);
    return out;
  }
  int count(const std::string& kind, const std::string& text) const {
    return static_cast<int>(all(kind, text).size());
  }
  /// The times of the events of `kind` whose details contain `text`.
  std::vector<double> times(const std::string& kind, const std::string& text) const {
    std::vector<double> out;
    for (const RunnerEvent* e : all(kind, text)) out.push_back(e->time);
    return out;
  }
  /// The scenes shown, in order.
  std::vector<std::string> scenes() const {
    std::vector<std::string> out;
    for (const RunnerEvent* e : all("scene")) out.push_back(e->details);
    return out;
  }
};

/// The drawing surface of a play whose checks read no pixel of what it drew. The game lays out and
/// hit-tests in its 1024 x 768 design units at any surface size, so the events, the scene dumps and
/// the screenshots' names are those of a full-size play; Mesa's rasteriser on the CPU, most of a
/// headless play's time at full size, fills a sixteenth of the pixels. A play whose screenshots or
/// saved pictures a test looks into plays at full size.
inline constexpr const char* kPixelsUnreadSize = "256x192";

/// How a script is played besides its script: the seed, and what else goes on the command line.
struct ScriptOptions {
  int seed = 1;
  std::string size;          // "--size" when set, e.g. "512x384"
  std::string start;         // "--start" when set, e.g. "party:2"
  std::string environment;   // put before the command as it stands, e.g. "HOME='/tmp/x' "
  bool stderrApart = false;  // stderr into "stderr.txt" and ScriptRun::err, not into "runner.log"
  std::string flags;         // more of the command line as it stands, e.g. "--flash-report flash.txt"
};

/// Plays `script` headless in a fresh folder `dir` (its data folder inside it).
inline ScriptRun runScript(const std::string& exe, const std::string& assets, const std::string& script,
                           const std::filesystem::path& dir, const ScriptOptions& options) {
  ScriptRun r;
  r.dir = dir;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string command = "cd '" + dir.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                        options.environment + "'" + exe + "' --headless --seed " + std::to_string(options.seed);
  if (!options.size.empty()) command += " --size " + options.size;
  if (!options.start.empty()) command += " --start '" + options.start + "'";
  if (!options.flags.empty()) command += " " + options.flags;
  command += " --assets '" + assets + "' --data-dir '" + (dir / "data").string() + "' --script '" + script +
             "' --events events.txt > runner.log " + (options.stderrApart ? "2> stderr.txt" : "2>&1");
  const int status = std::system(command.c_str());
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.events = readRunnerEvents(dir / "events.txt");
  if (options.stderrApart) {
    std::ifstream in(dir / "stderr.txt");
    std::stringstream text;
    text << in.rdbuf();
    r.err = text.str();
  }
  return r;
}

/// Plays `script` with `seed` at kPixelsUnreadSize: for checks of what it said, sounded and showed,
/// never of its pixels.
inline ScriptRun runScript(const std::string& exe, const std::string& assets, const std::string& script,
                           const std::filesystem::path& dir, int seed = 1) {
  ScriptOptions options;
  options.seed = seed;
  options.size = kPixelsUnreadSize;
  return runScript(exe, assets, script, dir, options);
}

/// The game time of the `nth` (0-based) change to scene `name`, or -1 when there is none.
inline double sceneChange(const std::vector<RunnerEvent>& events, const std::string& name, int nth = 0) {
  for (const RunnerEvent& e : events)
    if (e.kind == "scene" && e.details == name && nth-- == 0) return e.time;
  return -1;
}

/// The effects started in [from, to) of game time, as effectsHeard lists them.
inline std::vector<std::string> effectsBetween(const std::vector<RunnerEvent>& events, double from, double to) {
  std::vector<RunnerEvent> inside;
  for (const RunnerEvent& e : events)
    if (e.time >= from && e.time < to) inside.push_back(e);
  return effectsHeard(inside);
}

/// A test's name for a script: its file name without the ending and the underscores
/// ("title_play_cancel.txt" is "titleplaycancel").
inline std::string scriptTestName(std::string script) {
  script = script.substr(0, script.find('.'));
  script.erase(std::remove(script.begin(), script.end(), '_'), script.end());
  return script;
}

/// How often `file` is in `heard`.
inline int timesHeard(const std::vector<std::string>& heard, const std::string& file) {
  return static_cast<int>(std::count(heard.begin(), heard.end(), file));
}

/// The effects of `heard` that are in `only`, in order: what a scene alone says or sounds, heard
/// where that scene was not.
inline std::vector<std::string> heardAmong(const std::vector<std::string>& heard,
                                           const std::vector<std::string>& only) {
  std::vector<std::string> out;
  for (const std::string& s : heard)
    if (std::count(only.begin(), only.end(), s) != 0) out.push_back(s);
  return out;
}

/// A scene left for the map by the back key and entered again, in game time (-1 where it did not
/// happen): its first entry, the map shown again (the map's first showing comes before the scene),
/// the scene's second entry, and the back key's silence (the last "stopall" up to the map).
struct BackKeyVisit {
  double entered = -1, map = -1, again = -1, back = -1;
};

inline BackKeyVisit leftByBackKey(const std::vector<RunnerEvent>& events, const std::string& scene) {
  BackKeyVisit v;
  v.entered = sceneChange(events, scene);
  v.map = sceneChange(events, "LevelScreen", 1);
  v.again = sceneChange(events, scene, 1);
  for (const RunnerEvent& e : events)
    if (e.kind == "sfx" && e.details == "stopall" && e.time <= v.map) v.back = e.time;
  return v;
}

/// Whether `wanted` occurs in `heard` in this order (other effects may come between).
inline bool heardInOrder(const std::vector<std::string>& heard, const std::vector<std::string>& wanted,
                         std::string* missing = nullptr) {
  size_t at = 0;
  for (const std::string& w : wanted) {
    while (at < heard.size() && heard[at] != w) ++at;
    if (at == heard.size()) {
      if (missing) *missing = w;
      return false;
    }
    ++at;
  }
  return true;
}

}  // namespace game_test
