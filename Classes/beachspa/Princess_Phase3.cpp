#include "beachspa/Princess_Phase3.h"

#include "shell/GameGlobals.h"
#include "components/HintAnimation.h"
#include "components/ParticleSetup.h"
#include "shell/ScreenNames.h"
#include "components/SettingPanel.h"

engine::Scene* Princess_Phase3::scene() { return frameScene<Princess_Phase3>(); }
Princess_Phase3* Princess_Phase3::create() { return createFrameLayer<Princess_Phase3>(); }

bool Princess_Phase3::init() {
  if (!initFrame({ScreenName::Princess_Phase3, true, HostNotice::Activity, true})) return false;
  setTouchEnabled(false);
  scheduleOnce(&Princess_Phase3::TouchEnable, 5.5f);
  finishFrame();
  return true;
}

void Princess_Phase3::addPlayLayers() {
  BeachPart = ParticleSetup::create();
  addChild(BeachPart, 500);
  BeachSetting = SettingPanel::create();
  addChild(BeachSetting, 500);
  BeachSetting->setSettingPanel(true, true, 0);
  HintPhase3 = HintAnimation::create();
  addChild(HintPhase3, 1000);
}

void Princess_Phase3::TouchEnable(float) { setTouchEnabled(true); }

void Princess_Phase3::keyBackClicked() { activityBackKey(); }
