// The particle viewer of the desktop executable, end to end: `sorvella --headless --view-particles`
// runs a script against it, and its scene dump and screenshot show the burst playing again after
// it ended, and a burst written by another tool (a lifespan of 0) drawing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include <unistd.h>

#include "DumpJson.h"
#include "engine/render/PixelImage.h"

namespace fs = std::filesystem;

namespace {

using game_test::findKind;

const fs::path kExe = SORVELLA_BINARY_DIR "/bin/sorvella";

struct Viewed {
  nlohmann::json dump;
  engine::PixelImage shot;
};

// Shows `plist` in the viewer for one second, then dumps the scene and takes a screenshot.
void view(const fs::path& plist, const fs::path& dir, Viewed& out) {
  {
    std::ofstream script(dir / "script.txt");
    script << "expect-scene ParticleViewerScene\n"
              "wait 1\n"
              "dump " << (dir / "dump.json").string() << "\n"
              "screenshot " << (dir / "shot.png").string() << "\n";
  }
  // Leak checking stays with the in-process tests: the GL driver the executable loads keeps
  // allocations of its own until exit.
  const std::string cmd = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 '" + kExe.string() +
                          "' --headless --view-particles '" + plist.string() + "' --script '" +
                          (dir / "script.txt").string() + "' --data-dir '" + (dir / "data").string() +
                          "' --events '" + (dir / "events.txt").string() + "' > '" + (dir / "out.txt").string() +
                          "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();
  out.dump = nlohmann::json::parse(std::ifstream(dir / "dump.json"), nullptr, false);
  ASSERT_FALSE(out.dump.is_discarded());
  ASSERT_TRUE(engine::readPicture((dir / "shot.png").string(), out.shot));
}

fs::path scratch(const char* name) {
  const fs::path dir = fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(ParticleViewer, ShowsTheEffectAtTheCentreAndStartsItAgainWhenItEnds) {
  if (!fs::exists(kExe)) GTEST_SKIP() << "the desktop executable is not built";
  const fs::path dir = scratch("particle_viewer_test");
  // The burst emits for 0.25 s and its sparks live at most 0.6 s: by 1 s the first one is over.
  Viewed v;
  view(SORVELLA_TEST_DATA "/burst.plist", dir, v);
  if (HasFatalFailure()) return;

  const nlohmann::json* ps = findKind(v.dump, "ParticleSystem");
  ASSERT_NE(ps, nullptr) << v.dump.dump(2);
  EXPECT_EQ((*ps)["position"], nlohmann::json::array({512, 384}));
  EXPECT_TRUE((*ps)["loaded"].get<bool>());
  EXPECT_GT((*ps)["particles"].get<double>(), 0);  // the second burst

  ASSERT_EQ(v.shot.width, 1024);
  int lit = 0, litFarAway = 0;
  for (int y = 0; y < v.shot.height; ++y) {
    for (int x = 0; x < v.shot.width; ++x) {
      if (v.shot.at(x, y).r < 60) continue;
      bool nearCentre = std::abs(x - 512) < 120 && std::abs(y - 384) < 160;
      (nearCentre ? lit : litFarAway) += 1;
    }
  }
  EXPECT_GT(lit, 20);
  EXPECT_EQ(litFarAway, 0);
  fs::remove_all(dir);
}

TEST(ParticleViewer, ABurstWrittenByAnotherToolDraws) {
  if (!fs::exists(kExe)) GTEST_SKIP() << "the desktop executable is not built";
  const fs::path fixture = SORVELLA_SHARED_DIR "/fixtures/particles/fountain.plist";
  if (!fs::exists(fixture)) GTEST_SKIP() << "no shared particle fixtures";
  const fs::path dir = scratch("particle_viewer_burst");
  // The other tool's fountain as it writes a burst: the same file with a lifespan of 0, so the
  // lives come from its variance (0.5 s) alone.
  std::stringstream text;
  text << std::ifstream(fixture).rdbuf();
  const std::string burst = std::regex_replace(
      text.str(), std::regex(R"((<key>particleLifespan</key>\s*<real>)[^<]*(</real>))"), "$010$2");
  ASSERT_NE(burst, text.str()) << "the fixture has no particleLifespan";
  std::ofstream(dir / "fountain_burst.plist") << burst;

  Viewed v;
  view(dir / "fountain_burst.plist", dir, v);
  if (HasFatalFailure()) return;
  const nlohmann::json* ps = findKind(v.dump, "ParticleSystem");
  ASSERT_NE(ps, nullptr) << v.dump.dump(2);
  EXPECT_TRUE((*ps)["loaded"].get<bool>());
  EXPECT_GT((*ps)["particles"].get<double>(), 50);

  int lit = 0;
  for (int y = 0; y < v.shot.height; ++y) {
    for (int x = 0; x < v.shot.width; ++x) lit += v.shot.at(x, y).r > 60;
  }
  EXPECT_GT(lit, 2000) << "the burst is drawn";
  fs::remove_all(dir);
}

}  // namespace
