// The runner scripts of tests/scripts/menus played by the built executable, headless, on the
// generated assets, as a developer or CI would: each script's own expect-scene lines must pass, and
// the events stream it leaves must show what a child would have seen and heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "RunnerEvents.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

using test_files::slurp;

using Event = game_test::RunnerEvent;
using game_test::ScriptRun;

ScriptRun play(const std::string& script, int seed = 5) {
  game_test::ScriptOptions options;
  options.seed = seed;
  options.size = game_test::kPixelsUnreadSize;
  options.stderrApart = true;
  return game_test::runScript(SORVELLA_SORVELLA_EXE, SORVELLA_ASSET_DIR,
                              std::string(SORVELLA_SCRIPTS_DIR) + "/" + script,
                              fs::path(SORVELLA_BINARY_DIR) / "test-output" / "menus" / script, options);
}

struct ScriptCase {
  const char* script;
  std::function<void(const ScriptRun&)> check;
  int seed = 5;
};

void placesCheck(const ScriptRun& r) {
  // Each place: whichLevel set, then the fade to its activity; six bursts with the play button's.
  const std::vector<std::pair<int, std::string>> visits = {
      {5, "DressUp"}, {3, "Pool_View"}, {4, "MakeOverView"}, {1, "BathView"}, {2, "Princess_Phase3"}};
  size_t at = 0;
  for (const auto& [level, scene] : visits) {
    SCOPED_TRACE(scene);
    const std::string wanted = "whichLevel = " + std::to_string(level);
    while (at < r.events.size() && !(r.events[at].kind == "log" && r.events[at].details == wanted)) ++at;
    ASSERT_LT(at, r.events.size()) << "no " << wanted;
    const double tapped = r.events[at].time;
    bool burst = false;
    while (at < r.events.size() && !(r.events[at].kind == "scene" && r.events[at].details == scene)) {
      burst = burst || r.events[at].details.find("\"particleSound.mp3\"") != std::string::npos;
      ++at;
    }
    ASSERT_LT(at, r.events.size()) << "never arrived";
    EXPECT_LE(r.events[at].time - tapped, 0.05) << "the fade starts at once";
    // The burst's sound may come a frame after the scene change began.
    for (size_t k = at; k < r.events.size() && r.events[k].time <= tapped + 0.1; ++k)
      burst = burst || r.events[k].details.find("\"particleSound.mp3\"") != std::string::npos;
    EXPECT_TRUE(burst) << "no burst at the place";
  }
  EXPECT_EQ(r.count("sfx", "\"particleSound.mp3\""), 6);
  EXPECT_EQ(r.count("log", "whichLevel ="), 5);
}

void nowhereCheck(const ScriptRun& r) {
  EXPECT_EQ(r.count("log", "whichLevel ="), 0);
  EXPECT_EQ(r.count("sfx", "\"particleSound.mp3\""), 1) << "only the play button's burst";
  EXPECT_EQ(r.count("host", "showInterstitialAd"), 1);
  EXPECT_EQ(r.count("scene", ""), 2) << "title and map only";
}

void backCheck(const ScriptRun& r) {
  const std::vector<double> click = r.times("sfx", "\"Other button.mp3\"");
  const std::vector<double> title = r.times("scene", "MainScreen");
  ASSERT_GE(click.size(), 1u);
  ASSERT_EQ(title.size(), 3u);  // launch, back button, back key
  EXPECT_GE(title[1] - click[0], 0.5 - 1e-6) << "the back button waits for its click";
  EXPECT_LE(title[1] - click[0], 0.55);
  const std::vector<double> keyed = r.times("host", "hideMore");  // the back key's first step
  ASSERT_FALSE(keyed.empty());
  EXPECT_LE(title[2] - keyed.back(), 0.02) << "the back key changes at once";
}

void languageBackCheck(const ScriptRun& r) {
  EXPECT_EQ(r.count("log", "multi tap..."), 1);
  EXPECT_EQ(r.count("log", "isMultiLanguagePopupOpen ==== 1"), 1);
  EXPECT_EQ(r.count("scene", "MainScreen"), 1) << "the map stays";
  const std::vector<double> more = r.times("host", "showMore");
  const std::vector<double> opened = r.times("log", "multi tap...");
  ASSERT_FALSE(opened.empty());
  ASSERT_FALSE(more.empty());
  EXPECT_GT(more.back(), opened.back()) << "closing the pop-up brings the more-games button back";
}

void titleTapCheck(const ScriptRun& r) {
  // At launch, then once for the first two taps, once for the third.
  EXPECT_EQ(r.count("sfx", "\"sorvella.mp3\""), 3);
}

void musicOffCheck(const ScriptRun& r) {
  EXPECT_GE(r.count("music", "volume 0"), 1);
  const std::string tree = slurp(r.dir / "title.json");
  EXPECT_NE(tree.find("\"Soundoff.png\""), std::string::npos);
  EXPECT_EQ(tree.find("\"Soundon.png\""), std::string::npos);
}

