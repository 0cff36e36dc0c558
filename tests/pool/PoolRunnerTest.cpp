// The runner scripts of the pool played through the built executable: each wish granted in the
// order a child grants it, and the completion with its line and burst; a rough child's play that
// still completes once; the back key mid-swim, after which nothing of the pool is heard.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DumpJson.h"
#include "RunnerEvents.h"

namespace {

namespace fs = std::filesystem;
using game_test::effectsBetween;
using game_test::effectsHeard;
using game_test::heardAmong;
using game_test::heardInOrder;
using game_test::sceneChange;
using game_test::timesHeard;
using testing::IsEmpty;

game_test::ScriptRun play(const std::string& script, int seed = 1) {
  return game_test::runScript(SORVELLA_SORVELLA_EXE, SORVELLA_ASSET_DIR, std::string(SORVELLA_SCRIPTS_DIR) + "/" + script,
                              fs::path(SORVELLA_BINARY_DIR) / "test-output" / "pool" / script, seed);
}

/// What only the pool says or sounds: none of it may be heard once the pool is left.
const std::vector<std::string> kPoolOnly = {
    "jump in water.mp3", "swim.mp3", "swim in water.mp3", "water tube & Ball pick.mp3", "juice sip.mp3",
    "i feel like drinking something.mp3", "let me do some swimming.mp3", "i shall have fresh coconut.mp3",
    "let me play with the ball.mp3", "wow this place is so good.mp3", "i had a great time.mp3",
    "it's so much fun here.mp3", "the water is clean and nice.mp3", "let me have something to drink.mp3",
    "hehe i'm enjoying it.mp3", "NICE WATER .mp3", "HAVING FUN IN THE POOL.mp3", "LOVELY .mp3",
    "WOW SO MUCH FUN HERE .mp3", "it's so refreshing.mp3", "wow it's cool and refreshing.mp3",
    "AW TIME TO ENJOY IN THE SWIMMING POOL.mp3", "HAVING GOOD TIME .mp3",
};

TEST(PoolRunner, AChildsCompletePlayGrantsTheThreeWishesAndCompletes) {
  const game_test::ScriptRun r = play("pool_full.txt");
  ASSERT_EQ(r.code, 0) << "see " << (r.dir / "runner.log");
  const std::vector<std::string> heard = effectsHeard(r.events);
  std::string missing;
  EXPECT_TRUE(heardInOrder(heard,
                           {"AW TIME TO ENJOY IN THE SWIMMING POOL.mp3", "jump in water.mp3", "swim.mp3",
                            "water tube & Ball pick.mp3", "tap button.mp3", "GLARES.mp3", "juice sip.mp3",
                            "GLARES.mp3", "swim in water.mp3", "HAVING GOOD TIME .mp3", "ENDING PARTTICLE.mp3",
                            "water tube & Ball pick.mp3"},
                           &missing))
      << "never heard (in order) " << missing;
  EXPECT_EQ(r.count("sfx", "\"HAVING GOOD TIME .mp3\""), 1);
  EXPECT_EQ(r.count("sfx", "\"jump in water.mp3\""), 2) << "the ball tapped in its middle, then the tube";

  // Out of the water she is gone a moment before she sits on the chair again, her bubble with her.
  const nlohmann::json leaving = game_test::readDump(r.dir / "02-leaving-the-water.json");
  const nlohmann::json* head = game_test::findKind(leaving, "SkeletonNode");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ((*head)["opacity"].get<int>(), 0);
  int bubbles = 0;
  game_test::walkDump(*head, [&](const nlohmann::json& n) {
    if (n.value("picture", "") != "popup_popup01.png") return;  // the drink, wished for now
    ++bubbles;
    EXPECT_GT(n["scaleX"].get<double>(), 1);
    EXPECT_EQ(n["opacity"].get<int>(), 0) << "her wish floats on alone";
  });
  EXPECT_EQ(bubbles, 1);
}

// Seed 2 wishes for the drink, the tube and the ball, in this order.
TEST(PoolRunner, ARoughChildsPlayStillGrantsTheThreeWishesAndCompletesOnce) {
  const game_test::ScriptRun r = play("pool_rough.txt", 2);
  ASSERT_EQ(r.code, 0) << "see " << (r.dir / "runner.log");
  const double entered = sceneChange(r.events, "Pool_View");
  const double left = sceneChange(r.events, "MakeOverView");
  ASSERT_GT(entered, 0);
  ASSERT_GT(left, entered);
  EXPECT_EQ(sceneChange(r.events, "Pool_View", 1), -1) << "no tap went through the panel's buttons";

  // The first 5 s nothing answers a tap.
  EXPECT_EQ(timesHeard(effectsBetween(r.events, entered, entered + 5), "tap button.mp3"), 0)
      << "a tap answered while touch was off";

  const std::vector<std::string> pool = effectsBetween(r.events, entered, left);
  std::string missing;
  EXPECT_TRUE(heardInOrder(pool,
                           {"AW TIME TO ENJOY IN THE SWIMMING POOL.mp3",
                            // the drink: one sip only, the drop far away and the one lost to the
                            // background drank nothing
                            "tap button.mp3", "tap button.mp3", "tap button.mp3", "juice sip.mp3", "GLARES.mp3",
                            // the ball, then from the water the tube
                            "jump in water.mp3", "swim.mp3", "water tube & Ball pick.mp3", "jump in water.mp3",
                            "swim in water.mp3", "water tube & Ball pick.mp3",
                            // out of the water, then the ball: the third wish
                            "GLARES.mp3", "jump in water.mp3", "HAVING GOOD TIME .mp3", "ENDING PARTTICLE.mp3",
                            "water tube & Ball pick.mp3",
                            // play goes on: the tube after the completion
                            "swim in water.mp3", "water tube & Ball pick.mp3"},
                           &missing))
      << "never heard (in order) " << missing;
  EXPECT_EQ(timesHeard(pool, "juice sip.mp3"), 1);
  EXPECT_EQ(timesHeard(pool, "HAVING GOOD TIME .mp3"), 1);
  EXPECT_EQ(timesHeard(pool, "ENDING PARTTICLE.mp3"), 1);
  // Repeated taps on a float start one swim each: three swims to a float before the completion,
  // one after.
  EXPECT_EQ(timesHeard(pool, "jump in water.mp3"), 4);
  // Where each finger lifted while touch was on, for layout work: the first drink dropped far away.
  EXPECT_EQ(r.count("log", "posx == 1000 and posy==  40"), 1);
  EXPECT_EQ(r.count("log", "posx == 298 and posy== 471"), 1) << "a plant pot tapped";

  int pauses = 0;
  for (const game_test::RunnerEvent& e : r.events) pauses += e.kind == "music" && e.details == "pause";
  EXPECT_EQ(pauses, 2) << "the phone was put away twice";
  EXPECT_THAT(heardAmong(effectsBetween(r.events, left, 1e9), kPoolOnly), IsEmpty()) << "heard in the makeover";
  for (const char* shot : {"00-drink-back-on-the-table.png", "01-back-on-the-chair.png", "02-complete.png"})
    EXPECT_TRUE(fs::exists(r.dir / shot)) << shot;
}

TEST(PoolRunner, TheBackKeyMidSwimLeavesForTheMapAndThePoolFallsSilent) {
  const game_test::ScriptRun r = play("pool_back_mid_swim.txt", 2);
  ASSERT_EQ(r.code, 0) << "see " << (r.dir / "runner.log");
  const game_test::BackKeyVisit v = game_test::leftByBackKey(r.events, "Pool_View");
  ASSERT_GT(v.map, v.entered);
  ASSERT_GT(v.again, v.map);
  const std::vector<std::string> first = effectsBetween(r.events, v.entered, v.map);
  EXPECT_TRUE(heardInOrder(first, {"jump in water.mp3", "swim.mp3"}));
  EXPECT_EQ(timesHeard(first, "water tube & Ball pick.mp3"), 0) << "she never arrived";
  // The back key stops every effect at once; then nothing of the pool until it is entered again.
  ASSERT_GT(v.back, v.entered);
  EXPECT_THAT(heardAmong(effectsBetween(r.events, v.back, v.again), kPoolOnly), IsEmpty()) << "heard on the map";
  // The second visit starts afresh and answers the ball.
  const std::vector<std::string> second = effectsBetween(r.events, v.again, 1e9);
  std::string missing;
  EXPECT_TRUE(heardInOrder(second,
                           {"AW TIME TO ENJOY IN THE SWIMMING POOL.mp3", "tap button.mp3", "jump in water.mp3",
                            "swim.mp3", "water tube & Ball pick.mp3"},
                           &missing))
      << "never heard (in order) " << missing;
}

}  // namespace
