/*
 * Turns the command line into an Options value in one pass and holds the texts for help and
 * version. parseOptions compares each argument with the known names, takes the values through a
 * small helper and hands sizes and seeds to two strict number parsers. The first problem ends the
 * parse with a message in error; fields read before it are already set, so out is meaningful only
 * after true. Combinations of options are checked once the whole line has been read. No file is
 * opened or looked for here, and defaultDataDir only builds a path from the environment.
 */
#include "hosts/desktop/Options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#ifndef SORVELLA_VERSION
// Must be a string literal, since versionText joins it to its neighbours at compile time.
#define SORVELLA_VERSION "unknown"
#endif

namespace desktop {
namespace {

// Reads "800x600" as 800 and 600, with either case of x. w and h are written only when both
// numbers pass, so a refused size leaves the caller's values alone.
bool parseSize(const std::string& s, int& w, int& h) {
  size_t x = s.find_first_of("xX");
  // Both sides of the x must be present: "x600" and "800x" stop here.
  if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return false;
  char* end = nullptr;
  long a = std::strtol(s.c_str(), &end, 10);
  // The first number has to end exactly at the x, which refuses "80ax600" and "1024 x768".
  if (end != s.c_str() + x) return false;
  long b = std::strtol(s.c_str() + x + 1, &end, 10);
  if (*end != '\0') return false;
  // A number too large for long is clamped by strtol to its limit, so this range check refuses it
  // too and the casts below can't overflow.
  if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

// Reads a whole decimal number. out may be written even when the result is false, so the caller
// passes a local and copies it only on success.
bool parseSeed(const std::string& s, unsigned long long& out) {
  // strtoull accepts a minus sign and wraps the value, so "-1" would otherwise become the largest
  // seed.
  if (s.empty() || s[0] == '-') return false;
  char* end = nullptr;
  // strtoull sets errno on overflow but doesn't clear it on success; an older error left there
  // would refuse a good seed.
  errno = 0;
  out = std::strtoull(s.c_str(), &end, 10);
  return errno == 0 && *end == '\0';
}

}  // namespace

const char* usageText() {
  return "usage: sorvella [OPTION...]\n"
         "       sorvella --view-skeleton FILE.json [--atlas FILE.atlas] [--animation NAME]\n"
         "       sorvella --view-particles FILE.plist\n"
         "Plays Sorvella, a care-and-dress-up game for children: in a window (the left mouse button\n"
         "is the finger, Escape or Backspace the back key, F11 full screen), or headless.\n"
         "\n"
         "Playing:\n"
         "  --size WxH         the window (or the headless surface) in pixels; default 1024x768\n"
         "  --lang CODE        the device language the game starts with, a two-letter code (it, de...)\n"
         "  --data-dir DIR     where settings and saved pictures are kept; default\n"
         "                     $XDG_DATA_HOME/sorvella, else ~/.local/share/sorvella\n"
         "  --assets DIR       where pictures and sounds are read; default the installed or built\n"
         "                     asset folder\n"
         "  --start PLACE      for development: begin at title, map, bath, beach-spa, pool, makeover,\n"
         "                     dress-up or party (party:N: after a beach spa with lights and tub N)\n"
         "\n"
         "Headless runs and scripts:\n"
         "  --headless         draw offscreen with stepped time, as fast as possible; without a\n"
         "                     script, play the built-in tour and write a screenshot of each scene\n"
         "  --tour-dir DIR     where the tour writes its screenshots; default DATA-DIR/tour\n"
         "  --script FILE      play the touches and checks in FILE (see docs/desktop.md), then quit\n"
         "  --seed N           the random source's seed; headless and scripted runs use 1 without it\n"
         "  --events FILE      write the events stream (scenes, sounds, host calls, log lines) to\n"
         "                     FILE; headless and scripted runs write it to standard output without\n"
         "                     it, a window writes it nowhere\n"
         "  --frame-times FILE one line per frame: game time, the milliseconds of update, draw and\n"
         "                     swap, the frame's CPU time, and the pixels it filled, in screen-fulls\n"
         "  --flash-report FILE  count the flashes of every frame drawn; write the worst second of\n"
         "                     each scene there\n"
         "  --record DIR       keep every frame drawn, reduced to 256 x 192, as DIR/NNNNNN.png\n"
         "\n"
         "Viewers for artists' files (instead of the game):\n"
         "  --view-skeleton FILE.json   show a skeleton; --atlas FILE.atlas (default: the .json's\n"
         "                     name with .atlas) and --animation NAME (default: its first)\n"
         "  --view-particles FILE.plist show a particle description\n"
         "\n"
         "  --help, -h         show this text and exit\n"
         "  --version          print the version and exit\n"
         "\n"
         "Exit status: 0 when the game or the script ran to its end, 1 when a script's expectation\n"
         "or action failed (or the game could not start), 2 for bad usage (an unknown option, a bad\n"
         "value, a malformed script, a missing asset folder, no display without --headless).\n";
}

const char* versionText() { return "sorvella " SORVELLA_VERSION "\n"; }

// An empty variable counts as unset. With neither XDG_DATA_HOME nor HOME, the result is a folder
// relative to the current directory.
std::string defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/sorvella";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/sorvella";
  return ".sorvella";
}

// Starts at 1 because argv[0] is the program's name. When an option that takes a value is
// repeated, the last one wins.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the argument after the current one and moves i past it, so the loop doesn't read the
    // value as an option. It is taken as it stands, even if it begins with a dash; a missing or
    // empty one is an error that names the option.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      into = argv[++i];
      if (into.empty()) {
        error = a + " needs a value";
        return false;
      }
      return true;
    };
    std::string v;
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--help" || a == "-h") {
      // Only sets a flag: parsing goes on, so a bad argument after --help still fails.
      out.help = true;
    } else if (a == "--version") {
      out.version = true;
    } else if (a == "--script") {
      if (!value(out.script)) return false;
    } else if (a == "--events") {
      if (!value(out.events)) return false;
    } else if (a == "--data-dir") {
      if (!value(out.dataDir)) return false;
    } else if (a == "--assets") {
      if (!value(out.assetDir)) return false;
    } else if (a == "--lang") {
      if (!value(out.lang)) return false;
    } else if (a == "--start") {
      if (!value(out.start)) return false;
    } else if (a == "--tour-dir") {
      if (!value(out.tourDir)) return false;
    } else if (a == "--frame-times") {
      if (!value(out.frameTimes)) return false;
    } else if (a == "--flash-report") {
      if (!value(out.flashReport)) return false;
    } else if (a == "--record") {
      if (!value(out.record)) return false;
    } else if (a == "--view-skeleton") {
      if (!value(out.viewSkeleton)) return false;
    } else if (a == "--atlas") {
      if (!value(out.atlas)) return false;
    } else if (a == "--animation") {
      if (!value(out.animation)) return false;
    } else if (a == "--view-particles") {
      if (!value(out.viewParticles)) return false;
    } else if (a == "--seed") {
      unsigned long long s = 0;
      if (!value(v)) return false;
      if (!parseSeed(v, s)) {
        error = "--seed wants a non-negative whole number, not \"" + v + "\"";
        return false;
      }
      // The optional is filled only here, so "--seed 0" stays distinct from no seed at all.
      out.seed = s;
    } else if (a == "--size") {
      if (!value(v)) return false;
      if (!parseSize(v, out.width, out.height)) {
        error = "--size wants WIDTHxHEIGHT in pixels (16 to 16384), not \"" + v + "\"";
        return false;
      }
    } else {
      error = "unknown argument \"" + a + "\"";
      return false;
    }
  }
  // These checks wait until the loop is over so that the order of options doesn't matter: --atlas
  // may come before its --view-skeleton.
  if (!out.viewSkeleton.empty() && !out.viewParticles.empty()) {
    error = "--view-skeleton and --view-particles cannot be used together";
    return false;
  }
  if ((!out.atlas.empty() || !out.animation.empty()) && out.viewSkeleton.empty()) {
    error = "--atlas and --animation belong to --view-skeleton";
    return false;
  }
  return true;
}

}  // namespace desktop
