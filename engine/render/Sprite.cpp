/*
 * Pairs a retained texture with a rectangle of it and turns them into one tinted quad when drawn.
 * The factories that take a picture go through initWithTexture, and rect_ changes only in
 * setTextureRect, which keeps the content size equal to it.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

Sprite::Sprite() { anchor_ = {0.5f, 0.5f}; }

Sprite::~Sprite() {
  if (texture_) texture_->release();
}

bool Sprite::init() { return true; }

Sprite* Sprite::create() { return make<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
  Sprite* s = make<Sprite>();
  // A failed load passes null, which initWithTexture refuses, so the sprite stays empty but
  // usable.
  s->initWithTexture(TextureCache::shared().addImage(file), {}, true);
  return s;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
  Sprite* s = make<Sprite>();
  s->initWithTexture(TextureCache::shared().addImage(file), rect, false);
  return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
  Sprite* s = make<Sprite>();
  s->initWithTexture(texture, {}, true);
  return s;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
  Sprite* s = make<Sprite>();
  s->initWithTexture(texture, rect, false);
  return s;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool wholePicture) {
  if (!texture) return false;
  // Retained before the old one is released: if both are the same texture, releasing first could
  // destroy it.
  texture->retain();
  if (texture_) texture_->release();
  texture_ = texture;
  setTextureRect(wholePicture ? Rect(0, 0, texture->size().width, texture->size().height) : rect);
  return true;
}

const std::string& Sprite::textureName() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kNone;
  return texture_ ? texture_->name() : kNone;
}

void Sprite::setTexture(const std::string& file, bool resetRect) {
  if (Texture* t = TextureCache::shared().addImage(file)) setTexture(t, resetRect);
}

void Sprite::setTexture(Texture* texture, bool resetRect) {
  if (!texture) return;
  // Worked out before texture_ is replaced, since it asks whether the sprite had a picture until
  // now.
  bool whole = resetRect || !texture_ || rect_.size.width <= 0 || rect_.size.height <= 0;
  texture->retain();
  if (texture_) texture_->release();
  texture_ = texture;
  if (whole) setTextureRect(Rect(0, 0, texture->size().width, texture->size().height));
}

void Sprite::setTextureRect(const Rect& rect) {
  rect_ = rect;
  setContentSize(rect.size);
}

void Sprite::draw(Renderer& r, const Affine& world) {
  if (!texture_ || opacity_ == 0 || rect_.size.width <= 0 || rect_.size.height <= 0) return;
  float tw = texture_->size().width, th = texture_->size().height;
  // Guards the divisions below.
  if (tw <= 0 || th <= 0) return;
  // For a 64 pixel wide texture, a rectangle at x 32 with width 16 gives u0 = 0.5 and u1 = 0.75.
  float u0 = rect_.origin.x / tw, u1 = (rect_.origin.x + rect_.size.width) / tw;
  float v0 = rect_.origin.y / th, v1 = (rect_.origin.y + rect_.size.height) / th;  // v0: top edge
  // Swapping only the texture coordinates mirrors the picture in place; the corners don't move.
  if (flipX_) std::swap(u0, u1);
  if (flipY_) std::swap(v0, v1);
  float w = rect_.size.width, h = rect_.size.height;
  Color4B c{color_.r, color_.g, color_.b, opacity_};
  // Corners follow drawQuad's order. Positions have y up but v grows downwards, so the bottom
  // corners take v1.
  Vertex q[4] = {
      {world.apply({0, 0}), {u0, v1}, c},
      {world.apply({w, 0}), {u1, v1}, c},
      {world.apply({w, h}), {u1, v0}, c},
      {world.apply({0, h}), {u0, v0}, c},
  };
  r.drawQuad(texture_, q, blend_);
}

}  // namespace engine
