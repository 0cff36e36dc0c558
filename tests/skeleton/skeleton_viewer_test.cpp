// The skeleton viewer of the desktop executable, end to end: `sorvella --headless --view-skeleton`
// runs a script against it; the events stream names the animations, the scene dump shows the
// skeleton playing, and the screenshot shows it scaled to fit in the middle of the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "DumpJson.h"
#include "engine/render/PixelImage.h"

namespace fs = std::filesystem;

namespace {

using game_test::findKind;

struct ViewerCase {
  const char* name;
  std::string animationOption;  // "" = every animation in turn
  std::vector<std::string> plays;  // the "skeleton play" events of the first 2.5 s, in order
  std::string current;              // what plays at 2.5 s
  bool loop;                        // and whether it loops
};

void PrintTo(const ViewerCase& c, std::ostream* os) { *os << c.name; }

class SkeletonViewer : public ::testing::TestWithParam<ViewerCase> {};

TEST_P(SkeletonViewer, ShowsTheSkeletonCentredPlaysAndNamesItsAnimations) {
  const ViewerCase& c = GetParam();
  const fs::path exe = SORVELLA_BINARY_DIR "/bin/sorvella";
  if (!fs::exists(exe)) GTEST_SKIP() << "the desktop executable is not built";
  const fs::path dir = fs::temp_directory_path() /
                       ("skeleton_viewer_test_" + std::string(c.name) + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    std::ofstream script(dir / "script.txt");
    script << "expect-scene SkeletonViewerScene\n"
              "wait 2.5\n"
              "dump " << (dir / "dump.json").string() << "\n"
              "screenshot " << (dir / "shot.png").string() << "\n";
  }
  // Leak checking stays with the in-process tests: the GL driver the executable loads keeps
  // allocations of its own until exit.
  std::string cmd = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 '" + exe.string() +
                    "' --headless --view-skeleton '" SORVELLA_TEST_DATA "/girl41.json'"
                    " --atlas '" SORVELLA_TEST_DATA "/girl_new.atlas'";
  if (!c.animationOption.empty()) cmd += " --animation '" + c.animationOption + "'";
  cmd += " --script '" + (dir / "script.txt").string() + "' --data-dir '" + (dir / "data").string() +
         "' --events '" + (dir / "events.txt").string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();

  std::stringstream events;
  events << std::ifstream(dir / "events.txt").rdbuf();
  EXPECT_NE(events.str().find("skeleton animations 3 \"Idle\" \"Idle(Eb)\" \"Happy\""), std::string::npos)
      << events.str();
  std::vector<std::string> plays;
  for (std::string line; std::getline(events, line);) {
    const size_t at = line.find(" skeleton play ");
    if (at != std::string::npos) plays.push_back(line.substr(at + 10));
  }
  EXPECT_EQ(plays, c.plays);

  nlohmann::json dump = nlohmann::json::parse(std::ifstream(dir / "dump.json"), nullptr, false);
  ASSERT_FALSE(dump.is_discarded());
  const nlohmann::json* sk = findKind(dump, "SkeletonNode");
  ASSERT_NE(sk, nullptr) << dump.dump(2);
  EXPECT_TRUE((*sk)["loaded"].get<bool>());
  EXPECT_EQ((*sk)["animation"], c.current);
  EXPECT_EQ((*sk)["loop"].get<bool>(), c.loop);
  EXPECT_GT((*sk)["scaleX"].get<double>(), 1) << "the small fixture is scaled up to fit";

  engine::PixelImage shot;
  ASSERT_TRUE(engine::readPicture((dir / "shot.png").string(), shot));
  ASSERT_EQ(shot.width, 1024);
  ASSERT_EQ(shot.height, 768);
  // The drawn pixels: a box around the middle of the screen, large, and cut off nowhere.
  const engine::Color4B bg = shot.at(0, 0);
  int left = shot.width, right = -1, top = shot.height, bottom = -1;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      engine::Color4B p = shot.at(x, y);
      if (std::abs(p.r - bg.r) + std::abs(p.g - bg.g) + std::abs(p.b - bg.b) <= 30) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, 0) << "nothing drawn";
  EXPECT_GT(left, 0);
  EXPECT_GT(top, 0);
  EXPECT_LT(right, shot.width - 1);
  EXPECT_LT(bottom, shot.height - 1);
  EXPECT_NEAR((left + right) / 2.0, 512, 0.1 * 1024);
  EXPECT_NEAR((top + bottom) / 2.0, 384, 0.1 * 768);
  EXPECT_GT(bottom - top, 0.5 * 768) << "scaled to fit the screen";
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Viewer, SkeletonViewer,
    ::testing::Values(ViewerCase{"Named", "Happy", {"play \"Happy\" loop"}, "Happy", true},
                      // Idle lasts 1 s, Idle(Eb) 0.3 s, Happy 1 s: then Idle again.
                      ViewerCase{"EachInTurn", "",
                                 {"play \"Idle\"", "play \"Idle(Eb)\"", "play \"Happy\"", "play \"Idle\""},
                                 "Idle", false}),
    [](const ::testing::TestParamInfo<ViewerCase>& i) { return std::string(i.param.name); });

}  // namespace
