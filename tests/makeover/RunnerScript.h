// Plays a runner script through the built executable in a scratch folder of the build tree and
// reads back its events stream: the effects heard in order (with "stopall" where all stopped), the
// scenes shown and the node dumps the script wrote. Main (test) thread only.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace runner_test {

namespace fs = std::filesystem;

struct Event {
  double time;
  std::string kind, details;
};

class ScriptRun {
 public:
  /// Plays `script` (a file of `scriptsDir`) with seed 1; `--data-dir` is the run's "data" folder,
  /// and the desktop host's copy of a shared picture goes into it as well (not the user's folder).
  ScriptRun(const std::string& scriptsDir, const std::string& script) {
    dir_ = fs::path(SORVELLA_BINARY_DIR) / ("runner-" + fs::path(script).stem().string() + "-" +
                                            std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string command = "cd '" + dir_.string() +
                                "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_PICTURES_DIR='" +
                                (dir_ / "data" / "pictures").string() + "' '" +
                                std::string(SORVELLA_SORVELLA_EXE) + "' --headless --seed 1 --assets '" +
                                SORVELLA_ASSET_DIR + "' --data-dir '" + (dir_ / "data").string() +
                                "' --script '" + scriptsDir + "/" + script + "' --events events.txt" +
                                " > runner.log 2>&1";
    rc_ = std::system(command.c_str());
    std::ifstream in(dir_ / "events.txt");
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream s(line);
      Event e;
      if (!(s >> e.time >> e.kind)) continue;
      std::getline(s, e.details);
      if (!e.details.empty() && e.details.front() == ' ') e.details.erase(0, 1);
      events_.push_back(e);
    }
  }
  /// Keeps the folder for a look when the test failed.
  void cleanUp(bool failed) {
    if (!failed) fs::remove_all(dir_);
  }

  int rc() const { return rc_; }
  const fs::path& dir() const { return dir_; }
  const std::vector<Event>& events() const { return events_; }

  /// The effects started, in order, with "stopall" where every effect was stopped; from the first
  /// event at or after `from` seconds.
  std::vector<std::string> sounds(double from = 0) const {
    std::vector<std::string> out;
    for (const Event& e : events_) {
      if (e.kind != "sfx" || e.time < from) continue;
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
  int count(const std::string& file) const {
    int n = 0;
    for (const std::string& s : sounds()) n += s == file;
    return n;
  }
  /// The scenes shown, in order.
  std::vector<std::string> scenes() const {
    std::vector<std::string> out;
    for (const Event& e : events_)
      if (e.kind == "scene") out.push_back(e.details);
    return out;
  }
  /// The time of the first event of `kind` whose details contain `text` (−1: none).
  double timeOf(const std::string& kind, const std::string& text) const {
    for (const Event& e : events_)
      if (e.kind == kind && e.details.find(text) != std::string::npos) return e.time;
    return -1;
  }
  nlohmann::json dump(const std::string& file) const {
    std::ifstream in(dir_ / file);
    return nlohmann::json::parse(in, nullptr, false);
  }

 private:
  fs::path dir_;
  int rc_ = -1;
  std::vector<Event> events_;
};

inline void walk(const nlohmann::json& n, const std::function<void(const nlohmann::json&)>& visit) {
  if (!n.is_object()) return;
  visit(n);
  if (n.contains("children"))
    for (const auto& c : n["children"]) walk(c, visit);
}

/// True when `heard` holds `wanted` in this order (other sounds may come between).
inline bool inOrder(const std::vector<std::string>& heard, const std::vector<std::string>& wanted,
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

}  // namespace runner_test
