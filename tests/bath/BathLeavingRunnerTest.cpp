// Leaving the bath in the middle of a rinse, through the built executable: once the back key has
// silenced the bath and asked for the map, nothing of the bath is heard or reaches the host, even
// though its rinse timers were a few ticks from finishing the foam when the fade began.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunnerEvents.h"

namespace {

namespace fs = std::filesystem;
using game_test::RunnerEvent;

TEST(BathLeaving, AfterTheBackKeyOnlyTheMapIsHeardAndReachesTheHost) {
  const game_test::ScriptRun run = game_test::runScript(
      SORVELLA_SORVELLA_EXE, SORVELLA_ASSET_DIR, std::string(SORVELLA_SCRIPTS_DIR) + "/back_while_rinsing.txt",
      fs::path(SORVELLA_BINARY_DIR) / ("bath-leaving-" + std::to_string(::getpid())), 5);
  const fs::path& dir = run.dir;
  ASSERT_EQ(run.code, 0) << "see " << (dir / "runner.log");
  const std::vector<RunnerEvent>& events = run.events;

  // The back key's silence, the last "stopall" before the map shows.
  size_t left = events.size(), shown = events.size();
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i].kind == "scene" && events[i].details == "LevelScreen") shown = i;
  }
  ASSERT_LT(shown, events.size()) << "the map never showed";
  for (size_t i = 0; i < shown; ++i) {
    if (events[i].kind == "sfx" && events[i].details == "stopall") left = i;
  }
  ASSERT_LT(left, shown) << "the back key did not silence the bath";
  ASSERT_GT(shown, 0u);

  std::vector<std::string> heard, host;
  for (size_t i = left + 1; i < events.size(); ++i) {
    const RunnerEvent& e = events[i];
    if (e.kind == "sfx" && e.details.rfind("play ", 0) == 0) heard.push_back(e.details);
    if (e.kind == "host") host.push_back(e.details);
  }
  // The map's bird is all there is to hear; its notice and its advertisement all the host gets.
  for (const std::string& s : heard) EXPECT_NE(s.find("\"BIRD.mp3\""), std::string::npos) << s;
  EXPECT_EQ(host, (std::vector<std::string>{"mainScreenFalse", "showMore", "showInterstitialAd"}));
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
