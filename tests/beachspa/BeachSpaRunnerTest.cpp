// The runner scripts of the beach spa played through the built executable: every step's lines and
// noises in the order a child hears them, and the way on to the dance party.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "RunnerEvents.h"

namespace {

namespace fs = std::filesystem;
using game_test::effectsHeard;
using game_test::heardInOrder;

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
}

}  // namespace
