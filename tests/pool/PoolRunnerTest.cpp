// The runner scripts of the pool played through the built executable: each wish granted in the
// order a child grants it, and the completion with its line and burst.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunnerEvents.h"

namespace {

namespace fs = std::filesystem;
using game_test::effectsHeard;
using game_test::heardInOrder;

game_test::ScriptRun play(const std::string& script) {
  return game_test::runScript(SORVELLA_SORVELLA_EXE, SORVELLA_ASSET_DIR, std::string(SORVELLA_SCRIPTS_DIR) + "/" + script,
                              fs::path(SORVELLA_BINARY_DIR) / "test-output" / "pool" / script);
}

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
}

}  // namespace
