/*
 * Reads the text description of packed pictures into pages and regions, and works out where the
 * regions' corners fall on their pages. Atlas::read runs an AtlasReader, which fills the atlas's
 * own lists line by line and stops at the first error, then calls updatePictures() for the texture
 * coordinates. loadPages() later gets the page textures from the TextureCache and calls
 * updatePictures() again, since a page without a stated size learns it only from its texture. The
 * atlas holds a reference on the textures it loaded until it is destroyed.
 */
#include "engine/skeleton/Atlas.h"

#include <charconv>
#include <cmath>

#include "engine/render/Texture.h"

namespace engine::skel {

// Blends along the top edge and the bottom edge, then between the two. The corners run
// bottom-left, bottom-right, top-right, top-left of the upright picture, so a region stored turned
// on its page needs no special case: (0, 0) gives uv[3] whatever the turn.
Vec2 TextureRegion::uvAt(float fx, float fyFromTop) const {
  Vec2 top = uv[3] + (uv[2] - uv[3]) * fx;
  Vec2 bottom = uv[0] + (uv[1] - uv[0]) * fx;
  return top + (bottom - top) * fyFromTop;
}

TextureRegion TextureRegion::wholePicture(const Texture* texture, float width, float height) {
  TextureRegion r;
  r.texture = texture;
  r.packedWidth = r.originalWidth = width;
  r.packedHeight = r.originalHeight = height;
  return r;
}

namespace {

// Pictures larger than this on a side are surely a corrupt file (and keep the arithmetic in range).
constexpr int kMaxPixels = 1 << 20;

// Returns a view into the same text, without copying. Dropping '\r' lets files with Windows line
// ends read the same.
std::string_view trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

// The result has at least one element, even for an empty value, which is why the key readers may
// use v[0] unchecked. "a,,b" gives three values, the middle one empty. They are views, so the text
// must outlive them.
std::vector<std::string_view> splitValues(std::string_view v) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    size_t comma = v.find(',', start);
    out.push_back(trim(v.substr(start, comma == std::string_view::npos ? v.npos : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

class AtlasReader {
 public:
  AtlasReader(Atlas::Pages& pages, Atlas::Regions& regions) : pages_(pages), regions_(regions) {}

  bool read(std::string_view text) {
    int page = -1;
    int region = -1;
    size_t pos = 0;
    while (pos <= text.size()) {
      size_t nl = text.find('\n', pos);
      std::string_view line = trim(text.substr(pos, nl == text.npos ? text.npos : nl - pos));
      ++line_;
      // Without a final newline, the position moves one past the size to end the loop; stopping at
      // the size itself would read one more, empty line.
      pos = nl == text.npos ? text.size() + 1 : nl + 1;
      if (line.empty()) {  // a blank line ends the page
        page = -1;
        region = -1;
        continue;
      }
      // A line without a colon is a name: of a page when none is open, otherwise of a region on
      // the open page. A line with one is a property of the innermost thing open, so "size" means
      // the page's before the first region name and the region's after it.
      size_t colon = line.find(':');
      if (colon == line.npos) {
        if (page < 0) {
          pages_.emplace_back();
          pages_.back().name = std::string(line);
          page = static_cast<int>(pages_.size()) - 1;
        } else {
          if (region >= 0 && !finishRegion(regions_.back())) return false;
          regions_.emplace_back();
          regions_.back().name = std::string(line);
          regions_.back().page = page;
          region = static_cast<int>(regions_.size()) - 1;
          sawPlace_ = sawOrig_ = false;
        }
        continue;
      }
      std::string_view key = trim(line.substr(0, colon));
      std::vector<std::string_view> values = splitValues(line.substr(colon + 1));
      if (region >= 0) {
        if (!regionKey(regions_.back(), key, values)) return false;
      } else if (page >= 0) {
        if (!pageKey(pages_.back(), key, values)) return false;
      } else {
        return fail("a property comes before any page name");
      }
    }
    if (!regions_.empty() && !finishRegion(regions_.back())) return false;
    if (pages_.empty()) return fail("no page");
    return true;
  }

  const std::string& error() const { return error_; }

 private:
  bool fail(const std::string& what) {
    error_ = "atlas line " + std::to_string(line_) + ": " + what;
    return false;
  }

  // Reads the first n values and ignores further ones. On failure `out` may be partly filled, so
  // callers copy from it only after success.
  bool ints(std::string_view key, const std::vector<std::string_view>& v, size_t n, int* out) {
    if (v.size() < n) return fail("\"" + std::string(key) + "\" needs " + std::to_string(n) + " numbers");
    for (size_t i = 0; i < n; ++i) {
      const char* b = v[i].data();
      const char* e = b + v[i].size();
      auto [p, ec] = std::from_chars(b, e, out[i]);
      // The whole value has to be used up, so "12px" is refused, and so is "+5", as from_chars
      // takes no plus sign. The error code is tested first because out[i] is not written when
      // parsing fails.
      if (ec != std::errc() || p != e || out[i] > kMaxPixels || out[i] < -kMaxPixels) {
        return fail("\"" + std::string(key) + "\" has a bad number \"" + std::string(v[i]) + "\"");
      }
    }
    return true;
  }

  bool boolean(std::string_view key, std::string_view v, bool& out) {
    if (v == "true") {
      out = true;
    } else if (v == "false") {
      out = false;
    } else {
      return fail("\"" + std::string(key) + "\" must be true or false");
    }
    return true;
  }

  // Copies an unknown key so that it outlives the text. Spaces around the commas are lost: "1, 2"
  // is kept as "1,2".
  static std::pair<std::string, std::string> keep(std::string_view key,
                                                  const std::vector<std::string_view>& v) {
    std::string joined;
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) joined += ",";
      joined += v[i];
    }
    return {std::string(key), joined};
  }

  bool pageKey(AtlasPage& p, std::string_view key, const std::vector<std::string_view>& v) {
    if (key == "size") {
      int wh[2];
      if (!ints(key, v, 2, wh)) return false;
      if (wh[0] <= 0 || wh[1] <= 0) return fail("page size must be positive");
      p.width = wh[0];
      p.height = wh[1];
    } else if (key == "format") {
      p.format = std::string(v[0]);
    } else if (key == "filter") {
      if (v.size() < 2) return fail("\"filter\" needs two values");
      p.minFilter = std::string(v[0]);
      p.magFilter = std::string(v[1]);
    } else if (key == "repeat") {
      p.repeat = std::string(v[0]);
    } else if (key == "pma") {
      return boolean(key, v[0], p.premultiplied);
    } else if (key == "scale") {
      float s = 0;
      auto [ptr, ec] = std::from_chars(v[0].data(), v[0].data() + v[0].size(), s);
      // from_chars also accepts "inf" and "nan", so the finite test is needed besides the sign
      // test.
      if (ec != std::errc() || ptr != v[0].data() + v[0].size() || !std::isfinite(s) || s <= 0) {
        return fail("\"scale\" must be a positive number");
      }
      p.scale = s;
    } else {
      p.otherKeys.push_back(keep(key, v));
    }
    return true;
  }

  bool regionKey(AtlasRegion& r, std::string_view key, const std::vector<std::string_view>& v) {
    int n[4];
    if (key == "xy") {
      if (!ints(key, v, 2, n)) return false;
      r.x = n[0];
      r.y = n[1];
      sawPlace_ = true;
    } else if (key == "size") {
      if (!ints(key, v, 2, n)) return false;
      r.width = n[0];
      r.height = n[1];
    } else if (key == "bounds") {
      // One key for what "xy" and "size" say in two; either form marks the region as placed, while
      // "size" alone does not.
      if (!ints(key, v, 4, n)) return false;
      r.x = n[0];
      r.y = n[1];
      r.width = n[2];
      r.height = n[3];
      sawPlace_ = true;
    } else if (key == "orig") {
      if (!ints(key, v, 2, n)) return false;
      r.picture.originalWidth = static_cast<float>(n[0]);
      r.picture.originalHeight = static_cast<float>(n[1]);
      sawOrig_ = true;
    } else if (key == "offset") {
      if (!ints(key, v, 2, n)) return false;
      r.picture.offsetX = static_cast<float>(n[0]);
      r.picture.offsetY = static_cast<float>(n[1]);
    } else if (key == "offsets") {
      // One key for "offset" followed by "orig": the offsets come first, then the original size.
      if (!ints(key, v, 4, n)) return false;
      r.picture.offsetX = static_cast<float>(n[0]);
      r.picture.offsetY = static_cast<float>(n[1]);
      r.picture.originalWidth = static_cast<float>(n[2]);
      r.picture.originalHeight = static_cast<float>(n[3]);
      sawOrig_ = true;
    } else if (key == "rotate") {
      if (v[0] == "true") {
        r.degrees = 90;
      } else if (v[0] == "false") {
        r.degrees = 0;
      } else {
        if (!ints(key, v, 1, n)) return false;
        if (n[0] != 0 && n[0] != 90 && n[0] != 180 && n[0] != 270) {
          return fail("\"rotate\" must be true, false, 0, 90, 180 or 270");
        }
        r.degrees = n[0];
      }
    } else if (key == "index") {
      if (!ints(key, v, 1, n)) return false;
      r.index = n[0];
    } else {
      r.otherKeys.push_back(keep(key, v));
    }
    return true;
  }

  // Relies on sawPlace_ and sawOrig_ still describing r, since they are reset when a region's name
  // is read. Without an original size the picture counts as untrimmed, so the packed size stands
  // for both. A size of zero passes; a negative one doesn't.
  bool finishRegion(AtlasRegion& r) {
    if (!sawPlace_) return fail("region \"" + r.name + "\" has no place on its page (xy or bounds)");
    if (r.width < 0 || r.height < 0) return fail("region \"" + r.name + "\" has a negative size");
    r.picture.packedWidth = static_cast<float>(r.width);
    r.picture.packedHeight = static_cast<float>(r.height);
    if (!sawOrig_) {
      r.picture.originalWidth = r.picture.packedWidth;
      r.picture.originalHeight = r.picture.packedHeight;
    }
    return true;
  }

  Atlas::Pages& pages_;
  Atlas::Regions& regions_;
  std::string error_;
  int line_ = 0;
  bool sawPlace_ = false, sawOrig_ = false;
};

}  // namespace

std::unique_ptr<Atlas> Atlas::read(std::string_view text, std::string* error) {
  auto atlas = std::unique_ptr<Atlas>(new Atlas());
  // The reader writes straight into the new atlas, so on failure the half-filled one is simply
  // discarded.
  AtlasReader reader(atlas->pages_, atlas->regions_);
  if (!reader.read(text)) {
    if (error) *error = reader.error();
    return nullptr;
  }
  atlas->updatePictures();
  return atlas;
}

Atlas::~Atlas() {
  for (AtlasPage& p : pages_) {
    if (p.texture) p.texture->release();
  }
}

void Atlas::loadPages(const std::string& dir) {
  for (AtlasPage& p : pages_) {
    // Pages that already have a texture are skipped, so calling this again retries only those that
    // failed and takes no second reference.
    if (p.texture) continue;
    // The folder and name are joined as they are, so a non-empty `dir` has to end with its
    // separator.
    Texture* t = TextureCache::shared().addImage(dir + p.name);
    if (!t) continue;
    // The cache drops pictures nobody else holds; this reference keeps the page's alive and is
    // given back in the destructor.
    t->retain();
    p.texture = t;
    if (p.width == 0 || p.height == 0) {
      p.width = t->width();
      p.height = t->height();
    }
  }
  updatePictures();
}

// Searches in file order, so the first of several regions with the same name is found; null when
// there is none.
const AtlasRegion* Atlas::findRegion(std::string_view name) const {
  for (const AtlasRegion& r : regions_) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

void Atlas::updatePictures() {
  for (AtlasRegion& r : regions_) {
    const AtlasPage& p = pages_[static_cast<size_t>(r.page)];
    r.picture.texture = p.texture;
    r.picture.premultiplied = p.premultiplied;
    // The texture is linked even when the size is unknown; the coordinates then wait for a later
    // call.
    if (p.width <= 0 || p.height <= 0) continue;
    // A region turned by a quarter occupies its height across the page and its width down it.
    bool quarter = r.degrees == 90 || r.degrees == 270;
    float pw = static_cast<float>(p.width), ph = static_cast<float>(p.height);
    float u1 = static_cast<float>(r.x) / pw, v1 = static_cast<float>(r.y) / ph;
    float u2 = static_cast<float>(r.x + (quarter ? r.height : r.width)) / pw;
    float v2 = static_cast<float>(r.y + (quarter ? r.width : r.height)) / ph;
    // The footprint's corners counter-clockwise from bottom-left; turning the picture by k quarter
    // turns counter-clockwise carries its corner i onto footprint corner i + k.
    const Vec2 footprint[4] = {{u1, v2}, {u2, v2}, {u2, v1}, {u1, v1}};
    // Reading admits only 0, 90, 180 and 270 degrees, so k is 0 to 3. Take a 30 by 40 region at
    // (10, 20), turned by 90 on a 100 by 200 page: it covers 40 across and 30 down, so u runs from
    // 0.1 to 0.5 and v from 0.1 to 0.25. With k = 1, uv[0], the picture's bottom-left, takes
    // footprint[1] = (0.5, 0.25), and uv[3] wraps round to footprint[0].
    int k = r.degrees / 90;
    for (int i = 0; i < 4; ++i) r.picture.uv[i] = footprint[(i + k) % 4];
  }
}

}  // namespace engine::skel
