#include "engine/render/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "engine/core/FrameWork.h"
#include "engine/core/Log.h"
#include "engine/core/NodeDescription.h"
#include "engine/core/Paths.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// fonts-dejavu-core: present wherever the engine's dependencies are installed.
constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Past this many cached texts, the unused ones are dropped before adding another.
constexpr size_t kCacheSoftLimit = 128;

bool fileExists(const std::string& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// The file a font name stands for: the asset, then the name as a path, then the fallback.
std::string resolveFont(const std::string& name) {
  // Caches that live as long as the process are made once and never destroyed, so they are still
  // there (and their contents reachable) while the process exits.
  static auto& resolved = *new std::map<std::string, std::string>();
  auto it = resolved.find(name);
  if (it != resolved.end()) return it->second;
  std::string path;
  for (const std::string& c : {assetPath(name), name, assetPath(name + ".ttf")}) {
    if (!name.empty() && fileExists(c)) {
      path = c;
      break;
    }
  }
  if (path.empty()) {
    path = kFallbackFont;
    log("font \"%s\" not found, using %s", name.c_str(), kFallbackFont);
  }
  resolved[name] = path;
  return path;
}

// Open fonts by file and pixel size; they stay open for the process.
TTF_Font* openFont(const std::string& path, int px) {
  static auto& fonts = *new std::map<std::pair<std::string, int>, TTF_Font*>();
  static auto& broken = *new std::set<std::string>();
  auto key = std::make_pair(path, px);
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    log("text: SDL_ttf could not start: %s", TTF_GetError());
    return nullptr;
  }
  TTF_Font* f = TTF_OpenFont(path.c_str(), px);
  if (!f) {
    if (broken.insert(path).second) log("font %s could not be opened: %s", path.c_str(), TTF_GetError());
    return nullptr;
  }
  fonts[key] = f;
  return f;
}

// White text with straight alpha, top row first.
Texture* drawText(const std::string& text, const std::string& fontPath, int px,
                  const std::string& name) {
  FrameWorkSpan span(FrameWork::Text);
  TTF_Font* f = openFont(fontPath, px);
  if (!f) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  // Lines break only at the newlines of the text.
  SDL_Surface* s = text.find('\n') == std::string::npos
                       ? TTF_RenderUTF8_Blended(f, text.c_str(), white)
                       : TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, 0);
  if (!s) {
    log("text \"%s\" could not be drawn: %s", text.c_str(), TTF_GetError());
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  if (!rgba) return nullptr;
  std::vector<uint8_t> px4(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(px4.data() + static_cast<size_t>(y) * rgba->w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  Texture* t = Texture::createFromPixels(rgba->w, rgba->h, std::move(px4), name);
  SDL_FreeSurface(rgba);
  return t;
}

using CacheKey = std::tuple<std::string, int, std::string>;  // font file, pixel size, text
std::map<CacheKey, Texture*>& textCache() {  // retained
  static auto& c = *new std::map<CacheKey, Texture*>();
  return c;
}

Texture* textPicture(const std::string& text, const std::string& font, float size) {
  if (text.empty()) return nullptr;
  const int px = std::max(1, static_cast<int>(std::lround(size)));
  const std::string path = resolveFont(font);
  CacheKey key{path, px, text};
  auto& cache = textCache();
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  if (cache.size() >= kCacheSoftLimit) Label::purgeCache();
  Texture* t = drawText(text, path, px, "text:" + text);
  if (!t) return nullptr;
  t->retain();
  cache[key] = t;
  return t;
}

}  // namespace

Label* Label::create(const std::string& text, const std::string& font, float size) {
  Label* l = make<Label>();
  l->text_ = text;
  l->font_ = font;
  l->size_ = size;
  l->redraw();
  return l;
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  redraw();
}

void Label::redraw() {
  Texture* t = textPicture(text_, font_, size_);
  if (t) {
    setTexture(t, true);
    return;
  }
  if (texture_) texture_->release();
  texture_ = nullptr;
  setTextureRect(Rect());
}

void Label::describe(NodeDescription& out) const {
  out.setText("text", text_);
  out.setText("font", font_);
  out.setNumber("fontSize", size_);
}

void Label::purgeCache() {
  auto& cache = textCache();
  for (auto it = cache.begin(); it != cache.end();) {
    if (it->second->referenceCount() == 1) {
      it->second->release();
      it = cache.erase(it);
    } else {
      ++it;
    }
  }
}

int Label::cachedCount() { return static_cast<int>(textCache().size()); }

}  // namespace engine
