// The runner scripts of the beach spa played through the built executable: every step's lines and
// noises in the order a child hears them, and the way on to the dance party; a rough child's play
// that still gets there; the back key with a brush in the finger, after which the spa falls silent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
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

/// The clock's long hand in a dump (the short one shows the same picture at 0.7 of its length).
const nlohmann::json* minuteHand(const nlohmann::json& dump) {
  for (const nlohmann::json* n : game_test::nodesShowing(dump, "clockMinuteHand.png"))
    if ((*n)["scaleY"].get<double>() == (*n)["scaleX"].get<double>()) return n;
  return nullptr;
}

game_test::ScriptRun play(const std::string& script) {
  return game_test::runScript(SORVELLA_SORVELLA_EXE, SORVELLA_ASSET_DIR, std::string(SORVELLA_SCRIPTS_DIR) + "/" + script,
                              fs::path(SORVELLA_BINARY_DIR) / "test-output" / "beachspa" / script);
}

TEST(BeachSpaRunner, AChildsCompletePlayHearsEveryStepAndReachesTheParty) {
  const game_test::ScriptRun r = play("spa_full.txt");
  ASSERT_EQ(r.code, 0) << "see " << (r.dir / "runner.log");
  const std::vector<std::string> heard = effectsHeard(r.events);
  std::string missing;
  EXPECT_TRUE(heardInOrder(heard,
                           {
                               "TIME TO TAKE THE BATH NEAT THE BEACH.mp3", "FEEL THE TUB NOW.mp3",
                               "OPEN THE TAP .mp3", "water tap on.mp3", "water tap off.mp3",
                               "TIME TO APPLY SOME HAIR PACK.mp3", "2.sparcle for dangling light.mp3",
                               "tap button.mp3", "spreading mask.mp3", "WAIT FOR SOMETIME .mp3",
                               "Time clock.mp3", "FEELING GOOD NOW .mp3", "shower.m4a", "towel.m4a",
                               "GLARES.mp3", "LET'S APPLY THE MASK .mp3", "spreading mask.mp3",
                               "Time clock.mp3", "FEELING GOOD NOW .mp3", "shower.m4a", "towel.m4a",
                               "GLARES.mp3", "LET'S PUT ON SOME DANGLINGS .mp3",
                               "2.sparcle for dangling light.mp3", "4.sparcle for tub design 2.mp3",
                               "4.sparcle for tub design 1.mp3", "tap button.mp3", "eating fruit.mp3",
                               "tap button.mp3",
                           },
                           &missing))
      << "never heard (in order) " << missing;
  EXPECT_EQ(r.count("log", "STEP NO : 5"), 2);
  EXPECT_EQ(r.count("scene", "DancePartyView"), 1);

  // While the pack and then the mask work, the clock's long hand goes round once a second.
  for (const char* step : {"02", "05"}) {
    SCOPED_TRACE(step);
    const nlohmann::json a = game_test::readDump(r.dir / (std::string(step) + "-clock-a.json"));
    const nlohmann::json b = game_test::readDump(r.dir / (std::string(step) + "-clock-b.json"));
    const nlohmann::json *handA = minuteHand(a), *handB = minuteHand(b);
    ASSERT_TRUE(handA && handB);
    EXPECT_TRUE((*handA)["visible"].get<bool>() && (*handB)["visible"].get<bool>()) << "the clock runs";
    EXPECT_NEAR((*handB)["rotation"].get<double>() - (*handA)["rotation"].get<double>(), 360, 12);
  }
  // The washed shower and the dried towel shrink to half size on their way back, dimmed at once.
  for (const auto& [dump, picture] : {std::pair{"03-washed.json", "sower.png"}, std::pair{"03-dried.json", "towel.png"}}) {
    SCOPED_TRACE(picture);
    const nlohmann::json shown = game_test::readDump(r.dir / dump);
    const std::vector<const nlohmann::json*> tool = game_test::nodesShowing(shown, picture);
    ASSERT_EQ(tool.size(), 1u);
    EXPECT_EQ((*tool[0])["opacity"].get<int>(), 150);
    EXPECT_GT((*tool[0])["scaleX"].get<double>(), 0.55) << "popped to half size";
    EXPECT_LT((*tool[0])["scaleX"].get<double>(), 0.8) << "still at the carried size";
  }
}

