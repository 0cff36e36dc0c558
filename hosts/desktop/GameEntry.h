// What the desktop host drives: the game's own entry points (renderer start, host callbacks) when
// the game is linked, or the built-in demo application when it is not. Main (game) thread only.
#pragma once
#include <string>

namespace desktop {

/// A callback the host application makes into the game, by the name the host uses.
struct HostCallback {
  const char* name;
  void (*deliver)(const std::string& arg);
};

struct GameEntry {
  /// "game" or "demo": what this executable shows.
  const char* what;
  /// Renderer start with the drawable's size in pixels: the first call launches the application,
  /// later ones (a re-created GL context) only rebuild graphics state.
  void (*rendererStart)(int width, int height);
  const HostCallback* callbacks;
  int callbackCount;
  /// The script of the headless tour (design units; screenshot names relative to the tour folder).
  const char* tourScript;
  /// --start PLACE, right after the first renderer start: shows that place at once; false when
  /// there is no such place (null: this executable has no places).
  bool (*startAt)(const std::string& place) = nullptr;
  /// The file every asset folder of this executable has (the asset generator's manifest); null
  /// when it reads no assets (the demo makes its pictures in code).
  const char* assetManifest = nullptr;
};

/// The entry this executable was built with.
const GameEntry& gameEntry();

}  // namespace desktop
