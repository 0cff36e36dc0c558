// A node that draws one picture (or a rectangle of one) as a textured quad, tinted by its colour and
// opacity, optionally flipped. Game thread only.
#pragma once
#include <string>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture;

class Sprite : public Node {
 public:
  Sprite();
  /// An empty sprite: no picture, size 0, draws nothing.
  static Sprite* create();
  /// The picture `file` from the image cache. A missing or broken picture gives an empty sprite (the
  /// cache logs one line naming the file); it is never null.
  static Sprite* create(const std::string& file);
  /// A rectangle of a picture, in the picture's pixels with the origin at its top-left corner.
  static Sprite* create(const std::string& file, const Rect& rect);
  static Sprite* createWithTexture(Texture* texture);
  static Sprite* createWithTexture(Texture* texture, const Rect& rect);
  ~Sprite() override;
  bool init() override;
  const char* kindName() const override { return "Sprite"; }

  /// Replaces the picture. The texture rectangle (and so the sprite's size) stays as it was, so a
  /// sprite keeps the size of the picture it was made with, unless `resetRect` is set or the sprite
  /// had no picture; then it takes the whole new picture. A missing file leaves the picture as it is.
  void setTexture(const std::string& file, bool resetRect = false);
  void setTexture(Texture* texture, bool resetRect = false);
  Texture* getTexture() const { return texture_; }
  /// The picture's name (its file name for pictures from the cache); empty without a picture.
  const std::string& textureName() const;
  bool hasPicture() const { return texture_ != nullptr; }

  /// The part of the picture shown, in its pixels, origin top-left; the content size follows it.
  void setTextureRect(const Rect& rect);
  const Rect& getTextureRect() const { return rect_; }

  void setFlipX(bool f) { flipX_ = f; }
  void setFlipY(bool f) { flipY_ = f; }
  bool isFlipX() const { return flipX_; }
  bool isFlipY() const { return flipY_; }
  void setBlendMode(BlendMode b) { blend_ = b; }
  BlendMode getBlendMode() const { return blend_; }

  void draw(Renderer& r, const Affine& world) override;

 protected:
  bool initWithTexture(Texture* texture, const Rect& rect, bool wholePicture);
  void addOwnPictures(std::vector<const Texture*>& out) const override {
    if (texture_) out.push_back(texture_);
  }

  Texture* texture_ = nullptr;  // retained
  Rect rect_;
  bool flipX_ = false, flipY_ = false;
  BlendMode blend_ = BlendMode::Normal;
};

}  // namespace engine
