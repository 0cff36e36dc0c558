// Pictures: a decoded image (RGBA, top row first) plus the GPU copy a backend makes of it, and the
// cache that loads pictures by file name. Game thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Texture : public Ref {
 public:
  /// A picture from RGBA pixels (width·height·4 bytes, top row first, straight alpha).
  static Texture* createFromPixels(int width, int height, std::vector<uint8_t> rgba,
                                   const std::string& name);
  /// An empty picture a renderer can draw into (render-to-texture).
  static Texture* createTarget(int width, int height, const std::string& name);

  int width() const { return width_; }
  int height() const { return height_; }
  Size size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  const std::string& name() const { return name_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  bool isTarget() const { return target_; }

  /// The backend's own object for this picture (owned by the backend; see releaseBackend).
  void* backendHandle = nullptr;
  /// Which backend context made backendHandle; a re-created context makes it anew.
  uint32_t backendGeneration = 0;
  /// Frees the backend's copy (set by the backend that made it).
  void (*releaseBackend)(Texture*) = nullptr;

  ~Texture() override;

 private:
  Texture() = default;
  int width_ = 0, height_ = 0;
  std::string name_;
  std::vector<uint8_t> pixels_;
  bool target_ = false;
};

/// Pictures by file name, resolved against the asset folder.
class TextureCache {
 public:
  static TextureCache& shared();
  /// The picture for `file`, loaded on first use; null (and one log line naming the file) when it
  /// is missing or can't be decoded.
  Texture* addImage(const std::string& file);
  /// Loads a picture ahead of use (same as addImage, result ignored).
  void preload(const std::string& file) { addImage(file); }
  Texture* find(const std::string& file) const;
  /// Drops every picture nothing else holds; pictures in use stay.
  void removeUnusedTextures();
  /// Forgets everything (pictures still in use stay alive with their users).
  void removeAllTextures();
  int count() const { return static_cast<int>(cache_.size()); }

 private:
  std::unordered_map<std::string, Texture*> cache_;  // retained
};

}  // namespace engine
