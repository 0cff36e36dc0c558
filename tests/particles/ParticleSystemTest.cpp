// The particle system node in a running scene: loading descriptions (the other tool's files and
// broken ones), bursts that end, restart and stop, sizes, free and relative particles, drawing with
// the blend mode, and one end-to-end check on the real GLES2 backend.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/core/NodeDescription.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/HeadlessDriver.h"
#include "TestFiles.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using test_files::writeFile;

// What the last frame drew, as the headless driver's recorder kept it.
struct Drawn {
  std::vector<DrawCall> calls;
  int quads() const {
    int n = 0;
    for (const DrawCall& c : calls) n += static_cast<int>(c.indices.size() / 6);
    return n;
  }
  // Centre of quad k of the first call.
  Vec2 centre(size_t k) const {
    const auto& v = calls.front().vertices;
    return (v[k * 4].pos + v[k * 4 + 2].pos) * 0.5f;
  }
};

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A plain description for systems built in code: no variance, nothing moves.
ParticleDescription still(int count, float life) {
  ParticleDescription d;
  d.maxParticles = count;
  d.lifespan = life;
  d.duration = ParticleDescription::kDurationForever;
  d.startSize = d.finishSize = 10;
  d.startColor = d.finishColor = {1, 1, 1, 1};
  return d;
}

Texture* whitePicture(int size) {
  return Texture::createFromPixels(size, size,
                                   std::vector<uint8_t>(static_cast<size_t>(size) * size * 4, 255),
                                   "white");
}

class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver_ = std::make_unique<HeadlessDriver>(HeadlessOptions{.seed = 11});
    scene_ = Scene::create();
    driver_->run(scene_);
    tmp_ = fs::temp_directory_path() /
           ("particles_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(tmp_);
  }
  void TearDown() override {
    driver_.reset();
    ParticleSystem::purgeCache();
    TextureCache::shared().removeAllTextures();
    AutoreleasePool::drain();
    std::error_code ec;
    fs::remove_all(tmp_, ec);
  }
  void step(double seconds) { driver_->advance(seconds); }
  // The particles of the frame last stepped.
  Drawn drawn() { return {driver_->recorder().calls()}; }
  ParticleSystem* add(ParticleSystem* ps, Vec2 at = {512, 384}) {
    ps->setPosition(at);
    scene_->addChild(ps);
    return ps;
  }

  std::unique_ptr<HeadlessDriver> driver_;
  Scene* scene_ = nullptr;
  fs::path tmp_;
};

TEST_F(ParticleSystemTest, TheOtherToolsFilesLoadAndEmit) {
  const fs::path dir = SORVELLA_SHARED_DIR "/fixtures/particles";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no shared fixtures at " << dir;
  struct Case {
    const char* file;
    BlendMode blend;
  };
  const Case cases[] = {{"flame.plist", BlendMode::Additive},
                        {"fountain.plist", BlendMode::Normal},
                        {"rain.plist", BlendMode::Additive},
                        {"sun_eat.plist", BlendMode::Additive}};
  for (const Case& c : cases) {
    driver_->clearLog();
    ParticleSystem* ps = add(ParticleSystem::create((dir / c.file).string()));
    ASSERT_TRUE(ps->isLoaded()) << c.file << ": " << ::testing::PrintToString(driver_->logLines());
    // Their textures are not beside them: the embedded pictures are used.
    ASSERT_NE(ps->getTexture(), nullptr);
    EXPECT_GT(ps->getTexture()->width(), 0);
    step(0.5f);
    EXPECT_TRUE(ps->isActive()) << c.file;
    EXPECT_GT(ps->getParticleCount(), 0) << c.file;
    EXPECT_LE(ps->getParticleCount(), ps->description().maxParticles) << c.file;
    Drawn r = drawn();
    ASSERT_FALSE(r.calls.empty()) << c.file;
    EXPECT_EQ(r.quads(), ps->getParticleCount()) << c.file;
    EXPECT_EQ(r.calls[0].texturePtr, ps->getTexture());
    EXPECT_EQ(r.calls[0].blend, c.blend) << c.file;
    std::vector<const Texture*> pictures;  // what a scene change keeps when the next scene has it
    ps->collectPictures(pictures);
    EXPECT_EQ(pictures, std::vector<const Texture*>{ps->getTexture()}) << c.file;
    ps->removeFromParent();
  }
}

