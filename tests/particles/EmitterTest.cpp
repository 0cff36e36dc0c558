// The particle simulation: emission rate and limits, duration, stop and restart, and how gravity
// and radius emitters move, size, spin and colour their particles. Time is stepped; the random
// source is seeded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/particles/Emitter.h"

using engine::Emitter;
using engine::EmitterType;
using engine::ParticleDescription;
using engine::Vec2;

namespace {

// A description with no variance anywhere, so every particle follows the same path.
ParticleDescription plain() {
  ParticleDescription d;
  d.maxParticles = 10;
  d.duration = ParticleDescription::kDurationForever;
  d.lifespan = 2;
  d.startSize = 10;
  d.finishSize = 10;
  d.startColor = {1, 1, 1, 1};
  d.finishColor = {1, 1, 1, 1};
  d.textureFileName = "dot.png";
  return d;
}

void run(Emitter& e, float seconds, float dt = 0.125f, Vec2 origin = {}) {
  for (float t = 0; t < seconds - 1e-6f; t += dt) e.update(dt, origin);
}

class EmitterTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::seedRandom(7); }
};

TEST_F(EmitterTest, EmitsMaxParticlesOverLifespanPerSecond) {
  Emitter e(plain());  // 10 particles over a 2 s life: 5 a second
  run(e, 1.0f);
  EXPECT_EQ(e.particleCount(), 5);
  run(e, 0.5f);
  EXPECT_EQ(e.particleCount(), 7);  // 7.5 owed: the whole part is emitted, the half carried
  run(e, 0.125f);
  EXPECT_EQ(e.particleCount(), 8);
}

TEST_F(EmitterTest, NeverMoreThanMaxParticlesAlive) {
  ParticleDescription d = plain();
  d.lifespanVariance = 1.5f;  // some live far longer than the rate assumes
  Emitter e(d);
  int most = 0;
  for (int i = 0; i < 600; ++i) {
    e.update(1 / 60.0f);
    ASSERT_LE(e.particleCount(), d.maxParticles);
    most = std::max(most, e.particleCount());
  }
  EXPECT_EQ(most, d.maxParticles);

  // One very long frame emits one set at most (and it dies within the same frame).
  Emitter late(plain());
  late.update(1000.0f);
  EXPECT_LE(late.particleCount(), 10);
}

TEST_F(EmitterTest, ALifespanOfZeroIsABurstWhoseLivesComeFromTheVariance) {
  struct Case {
    const char* what;
    float duration;
  };
  for (const Case c : {Case{"for ever", ParticleDescription::kDurationForever}, Case{"for 0.5 s", 0.5f}}) {
    SCOPED_TRACE(c.what);
    ParticleDescription d = plain();
    d.maxParticles = 200;
    d.lifespan = 0;
    d.lifespanVariance = 0.4f;
    d.duration = c.duration;
    Emitter e(d);
    e.update(1 / 60.0f);
    // Half the lives come out 0 (never drawn) and some end within the first frame; the rest show.
    EXPECT_GT(e.particleCount(), 60);
    EXPECT_LE(e.particleCount(), 100 + 20);
    for (const engine::Particle& p : e.particles()) {
      EXPECT_GT(p.timeToLive, 0);
      EXPECT_LE(p.timeToLive, 0.4f);
    }
    // Refilled as they die: after 0.3 s the places of the first lives have been taken again.
    for (int i = 0; i < 18; ++i) {
      e.update(1 / 60.0f);
      ASSERT_LE(e.particleCount(), d.maxParticles);
    }
    if (c.duration < 0) {
      EXPECT_GT(e.particleCount(), 60) << "still bursting";
      run(e, 5, 1 / 60.0f);
      EXPECT_GT(e.particleCount(), 60);
      EXPECT_TRUE(e.isActive());
    } else {
      run(e, 1.0f, 1 / 60.0f);  // 0.5 s of emission, then the last lives of at most 0.4 s
      EXPECT_TRUE(e.isFinished());
    }
  }
}

TEST_F(EmitterTest, AFiniteBurstEndsWithNoLiveParticles) {
  ParticleDescription d = plain();
  d.duration = 0.25f;
  d.lifespan = 0.5f;
  d.lifespanVariance = 0.1f;
  d.maxParticles = 40;
  Emitter e(d);
  run(e, 0.3f, 1 / 60.0f);
  EXPECT_FALSE(e.isActive());
  EXPECT_GT(e.particleCount(), 10);
  int before = e.particleCount();
  e.update(1 / 60.0f);
  EXPECT_LE(e.particleCount(), before);  // no new ones once the duration is over
  run(e, 0.7f, 1 / 60.0f);
  EXPECT_EQ(e.particleCount(), 0);
  EXPECT_TRUE(e.isFinished());
}

