// Texture atlas of a skeleton: the text .atlas file (old and 4.0 syntax) read into pages and named
// regions, each region knowing where its picture sits on its page and what whitespace was stripped.
// Reading is pure text work (any thread); loadPages() loads the page pictures (game thread only).
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Types.h"

namespace engine {
class Texture;
}

namespace engine::skel {

/// A picture, or part of one, as an attachment draws it: texture coordinates of its four corners
/// and the sizes needed to put back stripped whitespace.
struct TextureRegion {
  const Texture* texture = nullptr;  // null: the page picture is missing (nothing is drawn)
  bool premultiplied = false;        // the page's pixels carry premultiplied alpha
  /// Texture coordinates (v = 0 at the page's top row) of the picture's corners as it is meant to
  /// be seen: bottom-left, bottom-right, top-right, top-left.
  Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  float packedWidth = 0, packedHeight = 0;  // pixels kept on the page (unrotated)
  float originalWidth = 0, originalHeight = 0;  // pixels before whitespace was stripped
  float offsetX = 0, offsetY = 0;  // stripped pixels on the left and at the bottom

  /// Texture coordinate of a point given as fractions of the packed picture (x from the left,
  /// y from the top).
  Vec2 uvAt(float fx, float fyFromTop) const;
  /// A region covering a whole picture of the given pixel size.
  static TextureRegion wholePicture(const Texture* texture, float width, float height);
};

struct AtlasPage {
  std::string name;  // picture file, relative to the atlas file
  int width = 0, height = 0;  // 0 when the file gives no size (taken from the picture on load)
  std::string format = "RGBA8888";
  std::string minFilter = "Nearest", magFilter = "Nearest";
  std::string repeat = "none";
  bool premultiplied = false;
  float scale = 1;
  Texture* texture = nullptr;  // retained by the atlas once loaded
  std::vector<std::pair<std::string, std::string>> otherKeys;  // kept, not interpreted
};

struct AtlasRegion {
  std::string name;
  int page = 0;
  int x = 0, y = 0;            // top-left corner on the page, pixels, y down
  int width = 0, height = 0;   // packed size, unrotated
  int degrees = 0;             // stored turned counter-clockwise by 0, 90, 180 or 270
  int index = -1;
  std::vector<std::pair<std::string, std::string>> otherKeys;  // split, pad and unknown keys
  TextureRegion picture;
};

class Atlas {
 public:
  using Pages = std::vector<AtlasPage>;
  using Regions = std::vector<AtlasRegion>;

  Atlas() = default;
  Atlas(const Atlas&) = delete;
  Atlas& operator=(const Atlas&) = delete;
  ~Atlas();

  /// Reads atlas text; null and a one-line reason in `error` when it is malformed.
  static std::unique_ptr<Atlas> read(std::string_view text, std::string* error);

  /// Loads every page picture through the texture cache, `dir` being the atlas file's folder
  /// (empty or ending in '/'). A missing picture is logged by the cache; its regions draw nothing.
  void loadPages(const std::string& dir);

  /// The first region called `name`, or null.
  const AtlasRegion* findRegion(std::string_view name) const;
  const std::vector<AtlasPage>& pages() const { return pages_; }
  const std::vector<AtlasRegion>& regions() const { return regions_; }

 private:
  void updatePictures();

  Pages pages_;
  Regions regions_;
};

}  // namespace engine::skel
