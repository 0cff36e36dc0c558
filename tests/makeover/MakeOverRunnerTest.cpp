// The runner scripts play the makeover through the built executable: a child's complete play, a
// rough child's play and a quick child's taps while the shade rows fly. The events stream must carry
// each step's lines and noises in order, both whole plays must end complete, once, and the quick taps
// must leave one row at the slots, in its wells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "DumpJson.h"
#include "RunnerScript.h"
#include "makeover/MakeOverViewLayout.h"

namespace fs = std::filesystem;
using game_test::ScriptRun;
using runner_test::timesHeard;

namespace {

/// The sounds heard from the last time the makeover was entered.
std::vector<std::string> lastVisit(const ScriptRun& run) { return runner_test::lastVisit(run, "MakeOverView"); }

/// The shade buttons of a dump by tag (11–15 the foundation row ... 51–55 the lips), at their places
/// in their row's menu.
std::map<int, engine::Vec2> shadeButtons(const nlohmann::json& dump) {
  std::map<int, engine::Vec2> out;
  game_test::walkDump(dump, [&](const nlohmann::json& n) {
    const int tag = n.value("tag", -1);
    if (n.value("kind", "") != "MenuItemImage" || tag < 11 || tag > 55 || tag % 10 < 1 || tag % 10 > 5) return;
    out[tag] = {n["position"][0].get<float>(), n["position"][1].get<float>()};
  });
  return out;
}

/// Every button of the row with tags base + 1..5 stands in its slot, every other row is parked.
void expectOnlyRowOut(const nlohmann::json& dump, int base) {
  const std::map<int, engine::Vec2> buttons = shadeButtons(dump);
  ASSERT_EQ(buttons.size(), 25u);
  for (const auto& [tag, at] : buttons) {
    if (tag / 10 * 10 == base) {
      EXPECT_NEAR(at.x, makeover::kSlots[tag % 10 - 1].x, 0.5) << tag;
      EXPECT_NEAR(at.y, makeover::kSlots[tag % 10 - 1].y, 0.5) << tag;
    } else {
      EXPECT_TRUE(at == makeover::kParked) << tag << " is out beside row " << base << ", at " << at.x << ", " << at.y;
    }
  }
}

/// Whether a visible sprite shows `picture` at `at` (a face picture, not a button of the same name).
bool showsAt(const nlohmann::json& dump, const std::string& picture, engine::Vec2 at) {
  bool found = false;
  game_test::walkDump(dump, [&](const nlohmann::json& n) {
    if (n.value("kind", "") == "Sprite" && n.value("visible", false) && n.value("picture", "") == picture &&
        std::abs(n["position"][0].get<float>() - at.x) < 0.5f && std::abs(n["position"][1].get<float>() - at.y) < 0.5f)
      found = true;
  });
  return found;
}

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

TEST(MakeOverRunner, AQuickChildsToolAndShadeTapsLeaveOneRowInItsWells) {
  const ScriptRun run = runner_test::play(SORVELLA_SCRIPTS_DIR, "makeover_quick_tools.txt");
  ASSERT_EQ(run.code, 0) << "see " << (run.dir / "runner.log");
  // The pencil tapped a quarter of a second after the lipstick: only the brow row is out.
  expectOnlyRowOut(game_test::readDump(run.dir / "rows-after-two-tools.json"), 40);
  // So the tap on the first slot puts on brow 1, and no lipstick.
  const nlohmann::json brow = game_test::readDump(run.dir / "brow-on.json");
  EXPECT_TRUE(showsAt(brow, "MK_eye_brow01.png", makeover::kLooks[makeover::Brow].at));
  EXPECT_FALSE(showsAt(brow, "MK_uselips01.png", makeover::kLooks[makeover::Lips].at));
  // The eye shadow's middle shade tapped while its row flew: the row still lands in its wells.
  const nlohmann::json shadow = game_test::readDump(run.dir / "shadow-row-landed.json");
  expectOnlyRowOut(shadow, 20);
  EXPECT_TRUE(showsAt(shadow, "MK_useeyeshadowBrush03.png", makeover::kLooks[makeover::Shadow].at));
  EXPECT_EQ(timesHeard(run, "dress up sparkle.mp3"), 2);
  if (!HasFailure()) fs::remove_all(run.dir);
}
