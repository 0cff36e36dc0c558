// The route table: where each place leads, the panel's steps, stand-ins, and the rule that no scene
// names another (every scene change goes through the table).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "shell/SceneRoutes.h"

namespace {

struct StepCase {
  int from;
  int next;
  int previous;
};

TEST(SceneRoutes, PanelStepsWalkTheFiveActivitiesWithoutWrapping) {
  constexpr StepCase kSteps[] = {
      {0, 0, 0}, {1, 2, 0}, {2, 3, 1}, {3, 4, 2}, {4, 5, 3}, {5, 0, 4}, {6, 0, 0}, {-1, 0, 0},
  };
  for (const StepCase& c : kSteps) {
    EXPECT_EQ(SceneRoutes::nextLevel(c.from), c.next) << "next of " << c.from;
    EXPECT_EQ(SceneRoutes::previousLevel(c.from), c.previous) << "previous of " << c.from;
  }
}

engine::Scene* gStandIn = reinterpret_cast<engine::Scene*>(0x1);
int gBuilt = 0;
engine::Scene* standIn() {
  ++gBuilt;
  return gStandIn;
}

TEST(SceneRoutes, StandInsReplaceOneRouteAndRestoreBringsTheGamesOwnBack) {
  gBuilt = 0;
  SceneRoutes::replace(Route::Pool, &standIn);
  EXPECT_EQ(SceneRoutes::activity(3), gStandIn);
  EXPECT_EQ(SceneRoutes::scene(Route::Pool), gStandIn);
  EXPECT_EQ(gBuilt, 2);
  EXPECT_EQ(SceneRoutes::activity(0), nullptr) << "no activity 0: nothing built";
  EXPECT_EQ(SceneRoutes::activity(6), nullptr);
  EXPECT_EQ(SceneRoutes::activity(static_cast<int>(Route::Map)), nullptr)
      << "the map is a route but not an activity number";
  SceneRoutes::replace(Route::Pool, nullptr);
  SceneRoutes::replace(Route::Map, &standIn);
  SceneRoutes::restoreAll();
  SceneRoutes::replace(Route::Title, &standIn);
  EXPECT_EQ(SceneRoutes::scene(Route::Title), gStandIn);
  SceneRoutes::restoreAll();
  EXPECT_EQ(gBuilt, 3);
}

// Which folders of the game a file may include from. Activities know the shell and the components,
// never each other or the menus; the menus and components know no activity; the shell knows
// only itself, except the two files that see the whole game.
struct FolderRule {
  const char* folder;
  std::set<std::string> allowed;
};

TEST(SceneRoutes, NoSceneIncludesAnotherSceneOutsideTheRouteTable) {
  const std::set<std::string> activities = {"bath", "makeover", "dressup", "pool", "beachspa", "party"};
  const std::set<std::string> base = {"shell", "components"};
  const std::filesystem::path classes = std::filesystem::path(SORVELLA_SOURCE_DIR) / "Classes";
  const std::regex include(R"(^\s*#\s*include\s*"([a-z]+)/[^"]+")");
  const std::set<std::string> wholeGame = {"shell/SceneRoutes.cpp", "shell/GameApp.cpp"};
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(classes)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string rel = std::filesystem::relative(entry.path(), classes).generic_string();
    const std::string folder = rel.substr(0, rel.find('/'));
    if (wholeGame.count(rel)) continue;
    std::set<std::string> allowed = base;
    allowed.insert(folder);
    if (folder == "shell") allowed = {"shell"};
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string target = m[1];
      if (target == "engine") continue;
      EXPECT_TRUE(allowed.count(target)) << rel << " includes " << line;
    }
  }
  EXPECT_GT(files, 20);
}

}  // namespace
