#include "engine/particles/ParticleSystem.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/NodeDescription.h"
#include "engine/core/Paths.h"
#include "engine/particles/Plist.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// A description read from a file, kept so that repeated bursts of the same effect read and
// decode it once. File textures live in the texture cache; an embedded one lives here.
struct Loaded {
  ParticleDescription description;
  Texture* embedded = nullptr;  // retained
  std::string textureFile;      // the texture cache's name when the picture came from a file
  ~Loaded() {
    if (embedded) embedded->release();
  }
};

// Never destroyed: releasing pictures while the program exits could reach a renderer that is
// already gone (purgeCache() empties it at a safe time).
std::unordered_map<std::string, std::shared_ptr<Loaded>>& loadedCache() {
  static auto& cache = *new std::unordered_map<std::string, std::shared_ptr<Loaded>>();
  return cache;
}

// Decodes picture file bytes (PNG or any format SDL_image knows) into a texture.
Texture* decodeEmbedded(const std::vector<uint8_t>& bytes, const std::string& name,
                        std::string* error) {
  if (bytes.empty() || bytes.size() > INT32_MAX) {
    *error = "embedded texture data is empty";
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!s) {
    *error = std::string("embedded texture could not be decoded: ") + IMG_GetError();
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  if (!rgba) {
    *error = std::string("embedded texture could not be converted: ") + SDL_GetError();
    return nullptr;
  }
  int w = rgba->w, h = rgba->h;
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < h; ++y) {
    std::memcpy(px.data() + static_cast<size_t>(y) * w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return Texture::createFromPixels(w, h, std::move(px), name);
}

bool assetExists(const std::string& name) {
  std::error_code ec;
  return std::filesystem::is_regular_file(assetPath(name), ec);
}

// The texture file named by the description, looked for beside the plist; "" when absent. Tools
// sometimes write the artist's own folder into the name, so the bare file name is tried too.
std::string findTextureFile(const std::string& plistFile, const std::string& textureName) {
  if (textureName.empty()) return {};
  std::filesystem::path dir = std::filesystem::path(plistFile).parent_path();
  std::filesystem::path tex(textureName);
  std::string besidePlist = (tex.is_absolute() ? tex : dir / tex).lexically_normal().string();
  if (assetExists(besidePlist)) return besidePlist;
  if (tex.has_parent_path()) {
    std::string bare = (dir / tex.filename()).lexically_normal().string();
    if (assetExists(bare)) return bare;
  }
  return {};
}

std::shared_ptr<Loaded> load(const std::string& file, std::string* error) {
  std::string path = assetPath(file);
  auto& cache = loadedCache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;

  std::optional<PlistValue> root = readPlistFile(path, error);
  if (!root) return nullptr;
  std::vector<std::string> warnings;
  std::optional<ParticleDescription> d = readParticleDescription(*root, error, &warnings);
  if (!d) return nullptr;
  for (const std::string& w : warnings) log("particle description \"%s\": %s", file.c_str(), w.c_str());

  auto loaded = std::make_shared<Loaded>();
  loaded->textureFile = findTextureFile(file, d->textureFileName);
  if (!loaded->textureFile.empty() && !TextureCache::shared().addImage(loaded->textureFile)) {
    loaded->textureFile.clear();  // present but undecodable (the cache logged it): try the data
  }
  if (loaded->textureFile.empty()) {
    if (d->textureImageData.empty()) {
      *error = "texture \"" + d->textureFileName + "\" not found and no embedded texture";
      return nullptr;
    }
    std::optional<std::vector<uint8_t>> bytes =
        unpackTextureData(d->textureImageData, kMaxTextureBytes, error);
    if (!bytes) return nullptr;
    loaded->embedded = decodeEmbedded(*bytes, file + "#texture", error);
    if (!loaded->embedded) return nullptr;
    loaded->embedded->retain();
  }
  d->textureImageData.clear();  // decoded: the bytes are not needed again
  d->textureImageData.shrink_to_fit();
  loaded->description = std::move(*d);
  cache[path] = loaded;
  return loaded;
}

}  // namespace

void ParticleSystem::purgeCache() { loadedCache().clear(); }

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
  auto* ps = new ParticleSystem();
  ps->file_ = plistFile;
  std::string error;
  std::shared_ptr<Loaded> loaded = load(plistFile, &error);
  Texture* texture = nullptr;
  if (loaded) {
    texture = loaded->embedded ? loaded->embedded
                               : TextureCache::shared().addImage(loaded->textureFile);
  }
  if (!loaded || !texture) {
    if (error.empty()) error = "texture could not be loaded";
    log("particle description \"%s\": %s; the effect is not shown", plistFile.c_str(),
        error.c_str());
    ps->initWith(ParticleDescription{}, nullptr);
  } else {
    ps->initWith(loaded->description, texture);
  }
  ps->autorelease();
  return ps;
}

ParticleSystem* ParticleSystem::createWithDescription(const ParticleDescription& description,
                                                      Texture* texture) {
  auto* ps = new ParticleSystem();
  ps->initWith(description, texture);
  ps->autorelease();
  return ps;
}

