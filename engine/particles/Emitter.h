// The particle simulation: emits particles at the description's rate and moves, sizes, spins and
// colours them over their life. Pure apart from drawing its random values from engine::randomRange
// (seed it for repeatable runs). Game thread only.
#pragma once
#include <vector>

#include "engine/core/Types.h"
#include "engine/particles/ParticleDescription.h"

namespace engine {

struct Particle {
  Vec2 pos;     // offset from the emission origin, in the emitter's units
  Vec2 spawn;   // where in the spawn box it appeared (the centre of a radius emitter's orbit)
  Vec2 origin;  // where the emitter stood when this particle left it (used for free particles)
  Color4F color, deltaColor;  // per second
  float size = 0, deltaSize = 0;
  float rotation = 0, deltaRotation = 0;  // degrees clockwise, per second
  float timeToLive = 0;                   // seconds left

  // Gravity emitter.
  Vec2 velocity;
  float radialAccel = 0, tangentialAccel = 0;
  // Radius emitter.
  float angle = 0, degreesPerSecond = 0;  // degrees counter-clockwise
  float radius = 0, deltaRadius = 0;
};

class Emitter {
 public:
  Emitter() = default;
  explicit Emitter(ParticleDescription d) : desc_(std::move(d)) {}

  const ParticleDescription& description() const { return desc_; }
  ParticleDescription& description() { return desc_; }

  /// Advances by dt seconds: emits what the rate allows (a burst fills every free place; never
  /// more than maxParticles alive),
  /// then moves every particle and drops the ones whose life is over. New particles remember
  /// `origin` (the emitter's position in the space free particles live in).
  void update(float dt, Vec2 origin = {});
  /// Starts again from the beginning: no particles, emitting, duration counted from now.
  void reset();
  /// Emits no more; the live particles finish their lives.
  void stop();

  /// True while emitting (until the duration runs out or stop()).
  bool isActive() const { return active_; }
  /// True when it emits no more and no particle is alive: nothing to draw or update.
  bool isFinished() const { return !active_ && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  /// Seconds since the start (or the last reset).
  float elapsed() const { return elapsed_; }

  /// Emits one particle now (ignores the rate, keeps the maxParticles limit). False when full.
  bool emitOne(Vec2 origin = {});

 private:
  void initParticle(Particle& p, Vec2 origin) const;

  ParticleDescription desc_;
  std::vector<Particle> particles_;
  bool active_ = true;
  float elapsed_ = 0;
  float emitCounter_ = 0;
};

}  // namespace engine
