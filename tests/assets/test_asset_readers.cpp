// Every generated asset goes through the engine's own readers: pictures, skeletons with their
// atlases, particle descriptions, the localisation table, and every sound through the audio
// backend's decoder.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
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
#include "TestFiles.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using test_files::slurp;

// The build sets this folder, and the tests resolve the names in manifest.json against it. The
// manifest is the only list of what to check, so a file missing from it goes unchecked.
const fs::path kAssets = SORVELLA_ASSET_DIR;

// Manifest entries of the given kinds: (file name, entry).
std::vector<std::pair<std::string, json>> entries(std::initializer_list<const char*> kinds) {
  // The entries are copied out, so they outlive the parsed manifest. They come in the manifest's
  // iteration order, not grouped by the kinds asked for. An entry without a "kind" makes at()
  // throw, which fails the calling test.
  std::vector<std::pair<std::string, json>> out;
  const json m = json::parse(slurp(kAssets / "manifest.json"));
  for (const auto& [name, e] : m.at("files").items())
    for (const char* k : kinds)
      if (e.at("kind") == k) out.emplace_back(name, e);
  return out;
}

// The manifest stands for the whole asset set: without it each test skips instead of failing, so a
// checkout with no generated assets still passes.
bool haveAssets() { return fs::exists(kAssets / "manifest.json"); }

}  // namespace

TEST(AssetReaders, EveryPictureLoadsAtItsManifestSize) {
  if (!haveAssets()) GTEST_SKIP() << "assets not generated";
  for (const auto& [name, e] : entries({"picture", "atlas-page"})) {
    engine::PixelImage img;
    // An unreadable picture ends the test here, since its size would mean nothing. A wrong size is
    // only recorded, and the loop goes on to the next picture.
    ASSERT_TRUE(engine::readPicture((kAssets / name).string(), img)) << name;
    EXPECT_EQ(img.width, e.at("width").get<int>()) << name;
    EXPECT_EQ(img.height, e.at("height").get<int>()) << name;
  }
}

TEST(AssetReaders, EverySkeletonReadsWithItsAtlas) {
  if (!haveAssets()) GTEST_SKIP() << "assets not generated";
  for (const auto& [name, e] : entries({"skeleton"})) {
    std::string error;
    // The atlas is read first because the skeleton reader takes it as an argument; without one the
    // test stops before that call.
    std::shared_ptr<const engine::skel::Atlas> atlas =
        engine::skel::Atlas::read(slurp(kAssets / e.at("atlas").get<std::string>()), &error);
    ASSERT_TRUE(atlas) << name << ": " << error;
    auto data = engine::skel::readSkeletonJson(slurp(kAssets / name), atlas, 1.0f, &error);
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
    // The texture is looked up by the name inside the description, relative to the asset folder,
    // so renaming a picture without its description fails here.
    EXPECT_TRUE(fs::exists(kAssets / d->textureFileName)) << name << " texture " << d->textureFileName;
  }
}

// The way the game loads them: skeleton nodes with their atlas pages, particle systems with their
// pictures, from the asset folder; neither may say a word in the log.
TEST(AssetReaders, EverySkeletonAndEffectBuildsItsNodeWithoutALogLine) {
  if (!haveAssets()) GTEST_SKIP() << "assets not generated";
  engine::HeadlessDriver driver;
  engine::setAssetRoot(kAssets.string());
  engine::Scene* scene = engine::Scene::create();
  driver.run(scene);
  // Whatever starting the scene logged is dropped, so that the check at the end counts only lines
  // from building the nodes and from the steps after it.
  driver.clearLog();
  // Were either list empty, its loop below would run zero times and the test would pass having
  // built nothing.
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
  // The log is read only after stepping, so a line that first appears while the scene runs counts
  // too.
  driver.step(30);
  const std::vector<std::string> lines = driver.logLines();
  // The message is evaluated only when the check fails, and then there is at least one line, so
  // front() has something to return.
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
    // A missing translation shows up as a wrong count, an untranslated one as an empty text; both
    // are reported with their key.
    EXPECT_EQ(texts.size(), 11u) << key;
    for (const auto& t : texts) EXPECT_FALSE(t.empty()) << key;
  }
}

TEST(AssetReaders, EverySoundDecodes) {
  if (!haveAssets()) GTEST_SKIP() << "assets not generated";
  const engine::PcmSpec want{22050, 1, engine::PcmFormat::S16};
  for (const auto& [name, e] : entries({"voice", "sound", "music"})) {
    std::vector<uint8_t> pcm;
    std::string error;
    EXPECT_TRUE(engine::decodeAudioFile((kAssets / name).string(), want, pcm, error)) << name << ": " << error;
    // At 16-bit mono a sample takes 2 bytes, so 2000 bytes are 1000 samples, about 45 ms at 22050
    // Hz.
    EXPECT_GT(pcm.size(), 2000u) << name << " decodes to almost nothing";
  }
}

