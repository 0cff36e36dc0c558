// Every generated asset goes through the engine's own readers: pictures, skeletons with their
// atlases, particle descriptions, the localisation table, and every sound through the audio
// backend's decoder.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/FfmpegDecoder.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleDescription.h"
#include "engine/particles/Plist.h"
#include "engine/render/PixelImage.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/testing/HeadlessDriver.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// SORVELLA_ASSET_DIR must be defined by the build; the manifest and every asset name below are
// resolved against this folder.
const fs::path kAssets = SORVELLA_ASSET_DIR;

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string and no
// error, so the failure surfaces in whatever parses the result.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Manifest entries of the given kinds: (file name, entry).
std::vector<std::pair<std::string, json>> entries(std::initializer_list<const char*> kinds) {
  // The entries are copied out because the parsed manifest dies with this function. The files form
  // the outer loop, so results follow the manifest object's order and are not grouped by kind.
  std::vector<std::pair<std::string, json>> out;
  const json m = json::parse(readFile(kAssets / "manifest.json"));
  for (const auto& [name, e] : m.at("files").items())
    for (const char* k : kinds)
      if (e.at("kind") == k) out.emplace_back(name, e);
  return out;
}

// Only the manifest decides whether tests skip: once it exists, a listed file that is missing
// makes its test fail.
bool haveAssets() { return fs::exists(kAssets / "manifest.json"); }

}  // namespace

TEST(AssetReaders, EveryPictureLoadsAtItsManifestSize) {
  if (!haveAssets()) GTEST_SKIP() << "assets not generated";
  for (const auto& [name, e] : entries({"picture", "atlas-page"})) {
    engine::PixelImage img;
    // Stops the test, since sizes of an unread picture mean nothing; the size checks below only
    // record a mismatch and go on to the next picture.
    ASSERT_TRUE(engine::readPicture((kAssets / name).string(), img)) << name;
    EXPECT_EQ(img.width, e.at("width").get<int>()) << name;
    EXPECT_EQ(img.height, e.at("height").get<int>()) << name;
  }
}

TEST(AssetReaders, EverySkeletonReadsWithItsAtlas) {
  if (!haveAssets()) GTEST_SKIP() << "assets not generated";
  for (const auto& [name, e] : entries({"skeleton"})) {
    std::string error;
    std::shared_ptr<const engine::skel::Atlas> atlas =
        engine::skel::Atlas::read(readFile(kAssets / e.at("atlas").get<std::string>()), &error);
    // The skeleton reader is handed this atlas next, so a failed read ends the test here with the
    // reader's own message.
    ASSERT_TRUE(atlas) << name << ": " << error;
    auto data = engine::skel::readSkeletonJson(readFile(kAssets / name), atlas, 1.0f, &error);
    EXPECT_TRUE(data) << name << ": " << error;
  }
}

TEST(AssetReaders, EveryParticleDescriptionReadsWithoutWarnings) {
  if (!haveAssets()) GTEST_SKIP() << "assets not generated";
  for (const auto& [name, e] : entries({"particles"})) {
    std::string error;
    auto root = engine::readPlistFile((kAssets / name).string(), &error);
    ASSERT_TRUE(root) << name << ": " << error;
    std::vector<std::string> warnings;
    auto d = engine::readParticleDescription(*root, &error, &warnings);
    ASSERT_TRUE(d) << name << ": " << error;
    EXPECT_TRUE(warnings.empty()) << name << ": " << (warnings.empty() ? "" : warnings.front());
    // The texture name is resolved against the asset folder itself, not against the folder of the
    // description.
    EXPECT_TRUE(fs::exists(kAssets / d->textureFileName)) << name << " texture " << d->textureFileName;
  }
}

// The way the game loads them: skeleton nodes with their atlas pages, particle systems with their
// pictures, from the asset folder; neither may say a word in the log.
TEST(AssetReaders, EverySkeletonAndEffectBuildsItsNodeWithoutALogLine) {
  if (!haveAssets()) GTEST_SKIP() << "assets not generated";
  engine::HeadlessDriver driver;
  // The nodes below are created from bare manifest names, so the asset root has to be set before
  // them.
  engine::setAssetRoot(kAssets.string());
  engine::Scene* scene = engine::Scene::create();
  driver.run(scene);
  // Drops whatever starting the scene logged, so the final check counts only lines from the
  // loading and stepping below.
  driver.clearLog();
  // With an empty list the loops below would run zero times and the test would pass without
  // building anything.
  ASSERT_FALSE(entries({"skeleton"}).empty());
  ASSERT_FALSE(entries({"particles"}).empty());
  for (const auto& [name, e] : entries({"skeleton"})) {
    auto* node = engine::SkeletonNode::create(name, e.at("atlas").get<std::string>(), 1);
    scene->addChild(node);
    EXPECT_FALSE(node->isEmpty()) << name;
    EXPECT_FALSE(node->animationNames().empty()) << name;
  }
  for (const auto& [name, e] : entries({"particles"})) {
    auto* ps = engine::ParticleSystem::create(name);
    scene->addChild(ps);
    EXPECT_TRUE(ps->isLoaded()) << name;
  }
  // Runs the added nodes for thirty frames, so that a message logged only after loading is caught
  // too.
  driver.step(30);
  const std::vector<std::string> lines = driver.logLines();
  // The streamed message is evaluated only when the check fails, and then there is at least one
  // line, so front() is never called on an empty list.
  EXPECT_TRUE(lines.empty()) << lines.size() << " log lines, the first: " << lines.front();
}

TEST(AssetReaders, TheLocalisationTableHasElevenTextsPerKey) {
  if (!haveAssets()) GTEST_SKIP() << "assets not generated";
  std::string error;
  auto root = engine::readPlistFile((kAssets / "MultiLanguage.plist").string(), &error);
  ASSERT_TRUE(root) << error;
  auto table = engine::toStringTable(*root, &error);
  ASSERT_TRUE(table) << error;
  EXPECT_FALSE(table->empty());
  for (const auto& [key, texts] : *table) {
    // Checked per key and without stopping, so one run reports every key with a missing or surplus
    // text; a text that is present but empty fails below.
    EXPECT_EQ(texts.size(), 11u) << key;
    for (const auto& t : texts) EXPECT_FALSE(t.empty()) << key;
  }
}

TEST(AssetReaders, EverySoundDecodes) {
  if (!haveAssets()) GTEST_SKIP() << "assets not generated";
  // One target format for all sounds, so the byte count below means the same length of sound
  // whatever the source file holds.
  const engine::PcmSpec want{22050, 1, engine::PcmFormat::S16};
  for (const auto& [name, e] : entries({"voice", "sound", "music"})) {
    std::vector<uint8_t> pcm;
    std::string error;
    EXPECT_TRUE(engine::decodeAudioFile((kAssets / name).string(), want, pcm, error)) << name << ": " << error;
    // At two bytes per mono sample, 2000 bytes are 1000 samples, and 1000 / 22050 is about 0.045
    // seconds; a sound must decode to more than that.
    EXPECT_GT(pcm.size(), 2000u) << name << " decodes to almost nothing";
  }
}
