/*
 * Sets up the bath's scene frame, turns touch on at once and then completes the frame.
 */
#include "BathView.h"

#include "ScreenNames.h"

engine::Scene* BathView::scene() { return frameScene<BathView>(); }
BathView* BathView::create() { return createFrameLayer<BathView>(); }

bool BathView::init() {
  if (!initFrame({ScreenName::BathView, true, HostNotice::Activity, true})) return false;
  setTouchEnabled(true);
  finishFrame();
  return true;
}
