// The game on a copy of its assets with one background damaged, played through the built
// executable (under `make asan-test` the sanitized one, leaks checked at its exit): the broken
// picture is one log line, play goes on past it, and the game exits cleanly with no sanitizer
// report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RunnerEvents.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

using test_files::slurp;

struct Damage {
  const char* name;
  const char* picture;  // the asset damaged
  double kept;          // the part of its bytes kept; the rest is cut off
  bool scrambled;       // the bytes after the header turned over instead of cut
};

// The title's and the map's backgrounds, cut at different places (libpng stops with a CRC error,
// a bad filter value or a short read), or with their pixel data scrambled.
const Damage kDamages[] = {
    {"TitleCutInHalf", "main_bg01.png", 0.5, false},
    {"TitleCutEarly", "main_bg01.png", 0.3, false},
    {"TitleHeaderOnly", "main_bg01.png", 0.0, false},
    {"MapScrambled", "LevelScreen_Ipad_Bg.png", 1.0, true},
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// The asset folder again under `dir`, every file a link to the real one but the damaged picture.
fs::path damagedAssets(const fs::path& dir, const Damage& d) {
  const fs::path assets = dir / "assets";
  fs::remove_all(assets);
  fs::create_directories(assets);
  for (const fs::directory_entry& e : fs::directory_iterator(SORVELLA_ASSET_DIR)) {
    if (e.path().filename() != d.picture) fs::create_symlink(e.path(), assets / e.path().filename());
  }
  std::string bytes = slurp(fs::path(SORVELLA_ASSET_DIR) / d.picture);
  constexpr size_t kHeader = 33;  // signature and the size chunk: the picture is still taken as a PNG
  if (d.scrambled) {
    for (size_t i = kHeader; i < bytes.size(); ++i) bytes[i] = static_cast<char>(bytes[i] * 31 + 7);
  } else {
    bytes.resize(std::max(kHeader, static_cast<size_t>(bytes.size() * d.kept)));
  }
  std::ofstream(assets / d.picture, std::ios::binary) << bytes;
  return assets;
}

class DamagedAsset : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedAsset, IsOneLogLineAndTheGameGoesOnAndExitsCleanly) {
  const Damage& d = GetParam();
  if (!fs::exists(fs::path(SORVELLA_ASSET_DIR) / d.picture)) GTEST_SKIP() << "no generated assets";
  const fs::path dir = fs::path(SORVELLA_BINARY_DIR) / "test-output" / "damaged" / d.name;
  fs::create_directories(dir);
  const fs::path assets = damagedAssets(dir, d);
  std::ofstream(dir / "script.txt") << "wait 2.1\ntap 415 140\nwait 2.5\nexpect-scene LevelScreen\n"
                                       "tap 816 189\nwait 2.5\nexpect-scene MakeOverView\n";
  game_test::ScriptOptions options;
  options.size = game_test::kPixelsUnreadSize;
  options.stderrApart = true;
  const game_test::ScriptRun run =
      game_test::runScript(SORVELLA_SORVELLA_EXE, assets.string(), (dir / "script.txt").string(), dir / "run", options);
  EXPECT_EQ(run.code, 0) << run.err;
  for (const char* report : {"Sanitizer", "runtime error", "Tracer caught"})
    EXPECT_EQ(run.err.find(report), std::string::npos) << run.err;
  const std::vector<const game_test::RunnerEvent*> lines = run.all("log", std::string("\"") + d.picture + "\"");
  ASSERT_EQ(lines.size(), 1u) << "the broken picture is one log line";
  EXPECT_NE(lines[0]->details.find("could not be loaded"), std::string::npos) << lines[0]->details;
  EXPECT_EQ(run.count("scene", "MakeOverView"), 1) << "play did not go on past the broken picture";
  if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, DamagedAsset, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
