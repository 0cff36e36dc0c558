/*
 * Turns skeleton JSON, as text or already parsed, into a SkeletonData with its numbers checked,
 * its names resolved to indices and its lengths scaled. Reader walks the top level once in a fixed
 * order, header, bones, slots, skins, linked meshes, events, animations, because each step looks
 * things up in what earlier steps stored. Each step returns false on the first problem; the
 * message sits in Reader::error and the caller gets null instead of partly built data. Timelines
 * of different shapes share one key reader, which is handed a small function that reads the values
 * of a single key. Files from several format generations are accepted, told apart partly by the
 * header's major version and partly by which fields are present.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/skeleton/Animation.h"

namespace engine::skel {
namespace {

// ordered_json keeps animations and skins in file order (the viewer plays them in that order).
using Json = nlohmann::ordered_json;

// No skeleton of any size comes near these; beyond them the file is corrupt, and staying inside
// keeps every conversion to float and int well defined.
constexpr double kMaxNumber = 1e7;
constexpr size_t kMaxVertices = 65535;  // mesh indices are 16-bit
// Levels below this are skipped without an error, which bounds the recursion of scanTimes on
// deeply nested input.
constexpr int kMaxScanDepth = 8;

// Second pass over text the parser refused, to say where and why.
struct ErrorFinder : nlohmann::json_sax<Json> {
  // Stays empty if the second pass reports no error; read() then calls the text truncated.
  std::string message;
  // This and the other value callbacks return true, which tells the library to keep going;
  // parse_error alone returns false and ends the pass.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    message = ex.what();
    // Drop the library's "[json.exception.parse_error.101] " tag.
    size_t tag = message.find("] ");
    // The tag goes only when the message really starts with it; tag + 2 takes the closing bracket
    // and the space as well.
    if (message.rfind("[json", 0) == 0 && tag != std::string::npos) message.erase(0, tag + 2);
    return false;
  }
};

// Null means the key is absent or `o` is not an object. A key whose value is JSON null still gives
// a pointer, so callers test is_null() themselves. The pointer leads into the document and lasts
// as long as it does.
const Json* find(const Json& o, const char* key) {
  if (!o.is_object()) return nullptr;
  auto it = o.find(key);
  return it == o.end() ? nullptr : &*it;
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// Returns −1 for a character that is not a hex digit, which parseHexColor relies on to refuse the
// whole text.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "RRGGBB" or "RRGGBBAA" (a missing alpha is opaque).
bool parseHexColor(const std::string& s, Color& out) {
  if (s.size() != 6 && s.size() != 8) return false;
  // Alpha starts at 1 and is overwritten only when a fourth pair of digits exists. `out` is
  // assigned after all pairs have passed, so a refused text leaves it as it was.
  float ch[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < s.size() / 2; ++i) {
    int hi = hexDigit(s[2 * i]), lo = hexDigit(s[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    // Two digits make 0–255, mapped to 0–1: "80" gives 8 × 16 + 0 = 128, so 128 / 255 ≈ 0.502.
    ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

// Rotation keys of the older files turn the short way: the step to the next key is wrapped into
// (−180°, 180°].
float wrapDegrees(float d) { return d - 360.0f * std::ceil((d - 180.0f) / 360.0f); }

// A key's curve as written in the file. It can't be turned into absolute control points until the
// next key's time and value are known, so readCurveTimeline collects these first and converts them
// in a second loop.
struct RawCurve {
  CurveType type = CurveType::Linear;
  bool normalised = false;  // control points as 0–1 fractions of the segment (files before 4.0)
  // Empty unless the type is Bezier. Groups of four: first control point's time and value, then
  // the second's. One group serves all channels when normalised, otherwise there is one group per
  // channel.
  std::vector<float> numbers;
};

// A linked mesh waiting for its parent's shape. Skins and meshes may be named before they appear
// in the file, so links are resolved after all skins are read.
struct PendingLink {
  // Not owned: the mesh itself sits behind a unique_ptr in SkeletonData::attachments, so this
  // pointer stays good while that vector grows.
  MeshAttachment* mesh;
  int slot;
  // `context` is the error prefix of the place where the link was read, kept because linkMeshes
  // reports problems long after that.
  std::string parent, skin, context;
};

// Reads one document. The name maps, the header's major version, pending links and error are not
// reset between reads, so each call of readSkeletonJson makes a new Reader.
class Reader {
 public:
  Reader(std::shared_ptr<const Atlas> atlas, float scale) : atlas_(std::move(atlas)), scale_(scale) {}

  std::shared_ptr<SkeletonData> read(std::string_view text) {
    // The last argument turns exceptions off: bad text gives a discarded value, which is then
    // parsed a second time to find the reason. Good text is parsed once.
    Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
      ErrorFinder finder;
      Json::sax_parse(text.begin(), text.end(), &finder);
      fail("not valid JSON (" + (finder.message.empty() ? std::string("truncated") : finder.message) + ")");
      return nullptr;
    }
    return read(root);
  }

  // Reads from a tree that it leaves unchanged, so one parsed document can serve many reads with a
  // different scale or atlas.
  std::shared_ptr<SkeletonData> read(const Json& root) {
    if (!root.is_object()) {
      fail("the top level is not an object");
      return nullptr;
    }
    // A NaN or infinite scale would spread to each scaled length after the per-field range checks
    // have passed, so it is refused before anything is read.
    if (!std::isfinite(scale_)) {
      fail("the scale is not a number");
      return nullptr;
    }
    d_ = std::make_shared<SkeletonData>();
    d_->atlas = atlas_;
    // The order matters: the header sets the major version that curves and rotations depend on,
    // slots look up bones, skins look up slots and count bones, links need all skins, and
    // animations refer to bones, slots and events. The || chain stops at the first failure.
    if (!readHeader(root) || !readBones(root) || !readSlots(root) || !readSkins(root) ||
        !linkMeshes() || !readEvents(root) || !readAnimations(root)) {
      return nullptr;
    }
    return d_;
  }

  std::string error;

 private:
  // Returns false so that a reader can write `return fail(...)`. The first message wins, so a
  // caller that adds a failure of its own can't hide the original cause.
  bool fail(const std::string& msg) {
    if (error.empty()) error = msg;
    return false;
  }

  // --- field access (every reader checks the type before it reads) ------------------------------

  bool number(const Json& o, const char* key, float def, float& out, const std::string& ctx) {
    const Json* v = find(o, key);
    // JSON null counts as a missing field and gives the default; a value of the wrong type is an
    // error. The other field readers follow the same rule.
    if (!v || v->is_null()) {
      out = def;
      return true;
    }
    return toFloat(*v, out, ctx + " \"" + key + "\"");
  }

  bool toFloat(const Json& v, float& out, const std::string& what) {
    if (!v.is_number()) return fail(what + " must be a number");
    double d = v.get<double>();
    // The check is made on the double, before narrowing. With the magnitude held to kMaxNumber,
    // the later conversions to int can't overflow.
    if (!std::isfinite(d) || std::fabs(d) > kMaxNumber) return fail(what + " is out of range");
    out = static_cast<float>(d);
    return true;
  }

  bool text(const Json& o, const char* key, const std::string& def, std::string& out,
            const std::string& ctx) {
    const Json* v = find(o, key);
    if (!v || v->is_null()) {
      out = def;
      return true;
    }
    if (!v->is_string()) return fail(ctx + " \"" + key + "\" must be text");
    out = v->get_ref<const std::string&>();
    return true;
  }

  bool flag(const Json& o, const char* key, bool def, bool& out, const std::string& ctx) {
    const Json* v = find(o, key);
    if (!v || v->is_null()) {
      out = def;
      return true;
    }
    if (!v->is_boolean()) return fail(ctx + " \"" + key + "\" must be true or false");
    out = v->get<bool>();
    return true;
  }

  // Missing, null and empty text all give `def`; any other text has to be 6 or 8 hex digits.
  bool color(const Json& o, const char* key, Color def, Color& out, const std::string& ctx) {
    std::string s;
    if (!text(o, key, "", s, ctx)) return false;
    if (s.empty()) {
      out = def;
      return true;
    }
    if (!parseHexColor(s, out)) return fail(ctx + " \"" + key + "\" is not a colour like FFFFFFFF");
    return true;
  }

  // A missing time means 0. Text is caught before number() sees it so that the message can name
  // the real cause, an old file layout, rather than a wrong type.
  bool time(const Json& key, float& out, const std::string& ctx) {
    const Json* t = find(key, "time");
    if (t && t->is_string()) {
      return fail(ctx + " gives its time as text: files from before version 1.0 are not supported");
    }
    if (!number(key, "time", 0, out, ctx)) return false;
    if (out < 0) return fail(ctx + " has a negative time");
    return true;
  }

  // Null comes back both for an absent list and for a wrong type; `ok` tells them apart, so
  // callers check `ok` before they treat null as "nothing there". table() works the same way for
  // objects.
  const Json* list(const Json& o, const char* key, const std::string& ctx, bool& ok) {
    ok = true;
    const Json* v = find(o, key);
    if (!v || v->is_null()) return nullptr;
    if (!v->is_array()) ok = fail(ctx + " \"" + key + "\" must be a list");
    return ok ? v : nullptr;
  }

  const Json* table(const Json& o, const char* key, const std::string& ctx, bool& ok) {
    ok = true;
    const Json* v = find(o, key);
    if (!v || v->is_null()) return nullptr;
    if (!v->is_object()) ok = fail(ctx + " \"" + key + "\" must be an object");
    return ok ? v : nullptr;
  }

  // --- header, bones, slots -------------------------------------------------------------------

  bool readHeader(const Json& root) {
    bool ok;
    const Json* h = table(root, "skeleton", "the file's", ok);
    if (!ok) return false;
    // With no header the version stays empty and the major version keeps its initial value, so the
    // file is read with the older layouts for curves and rotations.
    if (!h) return true;
    const std::string ctx = "the header's";
    if (!text(*h, "spine", "", d_->version, ctx)) return false;
    if (!d_->version.empty()) {
      int parts[2] = {0, 0};
      size_t i = 0;
      // Reads the leading "major.minor" digits: "3.8.99" gives 3, then 8, and the rest is ignored.
      // "4" alone passes, since a missing dot ends the loop, while "4." fails because no digit
      // follows the dot. The limit of four digits per part keeps the sum far inside an int.
      for (int p = 0; p < 2; ++p) {
        size_t start = i;
        while (i < d_->version.size() && i - start < 4 && d_->version[i] >= '0' && d_->version[i] <= '9') {
          parts[p] = parts[p] * 10 + (d_->version[i] - '0');
          ++i;
        }
        if (i == start) return fail("unknown exporter version " + inQuotes(d_->version));
        if (p == 0 && (i >= d_->version.size() || d_->version[i] != '.')) break;
        ++i;
      }
      major_ = parts[0];
    }
    if (!number(*h, "x", 0, d_->x, ctx) || !number(*h, "y", 0, d_->y, ctx) ||
        !number(*h, "width", 0, d_->width, ctx) || !number(*h, "height", 0, d_->height, ctx) ||
        !number(*h, "fps", 30, d_->fps, ctx)) {
      return false;
    }
    // Positions and sizes follow the import scale; fps is a rate and does not.
    d_->x *= scale_;
    d_->y *= scale_;
    d_->width *= scale_;
    d_->height *= scale_;
    return true;
  }

  bool readBones(const Json& root) {
    bool ok;
    const Json* bones = list(root, "bones", "the file's", ok);
    if (!ok) return false;
    if (!bones) return fail("the file has no \"bones\" list");
    for (const Json& b : *bones) {
      std::string ctx = "bone " + std::to_string(d_->bones.size());
      if (!b.is_object()) return fail(ctx + " is not an object");
      BoneData bd;
      // The index equals the bone's position in the vector, which lets parents, slots, timelines
      // and mesh weights refer to bones by number.
      bd.index = static_cast<int>(d_->bones.size());
      if (!text(b, "name", "", bd.name, ctx)) return false;
      if (bd.name.empty()) return fail(ctx + " has no name");
      ctx = "bone " + inQuotes(bd.name);
      // Later parts of the file refer to bones by name, so a duplicate would make those references
      // ambiguous.
      if (boneIndex_.count(bd.name)) return fail(ctx + " is named twice");
      std::string parent;
      if (!text(b, "parent", "", parent, ctx)) return false;
      if (!parent.empty()) {
        // The bone's own name enters the map at the end of its turn. A bone can therefore name
        // neither itself nor a later one as parent, which gives each parent a lower index than its
        // children and rules out cycles.
        auto it = boneIndex_.find(parent);
        if (it == boneIndex_.end()) {
          return fail(ctx + " names an unknown parent " + inQuotes(parent) + " (parents come first)");
        }
        bd.parent = it->second;
      }
      if (!number(b, "length", 0, bd.length, ctx) || !number(b, "x", 0, bd.x, ctx) ||
          !number(b, "y", 0, bd.y, ctx) || !number(b, "rotation", 0, bd.rotation, ctx) ||
          !number(b, "scaleX", 1, bd.scaleX, ctx) || !number(b, "scaleY", 1, bd.scaleY, ctx) ||
          !number(b, "shearX", 0, bd.shearX, ctx) || !number(b, "shearY", 0, bd.shearY, ctx)) {
        return false;
      }
      // Only lengths are scaled. Rotation, shear and the scale factors are free of units of length
      // and stay as written.
      bd.length *= scale_;
      bd.x *= scale_;
      bd.y *= scale_;
      if (!readInherit(b, bd.inherit, ctx)) return false;
      boneIndex_[bd.name] = bd.index;
      d_->bones.push_back(std::move(bd));
    }
    return true;
  }

  // Tries the newest spelling first, then the older one, then the pair of switches. A bone with
  // none of them ends up Normal, as both switches default to true.
  bool readInherit(const Json& b, Inherit& out, const std::string& ctx) {
    std::string mode;
    // 4.2 calls it `inherit`, 3.5 to 4.1 `transform`.
    const char* key = find(b, "inherit") ? "inherit" : "transform";
    if (!text(b, key, "", mode, ctx)) return false;
    if (!mode.empty()) {
      static const std::pair<const char*, Inherit> kModes[] = {
          {"normal", Inherit::Normal},
          {"onlyTranslation", Inherit::OnlyTranslation},
          {"noRotationOrReflection", Inherit::NoRotationOrReflection},
          {"noScale", Inherit::NoScale},
          {"noScaleOrReflection", Inherit::NoScaleOrReflection},
      };
      for (const auto& [name, m] : kModes) {
        if (mode == name) {
          out = m;
          return true;
        }
      }
      return fail(ctx + " has an unknown inherit mode " + inQuotes(mode));
    }
    // Before 3.5 two switches said the same.
    bool rotation = true, scale = true;
    if (!flag(b, "inheritRotation", true, rotation, ctx) || !flag(b, "inheritScale", true, scale, ctx)) {
      return false;
    }
    // The switches map onto the modes by what is still inherited: both on is Normal, scale alone
    // is NoRotationOrReflection, rotation alone is NoScale, neither is OnlyTranslation.
    if (rotation && scale) {
      out = Inherit::Normal;
    } else if (scale) {
      out = Inherit::NoRotationOrReflection;
    } else if (rotation) {
      out = Inherit::NoScale;
    } else {
      out = Inherit::OnlyTranslation;
    }
    return true;
  }

  bool readSlots(const Json& root) {
    bool ok;
    const Json* slots = list(root, "slots", "the file's", ok);
    if (!ok) return false;
    if (!slots) return true;
    for (const Json& s : *slots) {
      std::string ctx = "slot " + std::to_string(d_->slots.size());
      if (!s.is_object()) return fail(ctx + " is not an object");
      SlotData sd;
      sd.index = static_cast<int>(d_->slots.size());
      if (!text(s, "name", "", sd.name, ctx)) return false;
      if (sd.name.empty()) return fail(ctx + " has no name");
      ctx = "slot " + inQuotes(sd.name);
      if (slotIndex_.count(sd.name)) return fail(ctx + " is named twice");
      std::string bone;
      if (!text(s, "bone", "", bone, ctx)) return false;
      // An absent bone leaves the name empty. Bones with empty names are refused, so the lookup
      // fails here and a slot can't end up without a bone.
      auto it = boneIndex_.find(bone);
      if (it == boneIndex_.end()) return fail(ctx + " names an unknown bone " + inQuotes(bone));
      sd.bone = it->second;
      if (!color(s, "color", Color{}, sd.color, ctx)) return false;
      // Having the key is what switches hasDark on: a null or empty value gives black. The alpha
      // is set to 1 whatever the text said, so an eight-digit dark colour loses its last pair.
      if (find(s, "dark")) {
        if (!color(s, "dark", Color{0, 0, 0, 1}, sd.dark, ctx)) return false;
        sd.dark.a = 1;
        sd.hasDark = true;
      }
      if (!text(s, "attachment", "", sd.attachment, ctx)) return false;
      std::string blend;
      if (!text(s, "blend", "normal", blend, ctx)) return false;
      if (blend == "normal") {
        sd.blend = SlotBlend::Normal;
      } else if (blend == "additive") {
        sd.blend = SlotBlend::Additive;
      } else if (blend == "multiply") {
        sd.blend = SlotBlend::Multiply;
      } else if (blend == "screen") {
        sd.blend = SlotBlend::Screen;
      } else {
        return fail(ctx + " has an unknown blend mode " + inQuotes(blend));
      }
      // Registered under the index the slot is about to take in the vector; skins, slot timelines
      // and draw order keys find it through this map.
      slotIndex_[sd.name] = sd.index;
      d_->slots.push_back(std::move(sd));
    }
    return true;
  }

  int slotNamed(const std::string& name) const {
    auto it = slotIndex_.find(name);
    return it == slotIndex_.end() ? -1 : it->second;
  }

  int boneNamed(const std::string& name) const {
    auto it = boneIndex_.find(name);
    return it == boneIndex_.end() ? -1 : it->second;
  }

  // --- skins and attachments ------------------------------------------------------------------

  bool readSkins(const Json& root) {
    const Json* skins = find(root, "skins");
    if (!skins || skins->is_null()) return true;
    if (skins->is_object()) {  // up to 3.7: {skin: {slot: {key: attachment}}}
      for (auto it = skins->begin(); it != skins->end(); ++it) {
        if (!readSkin(it.key(), &it.value())) return false;
      }
      return true;
    }
    if (!skins->is_array()) return fail("the file's \"skins\" must be a list or an object");
    for (const Json& s : *skins) {  // 3.8 on: [{name, attachments}]
      if (!s.is_object()) return fail("a skin is not an object");
      std::string name;
      if (!text(s, "name", "", name, "a skin's")) return false;
      if (name.empty()) return fail("a skin has no name");
      bool ok;
      const Json* atts = table(s, "attachments", "skin " + inQuotes(name), ok);
      // A skin without attachments gives a null table with `ok` still true, and readSkin then
      // registers it as an empty skin.
      if (!ok || !readSkin(name, atts)) return false;
    }
    return true;
  }

  bool readSkin(const std::string& name, const Json* slots) {
    std::string ctx = "skin " + inQuotes(name);
    // Skins are looked up by name, both here and when meshes are linked, so a second skin with the
    // same name is refused.
    if (d_->findSkin(name)) return fail(ctx + " is named twice");
    auto skin = std::make_unique<Skin>();
    skin->name = name;
    if (slots) {
      if (!slots->is_object()) return fail(ctx + " must be an object of slots");
      for (auto s = slots->begin(); s != slots->end(); ++s) {
        int slot = slotNamed(s.key());
        if (slot < 0) return fail(ctx + " names an unknown slot " + inQuotes(s.key()));
        if (!s.value().is_object()) return fail(ctx + ", slot " + inQuotes(s.key()) + " must be an object");
        for (auto a = s.value().begin(); a != s.value().end(); ++a) {
          std::string actx = ctx + ", attachment " + inQuotes(a.key());
          const Attachment* att = readAttachment(a.value(), a.key(), slot, actx);
          if (!att) return false;
          // The skin stores a plain pointer; keep() has already given the attachment to the
          // skeleton data, which owns it. The key is the entry's name in the file, which can
          // differ from the attachment's own name.
          skin->attachments[{slot, a.key()}] = att;
        }
      }
    }
    // The address is that of the Skin object, not of its unique_ptr, so it stays valid after the
    // move into the vector below.
    if (name == "default") d_->defaultSkin = skin.get();
    d_->skins.push_back(std::move(skin));
    return true;
  }

  bool picture(const std::string& path, float width, float height, TextureRegion& out,
               const std::string& ctx) {
    // Without an atlas no picture is looked up and the region is made from the attachment's own
    // scaled size, so a missing picture is an error only when an atlas was given.
    if (!atlas_) {
      out = TextureRegion::wholePicture(nullptr, width, height);
      return true;
    }
    const AtlasRegion* r = atlas_->findRegion(path);
    if (!r) return fail(ctx + " needs the picture " + inQuotes(path) + ", which the atlas does not have");
    out = r->picture;
    return true;
  }

  // Hands ownership to the skeleton data and returns the plain pointer that skins store. The
  // vector holds unique_ptrs, so its growth moves the handles and leaves the attachments where
  // they are.
  const Attachment* keep(std::unique_ptr<Attachment> a) {
    d_->attachments.push_back(std::move(a));
    return d_->attachments.back().get();
  }

  // Reads one attachment and returns the kept pointer, or null once an error is recorded. In
  // `return fail(...), nullptr` the comma runs fail for its message and then yields the null
  // pointer.
  const Attachment* readAttachment(const Json& a, const std::string& key, int slot,
                                   const std::string& ctx) {
    if (!a.is_object()) return fail(ctx + " is not an object"), nullptr;
    std::string type, name, path;
    // The fallbacks form a chain, so the order of the calls matters: name defaults to the key,
    // path to the name. Key "arm" with name "arm2" and no path looks for the picture "arm2".
    if (!text(a, "type", "region", type, ctx) || !text(a, "name", key, name, ctx) ||
        !text(a, "path", name, path, ctx)) {
      return nullptr;
    }
    if (type == "region") {
      auto r = std::make_unique<RegionAttachment>();
      r->name = name;
      r->path = path;
      if (!number(a, "x", 0, r->x, ctx) || !number(a, "y", 0, r->y, ctx) ||
          !number(a, "rotation", 0, r->rotation, ctx) || !number(a, "scaleX", 1, r->scaleX, ctx) ||
          !number(a, "scaleY", 1, r->scaleY, ctx) || !number(a, "width", 32, r->width, ctx) ||
          !number(a, "height", 32, r->height, ctx) || !color(a, "color", Color{}, r->color, ctx)) {
        return nullptr;
      }
      // Scaling has to come before picture(), which may take its size from these fields, and
      // before updateQuad(), which works out the corners from the size, the placement and the
      // region.
      r->x *= scale_;
      r->y *= scale_;
      r->width *= scale_;
      r->height *= scale_;
      if (!picture(path, r->width, r->height, r->region, ctx)) return nullptr;
      r->updateQuad();
      return keep(std::move(r));
    }
    if (type == "mesh" || type == "skinnedmesh" || type == "weightedmesh" || type == "linkedmesh") {
      auto m = std::make_unique<MeshAttachment>();
      m->name = name;
      m->path = path;
      if (!color(a, "color", Color{}, m->color, ctx) || !number(a, "width", 0, m->width, ctx) ||
          !number(a, "height", 0, m->height, ctx)) {
        return nullptr;
      }
      m->width *= scale_;
      m->height *= scale_;
      if (!picture(path, m->width, m->height, m->region, ctx)) return nullptr;
      // A linked mesh has its own colour, size and picture but no shape yet. It is kept now so
      // that its skin can point to it, and updateUVs() waits for linkMeshes, as the uvs come from
      // the parent.
      if (type == "linkedmesh") {
        PendingLink link{m.get(), slot, "", "", ctx};
        // The skin defaults to "default", and the parent is later looked up in the same slot as
        // the linked mesh.
        if (!text(a, "parent", "", link.parent, ctx) || !text(a, "skin", "default", link.skin, ctx)) {
          return nullptr;
        }
        if (link.parent.empty()) return fail(ctx + " is a linked mesh without a parent"), nullptr;
        links_.push_back(std::move(link));
        return keep(std::move(m));
      }
      if (!readMesh(a, *m, ctx)) return nullptr;
      m->updateUVs();
      return keep(std::move(m));
    }
    if (type == "boundingbox" || type == "path" || type == "point" || type == "clipping") {
      // These kinds keep just their name and type. Having them in the skin means that a lookup by
      // key finds an entry instead of nothing.
      auto o = std::make_unique<OtherAttachment>();
      o->name = name;
      return keep(std::move(o));
    }
    return fail(ctx + " has an unknown type " + inQuotes(type)), nullptr;
  }

  // Unlike the optional fields, the list has to be present, though it may be empty.
  bool numbers(const Json& o, const char* key, std::vector<float>& out, const std::string& ctx) {
    bool ok;
    const Json* v = list(o, key, ctx, ok);
    if (!ok) return false;
    if (!v) return fail(ctx + " has no \"" + key + "\"");
    out.clear();
    out.reserve(v->size());
    for (const Json& n : *v) {
      float f;
      if (!toFloat(n, f, ctx + " \"" + key + "\" entry")) return false;
      out.push_back(f);
    }
    return true;
  }

  bool readMesh(const Json& a, MeshAttachment& m, const std::string& ctx) {
    if (!numbers(a, "uvs", m.regionUVs, ctx)) return false;
    if (m.regionUVs.size() % 2 != 0) return fail(ctx + " has an odd number of uvs");
    // The limit makes the highest corner index 65534, which fits the 16-bit triangle list.
    if (m.regionUVs.size() / 2 > kMaxVertices) return fail(ctx + " has too many vertices");
    m.vertexCount = static_cast<int>(m.regionUVs.size() / 2);
    std::vector<float> tri;
    if (!numbers(a, "triangles", tri, ctx)) return false;
    if (tri.size() % 3 != 0) return fail(ctx + " has a triangle list that is not a multiple of 3");
    for (float t : tri) {
      // Corners arrive as floats, which hold whole numbers of this size exactly. With 4 vertices 0
      // to 3 pass, while −1, 4 and 1.5 are refused, so the cast below loses nothing.
      if (t < 0 || t >= static_cast<float>(m.vertexCount) || t != std::floor(t)) {
        return fail(ctx + " has a triangle corner that is not one of its vertices");
      }
      m.triangles.push_back(static_cast<uint16_t>(t));
    }
    float hull = 0;
    if (!number(a, "hull", 0, hull, ctx)) return false;
    m.hullLength = static_cast<int>(hull);
    std::vector<float> v;
    if (!numbers(a, "vertices", v, ctx)) return false;
    // The layout is told from the length alone. Plain data has 2 numbers per vertex, as the uvs
    // do, while a weighted vertex with at least one bone takes 5 or more.
    if (v.size() == m.regionUVs.size()) {  // plain x, y in the slot bone's space
      for (float& f : v) f *= scale_;
      m.vertices = std::move(v);
      return true;
    }
    // Weighted: per vertex a count n, then n × (bone index, x, y, weight).
    size_t i = 0;
    const int boneCount = static_cast<int>(d_->bones.size());
    for (int vertex = 0; vertex < m.vertexCount; ++vertex) {
      if (i >= v.size()) return fail(ctx + " has fewer weighted vertices than uvs");
      // The count is checked against the number of bones before it is cast and used as the loop
      // limit. Example at scale 1: 2, 0, 10, 20, 0.25, 1, 5, 6, 0.75 is one vertex on two bones;
      // it appends 2, 0, 1 to `bones` and 10, 20, 0.25, 5, 6, 0.75 to `vertices`.
      float n = v[i++];
      if (n < 0 || n > static_cast<float>(boneCount) || n != std::floor(n)) {
        return fail(ctx + " has a bad bone count in its vertices");
      }
      m.bones.push_back(static_cast<int>(n));
      for (int k = 0; k < static_cast<int>(n); ++k) {
        // The whole group of four has to be there before any of it is read.
        if (i + 4 > v.size()) return fail(ctx + " has fewer weighted vertices than uvs");
        float bone = v[i];
        if (bone < 0 || bone >= static_cast<float>(boneCount) || bone != std::floor(bone)) {
          return fail(ctx + " weights a vertex to a bone that does not exist");
        }
        m.bones.push_back(static_cast<int>(bone));
        // The offsets from the bone are lengths and are scaled; the weight two lines below is a
        // share and is not.
        m.vertices.push_back(v[i + 1] * scale_);
        m.vertices.push_back(v[i + 2] * scale_);
        m.vertices.push_back(v[i + 3]);
        i += 4;
      }
    }
    // Left-over numbers mean that the counts and the data disagree, so the mesh is refused rather
    // than cut short.
    if (i != v.size()) return fail(ctx + " has more vertex data than its uvs need");
    return true;
  }

  bool linkMeshes() {
    // A linked mesh takes its shape from a parent mesh, which may itself be linked.
    std::vector<PendingLink> pending = std::move(links_);
    // Works in rounds. Each round fills the meshes whose parent is not itself in the round and
    // leaves the rest for the next one. If A links to B and B to a plain mesh, the first round
    // fills B and the second A.
    while (!pending.empty()) {
      std::vector<PendingLink> later;
      for (PendingLink& link : pending) {
        const Skin* skin = d_->findSkin(link.skin);
        if (!skin) return fail(link.context + " names an unknown skin " + inQuotes(link.skin));
        const Attachment* p = skin->find(link.slot, link.parent);
        if (!p || p->type != AttachmentType::Mesh) {
          return fail(link.context + " names an unknown parent mesh " + inQuotes(link.parent));
        }
        const auto* parent = static_cast<const MeshAttachment*>(p);
        // Compares against the whole round, including links already filled in it, so a child may
        // wait one round longer than strictly needed. Entries moved to `later` still match,
        // because moving a PendingLink copies its plain mesh pointer.
        bool parentPending = std::any_of(pending.begin(), pending.end(),
                                         [&](const PendingLink& o) { return o.mesh == parent; });
        if (parentPending) {
          later.push_back(std::move(link));
          continue;
        }
        MeshAttachment& m = *link.mesh;
        m.vertexCount = parent->vertexCount;
        m.regionUVs = parent->regionUVs;
        m.triangles = parent->triangles;
        m.hullLength = parent->hullLength;
        m.vertices = parent->vertices;
        m.bones = parent->bones;
        // The parent's `uvs` can't be copied along with the rest: they are page coordinates, and
        // this mesh may show a different picture.
        m.updateUVs();
      }
      // A round that fills nothing would repeat forever. It can only happen when the remaining
      // links lead back to one another, a mesh that names itself included.
      if (later.size() == pending.size()) return fail(later.front().context + " links in a circle");
      pending = std::move(later);
    }
    return true;
  }

  // --- events and animations ------------------------------------------------------------------

  bool readEvents(const Json& root) {
    bool ok;
    const Json* events = table(root, "events", "the file's", ok);
    if (!ok) return false;
    if (!events) return true;
    for (auto it = events->begin(); it != events->end(); ++it) {
      std::string ctx = "event " + inQuotes(it.key());
      if (!it.value().is_object()) return fail(ctx + " is not an object");
      EventData e;
      e.name = it.key();
      float i = 0;
      if (!number(it.value(), "int", 0, i, ctx) || !number(it.value(), "float", 0, e.floatValue, ctx) ||
          !text(it.value(), "string", "", e.stringValue, ctx) || !text(it.value(), "audio", "", e.audio, ctx)) {
        return false;
      }
      // Passing through a float costs whole numbers nothing, since kMaxNumber lies below 2^24 =
      // 16777216; a fraction is cut off towards zero.
      e.intValue = static_cast<int>(i);
      d_->events.push_back(std::move(e));
    }
    return true;
  }

  bool readAnimations(const Json& root) {
    bool ok;
    const Json* anims = table(root, "animations", "the file's", ok);
    if (!ok) return false;
    if (!anims) return true;
    for (auto it = anims->begin(); it != anims->end(); ++it) {
      if (!readAnimation(it.key(), it.value())) return false;
    }
    return true;
  }

  using ValueReader = std::function<bool(const Json& key, float* out, const std::string& ctx)>;

  // Builds a reader that writes one float per field, in the order listed, with each field's
  // default when it is absent. The number of fields has to match the timeline's channels, because
  // the values go straight into its value array.
  ValueReader numbersOf(std::vector<std::pair<const char*, float>> fields, float scale = 1) {
    return [this, fields = std::move(fields), scale](const Json& k, float* out, const std::string& ctx) {
      for (size_t i = 0; i < fields.size(); ++i) {
        if (!number(k, fields[i].first, fields[i].second, out[i], ctx)) return false;
        out[i] *= scale;
      }
      return true;
    };
  }

  // Colour keys: each field is a hex colour giving `channels` channels (3 or 4).
  ValueReader coloursOf(std::vector<std::pair<const char*, int>> fields) {
    return [this, fields = std::move(fields)](const Json& k, float* out, const std::string& ctx) {
      for (const auto& [field, channels] : fields) {
        Color c;
        // A missing four-channel field or a missing "light" counts as opaque white, a missing
        // "dark" as black.
        Color def = channels == 4 ? Color{} : Color{0, 0, 0, 1};
        if (std::string_view(field) == "light") def = Color{};
        if (!color(k, field, def, c, ctx)) return false;
        const float ch[4] = {c.r, c.g, c.b, c.a};
        for (int i = 0; i < channels; ++i) *out++ = ch[i];
      }
      return true;
    };
  }

  // Accepts each way a key may state its curve: nothing or "linear", "stepped", a bare number with
  // c2 to c4 beside it, or a list. `c` starts out Linear, so the plain cases return without
  // touching it.
  bool readCurve(const Json& k, RawCurve& c, int channels, const std::string& ctx) {
    const Json* v = find(k, "curve");
    if (!v || v->is_null()) return true;
    if (v->is_string()) {
      const std::string& s = v->get_ref<const std::string&>();
      if (s == "stepped") {
        c.type = CurveType::Stepped;
      } else if (s != "linear") {
        return fail(ctx + " has an unknown curve " + inQuotes(s));
      }
      return true;
    }
    c.type = CurveType::Bezier;
    if (v->is_number()) {  // 3.8: curve = cx1, then c2, c3, c4
      c.normalised = true;
      // The bare number is the first control point's time fraction; c2 to c4 follow in the same
      // order as in the list form. With the defaults 0, 1, 1 the second control point falls on the
      // next key.
      c.numbers.resize(4);
      if (!toFloat(*v, c.numbers[0], ctx + " \"curve\"")) return false;
      return number(k, "c2", 0, c.numbers[1], ctx) && number(k, "c3", 1, c.numbers[2], ctx) &&
             number(k, "c4", 1, c.numbers[3], ctx);
    }
    if (!v->is_array()) return fail(ctx + " \"curve\" must be \"stepped\", a number or a list");
    c.normalised = major_ < 4;
    // Older lists hold one curve shared by all channels, newer ones four numbers for each channel,
    // so a two-channel translate key needs 8. Numbers past those needed are ignored.
    size_t need = c.normalised ? 4 : 4 * static_cast<size_t>(channels);
    if (v->size() < need) return fail(ctx + " \"curve\" needs " + std::to_string(need) + " numbers");
    c.numbers.resize(need);
    for (size_t i = 0; i < need; ++i) {
      if (!toFloat((*v)[i], c.numbers[i], ctx + " \"curve\" entry")) return false;
    }
    return true;
  }

  // Reads one list of keys in two passes: times, values and raw curves first, then the absolute
  // control points, which need both ends of a segment. `duration` is raised to the last key's
  // time.
  bool readCurveTimeline(const Json& keys, CurveTimeline& tl, const ValueReader& values,
                         float valueScale, bool shortestRotation, const std::string& ctx,
                         float& duration) {
    if (!keys.is_array()) return fail(ctx + " must be a list of keys");
    size_t ch = static_cast<size_t>(tl.channels);
    std::vector<RawCurve> curves;
    for (const Json& k : keys) {
      std::string kctx = ctx + " key " + std::to_string(tl.times.size());
      if (!k.is_object()) return fail(kctx + " is not an object");
      float t;
      if (!time(k, t, kctx)) return false;
      // Equal times are allowed, a step back is not. That makes the last key the latest, which the
      // duration at the end relies on.
      if (!tl.times.empty() && t < tl.times.back()) return fail(kctx + " comes before the key ahead of it");
      tl.times.push_back(t);
      // The vector grows before the address of the new key's first value is taken; that pointer is
      // used at once and not kept, since the next resize may move the storage.
      tl.values.resize(tl.times.size() * ch);
      if (!values(k, &tl.values[(tl.times.size() - 1) * ch], kctx)) return false;
      curves.emplace_back();
      if (!readCurve(k, curves.back(), tl.channels, kctx)) return false;
    }
    if (tl.times.empty()) return true;
    // Each key is placed relative to the already adjusted one before it, so the angles can grow
    // past 360°. Keys 170 and −170 differ by −340, which wraps to 20, so the second becomes 190.
    // This has to come before the control points are worked out from the values, and it indexes
    // one value per key, so it suits single-channel timelines.
    if (shortestRotation) {
      for (size_t i = 1; i < tl.times.size(); ++i) {
        tl.values[i] = tl.values[i - 1] + wrapDegrees(tl.values[i] - tl.values[i - 1]);
      }
    }
    size_t n = tl.times.size();
    tl.curves.resize(n);
    // Four numbers per key and channel, at (key × channels + channel) × 4. Linear and stepped
    // keys, and the last key, which has no segment after it, leave theirs at zero.
    tl.bezier.assign(n * ch * 4, 0);
    for (size_t i = 0; i < n; ++i) {
      const RawCurve& c = curves[i];
      tl.curves[i] = c.type;
      if (c.type != CurveType::Bezier || i + 1 >= n) continue;
      float t0 = tl.times[i], t1 = tl.times[i + 1];
      for (size_t k = 0; k < ch; ++k) {
        float v0 = tl.values[i * ch + k], v1 = tl.values[(i + 1) * ch + k];
        float* b = &tl.bezier[(i * ch + k) * 4];
        // Fractions become absolute points on the segment. From time 1 to 2 and value 10 to 20,
        // the point (0.25, 1.5) becomes time 1.25 and value 25. Values are not clamped, so a curve
        // may overshoot its keys, and they need no valueScale because v0 and v1 are already
        // scaled.
        if (c.normalised) {
          b[0] = t0 + std::clamp(c.numbers[0], 0.0f, 1.0f) * (t1 - t0);
          b[1] = v0 + c.numbers[1] * (v1 - v0);
          b[2] = t0 + std::clamp(c.numbers[2], 0.0f, 1.0f) * (t1 - t0);
          b[3] = v0 + c.numbers[3] * (v1 - v0);
        } else {
          // Control times stay inside the segment so time keeps growing along the curve.
          b[0] = std::clamp(c.numbers[k * 4], t0, t1);
          // These are absolute values in the file's units, so they take the same scale that the
          // key values got when they were read.
          b[1] = c.numbers[k * 4 + 1] * valueScale;
          b[2] = std::clamp(c.numbers[k * 4 + 2], t0, t1);
          b[3] = c.numbers[k * 4 + 3] * valueScale;
        }
      }
    }
    duration = std::max(duration, tl.times.back());
    return true;
  }

  // Picks the timeline type, the fields of its keys and the scale by name, then leaves the work to
  // readCurveTimeline. Keys that move the bone pass the import scale twice, in the value reader
  // and as valueScale, so that values and curve points stay in the same units.
  bool readBoneTimelines(const Json& bones, Animation& anim, const std::string& actx, float& duration) {
    if (!bones.is_object()) return fail(actx + " \"bones\" must be an object");
    using P = BoneTimeline::Property;
    for (auto b = bones.begin(); b != bones.end(); ++b) {
      int bone = boneNamed(b.key());
      std::string bctx = actx + ", bone " + inQuotes(b.key());
      if (bone < 0) return fail(actx + " names an unknown bone " + inQuotes(b.key()));
      if (!b.value().is_object()) return fail(bctx + " must be an object of timelines");
      for (auto t = b.value().begin(); t != b.value().end(); ++t) {
        const std::string& type = t.key();
        std::string ctx = bctx + ", " + type;
        std::unique_ptr<BoneTimeline> tl;
        ValueReader values;
        float valueScale = 1;
        bool shortest = false;
        if (type == "rotate") {
          tl = std::make_unique<BoneTimeline>(P::Rotate, bone);
          // 4.0 on write `value`; older files `angle`.
          values = [this](const Json& k, float* out, const std::string& c) {
            return number(k, find(k, "value") ? "value" : "angle", 0, out[0], c);
          };
          // From 4.0 on the angles are taken as written, so a turn of more than half a circle
          // between two keys is kept.
          shortest = major_ < 4;
        } else if (type == "translate") {
          tl = std::make_unique<BoneTimeline>(P::Translate, bone);
          values = numbersOf({{"x", 0}, {"y", 0}}, scale_);
          valueScale = scale_;
        } else if (type == "scale") {
          tl = std::make_unique<BoneTimeline>(P::Scale, bone);
          values = numbersOf({{"x", 1}, {"y", 1}});
        } else if (type == "shear") {
          tl = std::make_unique<BoneTimeline>(P::Shear, bone);
          values = numbersOf({{"x", 0}, {"y", 0}});
        } else if (type == "translatex" || type == "translatey") {
          tl = std::make_unique<BoneTimeline>(type == "translatex" ? P::TranslateX : P::TranslateY, bone);
          values = numbersOf({{"value", 0}}, scale_);
          valueScale = scale_;
        } else if (type == "scalex" || type == "scaley") {
          tl = std::make_unique<BoneTimeline>(type == "scalex" ? P::ScaleX : P::ScaleY, bone);
          values = numbersOf({{"value", 1}});
        } else if (type == "shearx" || type == "sheary") {
          tl = std::make_unique<BoneTimeline>(type == "shearx" ? P::ShearX : P::ShearY, bone);
          values = numbersOf({{"value", 0}});
        } else {
          // Other bone timelines (4.2's inherit keys) are not needed by our skeletons.
          if (!scanTimes(t.value(), 0, duration, ctx)) return false;
          continue;
        }
        if (!readCurveTimeline(t.value(), *tl, values, valueScale, shortest, ctx, duration)) return false;
        // A timeline without keys is dropped, so each one stored has at least one key.
        if (!tl->times.empty()) anim.timelines.push_back(std::move(tl));
      }
    }
    return true;
  }

  // Works like readBoneTimelines, apart from attachment keys, which have names instead of numbers
  // and so get their own reader. Colours are not lengths, hence the value scale of 1.
  bool readSlotTimelines(const Json& slots, Animation& anim, const std::string& actx, float& duration) {
    if (!slots.is_object()) return fail(actx + " \"slots\" must be an object");
    using C = SlotColorTimeline::Channels;
    for (auto s = slots.begin(); s != slots.end(); ++s) {
      int slot = slotNamed(s.key());
      std::string sctx = actx + ", slot " + inQuotes(s.key());
      if (slot < 0) return fail(actx + " names an unknown slot " + inQuotes(s.key()));
      if (!s.value().is_object()) return fail(sctx + " must be an object of timelines");
      for (auto t = s.value().begin(); t != s.value().end(); ++t) {
        const std::string& type = t.key();
        std::string ctx = sctx + ", " + type;
        if (type == "attachment") {
          if (!readAttachmentTimeline(t.value(), slot, anim, ctx, duration)) return false;
          continue;
        }
        std::unique_ptr<SlotColorTimeline> tl;
        ValueReader values;
        if (type == "color" || type == "rgba") {
          tl = std::make_unique<SlotColorTimeline>(C::Rgba, slot);
          values = coloursOf({{"color", 4}});
        } else if (type == "rgb") {
          tl = std::make_unique<SlotColorTimeline>(C::Rgb, slot);
          values = coloursOf({{"color", 3}});
        } else if (type == "alpha") {
          tl = std::make_unique<SlotColorTimeline>(C::Alpha, slot);
          values = numbersOf({{"value", 1}});
        } else if (type == "twoColor" || type == "rgba2") {
          tl = std::make_unique<SlotColorTimeline>(C::Rgba2, slot);
          values = coloursOf({{"light", 4}, {"dark", 3}});
        } else if (type == "rgb2") {
          tl = std::make_unique<SlotColorTimeline>(C::Rgb2, slot);
          values = coloursOf({{"light", 3}, {"dark", 3}});
        } else {
          if (!scanTimes(t.value(), 0, duration, ctx)) return false;
          continue;
        }
        if (!readCurveTimeline(t.value(), *tl, values, 1, false, ctx, duration)) return false;
        if (!tl->times.empty()) anim.timelines.push_back(std::move(tl));
      }
    }
    return true;
  }

  bool readAttachmentTimeline(const Json& keys, int slot, Animation& anim, const std::string& ctx,
                              float& duration) {
    if (!keys.is_array()) return fail(ctx + " must be a list of keys");
    auto tl = std::make_unique<AttachmentTimeline>();
    tl->slot = slot;
    for (const Json& k : keys) {
      std::string kctx = ctx + " key " + std::to_string(tl->times.size());
      if (!k.is_object()) return fail(kctx + " is not an object");
      float t;
      std::string name;
      // A missing or null name is stored as empty text, the form in which SlotData also writes "no
      // attachment".
      if (!time(k, t, kctx) || !text(k, "name", "", name, kctx)) return false;
      if (!tl->times.empty() && t < tl->times.back()) return fail(kctx + " comes before the key ahead of it");
      tl->times.push_back(t);
      tl->names.push_back(std::move(name));
    }
    if (tl->times.empty()) return true;
    duration = std::max(duration, tl->times.back());
    anim.timelines.push_back(std::move(tl));
    return true;
  }

  // Stores for each key a full list in which order[place] is the index of the slot drawn at that
  // place. A key without offsets stores an empty list instead.
  bool readDrawOrder(const Json& keys, Animation& anim, const std::string& ctx, float& duration) {
    if (!keys.is_array()) return fail(ctx + " must be a list of keys");
    auto tl = std::make_unique<DrawOrderTimeline>();
    const int n = static_cast<int>(d_->slots.size());
    for (const Json& k : keys) {
      std::string kctx = ctx + " key " + std::to_string(tl->times.size());
      if (!k.is_object()) return fail(kctx + " is not an object");
      float t;
      if (!time(k, t, kctx)) return false;
      if (!tl->times.empty() && t < tl->times.back()) return fail(kctx + " comes before the key ahead of it");
      bool ok;
      const Json* offsets = list(k, "offsets", kctx, ok);
      if (!ok) return false;
      std::vector<int> order;
      if (offsets) {
        // Listed slots move by their offset from the setup order; the rest keep their setup order
        // in the places left over.
        order.assign(static_cast<size_t>(n), -1);
        std::vector<int> unchanged;
        // The next slot of the setup order not yet dealt with. Slots passed over on the way to a
        // listed one go to `unchanged`.
        int original = 0;
        for (const Json& o : *offsets) {
          if (!o.is_object()) return fail(kctx + " has an offset that is not an object");
          std::string slotName;
          float offset = 0;
          if (!text(o, "slot", "", slotName, kctx) || !number(o, "offset", 0, offset, kctx)) return false;
          int slot = slotNamed(slotName);
          if (slot < 0) return fail(kctx + " names an unknown slot " + inQuotes(slotName));
          // One pass over the slots is enough because offsets come in setup order. The test also
          // catches a slot listed twice, since `original` has already moved past it.
          if (slot < original) return fail(kctx + " lists its slots out of setup order");
          while (original < slot) unchanged.push_back(original++);
          float target = static_cast<float>(original) + offset;
          // The place has to be a whole number within the list and still free. The tests run left
          // to right, so `order` is indexed only once the range is known to be good.
          if (target < 0 || target >= static_cast<float>(n) || target != std::floor(target) ||
              order[static_cast<size_t>(target)] != -1) {
            return fail(kctx + " moves slot " + inQuotes(slotName) + " to a place that is not free");
          }
          order[static_cast<size_t>(target)] = original++;
        }
        while (original < n) unchanged.push_back(original++);
        // Fills the free places from the back. With 4 slots and slot 0 moved by +2, place 2 holds
        // 0 and `unchanged` is 1, 2, 3, which gives 1, 2, 0, 3. Each slot is in exactly one of the
        // two lists, so `unchanged` runs out just as the places do.
        for (int i = n - 1; i >= 0; --i) {
          if (order[static_cast<size_t>(i)] == -1) {
            order[static_cast<size_t>(i)] = unchanged.back();
            unchanged.pop_back();
          }
        }
      }
      tl->times.push_back(t);
      tl->orders.push_back(std::move(order));
    }
    if (tl->times.empty()) return true;
    duration = std::max(duration, tl->times.back());
    anim.timelines.push_back(std::move(tl));
    return true;
  }

  // The keys are checked against the events read earlier and lengthen the animation; no timeline
  // is made from them. Their order in time is not checked, so each key is compared with the
  // duration.
  bool readEventKeys(const Json& keys, const std::string& ctx, float& duration) {
    if (!keys.is_array()) return fail(ctx + " must be a list of keys");
    size_t i = 0;
    for (const Json& k : keys) {
      std::string kctx = ctx + " key " + std::to_string(i++);
      if (!k.is_object()) return fail(kctx + " is not an object");
      float t;
      std::string name;
      if (!time(k, t, kctx) || !text(k, "name", "", name, kctx)) return false;
      if (!d_->findEvent(name)) return fail(kctx + " names an unknown event " + inQuotes(name));
      duration = std::max(duration, t);
    }
    return true;
  }

  // Timelines we do not play (deform, constraints) still count towards the animation's length.
  bool scanTimes(const Json& j, int depth, float& duration, const std::string& ctx) {
    if (depth > kMaxScanDepth) return true;
    if (j.is_object()) {
      if (const Json* t = find(j, "time")) {
        float v;
        // time() refuses text, so this returns false with its message about old files.
        if (t->is_string()) return time(j, v, ctx);
        if (!toFloat(*t, v, ctx + " \"time\"")) return false;
        duration = std::max(duration, v);
      }
      for (const auto& v : j) {
        // Only containers are followed, since a plain value can't hold a "time" of its own.
        if ((v.is_object() || v.is_array()) && !scanTimes(v, depth + 1, duration, ctx)) return false;
      }
    } else if (j.is_array()) {
      for (const auto& v : j) {
        if ((v.is_object() || v.is_array()) && !scanTimes(v, depth + 1, duration, ctx)) return false;
      }
    }
    return true;
  }

  // Each part raises the same `duration`, so the animation lasts until the latest key found in any
  // of them, played or not. The animation joins the skeleton data only after all its parts have
  // been read.
  bool readAnimation(const std::string& name, const Json& a) {
    std::string actx = "animation " + inQuotes(name);
    if (!a.is_object()) return fail(actx + " is not an object");
    auto anim = std::make_unique<Animation>();
    anim->name = name;
    float duration = 0;
    for (auto it = a.begin(); it != a.end(); ++it) {
      const std::string& part = it.key();
      const Json& v = it.value();
      bool ok = true;
      if (part == "bones") {
        ok = readBoneTimelines(v, *anim, actx, duration);
      } else if (part == "slots") {
        ok = readSlotTimelines(v, *anim, actx, duration);
      } else if (part == "drawOrder" || part == "draworder") {
        ok = readDrawOrder(v, *anim, actx + ", draw order", duration);
      } else if (part == "events") {
        ok = readEventKeys(v, actx + ", events", duration);
      } else {
        ok = scanTimes(v, 0, duration, actx + ", " + part);
      }
      if (!ok) return false;
    }
    anim->duration = duration;
    d_->animations.push_back(std::move(anim));
    return true;
  }

  std::shared_ptr<SkeletonData> d_;
  std::shared_ptr<const Atlas> atlas_;
  float scale_;
  int major_ = 3;  // the layout we write (3.8) when a file names no version
  // Name to index for bones and slots, filled as they are read. They replace the linear searches
  // of SkeletonData during loading, where names are looked up for each attachment slot and
  // timeline.
  std::unordered_map<std::string, int> boneIndex_, slotIndex_;
  // Collected while skins are read and emptied by linkMeshes.
  std::vector<PendingLink> links_;
};

}  // namespace

// Keeps the JSON library's type inside this source file and lets one parse serve several reads.
class SkeletonDocument {
 public:
  Json root;
};

// Returns null for invalid JSON without giving a reason; the text overload of readSkeletonJson is
// the one that explains it. Whether the JSON describes a skeleton is not checked until it is read.
std::shared_ptr<const SkeletonDocument> parseSkeletonJson(std::string_view text) {
  auto document = std::make_shared<SkeletonDocument>();
  document->root = Json::parse(text.begin(), text.end(), nullptr, false);
  if (document->root.is_discarded()) return nullptr;
  return document;
}

// Returns null on failure and then writes the reason to `error`, which may be null if the caller
// doesn't want it. On success `error` is left untouched, so the result is what tells success from
// failure.
std::shared_ptr<SkeletonData> readSkeletonJson(const SkeletonDocument& document,
                                               std::shared_ptr<const Atlas> atlas, float scale,
                                               std::string* error) {
  Reader reader(std::move(atlas), scale);
  std::shared_ptr<SkeletonData> data = reader.read(document.root);
  if (!data && error) *error = reader.error;
  return data;
}

// Parses and reads in one go, for text needed just once. Failures are reported as in the overload
// above, with JSON syntax errors included.
std::shared_ptr<SkeletonData> readSkeletonJson(std::string_view text,
                                               std::shared_ptr<const Atlas> atlas, float scale,
                                               std::string* error) {
  Reader reader(std::move(atlas), scale);
  std::shared_ptr<SkeletonData> data = reader.read(text);
  if (!data && error) *error = reader.error;
  return data;
}

}  // namespace engine::skel
