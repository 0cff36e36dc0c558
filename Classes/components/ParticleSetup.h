// The celebration layer every screen with bursts owns once: the activity-complete burst from the
// bottom centre, or an event burst at a point, after a delay and with an optional sound. It hides
// the particle files, their screen scaling and the drawing order of the two kinds. Game thread only.
#pragma once
#include "engine/core/Types.h"
#include "engine/ui/Layer.h"

class ParticleSetup : public engine::Layer {
 public:
  static ParticleSetup* create();
  bool init() override;
  const char* kindName() const override { return "ParticleSetup"; }

  static constexpr const char* kCompletionFile = "PhaseCompleteParticle.plist";
  static constexpr const char* kEventFile = "eventPartical1.plist";
  static constexpr const char* kSoundFile = "particleSound.mp3";
  static constexpr int kCompletionZ = 9990;
  static constexpr int kEventZ = 10000;

  /// Requests one burst `delay` seconds from now (0: a later frame, never during this call).
  /// `completion` bursts rise from (512, 0) whatever `position` says; event bursts stand at
  /// `position` (scene coordinates). While a request is pending a new one only replaces its values:
  /// the pending burst fires once, at its first time, with the latest values.
  void ResetParticle(bool completion, engine::Vec2 position, float delay, bool sound);
  /// The one-shot timer that makes the burst.
  void ResetTimer(float dt);

  bool pending() const;

 private:
  bool completion_ = false;
  bool sound_ = false;
  engine::Vec2 position_;
};
