// The desktop executable: plays the game in a window, or headless runs a script or the built-in
// tour. See Options.h for the command line and Script.h for the script lines.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "hosts/desktop/Host.h"
#include "hosts/desktop/Options.h"
#include "hosts/desktop/Script.h"

// Turns the command line into one run and its exit code. Help and version requests end before any
// host exists, and a script is read and parsed in full before the host opens, so a malformed line
// stops the run with 2 and no game started. After that the host opens, starts and takes exactly
// one path: script, tour or play.
int main(int argc, char** argv) {
  desktop::Options options;
  std::string error;
  if (!desktop::parseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "sorvella: %s (sorvella --help lists the options)\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(desktop::usageText(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(desktop::versionText(), stdout);
    return 0;
  }
  std::vector<desktop::ScriptCommand> script;
  if (!options.script.empty()) {
    // A folder can open as a stream on Linux and yield no text, which would parse as a script with
    // no commands. A missing path gives false here and is caught by the open below.
    std::error_code ec;
    if (std::filesystem::is_directory(options.script, ec)) {
      std::fprintf(stderr, "sorvella: the script %s is a folder, not a file of lines\n",
                   options.script.c_str());
      return 2;
    }
    std::ifstream in(options.script);
    if (!in) {
      std::fprintf(stderr, "sorvella: cannot read the script %s\n", options.script.c_str());
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!desktop::parseScript(text.str(), script, error)) {
      std::fprintf(stderr, "sorvella: script %s: %s\n", options.script.c_str(), error.c_str());
      return 2;
    }
  }
  desktop::DesktopHost host(options);
  // start() runs only after open() succeeded; whichever fails leaves its reason in error.
  if (!host.open(error) || !host.start(error)) {
    std::fprintf(stderr, "sorvella: %s\n", error.c_str());
    return host.usageRefused() ? 2 : 1;
  }
  // A script takes precedence over the headless tour when both are asked for.
  if (!options.script.empty()) return host.runScript(script, options.script);
  if (options.headless) {
    return host.tour(options.tourDir.empty() ? engine::writablePath("tour") : options.tourDir);
  }
  return host.play();
}
