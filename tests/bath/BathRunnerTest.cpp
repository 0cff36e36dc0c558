// The runner script plays the whole bath through the built executable, as a child would: the events
// stream must carry every step's lines and noises in order, and the scene must end with the
// completion burst, the completion line and the settings panel's next button pulsing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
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

/// The file names of the effects started, in order, with "stopall" where every effect was stopped.
std::vector<std::string> sounds(const std::vector<Event>& events) {
  std::vector<std::string> out;
  for (const Event& e : events) {
    if (e.kind != "sfx") continue;
    if (e.details == "stopall") {
      out.push_back("stopall");
      continue;
    }
    const auto q = e.details.find('"');
    if (e.details.rfind("play ", 0) == 0 && q != std::string::npos)
      out.push_back(e.details.substr(q + 1, e.details.find('"', q + 1) - q - 1));
  }
  return out;
}

nlohmann::json readDump(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

void walk(const nlohmann::json& n, const std::function<void(const nlohmann::json&)>& visit) {
  if (!n.is_object()) return;
  visit(n);
  if (n.contains("children"))
    for (const auto& c : n["children"]) walk(c, visit);
}

class BathRunner : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(SORVELLA_BINARY_DIR) / ("bath-runner-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string command = "cd '" + dir_.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                                std::string(SORVELLA_SORVELLA_EXE) + "' --headless --seed 1 --assets '" +
                                SORVELLA_ASSET_DIR + "' --data-dir '" + (dir_ / "data").string() +
                                "' --script '" + SORVELLA_SCRIPTS_DIR + "/bath_full.txt' --events events.txt" +
                                " > runner.log 2>&1";
    rc_ = std::system(command.c_str());
    events_ = readEvents(dir_ / "events.txt");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }
  fs::path dir_;
  int rc_ = -1;
  std::vector<Event> events_;
};

TEST_F(BathRunner, PlaysTheWholeBathWithEveryStepsLinesInOrderAndEndsComplete) {
  ASSERT_EQ(rc_, 0) << "see " << (dir_ / "runner.log");
  const std::vector<std::string> heard = sounds(events_);

  // Each step's lines and noises, in the order a child hears them.
  const std::vector<std::vector<std::string>> steps = {
      {"TIME TO TAKE A REFRESHING BATH.mp3"},
      {"tap button.mp3", "flower sparkle.mp3", "THEY ARE SO FRESH .mp3", "HMMM.mp3"},
      {"tap button.mp3", "drops.mp3", "LOVING THE BUBBLE BATH.mp3", "particleSound.mp3"},
      {"tap button.mp3", "pink mask.mp3", "stopall", "*praise*", "particleSound.mp3"},
      {"tap button.mp3", "shower.m4a", "COOL SHOWER .mp3", "particleSound.mp3"},
      {"tap button.mp3", "shampoo  drop.mp3", "THAT'S MY FAVORITE SHAMPOO .mp3", "shampoo rub.mp3",
       "particleSound.mp3"},
      {"tap button.mp3", "shower.m4a", "particleSound.mp3"},
      {"tap button.mp3", "blower.m4a", "LET'S EMPTY THE BATH TUB.mp3", "particleSound.mp3"},
      {"tap button.mp3", "water release in bath tub.mp3", "ENDING PARTTICLE.mp3", "stopall",
       "IT WAS GREAT TIME TO HAVE A BATH.mp3"},
  };
  size_t at = 0;
  // Skip to the bath: the title and the map come first.
  while (at < heard.size() && heard[at] != "TIME TO TAKE A REFRESHING BATH.mp3") ++at;
  for (size_t s = 0; s < steps.size(); ++s) {
    for (const std::string& want : steps[s]) {
      while (at < heard.size()) {
        const std::string& h = heard[at];
        const bool match = want == "*praise*" ? (h == "TOO GOOD .mp3" || h == "THAT'S FANTASTIC .mp3") : h == want;
        ++at;
        if (match) break;
        ASSERT_LT(at, heard.size()) << "step " << s << ": never heard " << want;
      }
    }
  }
  EXPECT_EQ(heard.back(), "IT WAS GREAT TIME TO HAVE A BATH.mp3");
  int praise = 0;
  for (const std::string& h : heard) praise += h == "TOO GOOD .mp3" || h == "THAT'S FANTASTIC .mp3";
  EXPECT_EQ(praise, 1) << "one praise line, after the mask";

  // The end: the completion burst rising from the bottom centre, the next button pulsing.
  const nlohmann::json first = readDump(dir_ / "bath-complete.json");
  const nlohmann::json later = readDump(dir_ / "bath-complete-later.json");
  ASSERT_TRUE(first.is_object());
  ASSERT_TRUE(later.is_object());
  int completion = 0;
  walk(first, [&](const nlohmann::json& n) {
    if (n.value("kind", "") == "ParticleSystem" && n.value("file", "") == "PhaseCompleteParticle.plist") {
      ++completion;
      EXPECT_EQ(n["position"][0].get<double>(), 512);
      EXPECT_EQ(n["position"][1].get<double>(), 0);
    }
  });
  EXPECT_EQ(completion, 1);
  auto nextScale = [](const nlohmann::json& dump) {
    double scale = 0;
    walk(dump, [&](const nlohmann::json& n) {
      if (n.value("kind", "") == "MenuItemImage" && n.value("tag", 0) == 1006) scale = n["scaleX"].get<double>();
    });
    return scale;
  };
  const double a = nextScale(first), b = nextScale(later);
  EXPECT_LE(a, -0.9);
  EXPECT_GE(a, -1.0);
  EXPECT_LE(b, -0.9);
  EXPECT_GE(b, -1.0);
  EXPECT_NE(a, b) << "the next button pulses";
  for (const char* shot : {"00-bath-start.png", "03-mask-on.png", "05-foam-on-head.png", "08-complete.png"})
    EXPECT_TRUE(fs::exists(dir_ / shot)) << shot;
}

}  // namespace