// A faulty description is one log line naming the file, then a node that draws nothing.
// Base64 of a gzip stream of `n` zero bytes: a small file that inflates to a large picture.
std::string gzipOfZerosBase64(size_t n) {
  std::vector<uint8_t> in(n, 0);
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(n)) + 32);
  z.next_in = in.data();
  z.avail_in = static_cast<uInt>(n);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (size_t i = 0; i < out.size(); i += 3) {
    uint32_t v = static_cast<uint32_t>(out[i]) << 16;
    if (i + 1 < out.size()) v |= static_cast<uint32_t>(out[i + 1]) << 8;
    if (i + 2 < out.size()) v |= out[i + 2];
    text += kDigits[(v >> 18) & 63];
    text += kDigits[(v >> 12) & 63];
    text += i + 1 < out.size() ? kDigits[(v >> 6) & 63] : '=';
    text += i + 2 < out.size() ? kDigits[v & 63] : '=';
  }
  return text;
}

TEST_F(ParticleSystemTest, AFaultyDescriptionLogsOnceAndDrawsNothing) {
  const std::string good = readAll(SORVELLA_TEST_DATA "/burst.plist");
  ASSERT_FALSE(good.empty());
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  const std::string tex = "<key>textureImageData</key>";
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() / 2), "truncated"},
      {"wrong type", replaced("<integer>40</integer>", "<string>forty</string>"),
       "\"maxParticles\" is a string"},
      {"no texture",
       replaced(good.substr(good.find(tex), good.find("</string>", good.find(tex)) + 9 - good.find(tex)),
                ""),
       "texture \"spark.png\" not found and no embedded texture"},
      {"embedded data that is no picture",
       replaced(good.substr(good.find(tex), good.find("</string>", good.find(tex)) + 9 - good.find(tex)),
                tex + "<string>bm90IGEgcGljdHVyZQ==</string>"),
       "embedded texture could not be decoded"},
      {"embedded gzip cut short",
       replaced(good.substr(good.find(tex), good.find("</string>", good.find(tex)) + 9 - good.find(tex)),
                tex + "<string>H4sIAAAAAAACA+sM8HPn5ZLiYmBg</string>"),
       "not a valid gzip or zlib stream"},
      {"embedded gzip that inflates past what a picture may take",
       replaced(good.substr(good.find(tex), good.find("</string>", good.find(tex)) + 9 - good.find(tex)),
                tex + "<string>" + gzipOfZerosBase64(engine::kMaxTextureBytes + 1) + "</string>"),
       "inflates past 33554432 bytes"},
      {"binary", "bplist00\x01\x02\x03", "binary property lists"},
      {"entity", "<!DOCTYPE plist [<!ENTITY a \"b\">]><plist><dict/></plist>", "internal DTD subset"},
  };
  for (const Case& c : cases) {
    const fs::path file = tmp_ / (std::string(c.what) + ".plist");
    writeFile(file, c.text);
    driver_->clearLog();
    ParticleSystem* ps = add(ParticleSystem::create(file.string()));
    ASSERT_NE(ps, nullptr) << c.what;
    EXPECT_FALSE(ps->isLoaded()) << c.what;
    std::vector<std::string> logs = driver_->logLines();
    ASSERT_EQ(logs.size(), 1u) << c.what;
    EXPECT_NE(logs[0].find(file.string()), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find(c.message), std::string::npos) << c.what << ": " << logs[0];
    step(0.5f);
    ps->resetSystem();  // a restart does not bring a broken effect to life
    step(0.5f);
    EXPECT_FALSE(ps->isActive()) << c.what;
    EXPECT_TRUE(ps->isFinished()) << c.what;
    EXPECT_EQ(ps->getParticleCount(), 0) << c.what;
    EXPECT_EQ(ps->timerCount(), 0) << c.what;
    EXPECT_TRUE(drawn().calls.empty()) << c.what;
    ps->removeFromParent();
  }

  driver_->clearLog();
  ParticleSystem* missing = add(ParticleSystem::create("no/such/effect.plist"));
  EXPECT_FALSE(missing->isLoaded());
  std::vector<std::string> logs = driver_->logLines();
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("no/such/effect.plist"), std::string::npos);
  EXPECT_NE(logs[0].find("cannot be read"), std::string::npos);
}

