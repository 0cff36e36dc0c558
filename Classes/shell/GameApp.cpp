#include "shell/GameApp.h"

#include "shell/GameGlobals.h"
#include "shell/GameLanguage.h"
#include "shell/HostEntry.h"
#include "shell/SceneRoutes.h"
#include "components/SoundRules.h"
#include "shell/demoClass.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/host/HostCalls.h"
#include "engine/net/HttpClient.h"

namespace {
// The frame interval the game is authored for.
constexpr double kFrameInterval = 0.016666666666666666;
}  // namespace

GameApp::GameApp() = default;
GameApp::~GameApp() = default;

bool GameApp::applicationDidFinishLaunching() {
  engine::Director& director = engine::Director::shared();

  // The design space is fixed; the engine stretches it over whatever the window is.
  My_ScreenSize = engine::Size(1024, 768);
  director.setDesignResolution(My_ScreenSize, engine::ResolutionPolicy::ExactFit);

  // Music starts at every launch: the switches are not kept across runs.
  engine::AudioEngine& audio = engine::audio();
  audio.playBackgroundMusic("music.mp3", true);
  audio.setBackgroundMusicVolume(1.0f);
  audio.setEffectsVolume(1.0f);

  LanguageID = settledLanguageID();
  demoClass::My_LanguageCodeIs(LanguageID);

  director.setDisplayStats(false);
  director.setFrameInterval(kFrameInterval);

  // Host notices that arrived on another thread, and the analytics answers, are handled on the
  // game thread once a frame (also while the drawing loop is stopped in the background).
  if (noticeHook_) director.removeFrameHook(noticeHook_);
  if (httpHook_) director.removeFrameHook(httpHook_);
  noticeHook_ = director.addFrameHook([] { runPendingHostNotices(); });
  httpHook_ = director.addFrameHook([] { engine::http().dispatchCompleted(); });

  director.runWithScene(SceneRoutes::scene(Route::Title));
  return true;
}

void GameApp::applicationDidEnterBackground() {
  engine::log("gone......");
  engine::Director::shared().stopAnimation();
  SoundRules::enterBackground();
}

void GameApp::applicationWillEnterForeground() {
  engine::Director::shared().startAnimation();
  // A switch that is off leaves its channel silent.
  SoundRules::enterForeground();
}

void GameApp::showFullScreenAd() {
  engine::hostCalls().callStaticVoid(kEngineActivityClass, "showInterstitialAd", "()V");
}

namespace engine {
Application* createApplication() { return new GameApp(); }
}  // namespace engine