void birdCheck(const ScriptRun& r) {
  std::regex start(R"(^play (\d+) "BIRD\.mp3" loop$)"), stop(R"(^stop (\d+)$)");
  std::map<std::string, double> started;
  std::vector<double> lengths;
  // The run's end leaves the map in the middle of a flight: that song stops early.
  const double end = r.events.back().time;
  for (const Event& e : r.events) {
    if (e.time >= end - 0.05) break;
    std::smatch m;
    if (e.kind != "sfx") continue;
    if (std::regex_match(e.details, m, start)) started[m[1]] = e.time;
    if (std::regex_match(e.details, m, stop) && started.count(m[1])) lengths.push_back(e.time - started[m[1]]);
  }
  ASSERT_GE(lengths.size(), 3u) << "the bird crossed fewer than three times in 40 s";
  for (double l : lengths) {
    EXPECT_GE(l, 8.0 - 1e-6);
    EXPECT_LE(l, 10.0 + 2.0 / 60);
  }
  EXPECT_LE(started.size(), lengths.size() + 1) << "at most the last song still plays";
}

void playAtOnceCheck(const ScriptRun& r) {
  // The title would have said "home screen" 1.5 s in: it was left at 1 s and says nothing.
  EXPECT_EQ(r.count("host", "mainScreenTrue"), 0);
  EXPECT_EQ(r.count("host", "mainScreenFalse"), 1) << "the map's notice";
  EXPECT_EQ(r.count("host", "showMore"), 1) << "the map's, with its advertisement";
  EXPECT_EQ(r.count("sfx", "\"particleSound.mp3\""), 1) << "the play button's burst still sounds";
  EXPECT_EQ(r.count("scene", ""), 2);
}

void overlapCheck(const ScriptRun& r) {
  EXPECT_EQ(r.count("log", "whichLevel = 2"), 2);
  EXPECT_EQ(r.count("log", "whichLevel ="), 2) << "one choice a tap";
  EXPECT_EQ(r.count("analytics", "cd=SRVL_BeachView"), 2);
  EXPECT_EQ(r.count("analytics", "cd=SRVL_SwimmingView"), 0) << "the pool under the beach was built";
  EXPECT_EQ(r.count("analytics", "cd=SRVL_MakeoverView"), 0) << "the makeover was built";
  // The title's "not the home screen" never comes; the map's twice, the beach spa's twice.
  EXPECT_EQ(r.count("host", "mainScreenFalse"), 4);
  EXPECT_EQ(r.count("host", "hideMore"), 2) << "the beach spa's, once a visit";
  EXPECT_EQ(r.count("sfx", "\"particleSound.mp3\""), 3) << "play, then one burst a tap";
}

// Scripts that ask for `left-lines`: nothing the map does once it was left is heard or reaches the
// host (its bird flight ending in the fade, its back button's pending change after a back key).
void nothingLeftCheck(const ScriptRun& r) {
  // The one thing a left scene still does is the burst its leaving tap asked for at once.
  int left = 0;
  for (const Event& e : r.events) left += e.kind == "left" && e.details.find("\"particleSound.mp3\"") == std::string::npos;
  EXPECT_EQ(left, 0) << "a scene that was left still played or called the host";
  std::vector<std::string> scenes;
  for (const Event& e : r.events)
    if (e.kind == "scene") scenes.push_back(e.details);
  EXPECT_LE(std::count(scenes.begin(), scenes.end(), "MainScreen"), 2) << "one title to start, at most one after";
}

// Squeezes no banner could ask for are one log line each; the map keeps its squeeze and a place
// tapped where it stands squeezed still leads on.
void oddSqueezeCheck(const ScriptRun& r) {
  EXPECT_EQ(r.count("log", "-71 View Scale"), 1);
  for (const char* odd : {"\"-769\"", "\"abc\"", "\"2147483647\""})
    EXPECT_EQ(r.count("log", std::string("ScaleMyView ") + odd + " ignored"), 1) << odd;
  EXPECT_EQ(r.count("log", "View Scale"), 1) << "no odd value squeezed the map";
  EXPECT_EQ(r.count("log", "whichLevel = 4"), 1) << "the makeover building did not answer";
  EXPECT_EQ(r.count("scene", "MakeOverView"), 1);
}

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.script; }

class MenuScripts : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(MenuScripts, PlayThroughAndShowWhatTheChildSees) {
  const ScriptRun r = play(GetParam().script, GetParam().seed);
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_FALSE(r.events.empty());
  GetParam().check(r);
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuScripts,
                         ::testing::Values(ScriptCase{"places.txt", placesCheck},
                                           ScriptCase{"tap_nowhere.txt", nowhereCheck},
                                           ScriptCase{"back.txt", backCheck},
                                           ScriptCase{"language_back.txt", languageBackCheck},
                                           ScriptCase{"title_tap.txt", titleTapCheck},
                                           ScriptCase{"music_off.txt", musicOffCheck},
                                           ScriptCase{"bird.txt", birdCheck},
                                           ScriptCase{"play_at_once.txt", playAtOnceCheck},
                                           ScriptCase{"overlap.txt", overlapCheck},
                                           ScriptCase{"back_button_then_back_key.txt", nothingLeftCheck},
                                           ScriptCase{"bird_in_fade.txt", nothingLeftCheck, 1},
                                           ScriptCase{"odd_squeeze.txt", oddSqueezeCheck}),
                         [](const auto& info) { return game_test::scriptTestName(info.param.script); });

}  // namespace
