/*
 * Simulates a set of particles in time steps. Each update emits first and then ages and moves
 * everything, so a new particle already advances by the full dt in the frame it appears. Random
 * start and end values are drawn once at birth and stored as rates per second, which leaves the
 * update simple additions for colour, size and rotation. Positions are offsets from the emission
 * origin, which each particle keeps separately. The list has no lasting order, because a dead
 * particle's place is taken by the last one.
 */
#include "engine/particles/Emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace engine {
namespace {

// Spreads evenly both ways: a value of 10 with variance 2 gives 8 to 12.
float varied(float value, float variance) { return value + variance * randomRange(-1, 1); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Both ends of a colour fade are clamped here, so the steps between them need no clamping in
// update.
Color4F variedColor(const Color4F& c, const Color4F& v) {
  return {clamp01(varied(c.r, v.r)), clamp01(varied(c.g, v.g)), clamp01(varied(c.b, v.b)),
          clamp01(varied(c.a, v.a))};
}

}  // namespace

void Emitter::reset() {
  particles_.clear();
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
}

void Emitter::stop() {
  active_ = false;
  // Drops the fraction of a particle still owed, so it cannot carry over into later emission.
  emitCounter_ = 0;
}

bool Emitter::emitOne(Vec2 origin) {
  if (static_cast<int>(particles_.size()) >= desc_.maxParticles) return false;
  particles_.emplace_back();
  initParticle(particles_.back(), origin);
  return true;
}

void Emitter::initParticle(Particle& p, Vec2 origin) const {
  const ParticleDescription& d = desc_;
  // Variance can push a short lifespan below zero, so it is cut off at 0.
  float life = std::max(0.0f, varied(d.lifespan, d.lifespanVariance));
  // Over a life of 0 nothing changes: the particle is gone at its first update.
  float perSecond = life > 0 ? 1.0f / life : 0.0f;
  p.timeToLive = life;
  p.spawn = {varied(0, d.sourcePositionVariance.x), varied(0, d.sourcePositionVariance.y)};
  p.pos = p.spawn;
  p.origin = origin;

  Color4F start = variedColor(d.startColor, d.startColorVariance);
  Color4F end = variedColor(d.finishColor, d.finishColorVariance);
  p.color = start;
  // Rates are the total change divided by the life: a size going from 10 to 4 over 2 seconds
  // changes by -3 per second.
  p.deltaColor = {(end.r - start.r) * perSecond, (end.g - start.g) * perSecond,
                  (end.b - start.b) * perSecond, (end.a - start.a) * perSecond};

  float startSize = std::max(0.0f, varied(d.startSize, d.startSizeVariance));
  // The marker value copies the start size after its variance was applied, so the rate is exactly
  // 0 and the finish variance is not used.
  float endSize = d.finishSize == ParticleDescription::kSizeSameAsStart
                      ? startSize
                      : std::max(0.0f, varied(d.finishSize, d.finishSizeVariance));
  p.size = startSize;
  p.deltaSize = (endSize - startSize) * perSecond;

  float startSpin = varied(d.rotationStart, d.rotationStartVariance);
  float endSpin = varied(d.rotationEnd, d.rotationEndVariance);
  p.rotation = startSpin;
  p.deltaRotation = (endSpin - startSpin) * perSecond;

  float angle = varied(d.angle, d.angleVariance);
  if (d.emitterType == EmitterType::Gravity) {
    float speed = varied(d.speed, d.speedVariance);
    float a = degToRad(angle);
    p.velocity = {std::cos(a) * speed, std::sin(a) * speed};
    p.radialAccel = varied(d.radialAcceleration, d.radialAccelVariance);
    p.tangentialAccel = varied(d.tangentialAcceleration, d.tangentialAccelVariance);
  } else {
    // The orbit starts at the maximum radius and moves towards the minimum one; with a minimum
    // larger than the maximum it grows instead.
    float startRadius = varied(d.maxRadius, d.maxRadiusVariance);
    float endRadius = varied(d.minRadius, d.minRadiusVariance);
    p.radius = startRadius;
    p.deltaRadius = (endRadius - startRadius) * perSecond;
    p.angle = angle;
    p.degreesPerSecond = varied(d.rotatePerSecond, d.rotatePerSecondVariance);
    float a = degToRad(angle);
    // Places the particle on its orbit at once, so that one emitted directly through emitOne is in
    // position before any update.
    p.pos = p.spawn + Vec2(std::cos(a), std::sin(a)) * startRadius;
  }
}

void Emitter::update(float dt, Vec2 origin) {
  if (!(dt > 0)) return;  // also refuses NaN
  if (active_) {
    float rate = desc_.emissionRate();
    if (desc_.isBurst()) {
      // No rate: every free place is filled at once, and again as particles die.
      while (emitOne(origin)) {
      }
    } else if (rate > 0) {
      // Whatever the frame length, never more than a full set at once.
      emitCounter_ = std::min(emitCounter_ + dt * rate, static_cast<float>(desc_.maxParticles) + 1);
      // Only whole particles are emitted and the fraction is kept. At 30 per second and a dt of
      // 0.05 the counter reaches 1.5, giving one particle and 0.5 left over; the next frame
      // reaches 2 and gives two.
      int n = static_cast<int>(emitCounter_);
      emitCounter_ -= static_cast<float>(n);
      // Stops when the set is full, and the particles that did not fit are dropped, not owed to
      // the next frame.
      while (n-- > 0 && emitOne(origin)) {
      }
    }
    elapsed_ += dt;
    // Tested after emission, so the frame that crosses the duration still emits for its whole dt.
    if (!desc_.isForever() && elapsed_ >= desc_.duration) stop();
  }

  const bool gravity = desc_.emitterType == EmitterType::Gravity;
  const Vec2 g = desc_.gravity;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.timeToLive -= dt;
    if (p.timeToLive <= 0) {
      // The last particle fills the gap, which avoids shifting the list. The index stays put
      // because the moved particle has not been updated yet.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    if (gravity) {
      // Radial acceleration points away from the emission point, tangential turns
      // counter-clockwise around it.
      Vec2 radial;
      float len = p.pos.length();
      // Exactly on the emission point there is no outward direction, so both radial and tangential
      // stay zero and only gravity acts. The check also avoids a division by zero.
      if (len > 0) radial = p.pos / len;
      Vec2 tangential(-radial.y, radial.x);
      Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + g;
      // Velocity changes before position, so the new speed already counts in this step; swapping
      // the two lines would alter every path.
      p.velocity += accel * dt;
      p.pos += p.velocity * dt;
    } else {
      p.angle += p.degreesPerSecond * dt;
      p.radius += p.deltaRadius * dt;
      float a = degToRad(p.angle);
      // Recomputed from angle and radius around the fixed spawn point, so rounding errors do not
      // build up in the position itself.
      p.pos = p.spawn + Vec2(std::cos(a), std::sin(a)) * p.radius;
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    ++i;
  }
}

}  // namespace engine