/// What only the beach spa says or sounds: none of it may be heard once the spa is left.
const std::vector<std::string> kSpaOnly = {
    "water tap on.mp3", "water tap off.mp3", "spreading mask.mp3", "Time clock.mp3", "WAIT FOR SOMETIME .mp3",
    "hair mask sparkle.mp3", "FEELING GOOD NOW .mp3", "shower.m4a", "towel.m4a", "FEEL THE TUB NOW.mp3",
    "OPEN THE TAP .mp3", "CLOSE THE TAP.mp3", "TIME TO APPLY SOME HAIR PACK.mp3", "LET'S APPLY THE MASK .mp3",
    "LET'S PUT ON SOME DANGLINGS .mp3", "eating fruit.mp3", "eating ice cream & cake.mp3", "VERY DELICIOUS .mp3",
    "SO YUMMY .mp3", "VERY REFRESHING .mp3", "VERY GOOD .mp3", "FANTASTIC .mp3", "THAT'S NICE .mp3",
    "TIME TO TAKE THE BATH NEAT THE BEACH.mp3", "1.sparcle for dangling light.mp3",
    "2.sparcle for dangling light.mp3", "3.sparcle for dangling light.mp3", "4.sparcle for tub design 1.mp3",
    "4.sparcle for tub design 2.mp3", "4.sparcle for tub design 3.mp3",
};

TEST(BeachSpaRunner, ARoughChildsPlayStillReachesThePartyWithTheLastDecorationChosen) {
  const game_test::ScriptRun r = play("spa_rough.txt");
  ASSERT_EQ(r.code, 0) << "see " << (r.dir / "runner.log");
  const double entered = sceneChange(r.events, "Princess_Phase3");
  const double party = sceneChange(r.events, "DancePartyView");
  ASSERT_GT(entered, 0);
  ASSERT_GT(party, entered);
  EXPECT_EQ(r.count("scene", "DancePartyView"), 1) << "the next button tapped before the bite led nowhere";
  EXPECT_EQ(r.count("scene", "Princess_Phase3"), 1) << "no tap went through the panel's buttons";

  // Touch is off for the first 5.5 s; the shower and towel tapped before their time take nothing.
  EXPECT_EQ(timesHeard(effectsBetween(r.events, entered, entered + 5.5), "tap button.mp3"), 0)
      << "a tap answered while touch was off";
  const std::vector<std::string> spa = effectsBetween(r.events, entered, party);
  std::string missing;
  EXPECT_TRUE(heardInOrder(spa,
                           {
                               "TIME TO TAKE THE BATH NEAT THE BEACH.mp3", "FEEL THE TUB NOW.mp3",
                               "OPEN THE TAP .mp3", "water tap on.mp3", "water tap off.mp3",
                               "TIME TO APPLY SOME HAIR PACK.mp3", "2.sparcle for dangling light.mp3",
                               // the brush dropped far away, then the one that spreads the pack
                               "tap button.mp3", "tap button.mp3", "spreading mask.mp3", "WAIT FOR SOMETIME .mp3",
                               "Time clock.mp3", "FEELING GOOD NOW .mp3",
                               // the shower taken three times (dropped, the phone away, to the end)
                               "shower.m4a", "shower.m4a", "shower.m4a", "particleSound.mp3",
                               // the towel twice
                               "towel.m4a", "towel.m4a", "GLARES.mp3",
                               "LET'S APPLY THE MASK .mp3", "spreading mask.mp3", "Time clock.mp3",
                               "FEELING GOOD NOW .mp3", "shower.m4a", "towel.m4a", "GLARES.mp3",
                               "LET'S PUT ON SOME DANGLINGS .mp3",
                               // every light and tub design, then the second lights and the first design
                               "1.sparcle for dangling light.mp3", "2.sparcle for dangling light.mp3",
                               "3.sparcle for dangling light.mp3", "4.sparcle for tub design 1.mp3",
                               "4.sparcle for tub design 2.mp3", "4.sparcle for tub design 3.mp3",
                               "2.sparcle for dangling light.mp3", "4.sparcle for tub design 1.mp3",
                               // the snack: a piece dropped far away, then one taken from the
                               // plate's end (its touch area keeps the plate's width) and eaten
                               "tap button.mp3", "tap button.mp3", "eating fruit.mp3", "tap button.mp3",
                           },
                           &missing))
      << "never heard (in order) " << missing;
  EXPECT_EQ(timesHeard(spa, "water tap on.mp3"), 1) << "the tap opens once";
  EXPECT_EQ(timesHeard(spa, "water tap off.mp3"), 1);
  EXPECT_EQ(timesHeard(spa, "spreading mask.mp3"), 2) << "a dropped brush spreads nothing";
  EXPECT_EQ(timesHeard(spa, "Time clock.mp3"), 2);
  EXPECT_EQ(timesHeard(spa, "GLARES.mp3"), 2) << "hair and face dried once each";
  EXPECT_EQ(timesHeard(spa, "eating fruit.mp3") + timesHeard(spa, "eating ice cream & cake.mp3"), 1)
      << "the piece dropped far away was not eaten";
  EXPECT_EQ(r.count("log", "gone......"), 1) << "the phone was put away mid-wash";
  // The shower dropped far away: the scene's hand (over everything, z 1000; the hint layer keeps
  // one of its own far away) shows again at once.
  const nlohmann::json letGo = game_test::readDump(r.dir / "shower-let-go.json");
  int hands = 0;
  for (const nlohmann::json* hand : game_test::nodesShowing(letGo, "Indication_Hand.png")) {
    if ((*hand)["z"].get<int>() != 1000) continue;
    ++hands;
    EXPECT_TRUE((*hand)["visible"].get<bool>());
    EXPECT_EQ((*hand)["opacity"].get<int>(), 255);
  }
  EXPECT_EQ(hands, 1);

  EXPECT_THAT(heardAmong(effectsBetween(r.events, party, 1e9), kSpaOnly), IsEmpty()) << "heard at the party";
  // The party hangs what was chosen last: decoration 1.
  const nlohmann::json dump = game_test::readDump(r.dir / "party-start.json");
  ASSERT_TRUE(dump.is_object());
  std::vector<std::string> pictures;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& n) {
    if (n.is_object() && n.value("visible", false)) {
      pictures.push_back(n.value("picture", ""));
      if (n.contains("children"))
        for (const auto& c : n["children"]) walk(c);
    }
  };
  walk(dump);
  EXPECT_EQ(std::count(pictures.begin(), pictures.end(), "usedTopDecoLight1.png"), 1);
  EXPECT_EQ(std::count(pictures.begin(), pictures.end(), "usedBottomDeco1.png"), 1);
  for (const char* shot : {"00-tub-full.png", "01-after-the-phone-came-back.png", "02-decorated.png", "03-fed.png"})
    EXPECT_TRUE(fs::exists(r.dir / shot)) << shot;
}

