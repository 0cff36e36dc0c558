#include "components/ParticleSetup.h"

#include "shell/SceneFrame.h"
#include "components/SoundRules.h"
#include "engine/particles/ParticleSystem.h"

ParticleSetup* ParticleSetup::create() { return engine::make<ParticleSetup>(); }

bool ParticleSetup::init() {
  if (!Layer::init()) return false;
  setTouchEnabled(true);  // it only listens: every touch still reaches the scene
  return true;
}

bool ParticleSetup::pending() const { return isScheduled(&ParticleSetup::ResetTimer); }

void ParticleSetup::ResetParticle(bool completion, engine::Vec2 position, float delay, bool sound) {
  completion_ = completion;
  position_ = position;
  sound_ = sound;
  // One burst at a time: a pending one fires at its first time with these values. A timer made
  // now never runs in this frame, so even a delay of 0 bursts on a later frame.
  if (pending()) return;
  scheduleOnce(&ParticleSetup::ResetTimer, delay);
}

void ParticleSetup::ResetTimer(float) {
  if (sound_) SoundRules::play(kSoundFile);
  engine::ParticleSystem* burst =
      engine::ParticleSystem::create(completion_ ? kCompletionFile : kEventFile);
  if (!burst) return;
  burst->setScaleX(POSX());
  burst->setScaleY(POSY());
  burst->setPosition(completion_ ? engine::Vec2{512 * POSX(), 0} : position_);
  addChild(burst, completion_ ? kCompletionZ : kEventZ);
  burst->resetSystem();
}
