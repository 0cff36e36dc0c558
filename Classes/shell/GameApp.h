// The application object: the engine drives launch, background and foreground through it. Exactly
// one is made (by the renderer start, HostEntry.h) and it lives for the life of the process.
// Game thread only.
#pragma once
#include "engine/core/Application.h"

class GameApp : public engine::Application {
 public:
  GameApp();
  ~GameApp() override;

  /// Design size, music, language (told to the host), frame interval, then the main screen.
  bool applicationDidFinishLaunching() override;
  /// Stops drawing and silences both channels.
  void applicationDidEnterBackground() override;
  /// Draws again and gives back the volumes the music and voice switches allow.
  void applicationWillEnterForeground() override;

  /// The full-screen advertisement: the static call on the engine's host activity base.
  void showFullScreenAd() override;

 private:
  int noticeHook_ = 0;
  int httpHook_ = 0;
};

/// The engine's host activity base class, as a JNI path.
inline constexpr const char* kEngineActivityClass = "org/sorvella/engine/EngineActivity";
