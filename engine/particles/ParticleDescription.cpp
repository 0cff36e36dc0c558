/*
 * Turns a parsed plist dict into a ParticleDescription, and holds two helpers for blend pairs and
 * packed picture bytes. The plain keys go through a Reader that remembers its first error, so the
 * long run of reads needs one test at its end before the values are judged. Broken input gives an
 * error text and no description; a particle count out of range or an inexact blend pair is
 * adjusted and noted as a warning. Embedded picture bytes leave the description still packed, and
 * inflating them is a separate call for whoever needs the picture.
 */
#include "engine/particles/ParticleDescription.h"

#include <zlib.h>

#include <cmath>

#include "engine/particles/Plist.h"

namespace engine {

float ParticleDescription::emissionRate() const {
  // The negated comparison also catches a NaN lifespan, which `lifespan <= 0` would let through.
  // With 500 particles living 2 s the rate is 250.
  if (!(lifespan > 0) || maxParticles <= 0) return 0;
  return static_cast<float>(maxParticles) / lifespan;
}

// Searches a small table of known pairs and falls back to Normal. No pair is listed twice, so the
// order of the rows doesn't affect the result. For example 770/1 gives Additive and exact, while
// 1/1 gives Additive with `exact` false.
BlendMode blendModeFor(int source, int destination, bool* exact) {
  // GL blend factors as the tool writes them.
  constexpr int ZERO = 0, ONE = 1, SRC_COLOR = 768, ONE_MINUS_SRC_COLOR = 769, SRC_ALPHA = 770,
                ONE_MINUS_SRC_ALPHA = 771, DST_COLOR = 774;
  struct Pair {
    int src, dst;
    BlendMode mode;
    bool exact;
  };
  static constexpr Pair kPairs[] = {
      {SRC_ALPHA, ONE_MINUS_SRC_ALPHA, BlendMode::Normal, true},
      {SRC_ALPHA, ONE, BlendMode::Additive, true},
      {ONE, ONE_MINUS_SRC_ALPHA, BlendMode::Premultiplied, true},
      {DST_COLOR, ZERO, BlendMode::Multiply, true},
      {ZERO, SRC_COLOR, BlendMode::Multiply, true},
      {ONE, ONE_MINUS_SRC_COLOR, BlendMode::Screen, true},
      // Near enough: pure adding without alpha looks like additive; multiplying with alpha like
      // multiplying.
      {ONE, ONE, BlendMode::Additive, false},
      {DST_COLOR, ONE_MINUS_SRC_ALPHA, BlendMode::Multiply, false},
  };
  for (const Pair& p : kPairs) {
    if (p.src == source && p.dst == destination) {
      if (exact) *exact = p.exact;
      return p.mode;
    }
  }
  // An unlisted pair still gets a mode that can be drawn; the false flag is what makes
  // readParticleDescription warn about it.
  if (exact) *exact = false;
  return BlendMode::Normal;
}

std::optional<std::vector<uint8_t>> unpackTextureData(const std::vector<uint8_t>& packed,
                                                      size_t maxBytes, std::string* error) {
  bool gzip = packed.size() >= 2 && packed[0] == 0x1F && packed[1] == 0x8B;
  // A zlib header has 8 (deflate) in the low four bits of its first byte, and its two bytes read
  // as a big-endian number divide by 31: 0x789C is 30876, or 31 * 996.
  bool zlib = packed.size() >= 2 && (packed[0] & 0x0F) == 8 &&
              ((packed[0] << 8) | packed[1]) % 31 == 0;
  // Picture files pass through unchanged. A PNG starts with 0x89, whose low four bits are 9, so it
  // isn't mistaken for zlib.
  if (!gzip && !zlib) return packed;

  auto fail = [&](const std::string& why) -> std::optional<std::vector<uint8_t>> {
    if (error) *error = why;
    return std::nullopt;
  };
  // Zeroed because inflateInit2 reads the allocator and input fields; null allocators select
  // zlib's own.
  z_stream z{};
  // 15 window bits + 32: zlib detects the gzip or zlib header itself.
  if (inflateInit2(&z, 15 + 32) != Z_OK) return fail("embedded texture data could not be inflated");
  std::vector<uint8_t> out;
  // The first guess is four times the packed size, at least 4096 and at most maxBytes: 1000 packed
  // bytes start with 4096, 10000 with 40000.
  out.resize(std::min<size_t>(std::max<size_t>(packed.size() * 4, 4096), maxBytes));
  z.next_in = const_cast<Bytef*>(packed.data());
  z.avail_in = static_cast<uInt>(packed.size());
  int rc = Z_OK;
  bool tooBig = false;
  while (true) {
    // The buffer is full and the stream hasn't ended: double it, or give up once it is at the
    // limit.
    if (z.total_out == out.size()) {
      if (out.size() >= maxBytes) {
        tooBig = true;
        break;
      }
      out.resize(std::min(out.size() * 2, maxBytes));
    }
    // Worked out afresh in each round, since a resize may have moved the buffer.
    z.next_out = out.data() + z.total_out;
    z.avail_out = static_cast<uInt>(out.size() - z.total_out);
    rc = inflate(&z, Z_NO_FLUSH);
    // Z_OK means there is more to do. A stream cut short ends the loop too: with no input left
    // inflate makes no progress and returns Z_BUF_ERROR.
    if (rc != Z_OK) break;
  }
  size_t produced = z.total_out;
  // Runs before the error returns below, so zlib's state is freed on failure as well.
  inflateEnd(&z);
  if (tooBig) {
    return fail("embedded texture data inflates past " + std::to_string(maxBytes) +
                " bytes, more than a picture may take");
  }
  if (rc != Z_STREAM_END) return fail("embedded texture data is not a valid gzip or zlib stream");
  out.resize(produced);
  return out;
}

namespace {

// Typed access to the root dict with a sticky error: after the first failure, reads give 0 or
// empty text and leave the message alone, so it names the first bad key in reading order. Keeps a
// reference, so the root must outlive it.
struct Reader {
  const PlistValue& root;
  std::string error;

