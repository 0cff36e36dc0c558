// The particle viewer of the desktop executable, end to end: `sorvella --headless --view-particles`
// runs a script against it, and its scene dump and screenshot show the burst playing again after
// it ended.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include <unistd.h>

#include "DumpJson.h"
#include "engine/render/PixelImage.h"

namespace fs = std::filesystem;

namespace {

using game_test::findKind;

TEST(ParticleViewer, ShowsTheEffectAtTheCentreAndStartsItAgainWhenItEnds) {
  const fs::path exe = SORVELLA_BINARY_DIR "/bin/sorvella";
  if (!fs::exists(exe)) GTEST_SKIP() << "the desktop executable is not built";
  const fs::path dir = fs::temp_directory_path() / ("particle_viewer_test_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    // The burst emits for 0.25 s and its sparks live at most 0.6 s: by 1 s the first one is over.
    std::ofstream script(dir / "script.txt");
    script << "expect-scene ParticleViewerScene\n"
              "wait 1\n"
              "dump " << (dir / "dump.json").string() << "\n"
              "screenshot " << (dir / "shot.png").string() << "\n";
  }
  // Leak checking stays with the in-process tests: the GL driver the executable loads keeps
  // allocations of its own until exit.
  const std::string cmd = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 '" + exe.string() +
                          "' --headless --view-particles '" SORVELLA_TEST_DATA "/burst.plist'" +
                          " --script '" + (dir / "script.txt").string() + "' --data-dir '" +
                          (dir / "data").string() + "' --events '" + (dir / "events.txt").string() +
                          "' > '" + (dir / "out.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();

  nlohmann::json dump = nlohmann::json::parse(std::ifstream(dir / "dump.json"), nullptr, false);
  ASSERT_FALSE(dump.is_discarded());
  const nlohmann::json* ps = findKind(dump, "ParticleSystem");
  ASSERT_NE(ps, nullptr) << dump.dump(2);
  EXPECT_EQ((*ps)["position"], nlohmann::json::array({512, 384}));
  EXPECT_TRUE((*ps)["loaded"].get<bool>());
  EXPECT_GT((*ps)["particles"].get<double>(), 0);  // the second burst

  engine::PixelImage shot;
  ASSERT_TRUE(engine::readPicture((dir / "shot.png").string(), shot));
  ASSERT_EQ(shot.width, 1024);
  int lit = 0, litFarAway = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (shot.at(x, y).r < 60) continue;
      bool nearCentre = std::abs(x - 512) < 120 && std::abs(y - 384) < 160;
      (nearCentre ? lit : litFarAway) += 1;
    }
  }
  EXPECT_GT(lit, 20);
  EXPECT_EQ(litFarAway, 0);
  fs::remove_all(dir);
}

}  // namespace
