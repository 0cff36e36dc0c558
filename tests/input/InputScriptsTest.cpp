// The runner scripts of tests/scripts/input played by the built executable, headless, on the
// generated assets: touches that end without their lift (the system cancels them, the game goes to
// the background, the finger comes down again first) leave no menu stuck and no tool at work. Each
// script's own expect-scene lines must pass, and its events stream must show what a child saw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "RunnerEvents.h"

namespace fs = std::filesystem;

namespace {

using RunnerLine = game_test::RunnerEvent;
using game_test::ScriptRun;

ScriptRun play(const std::string& script) {
  game_test::ScriptOptions options;
  options.seed = 5;
  options.size = game_test::kPixelsUnreadSize;
  options.stderrApart = true;
  return game_test::runScript(SORVELLA_SORVELLA_EXE, SORVELLA_ASSET_DIR,
                              std::string(SORVELLA_SCRIPTS_DIR) + "/" + script,
                              fs::path(SORVELLA_BINARY_DIR) / "test-output" / "input" / script, options);
}

using Scenes = std::vector<std::string>;

void playAfterBackgroundCheck(const ScriptRun& r) {
  EXPECT_EQ(r.scenes(), (Scenes{"MainScreen", "LevelScreen"}));
  ASSERT_EQ(r.all("log", "gone......").size(), 1u);
  EXPECT_GT(r.all("scene", "LevelScreen").front()->time, r.all("log", "gone......").front()->time)
      << "the map comes from the tap after the foreground";
  EXPECT_EQ(r.all("sfx", "\"particleSound.mp3\"").size(), 1u) << "play acted once";
}

void musicAfterDownAgainCheck(const ScriptRun& r) {
  // The lift at (300, 300) is the title layer's; only then do the two taps switch the music.
  const std::vector<const RunnerLine*> lift = r.all("log", "POSX*300,POSY*300");
  ASSERT_EQ(lift.size(), 1u);
  std::vector<std::string> volumes;
  for (const RunnerLine* e : r.all("music", "volume")) {
    if (e->time > 0) {
      EXPECT_GT(e->time, lift.front()->time) << "the first press of the music button never acts";
      volumes.push_back(e->details);
    }
  }
  EXPECT_EQ(volumes, (std::vector<std::string>{"volume 0", "volume 1"})) << "off, then on again";
}

void playAfterCancelCheck(const ScriptRun& r) {
  EXPECT_EQ(r.scenes(), (Scenes{"MainScreen", "LevelScreen"}));
  EXPECT_GE(r.all("scene", "LevelScreen").front()->time, 4.5) << "the cancelled press did not act";
  EXPECT_EQ(r.all("sfx", "\"particleSound.mp3\"").size(), 1u);
}

void showerCancelCheck(const ScriptRun& r) {
  // Each time the shower is picked up its noise starts; the cancel (then the background) sends it
  // home at once, as a lift would: the bath's release logs the point and the noise stops.
  const std::regex start(R"(^play (\d+) "shower\.m4a" loop$)");
  std::vector<std::string> ids;
  for (const RunnerLine& e : r.events) {
    std::smatch m;
    if (e.kind == "sfx" && std::regex_match(e.details, m, start)) ids.push_back(m[1]);
  }
  ASSERT_EQ(ids.size(), 2u);
  const std::vector<const RunnerLine*> released = r.all("log", "ccp(POSX*288,POSY*600)");
  ASSERT_EQ(released.size(), 2u) << "the shower was let go twice";
  for (size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(i);
    const std::vector<const RunnerLine*> stops = r.all("sfx", "stop " + ids[i]);
    ASSERT_EQ(stops.size(), 1u) << "the shower's noise loops on";
    EXPECT_EQ(stops.front()->time, released[i]->time);
  }
  const std::vector<const RunnerLine*> gone = r.all("log", "gone......");
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone.front()->time, released[1]->time) << "the background let go of the shower";
  EXPECT_TRUE(r.all("sfx", "\"COOL SHOWER .mp3\"").empty()) << "the mask was never rinsed off";
}

struct ScriptCase {
  const char* script;
  std::function<void(const ScriptRun&)> check;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.script; }

class InputScripts : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(InputScripts, PlayThroughAndShowWhatTheChildSees) {
  const ScriptRun r = play(GetParam().script);
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_FALSE(r.events.empty());
  GetParam().check(r);
}

INSTANTIATE_TEST_SUITE_P(Input, InputScripts,
                         ::testing::Values(ScriptCase{"title_play_background.txt", playAfterBackgroundCheck},
                                           ScriptCase{"title_music_down_again.txt", musicAfterDownAgainCheck},
                                           ScriptCase{"title_play_cancel.txt", playAfterCancelCheck},
                                           ScriptCase{"bath_shower_cancel.txt", showerCancelCheck}),
                         [](const auto& info) { return game_test::scriptTestName(info.param.script); });

}  // namespace
