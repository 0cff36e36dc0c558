// The runner scripts of tests/scripts/party played by the built executable, started at the party
// (`--start party:N`: the beach spa before it is played elsewhere): a whole party to its completion,
// a rough child's party that still completes, and a party left mid-music. Each is checked on the
// events stream it wrote, the scene dumps and its screenshots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DumpJson.h"
#include "RunnerEvents.h"

namespace {

namespace fs = std::filesystem;

using game_test::readDump;
using game_test::walkDump;
using Event = game_test::RunnerEvent;

/// One sound event: an effect started (with its id and file), one stopped, or all stopped.
struct Sound {
  double time;
  enum { Play, Stop, StopAll } what;
  unsigned id = 0;
  std::string file;
};

std::vector<Sound> sounds(const std::vector<Event>& events) {
  std::vector<Sound> out;
  for (const Event& e : events) {
    if (e.kind != "sfx") continue;
    std::istringstream s(e.details);
    std::string verb;
    s >> verb;
    if (verb == "stopall") {
      out.push_back({e.time, Sound::StopAll});
    } else if (verb == "stop") {
      Sound x{e.time, Sound::Stop};
      s >> x.id;
      out.push_back(x);
    } else if (verb == "play") {
      Sound x{e.time, Sound::Play};
      s >> x.id;
      const auto q = e.details.find('"');
      x.file = e.details.substr(q + 1, e.details.find('"', q + 1) - q - 1);
      out.push_back(x);
    }
  }
  return out;
}

int count(const std::vector<Sound>& heard, const std::string& file) {
  int n = 0;
  for (const Sound& s : heard) n += s.what == Sound::Play && s.file == file;
  return n;
}

std::vector<int> requests(const std::vector<Event>& events) {
  std::vector<int> out;
  for (const Event& e : events)
    if (e.kind == "log" && e.details.rfind("popup=", 0) == 0) out.push_back(std::stoi(e.details.substr(6)));
  return out;
}

constexpr const char* kCompletionLine = "HAD A GREAT TIME OVER HERE .mp3";
constexpr const char* kDanceMusic = "last dancing light music track.mp3";

class PartyRunner : public testing::Test {
 protected:
  void play(const std::string& script, const std::string& start, int seed) {
    playFile("party_" + script + ".txt", start, seed);
  }
  /// Plays tests/scripts/party/`file` from `start` (a place of --start: "title" is the game's own start).
  void playFile(const std::string& file, const std::string& start, int seed) {
    game_test::ScriptOptions options;
    options.seed = seed;
    options.start = start;
    options.size = game_test::kPixelsUnreadSize;
    const game_test::ScriptRun run = game_test::runScript(
        SORVELLA_SORVELLA_EXE, SORVELLA_ASSET_DIR, std::string(SORVELLA_SCRIPTS_DIR) + "/" + file,
        fs::path(SORVELLA_BINARY_DIR) / ("party-runner-" + file + "-" + std::to_string(::getpid())), options);
    dir_ = run.dir;
    rc_ = run.code;
    events_ = run.events;
    heard_ = sounds(events_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  /// The completion: every effect stopped, then the line, then the ending sound, once each.
  void expectOneCompletion() {
    EXPECT_EQ(count(heard_, kCompletionLine), 1);
    EXPECT_EQ(count(heard_, "ENDING PARTTICLE.mp3"), 1);
    for (size_t i = 0; i < heard_.size(); ++i) {
      if (heard_[i].file != kCompletionLine) continue;
      ASSERT_GT(i, 0u);
      EXPECT_EQ(heard_[i - 1].what, Sound::StopAll) << "every effect stops before the line";
      ASSERT_LT(i + 1, heard_.size());
      EXPECT_EQ(heard_[i + 1].file, "ENDING PARTTICLE.mp3");
      EXPECT_NE(heard_[i + 1].file, "particleSound.mp3") << "the burst itself is silent";
    }
    const std::vector<int> asked = requests(events_);
    EXPECT_EQ(std::set<int>(asked.begin(), asked.end()), (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(asked.size(), 4u) << "each request once";
  }

  /// The dance music always stops 5.5 s after it starts (game time), before touch comes back.
  void expectMusicStopsOnTime() {
    std::map<unsigned, double> started;
    int checked = 0;
    for (const Sound& s : heard_) {
      if (s.what == Sound::Play && s.file == kDanceMusic) started[s.id] = s.time;
      if (s.what == Sound::Stop && started.count(s.id)) {
        EXPECT_NEAR(s.time - started[s.id], 5.5, 0.02);
        started.erase(s.id);
        ++checked;
      }
    }
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(started.empty()) << "every dance's music was stopped";
  }

  /// No touch reached a button while a show ran: the party's taps come at least 4.1 s apart.
  void expectNoTapDuringAShow(double partyFrom = 0.1) {
    double last = -100;
    for (const Sound& s : heard_) {
      if (s.what != Sound::Play || s.file != "tap button.mp3" || s.time < partyFrom) continue;
      EXPECT_GE(s.time - last, 4.1 - 0.02) << "a tap at " << s.time << " came through during a show";
      last = s.time;
    }
  }

  fs::path dir_;
  int rc_ = -1;
  std::vector<Event> events_;
  std::vector<Sound> heard_;
};

TEST_F(PartyRunner, AWholePartyEndsWithTheCompletionAndTheWayOn) {
  play("full", "party:2", 1);
  ASSERT_EQ(rc_, 0) << "see " << (dir_ / "runner.log");
  ASSERT_FALSE(heard_.empty());
  EXPECT_EQ(count(heard_, "IT'S GREAT TO HAVE YOU HERE .mp3"), 1);
  for (const char* noise : {"Cheers Glass.mp3", "bugle.mp3", "Balloon pop.mp3", kDanceMusic, "ahha balloons.mp3"})
    EXPECT_GT(count(heard_, noise), 0) << noise;
  EXPECT_EQ(count(heard_, "AW THE BALLOONS ARE VERY NICE .mp3"), 1);
  expectOneCompletion();
  expectMusicStopsOnTime();
  expectNoTapDuringAShow();

  // The end: one completion burst rising from the bottom centre, the next button pulsing.
  const nlohmann::json first = readDump(dir_ / "party-complete.json");
  const nlohmann::json later = readDump(dir_ / "party-complete-later.json");
  ASSERT_TRUE(first.is_object());
  ASSERT_TRUE(later.is_object());
  int bursts = 0;
  bool lights = false;
  walkDump(first, [&](const nlohmann::json& n) {
    if (n.value("kind", "") == "ParticleSystem" && n.value("file", "") == "PhaseCompleteParticle.plist") {
      ++bursts;
      EXPECT_EQ(n["position"][0].get<double>(), 512);
      EXPECT_EQ(n["position"][1].get<double>(), 0);
    }
    if (n.value("picture", "") == "usedTopDecoLight2.png") lights = true;
  });
  EXPECT_EQ(bursts, 1);
  EXPECT_TRUE(lights) << "the spa's second string of lights hangs over the party";
  auto nextScale = [](const nlohmann::json& dump) {
    double scale = 0;
    walkDump(dump, [&](const nlohmann::json& n) {
      if (n.value("kind", "") == "MenuItemImage" && n.value("tag", 0) == 1006) scale = n["scaleX"].get<double>();
    });
    return scale;
  };
  EXPECT_NE(nextScale(first), nextScale(later)) << "the next button pulses";
  for (const char* shot : {"00-party-start.png", "01-first-request.png", "02-drinks.png", "03-pow.png",
                           "04-balloons.png", "05-dancing-lights.png", "06-complete.png", "07-complete-later.png"})
    EXPECT_TRUE(fs::exists(dir_ / shot)) << shot;
}

TEST_F(PartyRunner, ARoughChildsPartyStillCompletes) {
  play("rough", "party:1", 3);
  ASSERT_EQ(rc_, 0) << "see " << (dir_ / "runner.log");
  // The early back key did nothing: the party never left.
  for (const Event& e : events_) EXPECT_FALSE(e.kind == "scene" && e.details == "LevelScreen");
  bool paused = false;
  for (const Event& e : events_) paused |= e.kind == "music" && e.details == "pause";
  EXPECT_TRUE(paused) << "the script put the phone away";
  expectOneCompletion();
  expectMusicStopsOnTime();
  expectNoTapDuringAShow();
  EXPECT_LE(count(heard_, "AW THE BALLOONS ARE VERY NICE .mp3"), 1);
  EXPECT_TRUE(fs::exists(dir_ / "party-rough-end.png"));
}

// The way a child gets there: from the title through a short beach spa and its next button.
TEST_F(PartyRunner, FromTheTitleThroughAShortBeachSpaThePartyCompletesOnce) {
  playFile("spa_to_party.txt", "title", 1);
  ASSERT_EQ(rc_, 0) << "see " << (dir_ / "runner.log");
  std::vector<std::string> scenes;
  double partyAt = -1;
  for (const Event& e : events_) {
    if (e.kind != "scene") continue;
    if (scenes.empty() || scenes.back() != e.details) scenes.push_back(e.details);  // --start title: twice
    if (e.details == "DancePartyView") partyAt = e.time;
  }
  EXPECT_EQ(scenes, (std::vector<std::string>{"MainScreen", "LevelScreen", "Princess_Phase3", "DancePartyView"}));
  ASSERT_GT(partyAt, 0);
  // The spa's steps, in order, all before the party.
  std::vector<std::string> spa;
  for (const Sound& s : heard_)
    if (s.what == Sound::Play && s.time < partyAt) spa.push_back(s.file);
  size_t at = 0;
  for (const char* line : {"TIME TO TAKE THE BATH NEAT THE BEACH.mp3", "water tap on.mp3", "water tap off.mp3",
                           "spreading mask.mp3", "Time clock.mp3", "shower.m4a", "towel.m4a", "GLARES.mp3",
                           "LET'S APPLY THE MASK .mp3", "spreading mask.mp3", "shower.m4a", "towel.m4a",
                           "LET'S PUT ON SOME DANGLINGS .mp3", "3.sparcle for dangling light.mp3", "eating fruit.mp3"}) {
    while (at < spa.size() && spa[at] != line) ++at;
    ASSERT_LT(at, spa.size()) << "the spa never played " << line << " (in order)";
    ++at;
  }
  // Nothing of the spa at the party; the party's own opening and completion.
  for (const Sound& s : heard_) {
    if (s.what != Sound::Play || s.time < partyAt) continue;
    for (const char* noise : {"water tap on.mp3", "spreading mask.mp3", "Time clock.mp3", "shower.m4a", "towel.m4a",
                              "eating fruit.mp3", "VERY DELICIOUS .mp3", "SO YUMMY .mp3", "VERY REFRESHING .mp3",
                              "VERY GOOD .mp3", "FANTASTIC .mp3", "THAT'S NICE .mp3"})
      EXPECT_NE(s.file, noise) << "heard at the party at " << s.time;
  }
  EXPECT_EQ(count(heard_, "IT'S GREAT TO HAVE YOU HERE .mp3"), 1);
  expectOneCompletion();
  expectMusicStopsOnTime();
  expectNoTapDuringAShow(partyAt + 0.1);  // after the next button's own tap
  EXPECT_TRUE(fs::exists(dir_ / "01-party-complete.png"));
}

TEST_F(PartyRunner, APartyLeftMidMusicIsSilentOnTheMap) {
  play("leave", "party", 1);
  ASSERT_EQ(rc_, 0) << "see " << (dir_ / "runner.log");
  double leftAt = -1;
  for (const Event& e : events_)
    if (e.kind == "scene" && e.details == "LevelScreen") leftAt = e.time;
  ASSERT_GT(leftAt, 0);
  unsigned music = 0;
  bool stopped = false;
  for (const Sound& s : heard_) {
    if (s.what == Sound::Play && s.file == kDanceMusic) music = s.id;
    if (music && s.what == Sound::StopAll && s.time <= leftAt) stopped = true;
    if (s.time <= leftAt || s.what != Sound::Play) continue;
    for (const char* party : {"dancing light.mp3", kDanceMusic, "Cheers Glass.mp3", "bugle.mp3", "Balloon pop.mp3",
                              "IT'S SO MELODIOUS .mp3", "WHAT A LOVELY MUSIC .mp3", "AW LOVELY MUSIC .mp3",
                              kCompletionLine})
      EXPECT_NE(s.file, party) << "heard on the map at " << s.time;
  }
  EXPECT_NE(music, 0u);
  EXPECT_TRUE(stopped) << "the music was stopped on the way out";
}

}  // namespace

namespace {

// --start is the development way into the party: a place it does not know is refused by name.
TEST(PartyStart, AnUnknownPlaceIsRefusedNamingIt) {
  const fs::path dir = fs::path(SORVELLA_BINARY_DIR) / ("party-start-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const char* place : {"nowhere", "party:7", "pool:2"}) {
    const std::string command = "cd '" + dir.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                                std::string(SORVELLA_SORVELLA_EXE) + "' --headless --start '" + place +
                                "' --assets '" + SORVELLA_ASSET_DIR + "' --data-dir '" + (dir / "data").string() +
                                "' --tour-dir tour > out.log 2>&1";
    EXPECT_NE(std::system(command.c_str()), 0) << place;
    std::ifstream in(dir / "out.log");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(std::string("there is no place \"") + place + "\""), std::string::npos) << text.str();
  }
  fs::remove_all(dir);
}

}  // namespace

namespace {

// The built-in tour shows every activity: the dance party too, through a beach spa played to its
// next button.
TEST(GameTour, VisitsEveryActivityTheDancePartyIncluded) {
  const fs::path dir = fs::path(SORVELLA_BINARY_DIR) / ("game-tour-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string command = "cd '" + dir.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                              std::string(SORVELLA_SORVELLA_EXE) + "' --headless --size " +
                              game_test::kPixelsUnreadSize + " --assets '" + SORVELLA_ASSET_DIR +
                              "' --data-dir '" + (dir / "data").string() +
                              "' --tour-dir tour --events events.txt > out.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (dir / "out.log");
  std::set<std::string> scenes;
  for (const Event& e : game_test::readRunnerEvents(dir / "events.txt"))
    if (e.kind == "scene") scenes.insert(e.details);
  EXPECT_EQ(scenes, (std::set<std::string>{"MainScreen", "LevelScreen", "BathView", "Princess_Phase3",
                                           "DancePartyView", "Pool_View", "MakeOverView", "DressUp"}));
  EXPECT_TRUE(fs::exists(dir / "tour" / "06-dance-party.png"));
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
