/*
 * Uses the petal's own opacity as the rub's progress: an armed touch lowers it by one per move
 * until it reaches 0.
 */
#include "makeover/PetalRub.h"

#include "components/SoundRules.h"
#include "engine/render/Sprite.h"

bool PetalRub::onPetal(engine::Vec2 p) const {
  return petal_ && petal_->getOpacity() > 0 && petal_->boundingBox().containsPoint(p);
}

void PetalRub::touchBegan(engine::Vec2 p, bool open) {
  if (open && onPetal(p)) armed_ = true;
}

bool PetalRub::rub(engine::Vec2 p, engine::Sprite* indicator) {
  if (!armed_ || !onPetal(p)) return false;
  if (indicator) indicator->setVisible(false);
  noise_.rub();
  // onPetal has just required an opacity above 0, so this cannot wrap to 255.
  petal_->setOpacity(static_cast<uint8_t>(petal_->getOpacity() - 1));
  return petal_->getOpacity() == 0;
}

void PetalRub::finish() {
  SoundRules::stop(noise_.effectId());
  armed_ = false;
}