TEST_F(ParticleSystemTest, ABurstEndsWithNoLiveParticlesAndCostsNothing) {
  ParticleSystem* ps = add(ParticleSystem::create(SORVELLA_TEST_DATA "/burst.plist"));
  ASSERT_TRUE(ps->isLoaded());
  step(0.2f);
  EXPECT_TRUE(ps->isActive());
  EXPECT_GT(ps->getParticleCount(), 5);
  step(0.2f);
  EXPECT_FALSE(ps->isActive());  // 0.25 s of emission
  EXPECT_GT(ps->getParticleCount(), 0);  // the last sparks are still flying
  step(1.0f);
  EXPECT_EQ(ps->getParticleCount(), 0);
  EXPECT_TRUE(ps->isFinished());
  EXPECT_EQ(ps->timerCount(), 0);  // no longer updated
  EXPECT_TRUE(drawn().calls.empty());

  // Restart from the beginning: a full burst again.
  ps->resetSystem();
  EXPECT_TRUE(ps->isActive());
  step(0.1f);
  EXPECT_GT(ps->getParticleCount(), 0);
  EXPECT_FALSE(drawn().calls.empty());
  step(1.5f);
  EXPECT_TRUE(ps->isFinished());
}

TEST_F(ParticleSystemTest, StopEmitsNoMoreButLetsLiveParticlesFinish) {
  ParticleSystem* ps = add(ParticleSystem::create(SORVELLA_TEST_DATA "/ring.plist"));
  ASSERT_TRUE(ps->isLoaded());
  step(0.5f);
  int live = ps->getParticleCount();
  ASSERT_GT(live, 5);
  ps->stopSystem();
  EXPECT_FALSE(ps->isActive());
  step(0.1f);
  EXPECT_GT(ps->getParticleCount(), 0);
  EXPECT_LE(ps->getParticleCount(), live);
  step(1.0f);  // lifespan 1 s
  EXPECT_EQ(ps->getParticleCount(), 0);
  EXPECT_EQ(ps->timerCount(), 0);
}

TEST_F(ParticleSystemTest, TicksOnlyInARunningScene) {
  ParticleSystem* ps = ParticleSystem::create(SORVELLA_TEST_DATA "/ring.plist");
  ps->retain();  // the frames drain the autorelease pool
  Node* offstage = Node::create();
  offstage->retain();
  offstage->addChild(ps);
  step(0.5f);
  EXPECT_EQ(ps->getParticleCount(), 0);
  ps->removeFromParent();  // cleans up its timers...
  add(ps);                 // ...and entering a running scene schedules it again
  step(0.5f);
  EXPECT_GT(ps->getParticleCount(), 0);
  offstage->release();
  ps->release();
}

