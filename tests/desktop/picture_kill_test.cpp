// The game itself killed while it saves the settings panel's picture: the built executable plays
// to the bath's picture button under a file-size limit, so the kernel stops it in the middle of
// writing "Image_Save.png" (SIGXFSZ ends it there, as a kill would). The picture saved before stays
// whole, the next start removes what the killed save left, and the next shared copy takes the next
// number.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/PixelImage.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

using test_files::slurp;

// Title, map, the bath; unfold its settings panel, then its fourth button, the picture.
constexpr const char* kSaveInTheBath =
    "wait 2.1\ntap 415 140\nwait 2\ntap 183 227\nwait 3\ntap 50 713\nwait 1.2\ntap 50 377\nwait 1\n";

class PictureKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(SORVELLA_BINARY_DIR) / "test-output" / "desktop" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "script.txt") << kSaveInTheBath;
  }
  // One headless run on the same data folder; `prefix` goes before the executable. The events go
  // to a pipe, which no file-size limit stops.
  int run(const std::string& name, const std::string& prefix = "") {
    const std::string cmd = "cd '" + dir_.string() + "' && " + prefix + "'" SORVELLA_SORVELLA_EXE
                            "' --headless --size 512x384 --data-dir '" + (dir_ / "data").string() +
                            "' --script script.txt 2> '" + name + ".err' | cat > '" + name + ".events'";
    const int status = std::system(("bash -o pipefail -c \"" + cmd + "\" 2> /dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir_;
};

TEST_F(PictureKillTest, AGameKilledWhileSavingThePictureKeepsTheOneBefore) {
  ASSERT_EQ(run("first"), 0) << slurp(dir_ / "first.err");
  if (slurp(dir_ / "first.events").find(" scene BathView") == std::string::npos) {
    GTEST_SKIP() << "this build shows the demo, which saves no picture in a bath";
  }
  const fs::path saved = dir_ / "data" / "Image_Save.png";
  const fs::path shared = dir_ / "data" / "shared";
  const std::string before = slurp(saved);
  ASSERT_GT(before.size(), 200000u);
  ASSERT_EQ(slurp(shared / "Sorvella_1.png"), before);

  // 100 kB into the picture the kernel stops the game: it ends by SIGXFSZ (the shell says 128 + it).
  const int killed = run("killed", "prlimit --fsize=100000 --core=0 ");
  EXPECT_EQ(killed, 128 + SIGXFSZ) << slurp(dir_ / "killed.err");
  const fs::path left = dir_ / "data" / "Image_Save.png.tmp";
  ASSERT_TRUE(fs::exists(left)) << "the game was not stopped in the middle of the save";
  EXPECT_EQ(fs::file_size(left), 100000u);
  EXPECT_EQ(slurp(saved), before) << "the killed save cut the picture before short";
  engine::PixelImage picture;
  EXPECT_TRUE(engine::readPicture(saved.string(), picture));
  EXPECT_FALSE(fs::exists(shared / "Sorvella_2.png"));

  // The next start removes the leftover, with one line, and the next copy is number 2.
  ASSERT_EQ(run("again"), 0) << slurp(dir_ / "again.err");
  const std::string events = slurp(dir_ / "again.events");
  EXPECT_NE(events.find(" log removed " + left.string() + ", left by a write that was cut short"),
            std::string::npos)
      << events;
  EXPECT_FALSE(fs::exists(left));
  EXPECT_NE(events.find(" log picture saved to " + (shared / "Sorvella_2.png").string()), std::string::npos);
  EXPECT_EQ(slurp(shared / "Sorvella_2.png"), slurp(saved));
  EXPECT_FALSE(fs::exists(shared / "Sorvella_3.png"));
}

}  // namespace
