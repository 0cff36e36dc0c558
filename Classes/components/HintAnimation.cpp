/*
 * Drives two pictures that init creates once and the hints reuse: the hand and the round marker. A
 * hint stops its picture's old actions, places it and runs delayed sequences on it; the hide
 * methods park it again, transparent and far away. Opacity, visibility and scale are separate
 * switches, so a picture is seen only when all three allow it.
 */
#include "components/HintAnimation.h"

#include <algorithm>

#include "shell/SceneFrame.h"
#include "engine/core/Actions.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {
float meanFactor() { return (POSX() + POSY()) / 2; }
}  // namespace

HintAnimation* HintAnimation::create() { return make<HintAnimation>(); }

bool HintAnimation::init() {
  if (!Layer::init()) return false;
  setTouchEnabled(true);  // listens only; every touch reaches the scene unchanged
  hand_ = Sprite::create("Indication_Hand.png");
  round_ = Sprite::create("Indication2.png");
  for (Sprite* s : {hand_, round_}) {
    s->setScale(meanFactor());
    s->setPosition(1000000, 1000000);
    addChild(s, 0);
    s->setOpacity(0);
  }
  return true;
}

void HintAnimation::park(Sprite* picture) {
  // Actions stop first, since a running move or fade would overwrite the parked position and
  // opacity on a later frame.
  picture->stopAllActions();
  picture->setPosition(kParked);
  picture->setOpacity(0);
}

void HintAnimation::OneWayHintAnimation(float delay, float startX, float startY, float endX,
                                        float endY, int repeat, int moveTime) {
  const float shift = kOneWayShift * POSX();
  const Vec2 start{startX + shift, startY};
  const Vec2 end{endX + shift, endY};
  hand_->stopAllActions();
  hand_->setRotation(static_cast<float>(hintRotation_));
  hand_->setPosition(start);
  // Runs beside the sequence below: this one restores visibility, which an interrupted slide may
  // have left off after Hide, while FadeIn there restores the opacity.
  hand_->runAction(Sequence::create({DelayTime::create(delay), Show::create()}));
  // The 0-second move back happens while hidden, so the return is not seen. With moveTime 2 and
  // repeat 3 the trips take 3 · 2.2 = 6.6 s after the delay.
  FiniteTimeAction* once = Sequence::create({MoveTo::create(static_cast<float>(moveTime), end), Hide::create(),
                                   MoveTo::create(0, start), DelayTime::create(0.2f), Show::create()});
  // A negative repeat becomes 0; cast directly to unsigned it would be a huge count.
  hand_->runAction(Sequence::create({DelayTime::create(delay), FadeIn::create(0),
                                     Repeat::create(once, static_cast<unsigned>(std::max(repeat, 0)))}));
}

void HintAnimation::TwoWayHintAnimation(float delay, float startX, float startY, float endX,
                                        float endY, int repeat, int moveTime) {
  const Vec2 start{startX, startY};
  const Vec2 end{endX, endY};
  const float t = static_cast<float>(moveTime);
  hand_->stopAllActions();
  hand_->setRotation(static_cast<float>(hintRotation_));
  hand_->setVisible(true);
  hand_->setPosition(start);
  FiniteTimeAction* there = Sequence::create({MoveTo::create(t, end), MoveTo::create(t, start)});
  hand_->runAction(Sequence::create({DelayTime::create(delay), FadeIn::create(0),
                                     Repeat::create(there, static_cast<unsigned>(std::max(repeat, 0)))}));
}

void HintAnimation::HideHint() { park(hand_); }

void HintAnimation::BlinkHint(Vec2 point) {
  hand_->stopAllActions();
  hand_->setRotation(static_cast<float>(hintRotation_));
  hand_->setVisible(true);
  hand_->setPosition(point);
  hand_->runAction(RepeatForever::create(Sequence::create(
      {FadeIn::create(0.5f), DelayTime::create(0.5f), FadeOut::create(0.3f), DelayTime::create(0.2f)})));
}

void HintAnimation::BlinkHint(Vec2 point, float delay) {
  BlinkHint(point);  // stops the hand's actions first, then blinks at once
  // The blink already runs; scale 0 only conceals it. With delay 2 the hand appears 0.5 s into the
  // second 1.5-s cycle, just fully faded in.
  hand_->setScale(0);
  hand_->runAction(Sequence::create({DelayTime::create(delay), ScaleTo::create(0, POSX(), POSY())}));
}

void HintAnimation::RoundHint(Vec2 point, float delay) {
  const float sm = meanFactor();
  round_->setScale(0);
  round_->stopAllActions();
  reorderChild(round_, 100000);
  // Only the opacity waits for the delay, while the pulse below starts at once; a parked marker is
  // transparent, so it stays unseen until then.
  round_->runAction(Sequence::create(
      {DelayTime::create(delay), FadeTo::create(0.01f, 255), ScaleTo::create(0, sm * 0.5f)}));
  round_->setRotation(static_cast<float>(hintRotation_));
  round_->setVisible(true);
  round_->setPosition(point);
  round_->runAction(RepeatForever::create(Sequence::create(
      {ScaleTo::create(0.5f, sm * 0.3f), DelayTime::create(0.01f), ScaleTo::create(0.5f, sm * 0.5f),
       DelayTime::create(0.01f)})));
}

void HintAnimation::HideRoundHint() { park(round_); }

void HintAnimation::setScalingEffect(Node* node) {
  if (!node) return;
  // Ends the node's other actions too, not just an earlier breathing loop.
  node->stopAllActions();
  node->setScale(POSX(), POSY());
  node->runAction(RepeatForever::create(Sequence::create(
      {ScaleTo::create(0.3f, POSX() * 1.1f, POSY() * 1.1f), ScaleTo::create(0.3f, POSX(), POSY())})));
}

void HintAnimation::StopScalingEffect(Node* node) {
  if (!node) return;
  node->stopAllActions();
  node->setScaleY(POSY());
  node->setScaleX(POSX());
}

void HintAnimation::ToolPut(Node* node) {
  if (!node) return;
  node->stopAllActions();
  node->setScale(POSX(), POSY());
  // Targets are absolute; with both factors 1 the node goes to 1.1 × 0.9, then 0.9 × 1.1, then 1 ×
  // 1.
  node->runAction(Sequence::create({ScaleTo::create(0.1f, POSX() * 1.1f, POSY() * 0.9f),
                                    ScaleTo::create(0.1f, POSX() * 0.9f, POSY() * 1.1f),
                                    ScaleTo::create(0.1f, POSX(), POSY())}));
}