TEST_F(EmitterTest, ForeverKeepsEmitting) {
  Emitter e(plain());
  run(e, 100.0f, 0.5f);
  EXPECT_TRUE(e.isActive());
  EXPECT_GT(e.particleCount(), 0);
}

TEST_F(EmitterTest, StopLetsLiveParticlesFinish) {
  Emitter e(plain());
  run(e, 1.0f);
  ASSERT_EQ(e.particleCount(), 5);
  e.stop();
  EXPECT_FALSE(e.isActive());
  e.update(0.125f);
  EXPECT_EQ(e.particleCount(), 5);  // still alive, none added
  run(e, 2.0f);
  EXPECT_EQ(e.particleCount(), 0);
  EXPECT_TRUE(e.isFinished());
  run(e, 5.0f);
  EXPECT_EQ(e.particleCount(), 0);
}

TEST_F(EmitterTest, ResetRestartsFromTheBeginning) {
  ParticleDescription d = plain();
  d.duration = 0.5f;
  Emitter e(d);
  run(e, 3.0f);
  ASSERT_TRUE(e.isFinished());
  e.reset();
  EXPECT_TRUE(e.isActive());
  EXPECT_EQ(e.particleCount(), 0);
  EXPECT_EQ(e.elapsed(), 0);
  run(e, 0.5f);
  EXPECT_EQ(e.particleCount(), 2);  // the full half second of emission again (2.5 owed)
  EXPECT_FALSE(e.isActive());

  // A reset in mid-flight drops the live particles too.
  Emitter f(plain());
  run(f, 1.0f);
  f.reset();
  EXPECT_EQ(f.particleCount(), 0);
}

TEST_F(EmitterTest, GravityEmitterFollowsSpeedAndGravity) {
  ParticleDescription d = plain();
  d.speed = 100;
  d.angle = 30;
  d.gravity = {0, -40};
  Emitter e(d);
  ASSERT_TRUE(e.emitOne());
  const float dt = 0.001f;
  for (int i = 0; i < 1000; ++i) e.update(dt);
  // One second: the launch carries it 100 points along 30°, gravity pulls it 20 points down.
  const Vec2 p = e.particles().front().pos;
  EXPECT_NEAR(p.x, 100 * std::cos(engine::degToRad(30)), 0.5f);
  EXPECT_NEAR(p.y, 100 * std::sin(engine::degToRad(30)) - 20, 0.5f);
}

TEST_F(EmitterTest, RadialPushesOutwardAndTangentialTurnsCounterClockwise) {
  // Launched along +x at 50 points/s: without acceleration it is at (50, 0) after 1 s.
  struct Case {
    const char* what;
    float radial, tangential;
    int outward;  // sign of (distance from the emission point - 50)
    int turn;     // sign of y: + counter-clockwise, - clockwise
  };
  const Case cases[] = {
      {"radial out", 200, 0, +1, 0},
      {"radial in", -200, 0, -1, 0},
      {"tangential counter-clockwise", 0, 200, 0, +1},
      {"tangential clockwise", 0, -200, 0, -1},
  };
  auto sign = [](float v, float dead) { return v > dead ? 1 : v < -dead ? -1 : 0; };
  for (const Case& c : cases) {
    ParticleDescription d = plain();
    d.speed = 50;
    d.radialAcceleration = c.radial;
    d.tangentialAcceleration = c.tangential;
    Emitter e(d);
    ASSERT_TRUE(e.emitOne());
    for (int i = 0; i < 100; ++i) e.update(0.01f);
    const Vec2 p = e.particles().front().pos;
    if (c.outward != 0) {
      EXPECT_EQ(sign(p.length() - 50, 20), c.outward) << c.what << " " << p.length();
    }
    EXPECT_EQ(sign(p.y, 5), c.turn) << c.what << " y " << p.y;
  }
}

TEST_F(EmitterTest, RadiusEmitterShrinksItsOrbitWhileTurning) {
  ParticleDescription d = plain();
  d.emitterType = EmitterType::Radius;
  d.lifespan = 1;
  d.maxRadius = 100;
  d.minRadius = 20;
  d.rotatePerSecond = 90;
  Emitter e(d);
  ASSERT_TRUE(e.emitOne());
  EXPECT_NEAR(e.particles().front().pos.x, 100, 1e-3);  // starts at the outer radius, angle 0
  for (int i = 0; i < 50; ++i) e.update(0.01f);
  // Half its life: radius 60, turned 45° counter-clockwise.
  const Vec2 p = e.particles().front().pos;
  EXPECT_NEAR(p.length(), 60, 0.01f);
  EXPECT_NEAR(p.x, 60 * std::cos(engine::degToRad(45)), 0.05f);
  EXPECT_NEAR(p.y, 60 * std::sin(engine::degToRad(45)), 0.05f);
}

