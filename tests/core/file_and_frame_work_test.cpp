// Reading a whole file in one go (skeletons, the browser's settings check), and the sums of what a
// frame spent its time on that hosts write beside their frame times.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/FrameWork.h"
#include "engine/core/Paths.h"

namespace fs = std::filesystem;

namespace {

// Each reader test works in a scratch folder named by the process id, so test processes running
// side by side do not share files. write() makes a file there and returns its path for
// readWholeFile. The work sums live beyond one test: takeFrameWork() hands them over and clears
// them, so the second test empties them before it adds its own.
class ReadWholeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("sorvella-read-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }
  fs::path dir_;
};

TEST_F(ReadWholeFileTest, GivesEveryByteOrNothing) {
  std::string big(3 << 20, '\0');
  // 251 is prime, so the pattern repeats only every 251 bytes, out of step with power-of-two
  // buffers: a 4096-byte block lost or read twice shifts it by 80 and shows.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 % 251);
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The case with zeros gives its length, 6; built from the bare literal, the string would stop at
  // the first zero and hold only "a".
  const Case cases[] = {
      {"empty", ""},
      {"text", "{\"bones\": []}\n"},
      {"bytes with zeros inside", std::string("a\0b\0\0c", 6)},
      {"bigger than any stream buffer", big},
  };
  int n = 0;
  for (const Case& c : cases) {
    const fs::path p = write("f" + std::to_string(n++), c.bytes);
    // Filled beforehand, so a reader that appends, or leaves the string alone for an empty file,
    // fails the comparison.
    std::string out = "left over";
    EXPECT_TRUE(engine::readWholeFile(p.string(), out)) << c.what;
    EXPECT_EQ(out, c.bytes) << c.what;
  }
  std::string out = "left over";
  EXPECT_FALSE(engine::readWholeFile((dir_ / "missing.json").string(), out));
  EXPECT_TRUE(out.empty());
  out = "left over";
  EXPECT_FALSE(engine::readWholeFile(dir_.string(), out)) << "a folder is no file";
  EXPECT_TRUE(out.empty());
}

TEST(FrameWorkTest, SumsEachKindUntilTakenOnTheCallingThreadOnly) {
  engine::takeFrameWork();  // whatever earlier tests left
  engine::addFrameWork(engine::FrameWork::Decode, 2.5);
  engine::addFrameWork(engine::FrameWork::Decode, 1.0);
  engine::addFrameWork(engine::FrameWork::Sound, 4.0);
  // A worker's spans (the picture decoders') stay its own.
  std::thread([] { engine::addFrameWork(engine::FrameWork::Decode, 100.0); }).join();
  engine::FrameWorkTimes t = engine::takeFrameWork();
  EXPECT_DOUBLE_EQ(t[static_cast<std::size_t>(engine::FrameWork::Decode)], 3.5);
  EXPECT_DOUBLE_EQ(t[static_cast<std::size_t>(engine::FrameWork::Sound)], 4.0);
  EXPECT_DOUBLE_EQ(t[static_cast<std::size_t>(engine::FrameWork::Upload)], 0.0);
  t = engine::takeFrameWork();
  for (double ms : t) EXPECT_DOUBLE_EQ(ms, 0.0) << "taken sums start again";
  { engine::FrameWorkSpan span(engine::FrameWork::Text); }
  // An empty span may measure no time at all, so zero passes.
  EXPECT_GE(engine::takeFrameWork()[static_cast<std::size_t>(engine::FrameWork::Text)], 0.0);
  EXPECT_STREQ(engine::frameWorkName(engine::FrameWork::Input), "input");
  EXPECT_STREQ(engine::frameWorkName(engine::FrameWork::Sound), "sound");
}

}  // namespace
