// Files the game keeps survive a kill in the middle of their writing: the saved picture
// (writePng) and the shared copy of it are written by a child process that is killed once it has
// written a chosen number of bytes; the picture that was there before stays whole, the next start
// removes what the killed write left, and the next copy takes the number the killed one would have.
#include "engine/core/AtomicFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/host/DesktopHostCalls.h"
#include "engine/render/PixelImage.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

using test_files::slurp;

// A picture of noise (so its PNG is about as big as its pixels), the same for the same seed.
engine::PixelImage noise(uint32_t seed, int side = 256) {
  engine::PixelImage img;
  img.width = img.height = side;
  img.rgba.resize(static_cast<size_t>(side) * side * 4);
  for (uint8_t& b : img.rgba) {
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(seed >> 24);
  }
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

// Runs `write` in a child process that is killed (SIGKILL) the moment it tries to write past
// `limit` bytes into a file: the kernel stops the write there with SIGXFSZ, whose handler kills
// the process outright. Returns the signal that ended the child, 0 if it exited.
int killedAfterWriting(rlim_t limit, const std::function<void()>& write) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, [](int) { ::kill(::getpid(), SIGKILL); });
    const rlimit size{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &size);
    write();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

class AtomicFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "sorvella-atomic-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    engine::setWritableDir(dir_.string());
    engine::setLogToStderr(false);
    sink_ = engine::addLogSink([this](const std::string& line) { logs_.push_back(line); });
  }
  void TearDown() override {
    engine::removeLogSink(sink_);
    engine::setLogToStderr(true);
    fs::remove_all(dir_);
  }
  fs::path dir_;
  std::vector<std::string> logs_;
  int sink_ = 0;
};

TEST_F(AtomicFileTest, ASaveKilledMidWriteLeavesThePictureBeforeWhole) {
  const fs::path saved = dir_ / "Image_Save.png";
  ASSERT_TRUE(engine::writePng(noise(1), saved.string()));
  const std::string before = slurp(saved);
  std::string after;
  ASSERT_TRUE(engine::encodePng(noise(2), after));
  ASSERT_GT(after.size(), 150000u);

  // Killed with 100 kB of the new picture's 260 kB written.
  EXPECT_EQ(killedAfterWriting(100000, [&] { engine::writePng(noise(2), saved.string()); }), SIGKILL);
  EXPECT_EQ(slurp(saved), before) << "the picture before was cut short by the killed save";
  engine::PixelImage read;
  ASSERT_TRUE(engine::readPicture(saved.string(), read));
  EXPECT_EQ(read.rgba, noise(1).rgba);
  const fs::path left = engine::temporaryFileFor(saved.string());
  ASSERT_TRUE(fs::exists(left)) << "the kill did not come during the write";
  EXPECT_EQ(fs::file_size(left), 100000u);

  // The next start removes what the killed save left, with one line; the next save writes whole.
  logs_.clear();
  engine::setWritableDir(dir_.string());
  EXPECT_FALSE(fs::exists(left));
  ASSERT_EQ(logs_.size(), 1u);
  EXPECT_NE(logs_[0].find(left.string()), std::string::npos) << logs_[0];
  ASSERT_TRUE(engine::writePng(noise(2), saved.string()));
  EXPECT_EQ(slurp(saved), after);
  EXPECT_FALSE(fs::exists(left));
}

TEST_F(AtomicFileTest, ACopyKilledMidWriteTakesNoNumber) {
  const fs::path source = dir_ / "Image_Save.png";
  const fs::path shared = dir_ / "shared";
  ASSERT_TRUE(engine::writePng(noise(3), source.string()));
  const std::string picture = slurp(source);
  ASSERT_EQ(engine::copyToNumberedPicture(source.string(), shared.string()), (shared / "Sorvella_1.png").string());

  EXPECT_EQ(killedAfterWriting(100000, [&] { engine::copyToNumberedPicture(source.string(), shared.string()); }),
            SIGKILL);
  EXPECT_EQ(slurp(shared / "Sorvella_1.png"), picture);
  EXPECT_FALSE(fs::exists(shared / "Sorvella_2.png")) << "a copy cut short took a number";
  EXPECT_TRUE(fs::exists(shared / "Sorvella_2.png.tmp")) << "the kill did not come during the copy";

  // The next start removes what the killed copy left, with one line...
  logs_.clear();
  EXPECT_EQ(engine::removeCutShortPictureCopies(shared.string()), 1);
  EXPECT_FALSE(fs::exists(shared / "Sorvella_2.png.tmp"));
  ASSERT_EQ(logs_.size(), 1u);
  EXPECT_NE(logs_[0].find("Sorvella_2.png.tmp"), std::string::npos) << logs_[0];

  // ...and the next copy is number 2, whole and readable.
  ASSERT_EQ(engine::copyToNumberedPicture(source.string(), shared.string()), (shared / "Sorvella_2.png").string());
  EXPECT_EQ(slurp(shared / "Sorvella_2.png"), picture);
  EXPECT_NE(fs::status(shared / "Sorvella_2.png").permissions() & fs::perms::owner_read, fs::perms::none);

  // An empty file at a number (what a copy straight onto its name left when it was killed) is no
  // picture: its number is taken, not skipped.
  std::ofstream(shared / "Sorvella_3.png").close();
  fs::permissions(shared / "Sorvella_3.png", fs::perms::owner_write);
  logs_.clear();
  ASSERT_EQ(engine::copyToNumberedPicture(source.string(), shared.string()), (shared / "Sorvella_3.png").string());
  EXPECT_EQ(slurp(shared / "Sorvella_3.png"), picture);
  ASSERT_EQ(logs_.size(), 1u);
  EXPECT_NE(logs_[0].find("in place of an empty file"), std::string::npos) << logs_[0];
  ASSERT_EQ(engine::copyToNumberedPicture(source.string(), shared.string()), (shared / "Sorvella_4.png").string());
}

// Only what writes cut short left goes: files of the right beginning that end in ".tmp".
TEST_F(AtomicFileTest, TheStartRemovesOnlyTheTemporariesOfCutShortWrites) {
  const fs::path folder = dir_ / "pictures";
  fs::create_directories(folder / "Sorvella_9.png.tmp.d");
  for (const char* name : {"Sorvella_5.png.tmp", "Sorvella_5.png", "holiday.png.tmp", "Sorvella_5.tmpl", ".tmp"})
    std::ofstream(folder / name) << "x";
  EXPECT_EQ(engine::removeCutShortPictureCopies(folder.string()), 1);
  for (const char* name : {"Sorvella_5.png", "holiday.png.tmp", "Sorvella_5.tmpl", ".tmp", "Sorvella_9.png.tmp.d"})
    EXPECT_TRUE(fs::exists(folder / name)) << name;
  EXPECT_EQ(engine::removeCutShortPictureCopies(""), 0);
  EXPECT_EQ(engine::removeCutShortPictureCopies((dir_ / "none").string()), 0);
}

}  // namespace