TEST_F(EmitterTest, SizeSpinAndColourChangeLinearlyOverTheLife) {
  ParticleDescription d = plain();
  d.lifespan = 1;
  d.startSize = 40;
  d.finishSize = 0;
  d.rotationStart = 0;
  d.rotationEnd = 180;
  d.startColor = {1, 0, 0, 1};
  d.finishColor = {0, 0, 1, 0};
  Emitter e(d);
  ASSERT_TRUE(e.emitOne());
  for (int i = 0; i < 4; ++i) e.update(0.125f);
  const engine::Particle& p = e.particles().front();
  EXPECT_NEAR(p.size, 20, 1e-3);
  EXPECT_NEAR(p.rotation, 90, 1e-3);
  EXPECT_NEAR(p.color.r, 0.5f, 1e-4);
  EXPECT_NEAR(p.color.b, 0.5f, 1e-4);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-4);
}

TEST_F(EmitterTest, EndSizeMinusOneKeepsTheStartSize) {
  ParticleDescription d = plain();
  d.startSize = 30;
  d.startSizeVariance = 10;
  d.finishSize = ParticleDescription::kSizeSameAsStart;
  d.finishSizeVariance = 25;  // ignored with "same as start"
  Emitter e(d);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(e.emitOne());
  std::vector<float> start;
  for (const auto& p : e.particles()) start.push_back(p.size);
  e.stop();
  e.update(1.0f);
  ASSERT_EQ(e.particleCount(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(e.particles()[i].size, start[i]);
    EXPECT_GE(start[i], 20);
    EXPECT_LE(start[i], 40);
  }
}

TEST_F(EmitterTest, VariedValuesStayInRange) {
  ParticleDescription d = plain();
  d.maxParticles = 500;
  d.startColor = {0.9f, 0.1f, 0.5f, 1};
  d.startColorVariance = {0.5f, 0.5f, 0.2f, 0.5f};
  d.startSize = 5;
  d.startSizeVariance = 20;  // would go negative
  d.sourcePositionVariance = {-8, 3};  // a negative half-extent spans the same box
  d.lifespan = 0.08f;
  d.lifespanVariance = 0.2f;  // would go negative
  Emitter e(d);
  bool sawLeft = false, sawRight = false;
  for (int i = 0; i < 500; ++i) ASSERT_TRUE(e.emitOne());
  EXPECT_FALSE(e.emitOne());  // full
  for (const auto& p : e.particles()) {
    for (float ch : {p.color.r, p.color.g, p.color.b, p.color.a}) {
      ASSERT_GE(ch, 0);
      ASSERT_LE(ch, 1);
    }
    ASSERT_GE(p.size, 0);
    ASSERT_GE(p.timeToLive, 0);
    ASSERT_LE(std::fabs(p.pos.x), 8);
    ASSERT_LE(std::fabs(p.pos.y), 3);
    sawLeft = sawLeft || p.pos.x < -4;
    sawRight = sawRight || p.pos.x > 4;
  }
  EXPECT_TRUE(sawLeft && sawRight);
  e.stop();
  run(e, 0.3f, 0.01f);  // nothing outlives lifespan + variance
  EXPECT_TRUE(e.isFinished());
}

TEST_F(EmitterTest, ParticlesRememberWhereTheEmitterStood) {
  Emitter e(plain());
  e.update(0.25f, {100, 50});
  ASSERT_EQ(e.particleCount(), 1);
  e.update(0.25f, {300, 50});
  ASSERT_EQ(e.particleCount(), 2);
  EXPECT_EQ(e.particles()[0].origin, Vec2(100, 50));
  EXPECT_EQ(e.particles()[1].origin, Vec2(300, 50));
}

TEST_F(EmitterTest, SameSeedSameParticles) {
  ParticleDescription d = plain();
  d.angleVariance = 180;
  d.speed = 50;
  d.speedVariance = 50;
  auto positions = [&] {
    engine::seedRandom(99);
    Emitter e(d);
    run(e, 2.0f, 1 / 60.0f);
    std::vector<float> out;
    for (const auto& p : e.particles()) out.push_back(p.pos.x + p.pos.y);
    return out;
  };
  EXPECT_EQ(positions(), positions());
}

TEST_F(EmitterTest, ZeroOrBadTimeStepsChangeNothing) {
  Emitter e(plain());
  run(e, 1.0f);
  int n = e.particleCount();
  float t = e.elapsed();
  for (float dt : {0.0f, -1.0f, std::nanf("")}) e.update(dt);
  EXPECT_EQ(e.particleCount(), n);
  EXPECT_EQ(e.elapsed(), t);
}

}  // namespace
