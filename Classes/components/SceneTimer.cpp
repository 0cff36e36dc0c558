/*
 * Forwards to the bound node under the key bind() made from the member, which is how cancel() and
 * scheduled() find the timer again.
 */
#include "components/SceneTimer.h"

void SceneTimer::every(float interval, unsigned repeat, float delay) const {
  if (node_) node_->scheduleTimer(key_, fn_, interval, repeat, delay);
}

void SceneTimer::once(float delay) const {
  if (node_) node_->scheduleTimer(key_, fn_, 0, 0, delay);
}

void SceneTimer::cancel() const {
  if (node_) node_->unscheduleTimer(key_);
}

bool SceneTimer::scheduled() const { return node_ && node_->hasTimer(key_); }
