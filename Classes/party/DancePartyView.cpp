#include "party/DancePartyView.h"

#include "shell/GameGlobals.h"
#include "components/ParticleSetup.h"
#include "shell/ScreenNames.h"
#include "components/SettingPanel.h"

engine::Scene* DancePartyView::scene() { return frameScene<DancePartyView>(); }
DancePartyView* DancePartyView::create() { return createFrameLayer<DancePartyView>(); }

bool DancePartyView::init() {
  if (!initFrame({ScreenName::DancePartyView, true, HostNotice::Activity, false})) return false;
  setTouchEnabled(true);
  finishFrame();
  return true;
}

void DancePartyView::addPlayLayers() {
  Particle = ParticleSetup::create();
  addChild(Particle, 1000);
  DanceSetting = SettingPanel::create();
  addChild(DanceSetting, 500);
  DanceSetting->setSettingPanel(true, true, 0);
}

void DancePartyView::TouchEnable(float) { setTouchEnabled(true); }

void DancePartyView::keyBackClicked() { activityBackKey(); }