namespace {

// Inside single quotes the shell takes everything literally except the quote itself, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Integrated loudness (EBU R128, LUFS) of sound files by ffmpeg's ebur128, leading and trailing
// silence left out and a sound shorter than the 0.4-s measuring block padded with silence to one
// block; NaN where one can't be read. A few are measured at once.
const std::string kMeasure =
    "silenceremove=start_periods=1:start_threshold=-60dB,areverse,"
    "silenceremove=start_periods=1:start_threshold=-60dB,areverse,apad=whole_dur=0.4,ebur128=framelog=verbose";
std::vector<double> integratedLoudness(const std::vector<fs::path>& files) {
  // Results keep the order of the files. Starting from NaN means a file whose process or summary
  // fails needs no handling of its own.
  std::vector<double> out(files.size(), std::nan(""));
  constexpr size_t kAtOnce = 4;
  for (size_t from = 0; from < files.size(); from += kAtOnce) {
    std::vector<std::FILE*> running;
    for (size_t i = from; i < std::min(files.size(), from + kAtOnce); ++i) {
      // ffmpeg writes its report to stderr, hence 2>&1; the decoded sound itself goes to the null
      // output.
      const std::string cmd = "ffmpeg -nostdin -hide_banner -nostats -i " + shellQuoted(files[i].string()) +
                              " -af " + kMeasure + " -f null - 2>&1";
      // popen returns without waiting, so a batch of four runs side by side while the loop below
      // reads them in turn. A failed start is still pushed as null, which keeps from + k pointing
      // at the right file.
      running.push_back(popen(cmd.c_str(), "r"));
    }
    for (size_t k = 0; k < running.size(); ++k) {
      if (!running[k]) continue;
      std::string text;
      char buf[4096];
      // Reading to the end before pclose lets ffmpeg finish writing; closing early could cut off
      // the summary, which comes last.
      for (size_t n; (n = std::fread(buf, 1, sizeof buf, running[k])) > 0;) text.append(buf, n);
      pclose(running[k]);
      // Searching from the last "Summary:" skips earlier text that happens to contain "I:". From
      // "I: -16.2 LUFS" strtod starts after the colon, skips the spaces and stops at the unit,
      // giving -16.2.
      const size_t summary = text.rfind("Summary:");
      const size_t at = summary == std::string::npos ? summary : text.find("I:", summary);
      if (at != std::string::npos) out[from + k] = std::strtod(text.c_str() + at + 2, nullptr);
    }
  }
  return out;
}

}  // namespace

// Every sound as loud as its kind asks, within 1 LU: voice lines well above the music they are
// heard over, effects between.
TEST(AssetReaders, EverySoundMeetsItsKindsLoudness) {
  if (!haveAssets()) GTEST_SKIP() << "assets not generated";
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg measures loudness";
  const std::map<std::string, double> target = {{"voice", -16}, {"effect", -20}, {"music", -25}};
  // This checks the table itself: -16 less -25 is 9, so retuning a target can't bring voices
  // within 6 LU of the music unnoticed.
  EXPECT_GE(target.at("voice") - target.at("music"), 6) << "voices clearly above the music";
  std::vector<std::pair<std::string, std::string>> sounds;  // (file, loudness kind)
  std::vector<fs::path> files;
  for (const auto& [name, e] : entries({"voice", "sound", "music"})) {
    ASSERT_TRUE(e.contains("loudness")) << name << " has no loudness kind";
    const std::string kind = e.at("loudness").get<std::string>();
    // An unknown loudness kind stops the test here, before target.at() below would throw on it.
    ASSERT_TRUE(target.count(kind)) << name << ": " << kind;
    // Both lists grow together, so index i names the same sound in sounds, files and lufs.
    sounds.emplace_back(name, kind);
    files.push_back(kAssets / name);
  }
  const std::vector<double> lufs = integratedLoudness(files);
  int measured = 0;
  for (size_t i = 0; i < sounds.size(); ++i) {
    const auto& [name, kind] = sounds[i];
    // A voice line passes from -17 to -15. NaN is near nothing, so a sound that could not be
    // measured fails here.
    EXPECT_NEAR(lufs[i], target.at(kind), 1.0) << name << " (" << kind << ")";
    ++measured;
  }
  // More than 100 sounds must have been compared, so a manifest that lists few or none can't pass.
  EXPECT_GT(measured, 100);
}
