// Reading particle descriptions: the keys, their defaults, the blend pairs, the embedded texture
// data, and the files another tool wrote.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>

#include "engine/particles/ParticleDescription.h"
#include "engine/particles/Plist.h"

using engine::BlendMode;
using engine::EmitterType;
using engine::ParticleDescription;

namespace {

// Wraps the keys in a minimal plist and reads it in two stages. Both stages write to the same
// `error`, so a caller that gets an empty result finds the reason there, whether the XML or the
// description was refused.
std::optional<ParticleDescription> readText(const std::string& dictBody, std::string* error,
                                            std::vector<std::string>* warnings = nullptr) {
  std::string text = "<plist><dict>" + dictBody + "</dict></plist>";
  auto root = engine::parsePlist(text, error);
  if (!root) return std::nullopt;
  return engine::readParticleDescription(*root, error, warnings);
}

// The same two stages as readText, but from a file on disk, so a file that can't be read also
// comes back as an empty result with `error` passed along.
std::optional<ParticleDescription> readFile(const std::string& path, std::string* error,
                                            std::vector<std::string>* warnings = nullptr) {
  auto root = engine::readPlistFile(path, error);
  if (!root) return std::nullopt;
  return engine::readParticleDescription(*root, error, warnings);
}

// The size check comes first so the indexing stays in bounds. It asks for more than 8 bytes, so a
// bare PNG signature with nothing after it doesn't count as a picture.
bool isPng(const std::vector<uint8_t>& b) {
  return b.size() > 8 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G';
}

TEST(ParticleDescription, ReadsEveryKey) {
  std::string error;
  // The macro has to expand to a string literal, because the path is built by joining adjacent
  // literals at compile time.
  auto d = readFile(SORVELLA_TEST_DATA "/burst.plist", &error);
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(d->emitterType, EmitterType::Gravity);
  EXPECT_EQ(d->maxParticles, 40);
  EXPECT_FLOAT_EQ(d->duration, 0.25f);
  EXPECT_FALSE(d->isForever());
  EXPECT_FLOAT_EQ(d->lifespan, 0.5f);
  EXPECT_FLOAT_EQ(d->lifespanVariance, 0.1f);
  EXPECT_FLOAT_EQ(d->emissionRate(), 80.0f);  // 40 particles over a 0.5 s life
  EXPECT_FLOAT_EQ(d->angle, 90);
  EXPECT_FLOAT_EQ(d->angleVariance, 30);
  EXPECT_FLOAT_EQ(d->speed, 200);
  EXPECT_FLOAT_EQ(d->speedVariance, 40);
  EXPECT_EQ(d->gravity, engine::Vec2(0, -300));
  EXPECT_EQ(d->sourcePosition, engine::Vec2(160, 240));
  // The negative half-extent is kept as written. The reader doesn't normalise its sign; the
  // emitter treats it as spanning the same box.
  EXPECT_EQ(d->sourcePositionVariance, engine::Vec2(4, -4));
  EXPECT_FLOAT_EQ(d->startSize, 24);
  EXPECT_FLOAT_EQ(d->startSizeVariance, 4);
  EXPECT_FLOAT_EQ(d->finishSize, ParticleDescription::kSizeSameAsStart);
  EXPECT_FLOAT_EQ(d->rotationEnd, 180);
  // The extra parentheses are needed: without them the preprocessor would split the braced
  // initialiser at its commas and hand EXPECT_EQ too many arguments.
  EXPECT_EQ(d->startColor, (engine::Color4F{1, 0.8f, 0.2f, 1}));
  EXPECT_EQ(d->finishColor, (engine::Color4F{1, 0.2f, 0.6f, 0}));
  EXPECT_EQ(d->blend, BlendMode::Additive);
  EXPECT_EQ(d->textureFileName, "spark.png");
  // The reader has already undone the base64, so textureImageData holds bytes that may still be
  // compressed. Unpacking is a separate step that the caller makes.
  auto picture = engine::unpackTextureData(d->textureImageData);
  ASSERT_TRUE(picture);
  EXPECT_TRUE(isPng(*picture));

  auto ring = readFile(SORVELLA_TEST_DATA "/ring.plist", &error);
  ASSERT_TRUE(ring) << error;
  EXPECT_EQ(ring->emitterType, EmitterType::Radius);
  EXPECT_TRUE(ring->isForever());
  EXPECT_FLOAT_EQ(ring->maxRadius, 100);
  EXPECT_FLOAT_EQ(ring->minRadius, 20);
  EXPECT_FLOAT_EQ(ring->rotatePerSecond, 90);
  EXPECT_EQ(ring->blend, BlendMode::Premultiplied);
}

TEST(ParticleDescription, MissingKeysAreZero) {
  std::string error;
  // A texture is the one thing a description can't do without, so this is the smallest body that
  // reads successfully.
  auto d = readText("<key>textureFileName</key><string>a.png</string>", &error);
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(d->maxParticles, 0);
  // A missing duration is 0, which is not the same as running for ever: that needs the negative
  // kDurationForever value.
  EXPECT_EQ(d->duration, 0);
  EXPECT_EQ(d->lifespan, 0);
  EXPECT_EQ(d->emissionRate(), 0);  // no lifespan: nothing is emitted rather than dividing by 0
  EXPECT_EQ(d->speed, 0);
  EXPECT_EQ(d->startColor, engine::Color4F{});
  EXPECT_EQ(d->emitterType, EmitterType::Gravity);
  EXPECT_EQ(d->blend, BlendMode::Normal);  // no blend keys at all: normal blending
}

TEST(ParticleDescription, RefusesWrongTypesAndMissingTextures) {
  struct Case {
    const char* what;
    std::string body;
    const char* message;
  };
  // Put in front of the cases that break some other key, so that they fail for that key and not
  // for want of a texture.
  const std::string tex = "<key>textureFileName</key><string>a.png</string>";
  const Case cases[] = {
      {"count as text", tex + "<key>maxParticles</key><string>many</string>",
       "\"maxParticles\" is a string, not a number"},
      {"angle as a bool", tex + "<key>angle</key><true/>", "\"angle\" is a boolean, not a number"},
      {"colour as a dict", tex + "<key>startColorRed</key><dict/>",
       "\"startColorRed\" is a dict, not a number"},
      {"texture name as a number", "<key>textureFileName</key><integer>3</integer>",
       "\"textureFileName\" is an integer, not a string"},
      {"unknown emitter type", tex + "<key>emitterType</key><integer>2</integer>",
       "\"emitterType\" is 2"},
      {"not a number", tex + "<key>speed</key><real>nan</real>", "\"speed\" is not a usable number"},
      {"infinite", tex + "<key>duration</key><real>inf</real>", "\"duration\" is not a usable number"},
      {"texture data as a number", "<key>textureImageData</key><integer>1</integer>",
       "\"textureImageData\" is an integer, not base64 text"},
      {"texture data not base64", "<key>textureImageData</key><string>no*base64</string>",
       "\"textureImageData\" is not valid base64"},
      {"no texture at all", "<key>maxParticles</key><integer>5</integer>", "no texture"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message left by an earlier one can't satisfy the search below.
    std::string error;
    EXPECT_FALSE(readText(c.body, &error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
  std::string error;
  // readText always supplies a dict as the root, so this case parses its own text. The array is
  // valid plist, which means the refusal comes from the description reader and not from the
  // parser.
  auto root = engine::parsePlist("<plist><array/></plist>");
  ASSERT_TRUE(root);
  EXPECT_FALSE(engine::readParticleDescription(*root, &error));
  EXPECT_EQ(error, "the root is an array, not a dict");
}

TEST(ParticleDescription, CountsOutsideWhatAFrameCarriesAreAdjustedWithANote) {
  struct Case {
    // The whole element, not just the number, so that the same limits are tried on both <real> and
    // <integer>.
    const char* count;
    int kept;
    const char* note;  // nullptr: none
  };
  // The upper limit is inclusive: 5000 passes without a note, while 20000 is cut to it. 1e12
  // doesn't fit a 32-bit int, so the range has to be applied before the value is narrowed to one.
  const Case cases[] = {
      {"<real>1e12</real>", 5000, "clamped to 5000"},
      {"<integer>20000</integer>", 5000, "clamped to 5000"},
      {"<integer>5000</integer>", 5000, nullptr},
      {"<integer>400</integer>", 400, nullptr},
      {"<integer>-5</integer>", 0, "-5 is below 0"},
      {"<real>-1</real>", 0, "-1 is below 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    std::string error;
    std::vector<std::string> warnings;
    // The explicit std::string makes the + a string append; two plain character pointers can't be
    // added.
    auto d = readText(std::string("<key>textureFileName</key><string>a</string><key>maxParticles</key>") + c.count,
                      &error, &warnings);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->maxParticles, c.kept);
    if (!c.note) {
      EXPECT_TRUE(warnings.empty());
      continue;
    }
    // One bad count gives exactly one note, and the description is still accepted.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"maxParticles\""), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.note), std::string::npos) << warnings[0];
  }
}

TEST(ParticleDescription, BlendPairs) {
  struct Case {
    int src, dst;
    BlendMode mode;
    bool exact;
  };
  // The first six pairs have an exact counterpart. The last four don't, and still get a usable
  // mode: 774/771 becomes Multiply like 774/0, and the unknown 12345/0 falls back to Normal.
  const Case cases[] = {
      {770, 771, BlendMode::Normal, true},      {770, 1, BlendMode::Additive, true},
      {1, 771, BlendMode::Premultiplied, true}, {774, 0, BlendMode::Multiply, true},
      {0, 768, BlendMode::Multiply, true},      {1, 769, BlendMode::Screen, true},
      {1, 1, BlendMode::Additive, false},       {774, 771, BlendMode::Multiply, false},
      {772, 773, BlendMode::Normal, false},     {12345, 0, BlendMode::Normal, false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so the check below fails if blendModeFor
    // leaves the flag untouched.
    bool exact = !c.exact;
    EXPECT_EQ(engine::blendModeFor(c.src, c.dst, &exact), c.mode) << c.src << "/" << c.dst;
    EXPECT_EQ(exact, c.exact) << c.src << "/" << c.dst;
  }
}

// Compresses in one call. windowBits picks the wrapper as zlib defines it: 15 writes a zlib
// header, and adding 16 writes a gzip one.
std::vector<uint8_t> deflateWith(const std::vector<uint8_t>& in, int windowBits) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives the worst-case size, so the single Z_FINISH call has room to complete. The
  // buffer is then cut down to total_out, the bytes really written.
  std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(in.size())) + 32);
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

TEST(ParticleDescription, UnpacksGzipZlibAndRawPictures) {
  // Only the signature is real; the 5000 bytes after it are a repeating pattern. That is enough
  // here, since the results are compared byte for byte and never decoded as an image.
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (int i = 0; i < 5000; ++i) png.push_back(static_cast<uint8_t>(i % 7));
  const std::vector<uint8_t> gzip = deflateWith(png, 15 + 16);
  const std::vector<uint8_t> zlib = deflateWith(png, 15);
  // Confirms that the helper really made two different wrappers before the unpacking of each is
  // checked.
  ASSERT_EQ(gzip[0], 0x1F);
  ASSERT_EQ(zlib[0], 0x78);

  // An empty optional never equals a vector, so a refusal fails these comparisons just as wrong
  // bytes would.
  EXPECT_EQ(engine::unpackTextureData(gzip), png);
  EXPECT_EQ(engine::unpackTextureData(zlib), png);
  EXPECT_EQ(engine::unpackTextureData(png), png);  // raw picture bytes pass through

  // A broken stream and one that would inflate past the limit are refused, each saying which.
  std::vector<uint8_t> cut(gzip.begin(), gzip.begin() + static_cast<long>(gzip.size() / 2));
  std::vector<uint8_t> corrupt = gzip;
  // Starts at 12 to leave the 10-byte gzip header intact: the data is still recognised as gzip,
  // and the damage is met while inflating. XOR with a non-zero value changes each byte it touches.
  for (size_t i = 12; i < corrupt.size(); i += 3) corrupt[i] ^= 0x5A;
  for (const std::vector<uint8_t>* broken : {&cut, &corrupt}) {
    std::string error;
    EXPECT_FALSE(engine::unpackTextureData(*broken, engine::kMaxTextureBytes, &error));
    EXPECT_EQ(error, "embedded texture data is not a valid gzip or zlib stream");
  }
  // A megabyte of zeros deflates to a tiny stream, so the limit must be applied to the inflated
  // size; the input's own length would pass it.
  std::vector<uint8_t> zeros(1 << 20, 0);
  std::string error;
  EXPECT_FALSE(engine::unpackTextureData(deflateWith(zeros, 15 + 16), 64 * 1024, &error));
  EXPECT_EQ(error, "embedded texture data inflates past 65536 bytes, more than a picture may take");
  // The same stream is accepted under a 2 MiB limit, which shows that the refusal above came from
  // the limit and not from the data.
  EXPECT_TRUE(engine::unpackTextureData(deflateWith(zeros, 15 + 16), 2 << 20));
}

// The four descriptions another tool made: gravity and radius emitters, embedded gzip pictures,
// negative position variance, numbers written as <real> where a count is meant.
TEST(ParticleDescription, ReadsTheOtherToolsFiles) {
  const std::filesystem::path dir = SORVELLA_SHARED_DIR "/fixtures/particles";
  // These fixtures live outside the test's own data folder, so a checkout without them skips the
  // test instead of failing it.
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no shared fixtures at " << dir;
  struct Case {
    const char* file;
    EmitterType type;
    int maxParticles;
    BlendMode blend;
  };
  const Case cases[] = {
      {"flame.plist", EmitterType::Gravity, 50, BlendMode::Additive},
      {"fountain.plist", EmitterType::Gravity, 150, BlendMode::Normal},
      {"rain.plist", EmitterType::Gravity, 31, BlendMode::Additive},
      {"sun_eat.plist", EmitterType::Radius, 400, BlendMode::Additive},
  };
  for (const Case& c : cases) {
    std::string error;
    auto d = readFile((dir / c.file).string(), &error);
    ASSERT_TRUE(d) << c.file << ": " << error;
    EXPECT_EQ(d->emitterType, c.type) << c.file;
    EXPECT_EQ(d->maxParticles, c.maxParticles) << c.file;
    EXPECT_EQ(d->blend, c.blend) << c.file;
    EXPECT_TRUE(d->isForever()) << c.file;
    // A rate above 0 means that both the particle count and the lifespan were read, since either
    // one missing would make it 0.
    EXPECT_GT(d->emissionRate(), 0) << c.file;
    auto picture = engine::unpackTextureData(d->textureImageData);
    ASSERT_TRUE(picture) << c.file;
    EXPECT_TRUE(isPng(*picture)) << c.file;
  }
  std::string error;
  auto fountain = readFile((dir / "fountain.plist").string(), &error);
  ASSERT_TRUE(fountain);
  // As with burst.plist, the signs survive reading unchanged.
  EXPECT_EQ(fountain->sourcePositionVariance, engine::Vec2(-5, -10));
}

}  // namespace