bool ParticleSystem::initWith(const ParticleDescription& d, Texture* texture) {
  emitter_ = Emitter(d);
  emitter_.description().textureImageData.clear();
  if (texture) {
    texture->retain();
    texture_ = texture;
  }
  loaded_ = texture != nullptr;
  if (loaded_) {
    emitter_.reset();
    scheduleUpdate();
  } else {
    emitter_.stop();
  }
  return true;
}

ParticleSystem::~ParticleSystem() {
  if (texture_) texture_->release();
}

void ParticleSystem::describe(NodeDescription& out) const {
  out.setText("file", file_);
  out.setFlag("loaded", loaded_);
  out.setFlag("active", isActive());
  out.setNumber("particles", getParticleCount());
  out.setText("positionType", positionType_ == PositionType::Free ? "free" : "relative");
}

void ParticleSystem::setStartSize(float points) { emitter_.description().startSize = points; }
void ParticleSystem::setEndSize(float points) { emitter_.description().finishSize = points; }

void ParticleSystem::startTicking() {
  // Timers tick only while the node is in a running scene, so scheduling here is enough.
  if (loaded_) scheduleUpdate();
}

void ParticleSystem::resetSystem() {
  if (!loaded_) return;
  emitter_.reset();
  startTicking();
}

void ParticleSystem::stopSystem() { emitter_.stop(); }

void ParticleSystem::onEnter() {
  Node::onEnter();
  if (!isFinished()) startTicking();
}

void ParticleSystem::update(float dt) {
  if (isFinished()) {
    unscheduleUpdate();
    return;
  }
  Vec2 origin;
  if (positionType_ == PositionType::Free) origin = nodeToWorldTransform().apply({0, 0});
  emitter_.update(dt, origin);
  // A finished system leaves the timer list: it costs nothing until it is reset.
  if (emitter_.isFinished()) unscheduleUpdate();
}

void ParticleSystem::draw(Renderer& r, const Affine& world) {
  const std::vector<Particle>& ps = emitter_.particles();
  if (!texture_ || ps.empty()) return;

  const BlendMode blend = emitter_.description().blend;
  const bool premultiply = blend == BlendMode::Premultiplied;
  const float opacity = static_cast<float>(opacity_) / 255.0f;
  const bool free = positionType_ == PositionType::Free;
  auto channel = [](float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };

  // One draw call per batch of quads that 16-bit indices can address.
  constexpr size_t kMaxQuads = 65536 / 4;
  const size_t count = ps.size();
  vertices_.resize(std::min(count, kMaxQuads) * 4);
  if (indices_.size() < std::min(count, kMaxQuads) * 6) {
    size_t quads = std::min(count, kMaxQuads);
    indices_.resize(quads * 6);
    for (size_t q = 0; q < quads; ++q) {
      auto v = static_cast<uint16_t>(q * 4);
      uint16_t* idx = &indices_[q * 6];
      idx[0] = v;
      idx[1] = static_cast<uint16_t>(v + 1);
      idx[2] = static_cast<uint16_t>(v + 2);
      idx[3] = v;
      idx[4] = static_cast<uint16_t>(v + 2);
      idx[5] = static_cast<uint16_t>(v + 3);
    }
  }

  // Texture rows run top first: v = 1 is the picture's bottom edge.
  static constexpr Vec2 kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (size_t first = 0; first < count; first += kMaxQuads) {
    size_t n = std::min(count - first, kMaxQuads);
    for (size_t k = 0; k < n; ++k) {
      const Particle& p = ps[first + k];
      float a = std::clamp(p.color.a, 0.0f, 1.0f) * opacity;
      float rgbScale = premultiply ? a : 1.0f;
      Color4B c{channel(p.color.r * rgbScale), channel(p.color.g * rgbScale),
                channel(p.color.b * rgbScale), channel(a)};
      Affine t = world;
      if (free) {
        t.tx = p.origin.x;
        t.ty = p.origin.y;
      }
      // The quad's half axes after the spin (clockwise, like node rotation), then through the
      // node's transform: corners are the centre ± the two axes.
      float rad = degToRad(p.rotation);
      float half = p.size * 0.5f;
      float hc = std::cos(rad) * half, hs = std::sin(rad) * half;
      Vec2 ex(t.a * hc - t.c * hs, t.b * hc - t.d * hs);
      Vec2 ey(t.a * hs + t.c * hc, t.b * hs + t.d * hc);
      Vec2 centre = t.apply(p.pos);
      Vertex* v = &vertices_[k * 4];
      v[0].pos = centre - ex - ey;
      v[1].pos = centre + ex - ey;
      v[2].pos = centre + ex + ey;
      v[3].pos = centre - ex + ey;
      for (int i = 0; i < 4; ++i) {
        v[i].uv = kUv[i];
        v[i].color = c;
      }
    }
    r.drawTriangles(texture_, vertices_.data(), static_cast<int>(n * 4), indices_.data(),
                    static_cast<int>(n * 6), blend);
  }
}

}  // namespace engine