TEST_F(ParticleSystemTest, TextureFromAFileBesideThePlistOrEmbedded) {
  // A 4 × 4 picture beside the plist wins over the 8 × 8 embedded one.
  PixelImage img;
  img.width = img.height = 4;
  img.rgba.assign(4 * 4 * 4, 200);
  ASSERT_TRUE(writePng(img, (tmp_ / "spark.png").string()));
  std::string text = readAll(SORVELLA_TEST_DATA "/burst.plist");
  writeFile(tmp_ / "burst.plist", text);
  fs::create_directories(tmp_ / "art");
  // Tools sometimes write the artist's own folder into the name: the bare name beside it is found.
  size_t at = text.find("<string>spark.png</string>");
  ASSERT_NE(at, std::string::npos);
  writeFile(tmp_ / "art" / "other.plist",
            std::string(text).replace(at, 26, "<string>/Users/artist/fx/spark.png</string>"));
  PixelImage img2 = img;
  img2.width = img2.height = 2;
  img2.rgba.resize(2 * 2 * 4);
  ASSERT_TRUE(writePng(img2, (tmp_ / "art" / "spark.png").string()));

  ParticleSystem* fromFile = ParticleSystem::create((tmp_ / "burst.plist").string());
  ASSERT_TRUE(fromFile->isLoaded());
  EXPECT_EQ(fromFile->getTexture()->width(), 4);
  EXPECT_EQ(fromFile->getTexture(), TextureCache::shared().find((tmp_ / "spark.png").string()));

  ParticleSystem* bare = ParticleSystem::create((tmp_ / "art" / "other.plist").string());
  ASSERT_TRUE(bare->isLoaded());
  EXPECT_EQ(bare->getTexture()->width(), 2);

  ParticleSystem* embedded = ParticleSystem::create(SORVELLA_TEST_DATA "/burst.plist");
  ASSERT_TRUE(embedded->isLoaded());
  EXPECT_EQ(embedded->getTexture()->width(), 8);
  // The next burst of the same effect reuses what the first one read.
  ParticleSystem* again = ParticleSystem::create(SORVELLA_TEST_DATA "/burst.plist");
  EXPECT_EQ(again->getTexture(), embedded->getTexture());
}

TEST_F(ParticleSystemTest, ResolvesNamesAgainstTheAssetFolder) {
  const std::string root = assetRoot();
  fs::create_directories(tmp_ / "fx");
  fs::copy_file(SORVELLA_TEST_DATA "/ring.plist", tmp_ / "fx" / "ring.plist");
  setAssetRoot(tmp_.string());
  ParticleSystem* ps = ParticleSystem::create("fx/ring.plist");
  setAssetRoot(root);
  EXPECT_TRUE(ps->isLoaded());
  EXPECT_EQ(ps->getFile(), "fx/ring.plist");
}

TEST_F(ParticleSystemTest, StartAndEndSizeApplyToNewParticles) {
  ParticleSystem* ps = add(ParticleSystem::createWithDescription(still(5, 2), whitePicture(4)));
  ps->setStartSize(50);
  ps->setEndSize(ParticleSystem::kStartSizeEqualToEndSize);
  step(1.0f);
  ASSERT_GT(ps->getParticleCount(), 0);
  Drawn r = drawn();
  ASSERT_EQ(r.calls.size(), 1u);
  const auto& v = r.calls[0].vertices;
  EXPECT_NEAR(v[1].pos.x - v[0].pos.x, 50, 1e-3);  // kept at the start size through its life
  EXPECT_NEAR(v[3].pos.y - v[0].pos.y, 50, 1e-3);

  ps->setEndSize(0);
  ps->resetSystem();
  step(1.6f);  // the first one, emitted at 0.4 s, is 1.2 s into its 2 s life
  Drawn shrinking = drawn();
  const auto& w = shrinking.calls[0].vertices;
  EXPECT_NEAR(w[1].pos.x - w[0].pos.x, 20, 1.0);
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereTheyWereEmitted) {
  struct Case {
    PositionType type;
    float expectedX;
  };
  const Case cases[] = {{PositionType::Free, 100}, {PositionType::Relative, 300}};
  for (const Case& c : cases) {
    ParticleSystem* ps =
        add(ParticleSystem::createWithDescription(still(1, 0.5f), whitePicture(4)), {100, 200});
    ps->setPositionType(c.type);
    step(0.6f);  // one particle, emitted at 0.5 s
    ASSERT_EQ(ps->getParticleCount(), 1);
    ps->setPosition(300, 200);
    step(0.1f);
    Drawn r = drawn();
    EXPECT_NEAR(r.centre(0).x, c.expectedX, 1e-3);
    EXPECT_NEAR(r.centre(0).y, 200, 1e-3);
    ps->removeFromParent();
  }
}

