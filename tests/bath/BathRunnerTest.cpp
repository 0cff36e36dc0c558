// The runner script plays the whole bath through the built executable, as a child would: the events
// stream must carry every step's lines and noises in order, and the scene must end with the
// completion burst, the completion line and the settings panel's next button pulsing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "DumpJson.h"
#include "RunnerEvents.h"

namespace {

namespace fs = std::filesystem;
using game_test::readDump;
using game_test::walkDump;

class BathRunner : public testing::Test {
 protected:
  void SetUp() override {
    run_ = game_test::runScript(SORVELLA_SORVELLA_EXE, SORVELLA_ASSET_DIR,
                                std::string(SORVELLA_SCRIPTS_DIR) + "/bath_full.txt",
                                fs::path(SORVELLA_BINARY_DIR) / ("bath-runner-" + std::to_string(::getpid())));
    dir_ = run_.dir;
    rc_ = run_.code;
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }
  game_test::ScriptRun run_;
  fs::path dir_;
  int rc_ = -1;
};

TEST_F(BathRunner, PlaysTheWholeBathWithEveryStepsLinesInOrderAndEndsComplete) {
  ASSERT_EQ(rc_, 0) << "see " << (dir_ / "runner.log");
  const std::vector<std::string> heard = game_test::effectsHeard(run_.events);

  // Each step's lines and noises, in the order a child hears them.
  const std::vector<std::vector<std::string>> steps = {
      {"TIME TO TAKE A REFRESHING BATH.mp3"},
      {"tap button.mp3", "flower sparkle.mp3", "THEY ARE SO FRESH .mp3", "HMMM.mp3"},
      {"tap button.mp3", "drops.mp3", "LOVING THE BUBBLE BATH.mp3", "particleSound.mp3"},
      {"tap button.mp3", "pink mask.mp3", "stopall", "*praise*", "particleSound.mp3"},
      {"tap button.mp3", "shower.m4a", "COOL SHOWER .mp3", "particleSound.mp3"},
      {"tap button.mp3", "shampoo  drop.mp3", "THAT'S MY FAVORITE SHAMPOO .mp3", "shampoo rub.mp3",
       "particleSound.mp3"},
      {"tap button.mp3", "shower.m4a", "particleSound.mp3"},
      {"tap button.mp3", "blower.m4a", "LET'S EMPTY THE BATH TUB.mp3", "particleSound.mp3"},
      {"tap button.mp3", "water release in bath tub.mp3", "ENDING PARTTICLE.mp3", "stopall",
       "IT WAS GREAT TIME TO HAVE A BATH.mp3"},
  };
  size_t at = 0;
  // Skip to the bath: the title and the map come first.
  while (at < heard.size() && heard[at] != "TIME TO TAKE A REFRESHING BATH.mp3") ++at;
  for (size_t s = 0; s < steps.size(); ++s) {
    for (const std::string& want : steps[s]) {
      while (at < heard.size()) {
        const std::string& h = heard[at];
        const bool match = want == "*praise*" ? (h == "TOO GOOD .mp3" || h == "THAT'S FANTASTIC .mp3") : h == want;
        ++at;
        if (match) break;
        ASSERT_LT(at, heard.size()) << "step " << s << ": never heard " << want;
      }
    }
  }
  EXPECT_EQ(heard.back(), "IT WAS GREAT TIME TO HAVE A BATH.mp3");
  int praise = 0;
  for (const std::string& h : heard) praise += h == "TOO GOOD .mp3" || h == "THAT'S FANTASTIC .mp3";
  EXPECT_EQ(praise, 1) << "one praise line, after the mask";

  // The end: the completion burst rising from the bottom centre, the next button pulsing.
  const nlohmann::json first = readDump(dir_ / "bath-complete.json");
  const nlohmann::json later = readDump(dir_ / "bath-complete-later.json");
  ASSERT_TRUE(first.is_object());
  ASSERT_TRUE(later.is_object());
  int completion = 0;
  walkDump(first, [&](const nlohmann::json& n) {
    if (n.value("kind", "") == "ParticleSystem" && n.value("file", "") == "PhaseCompleteParticle.plist") {
      ++completion;
      EXPECT_EQ(n["position"][0].get<double>(), 512);
      EXPECT_EQ(n["position"][1].get<double>(), 0);
    }
  });
  EXPECT_EQ(completion, 1);
  auto nextScale = [](const nlohmann::json& dump) {
    double scale = 0;
    walkDump(dump, [&](const nlohmann::json& n) {
      if (n.value("kind", "") == "MenuItemImage" && n.value("tag", 0) == 1006) scale = n["scaleX"].get<double>();
    });
    return scale;
  };
  const double a = nextScale(first), b = nextScale(later);
  EXPECT_LE(a, -0.9);
  EXPECT_GE(a, -1.0);
  EXPECT_LE(b, -0.9);
  EXPECT_GE(b, -1.0);
  EXPECT_NE(a, b) << "the next button pulses";
  for (const char* shot : {"00-bath-start.png", "03-mask-on.png", "05-foam-on-head.png", "08-complete.png"})
    EXPECT_TRUE(fs::exists(dir_ / shot)) << shot;
}

}  // namespace
