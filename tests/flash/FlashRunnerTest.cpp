// One play of each scene through the built executable, with every frame it draws counted by the
// flash meter (256 x 192, from a 512 x 384 surface): no scene flashes more than three times in any
// one second, in general or in red, over a quarter of the screen. The completion bursts, the fades
// between scenes and the party's four shows are all in these plays.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "RunnerEvents.h"

namespace {

namespace fs = std::filesystem;

struct Play {
  const char* script;  // under tests/scripts
  int seed;
  const char* start;   // --start, "" for the title
  const char* scene;   // the scene the play is for
};

const Play kPlays[] = {
    {"bath/bath_full.txt", 1, "", "BathView"},
    {"beachspa/spa_full.txt", 1, "", "Princess_Phase3"},
    {"party/party_full.txt", 1, "party:2", "DancePartyView"},
    {"pool/pool_full.txt", 1, "", "Pool_View"},
    {"makeover/makeover_full.txt", 1, "", "MakeOverView"},
    {"dressup/dressup_full.txt", 1, "", "DressUp"},
};

void PrintTo(const Play& p, std::ostream* os) { *os << p.script; }

struct Worst {
  std::string scene;
  double general = 0, generalAt = 0, red = 0, redAt = 0;
};

std::vector<Worst> readReport(const fs::path& file) {
  std::vector<Worst> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    Worst w;
    if (s >> w.scene >> w.general >> w.generalAt >> w.red >> w.redAt) out.push_back(w);
  }
  return out;
}

class FlashSafety : public testing::TestWithParam<Play> {};

TEST_P(FlashSafety, NoSecondFlashesMoreThanThreeTimes) {
  const Play& p = GetParam();
  const fs::path dir = fs::path(SORVELLA_BINARY_DIR) / "test-output" / "flash" / fs::path(p.script).stem();
  game_test::ScriptOptions options;
  options.seed = p.seed;
  options.start = p.start;
  options.size = "512x384";
  options.flags = "--flash-report flash.txt";  // in the folder it runs in
  const fs::path report = dir / "flash.txt";
  const game_test::ScriptRun r = game_test::runScript(
      SORVELLA_SORVELLA_EXE, SORVELLA_ASSET_DIR, std::string(SORVELLA_SCRIPTS_ROOT) + "/" + p.script, dir, options);
  ASSERT_EQ(r.code, 0) << "see " << (r.dir / "runner.log");
  const std::vector<Worst> scenes = readReport(report);
  bool played = false;
  for (const Worst& w : scenes) {
    played = played || w.scene == p.scene;
    EXPECT_LE(w.general, 3.0) << w.scene << ": the second ending at " << w.generalAt << " s";
    EXPECT_LE(w.red, 3.0) << w.scene << ": red, the second ending at " << w.redAt << " s";
  }
  EXPECT_TRUE(played) << p.scene << " is not in " << report;
}

std::string playName(const testing::TestParamInfo<Play>& info) {
  // "dressup_full" -> "dressupFull"
  std::string name;
  bool up = false;
  for (char c : fs::path(info.param.script).stem().string()) {
    if (c == '_') {
      up = true;
      continue;
    }
    name += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    up = false;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, FlashSafety, testing::ValuesIn(kPlays), playName);

}  // namespace