TEST_F(ParticleSystemTest, TheNodesScaleAndOpacityReachTheParticles) {
  ParticleDescription d = still(1, 0.5f);
  d.startColor = d.finishColor = {1, 0.5f, 0, 0.5f};
  d.blend = BlendMode::Premultiplied;
  ParticleSystem* ps = add(ParticleSystem::createWithDescription(d, whitePicture(4)), {0, 0});
  ps->setScale(2, 3);
  ps->setOpacity(128);
  step(0.6f);
  Drawn r = drawn();
  ASSERT_EQ(r.calls.size(), 1u);
  EXPECT_EQ(r.calls[0].blend, BlendMode::Premultiplied);
  const auto& v = r.calls[0].vertices;
  EXPECT_NEAR(v[1].pos.x - v[0].pos.x, 20, 1e-3);
  EXPECT_NEAR(v[3].pos.y - v[0].pos.y, 30, 1e-3);
  // Alpha 0.5 × opacity 128/255, and premultiplied colour for a premultiplied blend.
  EXPECT_NEAR(v[0].color.a, 64, 1);
  EXPECT_NEAR(v[0].color.r, 64, 1);
  EXPECT_NEAR(v[0].color.g, 32, 1);
  EXPECT_EQ(v[0].color.b, 0);
  // Texture corners: bottom-left of the quad shows the picture's bottom row.
  EXPECT_EQ(v[0].uv, Vec2(0, 1));
  EXPECT_EQ(v[2].uv, Vec2(1, 0));
}

TEST_F(ParticleSystemTest, SpinTurnsTheQuadClockwise) {
  ParticleDescription d = still(1, 0.5f);
  d.rotationStart = d.rotationEnd = 90;
  ParticleSystem* ps = add(ParticleSystem::createWithDescription(d, whitePicture(4)), {50, 50});
  step(0.6f);
  ASSERT_EQ(ps->getParticleCount(), 1);
  Drawn r = drawn();
  ASSERT_EQ(r.calls.size(), 1u);
  const auto& v = r.calls[0].vertices;
  // The picture's bottom edge, drawn left to right unturned, now runs downward; the centre stays.
  Vec2 bottomEdge = v[1].pos - v[0].pos;
  EXPECT_NEAR(bottomEdge.x, 0, 1e-3);
  EXPECT_NEAR(bottomEdge.y, -10, 1e-3);
  EXPECT_NEAR(r.centre(0).x, 50, 1e-3);
  EXPECT_NEAR(r.centre(0).y, 50, 1e-3);
}

TEST_F(ParticleSystemTest, DescribesItself) {
  ParticleSystem* ps = add(ParticleSystem::create(SORVELLA_TEST_DATA "/ring.plist"));
  step(0.2f);
  NodeDescription out;
  ps->describe(out);
  EXPECT_STREQ(ps->kindName(), "ParticleSystem");
  ASSERT_NE(out.find("particles"), nullptr);
  EXPECT_EQ(out.find("particles")->number, ps->getParticleCount());
  EXPECT_TRUE(out.find("active")->flag);
  EXPECT_EQ(out.find("positionType")->text, "free");
}

// The real backend: an additive white burst on black lights the middle of the screen and leaves
// the corners dark.
TEST_F(ParticleSystemTest, DrawsOnTheRealBackend) {
  // Kept for the whole run: Mesa's software driver keeps a few allocations of its own from its
  // start until exit, which the leak checker of sanitizer builds is told to look away from.
  static Gles2Renderer* gl = [] {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler driverStart;
#endif
    return Gles2Renderer::createHeadless(64, 64).release();
  }();
  ASSERT_TRUE(gl) << Gles2Renderer::lastError();
  ParticleDescription d = still(1, 0.5f);
  d.startSize = d.finishSize = 32;
  d.blend = BlendMode::Additive;
  ParticleSystem* ps = add(ParticleSystem::createWithDescription(d, whitePicture(4)), {32, 32});
  step(0.6f);
  ASSERT_EQ(ps->getParticleCount(), 1);
  gl->beginFrame({64, 64});
  scene_->visit(*gl, Affine::identity());
  PixelImage img;
  ASSERT_TRUE(gl->readPixels(img));
  gl->endFrame();
  Color4B mid = img.at(32, 32), corner = img.at(2, 2);
  EXPECT_GT(mid.r, 250);
  EXPECT_GT(mid.g, 250);
  EXPECT_LT(corner.r, 5);
}

}  // namespace
