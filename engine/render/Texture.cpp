#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {

Texture* Texture::createFromPixels(int width, int height, std::vector<uint8_t> rgba,
                                   const std::string& name) {
  Texture* t = new Texture();
  t->width_ = width;
  t->height_ = height;
  t->pixels_ = std::move(rgba);
  t->name_ = name;
  t->autorelease();
  return t;
}

Texture* Texture::createTarget(int width, int height, const std::string& name) {
  Texture* t = new Texture();
  t->width_ = width;
  t->height_ = height;
  t->name_ = name;
  t->target_ = true;
  t->autorelease();
  return t;
}

Texture::~Texture() {
  if (releaseBackend) releaseBackend(this);
}

TextureCache& TextureCache::shared() {
  static TextureCache c;
  return c;
}

namespace {
// Decodes a picture file into straight-alpha RGBA, top row first.
bool decodePicture(const std::string& path, int& w, int& h, std::vector<uint8_t>& out) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  if (!rgba) return false;
  w = rgba->w;
  h = rgba->h;
  out.resize(static_cast<size_t>(w) * h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < h; ++y) {
    std::memcpy(out.data() + static_cast<size_t>(y) * w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}
}  // namespace

Texture* TextureCache::addImage(const std::string& file) {
  if (file.empty()) return nullptr;
  if (Texture* t = find(file)) return t;
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  if (!decodePicture(assetPath(file), w, h, px)) {
    log("picture \"%s\" could not be loaded: %s", file.c_str(), IMG_GetError());
    return nullptr;
  }
  Texture* t = Texture::createFromPixels(w, h, std::move(px), file);
  t->retain();
  cache_[file] = t;
  return t;
}

Texture* TextureCache::find(const std::string& file) const {
  auto it = cache_.find(file);
  return it == cache_.end() ? nullptr : it->second;
}

void TextureCache::removeUnusedTextures() {
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second->referenceCount() == 1) {
      it->second->release();
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::removeAllTextures() {
  for (auto& [name, t] : cache_) t->release();
  cache_.clear();
}

}  // namespace engine
