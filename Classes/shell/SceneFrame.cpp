#include "shell/SceneFrame.h"

#include <cmath>

#include "shell/GameGlobals.h"
#include "shell/GoogleAnalytics.h"
#include "shell/SceneRoutes.h"
#include "shell/demoClass.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"

namespace {

// Marks the squeeze animation so a newer squeeze replaces a running one instead of fighting it.
constexpr int kSqueezeActionTag = 0x5CA1E;

engine::Vec2 squeezeAnchor(float scalePixels) {
  // A positive value keeps the top edge still (the banner sits below), a negative one the bottom.
  return scalePixels < 0 ? engine::Vec2(0.5f, 0.0f) : engine::Vec2(0.5f, 1.0f);
}

}  // namespace

float POSX() {
  const engine::Size s = My_ScreenSize;
  if (s.width <= 0) return 1.0f;
  return s.width / (s.width < s.height ? 768.0f : 1024.0f);
}

float POSY() {
  const engine::Size s = My_ScreenSize;
  if (s.height <= 0) return 1.0f;
  return s.height / (s.width > s.height ? 768.0f : 1024.0f);
}

bool SceneFrame::initFrame(const FrameConfig& config) {
  if (!engine::Layer::init()) return false;

  analytics_ = engine::make<GoogleAnalytics>();
  addChild(analytics_);
  analytics_->call_google_analytics(config.analyticsName);

  if (config.stopsEffects) engine::audio().stopAllEffects();

  switch (config.notice) {
    case HostNotice::None:
      break;
    case HostNotice::LevelScreen:
      demoClass::QORPromotion_ShowHomeScreenPopup(false);
      break;
    case HostNotice::Activity:
      demoClass::QORPromotion_ShowHomeScreenPopup(false);
      demoClass::QORPromotion_HideMoreButton();
      break;
  }

  scheduleOnce(&SceneFrame::setKeyPadTouch, kBackKeyDelay);

  addPlayLayers();
  if (config.resetsDressUpChoices) resetDressUpChoices();
  return true;
}

void SceneFrame::finishFrame() {
  ScaleMyView_Init();
  schedule(&SceneFrame::ScaleMyView);
}

void SceneFrame::ScaleMyView_Init() {
  const float s = ScalePixels.load();
  setAnchorPoint(squeezeAnchor(s));
  setScaleY(std::fabs(s) / 100.0f);
  IsScaleWithAnimation = false;
}

void SceneFrame::ScaleMyView(float) {
  // During a fade both scenes tick: the squeeze belongs to the one coming in, which stays.
  if (!getParent() || getParent() != engine::Director::shared().runningScene()) return;
  // Taking the flag and then the value applies the host's last word once, however many callbacks
  // came in since the last frame.
  if (!IsScaleWithAnimation.exchange(false)) return;
  const float s = ScalePixels.load();
  setAnchorPoint(squeezeAnchor(s));
  stopActionByTag(kSqueezeActionTag);
  engine::Action* squeeze = engine::ScaleTo::create(kSqueezeSeconds, 1.0f, std::fabs(s) / 100.0f);
  squeeze->setTag(kSqueezeActionTag);
  runAction(squeeze);
}

void SceneFrame::setKeyPadTouch(float) { setKeypadEnabled(true); }

engine::Vec2 SceneFrame::recordTouch(const std::vector<engine::Touch*>& touches) {
  if (touches.empty() || !touches.front()) return touchLocation_;
  const engine::Vec2 scenePoint =
      engine::Director::shared().convertToGL(touches.front()->getLocationInView());
  touchLocation_ = convertToNodeSpace(scenePoint);
  return touchLocation_;
}

void SceneFrame::activityBackKey(bool keepTimers) {
  engine::audio().stopAllEffects();
  SceneRoutes::go(Route::Map, kSceneFadeSeconds);
  if (!keepTimers) unscheduleAllSelectors();
  setTouchEnabled(false);
  setKeypadEnabled(false);
}
