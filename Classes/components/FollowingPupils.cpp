/*
 * Turns a finger position into small pupil movements around the homes stored by addPupil. Every
 * target is computed from home, not from the current place, so repeated calls cannot drift. The
 * return methods stop running actions first, so no earlier one keeps moving a pupil.
 */
#include "components/FollowingPupils.h"

#include <algorithm>

#include "engine/core/Actions.h"
#include "engine/core/Node.h"

void FollowingPupils::addPupil(engine::Node* pupil) {
  if (pupil) pupils_.push_back({pupil, pupil->getPosition()});
}

void FollowingPupils::followA(engine::Vec2 point, float k) {
  for (const Pupil& p : pupils_) p.node->setPosition(p.home + (point - p.home) * k);
}

void FollowingPupils::glideHome() {
  for (const Pupil& p : pupils_) {
    p.node->stopAllActions();
    p.node->runAction(engine::MoveTo::create(kGlideHome, p.home));
  }
}

void FollowingPupils::shiftAll(engine::Vec2 d) {
  for (const Pupil& p : pupils_) p.node->setPosition(p.home + d);
}

void FollowingPupils::followMakeover(engine::Vec2 touch, engine::Size screen, float posY) {
  engine::Vec2 centre{screen.width / 2, screen.height / 2 + 50 * posY};
  shiftAll((touch - centre) * kFollowB);
}

void FollowingPupils::followDressUp(engine::Vec2 touchInLayer, float maxX, float minY) {
  if (pupils_.empty()) return;
  // With maxX 300, a touch at x 400 counts as 300; a first home at x 100 then gives a shift of 200
  // · 0.0165 = 3.3.
  engine::Vec2 clamped{std::min(touchInLayer.x, maxX), std::max(touchInLayer.y, minY)};
  shiftAll((clamped - pupils_.front().home) * kFollowB);
}

void FollowingPupils::jumpHome() {
  for (const Pupil& p : pupils_) {
    p.node->stopAllActions();
    p.node->setPosition(p.home);
  }
}
