#include "makeover/MakeOverView.h"

#include "shell/GameGlobals.h"
#include "components/ParticleSetup.h"
#include "shell/ScreenNames.h"
#include "components/SettingPanel.h"

engine::Scene* MakeOverView::scene() { return frameScene<MakeOverView>(); }
MakeOverView* MakeOverView::create() { return createFrameLayer<MakeOverView>(); }

bool MakeOverView::init() {
  if (!initFrame({ScreenName::MakeOverView, true, HostNotice::Activity, false})) return false;
  setTouchEnabled(false);
  scheduleOnce(&MakeOverView::TouchEnable, 1.5f);
  finishFrame();
  return true;
}

void MakeOverView::addPlayLayers() {
  MakeupPart = ParticleSetup::create();
  addChild(MakeupPart, 500);
  MakeupSetting = SettingPanel::create();
  addChild(MakeupSetting, 500);
  MakeupSetting->setSettingPanel(true, true, 0);
}

void MakeOverView::TouchEnable(float) { setTouchEnabled(true); }

void MakeOverView::keyBackClicked() { activityBackKey(); }
