// Render-to-texture: draw a node (with its children) into a picture of a given size and save it as
// a PNG in the writable directory (the saved scene picture). Shown in a scene, it draws its picture
// like a sprite. Game thread only.
#pragma once
#include <string>

#include "engine/core/Node.h"
#include "engine/render/PixelImage.h"

namespace engine {

class Renderer;
class Sprite;
class Texture;

class RenderTexture : public Node {
 public:
  /// A picture of width × height pixels; one pixel is one design unit while drawing into it.
  /// Null (with a log line) for a size below 1.
  static RenderTexture* create(int width, int height);
  ~RenderTexture() override;
  const char* kindName() const override { return "RenderTexture"; }

  /// Starts drawing into the picture, cleared to transparent.
  void begin();
  void beginWithClear(Color4B clear);
  /// Draws `node` and its visible children with the node's own transform (its parents' are not
  /// applied), as it would stand in a scene at the origin. Only between begin() and end().
  void visitNode(Node* node);
  /// Finishes the drawing started by begin().
  void end();

  /// Writes the picture as PNG: `name` in the writable directory (an absolute path as it is). The
  /// file has exactly the picture's size and is upright. False, with one log line, when nothing was
  /// captured (a renderer that cannot read pixels back) or the file cannot be written. Reports
  /// "picture PATH" on the events stream on success.
  bool saveToFile(const std::string& name);
  /// The picture's pixels (straight alpha, top row first); false when nothing was captured.
  bool readPixels(PixelImage& out);

  Texture* getTexture() const { return texture_; }
  /// The sprite that shows the picture when this node is in a scene.
  Sprite* getSprite() const { return sprite_; }
  /// The renderer to draw with; the director's when none is set.
  void setRenderer(Renderer* r) { renderer_ = r; }

 private:
  RenderTexture() = default;
  Renderer* activeRenderer() const;

  Texture* texture_ = nullptr;  // retained
  Sprite* sprite_ = nullptr;    // a child
  Renderer* renderer_ = nullptr;
  Renderer* drawingWith_ = nullptr;  // between begin() and end()
  bool captured_ = false;
};

}  // namespace engine
