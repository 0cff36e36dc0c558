// The desktop executable's command line: window or headless, the scripted runner, where files are,
// and the viewers. Parsed once at start-up on the main thread.
#pragma once
#include <optional>
#include <string>

namespace desktop {

struct Options {
  bool headless = false;
  std::string script;     // --script FILE: run these lines instead of playing by hand
  std::optional<unsigned long long> seed;  // --seed N: the random source starts here
  std::string events;     // --events FILE: the events stream ("" = standard output)
  std::string dataDir;    // --data-dir DIR: the writable directory
  std::string assetDir;   // --assets DIR: where pictures and sounds are read from
  int width = 1024, height = 768;  // --size WxH: the window (or offscreen surface) in pixels
  std::string lang;       // --lang CODE: the device language the application reports
  std::string tourDir;    // --tour-dir DIR: where the headless tour writes its screenshots
  std::string start;      // --start PLACE: begin at this place of the game instead of the title
  std::string frameTimes; // --frame-times FILE: one line per frame (game time, update, draw, swap)
  std::string flashReport; // --flash-report FILE: the worst second of flashes of each scene
  std::string record;      // --record DIR: every frame drawn, reduced to 256 x 192, as PNG
  // Viewers for artists' files, instead of the game.
  std::string viewSkeleton, atlas, animation;  // --view-skeleton FILE.json [--atlas] [--animation]
  std::string viewParticles;                   // --view-particles FILE.plist
  bool help = false;
  bool version = false;  // --version
};

/// Reads argv; false with `error` naming the bad argument.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error);
/// The usage text for --help: every option, and the exit status.
const char* usageText();
/// "sorvella VERSION" and a new line, for --version.
const char* versionText();
/// The writable directory when --data-dir is not given: $XDG_DATA_HOME/sorvella, else
/// ~/.local/share/sorvella.
std::string defaultDataDir();

}  // namespace desktop
