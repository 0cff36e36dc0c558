// The application object a game derives from: the host drives launch, background and foreground
// through it. Exactly one exists; hosts call these on the game thread.
#pragma once

namespace engine {

class Application {
 public:
  Application();
  virtual ~Application();
  static Application* sharedApplication();

  /// Called once the window/surface exists; builds the first scene. Returns true.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  /// Asks the host for a full-screen advertisement (the host's "showInterstitialAd").
  virtual void showFullScreenAd();
  /// The device's two-letter language code ("en", "it"...), from the OS locale on desktop.
  virtual const char* currentLanguageCode() const;

  /// Runs the application: calls applicationDidFinishLaunching() once.
  int run();
};

/// Made by the game: the one application object (hosts call it once).
Application* createApplication();

}  // namespace engine