TEST(BeachSpaRunner, TheBackKeyWithABrushInTheFingerLeavesForTheMapAndTheSpaFallsSilent) {
  const game_test::ScriptRun r = play("spa_back_with_brush.txt");
  ASSERT_EQ(r.code, 0) << "see " << (r.dir / "runner.log");
  const game_test::BackKeyVisit v = game_test::leftByBackKey(r.events, "Princess_Phase3");
  ASSERT_GT(v.map, v.entered);
  ASSERT_GT(v.again, v.map);
  const std::vector<std::string> first = effectsBetween(r.events, v.entered, v.map);
  EXPECT_TRUE(heardInOrder(first, {"water tap off.mp3", "2.sparcle for dangling light.mp3", "tap button.mp3"}));
  EXPECT_EQ(timesHeard(first, "spreading mask.mp3"), 0) << "the brush never reached her hair";
  // The back key stops every effect at once; then nothing of the spa until it is entered again,
  // the finger's lift on the map included.
  ASSERT_GT(v.back, v.entered);
  EXPECT_THAT(heardAmong(effectsBetween(r.events, v.back, v.again), kSpaOnly), IsEmpty()) << "heard on the map";
  std::string missing;
  EXPECT_TRUE(heardInOrder(effectsBetween(r.events, v.again, 1e9),
                           {"TIME TO TAKE THE BATH NEAT THE BEACH.mp3", "FEEL THE TUB NOW.mp3", "OPEN THE TAP .mp3",
                            "water tap on.mp3"},
                           &missing))
      << "the second visit never played " << missing;
}

}  // namespace
