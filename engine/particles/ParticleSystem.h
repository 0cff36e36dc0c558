// The particle system node: plays a particle description (an artists' plist) where it stands in the
// scene, drawing one textured quad per live particle with the description's blend mode.
// Game thread only. It ticks only while in a running scene; once finished it draws and costs nothing.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/particles/Emitter.h"
#include "engine/particles/ParticleDescription.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture;

/// Where live particles are: Free particles stay where they were emitted when the system moves;
/// Relative particles move with it.
enum class PositionType { Free, Relative };

class ParticleSystem : public Node {
 public:
  /// The end-size value that keeps every particle at its start size.
  static constexpr float kStartSizeEqualToEndSize = ParticleDescription::kSizeSameAsStart;

  /// A system from a particle description plist (an asset name, or a full path), emitting at once.
  /// Never null: a missing or malformed file, or one whose texture can't be had, logs one line and
  /// gives a system that draws nothing and is not active.
  static ParticleSystem* create(const std::string& plistFile);
  /// A system from a description already read; a null texture draws nothing (tests, tools).
  static ParticleSystem* createWithDescription(const ParticleDescription& description,
                                               Texture* texture);
  /// Forgets the descriptions and embedded pictures kept from files read before.
  static void purgeCache();

  ~ParticleSystem() override;
  const char* kindName() const override { return "ParticleSystem"; }
  void describe(NodeDescription& out) const override;

  /// True when the description was read and its texture found.
  bool isLoaded() const { return loaded_; }
  const std::string& getFile() const { return file_; }

  /// Start size of particles emitted from now on, in points.
  void setStartSize(float points);
  float getStartSize() const { return emitter_.description().startSize; }
  /// End size of particles emitted from now on, in points; kStartSizeEqualToEndSize keeps the
  /// start size.
  void setEndSize(float points);
  float getEndSize() const { return emitter_.description().finishSize; }

  /// Restarts the emission from the beginning: live particles go, the duration counts from now.
  void resetSystem();
  /// Emits no more; live particles finish their lives.
  void stopSystem();
  /// True while emitting.
  bool isActive() const { return loaded_ && emitter_.isActive(); }
  /// True when it emits no more and no particle is alive.
  bool isFinished() const { return !loaded_ || emitter_.isFinished(); }
  int getParticleCount() const { return emitter_.particleCount(); }

  void setPositionType(PositionType t) { positionType_ = t; }
  PositionType getPositionType() const { return positionType_; }

  BlendMode getBlendMode() const { return emitter_.description().blend; }
  void setBlendMode(BlendMode b) { emitter_.description().blend = b; }
  Texture* getTexture() const { return texture_; }
  const Emitter& emitter() const { return emitter_; }
  const ParticleDescription& description() const { return emitter_.description(); }

  void update(float dt) override;
  void draw(Renderer& r, const Affine& world) override;
  void onEnter() override;

 protected:
  ParticleSystem() = default;
  bool initWith(const ParticleDescription& d, Texture* texture);
  void addOwnPictures(std::vector<const Texture*>& out) const override {
    if (texture_) out.push_back(texture_);
  }

 private:
  void startTicking();

  Emitter emitter_;
  Texture* texture_ = nullptr;  // retained
  bool loaded_ = false;
  std::string file_;
  PositionType positionType_ = PositionType::Free;
  std::vector<Vertex> vertices_;  // reused every frame
  std::vector<uint16_t> indices_;
};

}  // namespace engine
