// A particle effect as the artists' tool describes it: the emitter's numbers read from a particle
// description plist, plus the texture source. Reading is pure; callable from any thread.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/Renderer.h"

namespace engine {

class PlistValue;

enum class EmitterType { Gravity = 0, Radius = 1 };

/// A colour with channels in 0–1.
struct Color4F {
  float r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color4F&) const = default;
};

/// The most bytes an embedded picture may inflate to.
inline constexpr size_t kMaxTextureBytes = 32u << 20;

struct ParticleDescription {
  /// "End size is the start size": the finish size value that keeps a particle's size.
  static constexpr float kSizeSameAsStart = -1;
  /// The duration that emits for ever.
  static constexpr float kDurationForever = -1;
  /// The most particles a description may keep alive; larger counts are clamped with a log line.
  /// Counts beyond it cost the drawing of a frame far more than the simulation: 20,000 sparks
  /// pile up hundreds of megabytes of vertex traffic in a few seconds of frames.
  static constexpr int kMaxParticlesLimit = 5000;

  EmitterType emitterType = EmitterType::Gravity;
  int maxParticles = 0;
  float duration = 0;  // seconds; negative = for ever
  float lifespan = 0, lifespanVariance = 0;  // seconds
  float angle = 0, angleVariance = 0;        // degrees, counter-clockwise, 0 = +x
  Vec2 sourcePosition;          // where the tool placed the emitter (the node's position is used)
  Vec2 sourcePositionVariance;  // half-extent of the spawn box; may be negative

  // Gravity emitter.
  float speed = 0, speedVariance = 0;  // points/s
  Vec2 gravity;                        // points/s²
  float radialAcceleration = 0, radialAccelVariance = 0;
  float tangentialAcceleration = 0, tangentialAccelVariance = 0;  // positive = counter-clockwise

  // Radius emitter.
  float maxRadius = 0, maxRadiusVariance = 0;
  float minRadius = 0, minRadiusVariance = 0;
  float rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees/s, counter-clockwise

  float startSize = 0, startSizeVariance = 0;    // points
  float finishSize = 0, finishSizeVariance = 0;  // points; kSizeSameAsStart keeps the start size
  float rotationStart = 0, rotationStartVariance = 0;  // degrees, clockwise like node rotation
  float rotationEnd = 0, rotationEndVariance = 0;

  Color4F startColor, startColorVariance, finishColor, finishColorVariance;

  int blendSource = 770, blendDestination = 771;  // the GL enums as written
  BlendMode blend = BlendMode::Normal;

  std::string textureFileName;          // relative to the plist
  std::vector<uint8_t> textureImageData;  // decoded base64: gzip, zlib or raw picture bytes

  /// Particles emitted per second: maxParticles / lifespan (0 when the lifespan is not positive).
  float emissionRate() const;
  /// A lifespan of 0 (or below) with particles to emit: a burst. Its rate is unbounded: every free
  /// place up to maxParticles is filled in one frame and refilled as particles die while the
  /// emitter runs, the lives coming from the variance alone.
  bool isBurst() const { return maxParticles > 0 && !(lifespan > 0); }
  bool isForever() const { return duration < 0; }
};

/// Builds a description from a parsed plist. Missing keys are 0; a key of the wrong type, a
/// non-finite number or malformed embedded texture data gives nothing and sets `error`.
/// `warnings` (when given) receives notes about values that were adjusted (clamped counts,
/// blend pairs drawn approximately).
std::optional<ParticleDescription> readParticleDescription(const PlistValue& root,
                                                           std::string* error,
                                                           std::vector<std::string>* warnings = nullptr);

/// The blend mode for a pair of GL blend-factor enums; `exact` is false when the pair has no
/// exact mode and the nearest is used.
BlendMode blendModeFor(int source, int destination, bool* exact = nullptr);

/// Unpacks embedded texture data to picture file bytes: gzip and zlib streams are inflated (told
/// apart by their magic bytes), anything else is returned as it is. Nothing on a broken stream or
/// one that inflates past `maxBytes`; `error` (when given) then says which.
std::optional<std::vector<uint8_t>> unpackTextureData(const std::vector<uint8_t>& packed,
                                                      size_t maxBytes = kMaxTextureBytes,
                                                      std::string* error = nullptr);

}  // namespace engine