  // A number under `key`: 0 when missing; an error for another type or a value that is not finite.
  float number(const char* key) {
    const PlistValue* v = root.find(key);
    if (!v || !error.empty()) return 0;
    if (!v->isNumber()) {
      error = std::string("\"") + key + "\" is " + PlistValue::typeWithArticle(v->type()) +
              ", not a number";
      return 0;
    }
    double d = v->number();
    // A plist real may be NaN or infinite. The bound of 1e30 is below the largest float (about
    // 3.4e38), so the cast that follows can't overflow.
    if (!std::isfinite(d) || std::fabs(d) > 1e30) {
      error = std::string("\"") + key + "\" is not a usable number";
      return 0;
    }
    return static_cast<float>(d);
  }
  Vec2 pair(const char* kx, const char* ky) { return {number(kx), number(ky)}; }
  Color4F color(const char* prefix) {
    // Key names are the prefix plus a channel: "startColor" reads "startColorRed" and so on.
    // Channels aren't clamped here.
    std::string p = prefix;
    return {number((p + "Red").c_str()), number((p + "Green").c_str()),
            number((p + "Blue").c_str()), number((p + "Alpha").c_str())};
  }
  std::string text(const char* key) {
    const PlistValue* v = root.find(key);
    if (!v || !error.empty()) return {};
    if (!v->isString()) {
      error = std::string("\"") + key + "\" is " + PlistValue::typeWithArticle(v->type()) +
              ", not a string";
      return {};
    }
    return v->text();
  }
};

}  // namespace

std::optional<ParticleDescription> readParticleDescription(const PlistValue& root,
                                                           std::string* error,
                                                           std::vector<std::string>* warnings) {
  auto failWith = [&](const std::string& m) -> std::optional<ParticleDescription> {
    if (error) *error = m;
    return std::nullopt;
  };
  if (!root.isDict()) {
    return failWith("the root is " + PlistValue::typeWithArticle(root.type()) + ", not a dict");
  }
  auto warn = [&](const std::string& m) {
    if (warnings) warnings->push_back(m);
  };

  Reader r{root, {}};
  ParticleDescription d;
  float type = r.number("emitterType");
  float maxParticles = r.number("maxParticles");
  d.duration = r.number("duration");
  d.lifespan = r.number("particleLifespan");
  d.lifespanVariance = r.number("particleLifespanVariance");
  d.angle = r.number("angle");
  d.angleVariance = r.number("angleVariance");
  d.sourcePosition = r.pair("sourcePositionx", "sourcePositiony");
  d.sourcePositionVariance = r.pair("sourcePositionVariancex", "sourcePositionVariancey");

  d.speed = r.number("speed");
  d.speedVariance = r.number("speedVariance");
  d.gravity = r.pair("gravityx", "gravityy");
  d.radialAcceleration = r.number("radialAcceleration");
  d.radialAccelVariance = r.number("radialAccelVariance");
  d.tangentialAcceleration = r.number("tangentialAcceleration");
  d.tangentialAccelVariance = r.number("tangentialAccelVariance");

  d.maxRadius = r.number("maxRadius");
  d.maxRadiusVariance = r.number("maxRadiusVariance");
  d.minRadius = r.number("minRadius");
  d.minRadiusVariance = r.number("minRadiusVariance");
  d.rotatePerSecond = r.number("rotatePerSecond");
  d.rotatePerSecondVariance = r.number("rotatePerSecondVariance");

  d.startSize = r.number("startParticleSize");
  d.startSizeVariance = r.number("startParticleSizeVariance");
  d.finishSize = r.number("finishParticleSize");
  d.finishSizeVariance = r.number("finishParticleSizeVariance");
  d.rotationStart = r.number("rotationStart");
  d.rotationStartVariance = r.number("rotationStartVariance");
  d.rotationEnd = r.number("rotationEnd");
  d.rotationEndVariance = r.number("rotationEndVariance");

  d.startColor = r.color("startColor");
  d.startColorVariance = r.color("startColorVariance");
  d.finishColor = r.color("finishColor");
  d.finishColorVariance = r.color("finishColorVariance");

  // A missing blend key is 0 like every other key, but a file with neither means "normal".
  bool hasBlend = root.find("blendFuncSource") || root.find("blendFuncDestination");
  float blendSource = r.number("blendFuncSource");
  float blendDestination = r.number("blendFuncDestination");

  d.textureFileName = r.text("textureFileName");
  // Read so that a wrong type is reported like any other key; no meaning needed yet.
  r.text("configName");
  // One test covers all the reads above, and it comes before any of their values is used.
  if (!r.error.empty()) return failWith(r.error);

  if (const PlistValue* data = root.find("textureImageData")) {
    if (data->type() == PlistValue::Type::Data) {
      // A <data> element was already decoded from base64 by the plist parser; a <string> still has
      // to be.
      d.textureImageData = data->bytes();
    } else if (data->isString()) {
      auto bytes = decodeBase64(data->text());
      if (!bytes) return failWith("\"textureImageData\" is not valid base64");
      d.textureImageData = std::move(*bytes);
    } else {
      return failWith("\"textureImageData\" is " + PlistValue::typeWithArticle(data->type()) +
                      ", not base64 text");
    }
  }

  // Compared as a float, so 0.5 is refused rather than cut to 0. A missing key reads as 0 and
  // means gravity.
  if (type == 0) {
    d.emitterType = EmitterType::Gravity;
  } else if (type == 1) {
    d.emitterType = EmitterType::Radius;
  } else {
    return failWith("\"emitterType\" is " + std::to_string(type) + " (0 gravity or 1 radius)");
  }

  if (maxParticles < 0) {
    warn("\"maxParticles\" " + std::to_string(static_cast<long long>(maxParticles)) +
         " is below 0; taken as 0 (nothing is emitted)");
    maxParticles = 0;
  }
  if (maxParticles > ParticleDescription::kMaxParticlesLimit) {
    warn("\"maxParticles\" " + std::to_string(static_cast<long long>(maxParticles)) +
         " is clamped to " + std::to_string(ParticleDescription::kMaxParticlesLimit));
    maxParticles = ParticleDescription::kMaxParticlesLimit;
  }
  // Between 0 and the limit by now, so the cast just drops a fraction: 99.9 becomes 99.
  d.maxParticles = static_cast<int>(maxParticles);

  // With neither key the struct's defaults stay. With one of them the other counts as 0: a source
  // of 774 alone makes 774/0, which is Multiply.
  if (hasBlend) {
    d.blendSource = static_cast<int>(blendSource);
    d.blendDestination = static_cast<int>(blendDestination);
  }
  bool exact = true;
  d.blend = blendModeFor(d.blendSource, d.blendDestination, &exact);
  if (!exact) {
    warn("blend pair " + std::to_string(d.blendSource) + "/" + std::to_string(d.blendDestination) +
         " is drawn as the nearest blend mode");
  }

  if (d.textureFileName.empty() && d.textureImageData.empty()) {
    return failWith("no texture (neither \"textureFileName\" nor \"textureImageData\")");
  }
  return d;
}

}  // namespace engine
