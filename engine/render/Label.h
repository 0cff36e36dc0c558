// A text label: a sprite whose picture is the text drawn with SDL_ttf (white, tinted by the node's
// colour and opacity like any sprite). Drawn texts are cached by font, size and text.
// Game thread only.
#pragma once
#include <string>

#include "engine/render/Sprite.h"

namespace engine {

class Label : public Sprite {
 public:
  /// `font` is a font file: an asset name, a path, or a name that can't be found, which falls back
  /// to the system's DejaVu Sans (one log line per such name). `size` is in design units.
  /// Never null; an empty text or an unusable font gives a label of size 0.
  static Label* create(const std::string& text, const std::string& font, float size);
  const char* kindName() const override { return "Label"; }
  void describe(NodeDescription& out) const override;

  /// Redraws the label with a new text (the size follows the text).
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  const std::string& getFontName() const { return font_; }
  float getFontSize() const { return size_; }

  /// Drops the cached text pictures no label shows any more.
  static void purgeCache();
  /// How many text pictures are cached.
  static int cachedCount();

 private:
  void redraw();
  std::string text_, font_;
  float size_ = 0;
};

}  // namespace engine
