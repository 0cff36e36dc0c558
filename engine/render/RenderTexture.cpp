/*
 * Captures drawing in a target texture and shows that same texture through a child sprite. A
 * capture runs begin, visitNode, end; a non-null drawingWith_ marks it as open. Afterwards
 * readPixels fetches the result from the renderer, and saveToFile builds on it to write the PNG.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
  if (width < 1 || height < 1) {
    log("render texture: size %d x %d is not a picture", width, height);
    return nullptr;
  }
  RenderTexture* rt = new RenderTexture();
  rt->texture_ = Texture::createTarget(width, height, "render texture");
  // createTarget returns an autoreleased texture; this reference keeps it until the destructor
  // releases it.
  rt->texture_->retain();
  rt->setContentSize({static_cast<float>(width), static_cast<float>(height)});
  rt->setAnchorPoint({0.5f, 0.5f});
  rt->sprite_ = Sprite::createWithTexture(rt->texture_);
  // Drawing into a cleared picture leaves premultiplied colour in it.
  rt->sprite_->setBlendMode(BlendMode::Premultiplied);
  // A sprite is anchored at its middle, so half the size makes it cover the node exactly: 200 x
  // 100 puts it at (100, 50).
  rt->sprite_->setPosition(width / 2.0f, height / 2.0f);
  rt->addChild(rt->sprite_);
  rt->autorelease();
  return rt;
}

RenderTexture::~RenderTexture() {
  // Destroyed in the middle of a capture, the node still closes its target, so the renderer's
  // beginTarget and endTarget stay paired.
  if (drawingWith_) drawingWith_->endTarget();
  if (texture_) texture_->release();
}

Renderer* RenderTexture::activeRenderer() const {
  return renderer_ ? renderer_ : Director::shared().renderer();
}

void RenderTexture::begin() { beginWithClear({0, 0, 0, 0}); }

void RenderTexture::beginWithClear(Color4B clear) {
  if (drawingWith_) {
    log("render texture: begin() while already drawing; ignored");
    return;
  }
  Renderer* r = activeRenderer();
  if (!r) {
    log("render texture: no renderer, nothing will be captured");
    return;
  }
  // Remembered so that endTarget reaches the renderer that began the target, even if setRenderer
  // is called in between.
  drawingWith_ = r;
  r->beginTarget(texture_, clear);
}

void RenderTexture::visitNode(Node* node) {
  if (!node) return;
  if (!drawingWith_) {
    log("render texture: visitNode() outside begin()/end(); nothing drawn");
    return;
  }
  node->visit(*drawingWith_, Affine::identity());
}

void RenderTexture::end() {
  if (!drawingWith_) return;
  drawingWith_->endTarget();
  // Only a renderer that really draws leaves pixels in the picture.
  captured_ = dynamic_cast<Gles2Renderer*>(drawingWith_) != nullptr;
  drawingWith_ = nullptr;
}

bool RenderTexture::readPixels(PixelImage& out) {
  auto* gl = dynamic_cast<Gles2Renderer*>(activeRenderer());
  if (!captured_ || !gl || !gl->readTarget(texture_, out)) return false;
  // The target holds premultiplied colour while PNG stores straight alpha: half-transparent red
  // (128, 0, 0, 128) becomes (255, 0, 0, 128).
  out.unpremultiply();
  return true;
}

bool RenderTexture::saveToFile(const std::string& name) {
  const std::string path = writablePath(name);
  PixelImage img;
  if (!readPixels(img)) {
    log("render texture: nothing was captured (the renderer cannot draw into pictures); %s not written",
        path.c_str());
    return false;
  }
  std::string error;
  if (!writePng(img, path, &error)) {
    log("render texture: %s could not be written: %s", path.c_str(), error.c_str());
    return false;
  }
  // Sent only after the write succeeded, so a listener can open the file at once.
  emitEvent("picture", path);
  return true;
}

}  // namespace engine
