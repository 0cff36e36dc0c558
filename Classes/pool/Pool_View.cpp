#include "pool/Pool_View.h"

#include "shell/GameGlobals.h"
#include "components/ParticleSetup.h"
#include "shell/ScreenNames.h"
#include "components/SettingPanel.h"

engine::Scene* Pool_View::scene() { return frameScene<Pool_View>(); }
Pool_View* Pool_View::create() { return createFrameLayer<Pool_View>(); }

bool Pool_View::init() {
  if (!initFrame({ScreenName::Pool_View, true, HostNotice::Activity, true})) return false;
  setTouchEnabled(false);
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
