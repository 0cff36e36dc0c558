// Leaving the bath in the middle of a rinse, through the built executable: once the back key has
// silenced the bath and asked for the map, nothing of the bath is heard or reaches the host, even
// though its rinse timers were a few ticks from finishing the foam when the fade began.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Event {
  double time;
  std::string kind, details;
};

std::vector<Event> readEvents(const fs::path& file) {
  std::vector<Event> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    Event e;
    if (!(s >> e.time >> e.kind)) continue;
    std::getline(s, e.details);
    if (!e.details.empty() && e.details.front() == ' ') e.details.erase(0, 1);
    out.push_back(e);
  }
  return out;
}

TEST(BathLeaving, AfterTheBackKeyOnlyTheMapIsHeardAndReachesTheHost) {
  const fs::path dir = fs::path(SORVELLA_BINARY_DIR) / ("bath-leaving-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string command = "cd '" + dir.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                              std::string(SORVELLA_SORVELLA_EXE) + "' --headless --seed 5 --assets '" +
                              SORVELLA_ASSET_DIR + "' --data-dir '" + (dir / "data").string() + "' --script '" +
                              SORVELLA_SCRIPTS_DIR + "/back_while_rinsing.txt' --events events.txt > runner.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (dir / "runner.log");
  const std::vector<Event> events = readEvents(dir / "events.txt");

  // The back key's silence, the last "stopall" before the map shows.
  size_t left = events.size(), shown = events.size();
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i].kind == "scene" && events[i].details == "LevelScreen") shown = i;
  }
  ASSERT_LT(shown, events.size()) << "the map never showed";
  for (size_t i = 0; i < shown; ++i) {
    if (events[i].kind == "sfx" && events[i].details == "stopall") left = i;
  }
  ASSERT_LT(left, shown) << "the back key did not silence the bath";
  ASSERT_GT(shown, 0u);

  std::vector<std::string> heard, host;
  for (size_t i = left + 1; i < events.size(); ++i) {
    const Event& e = events[i];
    if (e.kind == "sfx" && e.details.rfind("play ", 0) == 0) heard.push_back(e.details);
    if (e.kind == "host") host.push_back(e.details);
  }
  // The map's bird is all there is to hear; its notice and its advertisement all the host gets.
  for (const std::string& s : heard) EXPECT_NE(s.find("\"BIRD.mp3\""), std::string::npos) << s;
  EXPECT_EQ(host, (std::vector<std::string>{"mainScreenFalse", "showMore", "showInterstitialAd"}));
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
