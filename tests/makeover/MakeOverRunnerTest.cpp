// The runner scripts play the makeover through the built executable: a child's complete play and
// a rough child's play. The events stream must carry each step's lines and noises in order, and
// both plays must end complete, once.
#include <gtest/gtest.h>

#include <algorithm>

#include "DumpJson.h"
#include "RunnerScript.h"

namespace fs = std::filesystem;
using game_test::ScriptRun;
using runner_test::timesHeard;

namespace {

/// The sounds heard from the last time the makeover was entered.
std::vector<std::string> lastVisit(const ScriptRun& run) { return runner_test::lastVisit(run, "MakeOverView"); }

}  // namespace

TEST(MakeOverRunner, AChildsWholePlayHearsEveryStepInOrderAndEndsComplete) {
  const ScriptRun run = runner_test::play(SORVELLA_SCRIPTS_DIR, "makeover_full.txt");
  ASSERT_EQ(run.code, 0) << "see " << (run.dir / "runner.log");
  const std::vector<std::string> heard = lastVisit(run);
  std::string missing;
  EXPECT_TRUE(game_test::heardInOrder(heard,
                                      {"TIME TO DO SOME MAKE UP.mp3", "tap button.mp3", "WIPE OF THE ROSE PETTLES .mp3",
                                       "PATTLE RUB.mp3", "VERY REFRESHING .mp3", "particleSound.mp3",
                                       "dress up sparkle.mp3",                    // blush
                                       "tap button.mp3", "dress up sparkle.mp3",  // eye shadow
                                       "tap button.mp3", "dress up sparkle.mp3",  // eyelashes
                                       "tap button.mp3", "dress up sparkle.mp3",  // eyebrows
                                       "tap button.mp3", "dress up sparkle.mp3",  // lipstick
                                       "ENDING PARTTICLE.mp3", "stopall"},
                                      &missing))
      << "never heard " << missing;
  EXPECT_EQ(timesHeard(run, "dress up sparkle.mp3"), 5);
  EXPECT_EQ(timesHeard(run, "ENDING PARTTICLE.mp3"), 1);
  const std::string& last = heard.back();
  EXPECT_TRUE(last == "I LOVE THE MAKE UP .mp3" || last == "IT LOOKS GOOD ON ME.mp3") << last;

  // The end: every choice on her face, the completion burst rising from the bottom centre.
  const nlohmann::json done = game_test::readDump(run.dir / "makeover-complete.json");
  ASSERT_TRUE(done.is_object());
  int completion = 0;
  std::vector<std::string> shown;
  game_test::walkDump(done, [&](const nlohmann::json& n) {
    if (n.value("kind", "") == "ParticleSystem" && n.value("file", "") == "PhaseCompleteParticle.plist") ++completion;
    if (n.value("kind", "") == "Sprite" && n.value("visible", false)) shown.push_back(n.value("picture", ""));
  });
  EXPECT_EQ(completion, 1);
  for (const char* p : {"MK_usefoundation03.png", "MK_useeyeshadowBrush04.png", "MK_useeyelash02.png",
                        "MK_eye_brow05.png", "MK_uselips01.png"})
    EXPECT_NE(std::find(shown.begin(), shown.end(), p), shown.end()) << p;
  for (const char* shot : {"00-makeover-start.png", "02-wiped.png", "03-blush.png", "07-complete.png"})
    EXPECT_TRUE(fs::exists(run.dir / shot)) << shot;
  if (!HasFailure()) fs::remove_all(run.dir);
}

TEST(MakeOverRunner, ARoughChildsPlayStillCompletesOnce) {
  const ScriptRun run = runner_test::play(SORVELLA_SCRIPTS_DIR, "makeover_rough.txt");
  ASSERT_EQ(run.code, 0) << "see " << (run.dir / "runner.log");
  // Into the makeover, out by the back key mid-wipe, in again from the map.
  const std::vector<std::string> scenes = run.scenes();
  EXPECT_TRUE(game_test::heardInOrder(scenes, {"MakeOverView", "LevelScreen", "MakeOverView"}));
  // Nothing of the makeover goes on into the map: between the back key and the second visit no rub
  // noise or line of the makeover starts.
  const double first = game_test::sceneChange(run.events, "MakeOverView");
  double map = 0, again = 0;
  for (const game_test::RunnerEvent& e : run.events) {
    if (e.kind != "scene") continue;
    if (e.details == "LevelScreen" && e.time > first && map == 0) map = e.time;
    if (e.details == "MakeOverView" && map > 0 && again == 0) again = e.time;
  }
  ASSERT_GT(map, 0);
  ASSERT_GT(again, map);
  for (const game_test::RunnerEvent& e : run.events) {
    if (e.kind != "sfx" || e.time < map || e.time >= again) continue;
    EXPECT_EQ(e.details.find("PATTLE RUB"), std::string::npos) << e.time << " " << e.details;
    EXPECT_EQ(e.details.find("REFRESHING"), std::string::npos) << e.time << " " << e.details;
  }

  const std::vector<std::string> heard = lastVisit(run);
  std::string missing;
  EXPECT_TRUE(game_test::heardInOrder(heard,
                                      {"TIME TO DO SOME MAKE UP.mp3", "WIPE OF THE ROSE PETTLES .mp3",
                                       "VERY REFRESHING .mp3", "dress up sparkle.mp3", "ENDING PARTTICLE.mp3"},
                                      &missing))
      << "never heard " << missing;
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "ENDING PARTTICLE.mp3"), 1);
  EXPECT_EQ(timesHeard(run, "VERY REFRESHING .mp3"), 1) << "the first visit was left before the wipe ended";
  EXPECT_EQ(timesHeard(run, "WIPE OF THE ROSE PETTLES .mp3"), 2) << "the rose answers once per visit";
  if (!HasFailure()) fs::remove_all(run.dir);
}
