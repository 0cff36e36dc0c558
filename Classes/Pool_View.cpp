/*
 * Sets up the pool's scene frame, holds touch back at the start and supplies the particle and
 * settings layers that lie above the play area.
 */
#include "Pool_View.h"

#include "GameGlobals.h"
#include "LevelScreen.h"
#include "ParticleSetup.h"
#include "ScreenNames.h"
#include "SettingPanel.h"

engine::Scene* Pool_View::scene() { return frameScene<Pool_View>(); }
Pool_View* Pool_View::create() { return createFrameLayer<Pool_View>(); }

bool Pool_View::init() {
  if (!initFrame({ScreenName::Pool_View, true, HostNotice::Activity, true})) return false;
  LevelScreen::registerActivityScenes();
  setTouchEnabled(false);
  // Touch stays off for the first five seconds, until TouchEnable turns it on.
  scheduleOnce(&Pool_View::TouchEnable, 5.0f);
  finishFrame();
  return true;
}

void Pool_View::addPlayLayers() {
  PoolPart = ParticleSetup::create();
  addChild(PoolPart, 500);
  PoolSetting = SettingPanel::create();
  addChild(PoolSetting, 500);
  PoolSetting->setSettingPanel(true, true, 0);
}

void Pool_View::TouchEnable(float) { setTouchEnabled(true); }

void Pool_View::keyBackClicked() { activityBackKey(true); }
