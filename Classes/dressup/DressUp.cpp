#include "dressup/DressUp.h"

#include "shell/GameGlobals.h"
#include "components/ParticleSetup.h"
#include "shell/ScreenNames.h"
#include "components/SettingPanel.h"

engine::Scene* DressUp::scene() { return frameScene<DressUp>(); }
DressUp* DressUp::create() { return createFrameLayer<DressUp>(); }

bool DressUp::init() {
  if (!initFrame({ScreenName::DressUp, true, HostNotice::Activity, false})) return false;
  setTouchEnabled(true);
  scheduleOnce(&DressUp::touchEnable, 1.5f);  // again once the opening has settled
  finishFrame();
  return true;
}

void DressUp::addPlayLayers() {
  DressupPart = ParticleSetup::create();
  addChild(DressupPart, 500);
  DressupSetting = SettingPanel::create();
  addChild(DressupSetting, 500);
  DressupSetting->setSettingPanel(true, false, 0);
}

void DressUp::touchEnable(float) { setTouchEnabled(true); }

void DressUp::keyBackClicked() { activityBackKey(); }
