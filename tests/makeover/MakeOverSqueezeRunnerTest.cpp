// The makeover under the host's banner squeezes, through the built executable: squeezes no banner
// could ask for leave the scene as it was and every tap after them is answered.
#include <gtest/gtest.h>

#include <string>

#include "RunnerScript.h"

using game_test::ScriptRun;

TEST(MakeOverRunner, OddSqueezesAreIgnoredAndTheTapsAfterThemAreAnswered) {
  const ScriptRun run = runner_test::play(SORVELLA_SCRIPTS_DIR, "odd_squeeze.txt");
  ASSERT_EQ(run.code, 0) << "see " << (run.dir / "runner.log");
  EXPECT_EQ(run.count("log", "89 View Scale"), 1);
  int noBanner = 0;
  for (const game_test::RunnerEvent* e : run.all("log", "View Scale")) noBanner += e->details == "0 View Scale";
  EXPECT_EQ(noBanner, 1) << "\"0\", no banner, is taken";
  for (const char* odd : {"\"-769\"", "\"abc\"", "\"2147483647\""})
    EXPECT_EQ(run.count("log", std::string("ScaleMyView ") + odd + " ignored"), 1) << odd;

  // Everything heard after the last odd value: the rose taken, the petal wiped, a blush put on.
  const std::vector<double> odd = run.times("log", "2147483647");
  ASSERT_EQ(odd.size(), 1u);
  const std::vector<std::string> heard = game_test::effectsBetween(run.events, odd[0], 1e9);
  std::string missing;
  EXPECT_TRUE(game_test::heardInOrder(heard,
                                      {"tap button.mp3", "WIPE OF THE ROSE PETTLES .mp3", "PATTLE RUB.mp3",
                                       "VERY REFRESHING .mp3", "dress up sparkle.mp3"},
                                      &missing))
      << "never heard " << missing;
  if (!HasFailure()) std::filesystem::remove_all(run.dir);
}
