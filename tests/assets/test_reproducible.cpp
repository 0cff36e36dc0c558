// The generator makes the same bytes from the same recipes: a few sounds of every kind (noise,
// chimes through reverb, a spoken line, an .m4a) and a picture drawn with a function parameter are
// generated twice into scratch folders and compared, files and recipe digests alike (a digest that
// changed would redo the job at every build).
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

using test_files::slurp;

const fs::path kGenerator = fs::path(SORVELLA_SOURCE_DIR) / "tools" / "assetgen" / "assetgen.py";
const char* const kPython = "/usr/bin/python3";

class Regeneration : public testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kPython)) GTEST_SKIP() << "no " << kPython << " to run the generator";
    dir_ = fs::temp_directory_path() / ("sorvella-regenerate-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }
  /// Generates the selected jobs into a fresh folder `name`; the generator's exit code.
  int generate(const std::string& name, const std::vector<std::string>& jobs) {
    std::string command = std::string(kPython) + " '" + kGenerator.string() + "' --quiet --no-sheet --jobs 2 --out '" +
                          (dir_ / name).string() + "'";
    for (const std::string& j : jobs) command += " --select '" + j + "'";
    command += " > '" + (dir_ / (name + ".log")).string() + "' 2>&1";
    return std::system(command.c_str());
  }
  fs::path dir_;
};

TEST_F(Regeneration, TheSameRecipesMakeTheSameBytesAndDigests) {
  const std::vector<std::string> files = {"shampoo rub.mp3", "Sparkle 1.mp3", "towel.m4a", "COOL.mp3",
                                          "LevelScreen_Dressup_Building.png"};
  const std::vector<std::string> jobs = {"sound:shampoo rub.mp3", "sound:Sparkle 1.mp3", "sound:towel.m4a",
                                         "voice:COOL.mp3", "LevelScreen_Dressup_Building.png"};
  ASSERT_EQ(generate("first", jobs), 0) << "see " << (dir_ / "first.log");
  ASSERT_EQ(generate("second", jobs), 0) << "see " << (dir_ / "second.log");
  for (const std::string& f : files) {
    const std::string a = slurp(dir_ / "first" / f), b = slurp(dir_ / "second" / f);
    ASSERT_FALSE(a.empty()) << f << " was not made";
    EXPECT_TRUE(a == b) << f << " differs between two generations";
  }
  const nlohmann::json first = nlohmann::json::parse(slurp(dir_ / "first" / "manifest.json"), nullptr, false);
  const nlohmann::json second = nlohmann::json::parse(slurp(dir_ / "second" / "manifest.json"), nullptr, false);
  ASSERT_TRUE(first.is_object() && second.is_object());
  for (const std::string& f : files) {
    ASSERT_TRUE(first["files"].contains(f)) << f;
    EXPECT_EQ(first["files"][f]["digest"], second["files"][f]["digest"]) << f;
    EXPECT_EQ(first["files"][f]["recipe"], second["files"][f]["recipe"]) << f;
  }
}

}  // namespace
