// The monkey soak's checks are themselves checked: tools/soak/check.py, run as the soak runs it, on
// small made-up runs (events, standard error, how the run ended), must report each kind of finding
// where there is one and nothing on a clean run. Then a short soak of the built executable passes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string kPython = "/usr/bin/python3";
const fs::path kSource = SORVELLA_SOURCE_DIR;
const fs::path kWork = fs::path(SORVELLA_BINARY_DIR) / "soak-test";

struct Output {
  int code = -1;
  std::string text;
};

Output run(const std::string& command) {
  Output o;
  std::FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return o;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) o.text.append(buf, n);
  int status = pclose(p);
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

void write(const fs::path& p, const std::string& text) {
  std::ofstream(p) << text;
}

// The start every game run has: the title.
const std::string kTitle =
    "0.000 music play \"music.mp3\"\n"
    "0.000 sfx stopall\n"
    "0.000 log LanguageID = 10 \n"
    "0.000 sfx play 1 \"sorvella.mp3\"\n"
    "0.000 scene MainScreen\n";

// To the map, then into the bath, as the runner writes them (a scene's own start comes a frame
// before its `scene` line; the map's bird song is its own).
const std::string kToBath =
    "3.017 host mainScreenFalse\n"
    "3.017 sfx play 3 \"BIRD.mp3\" loop\n"
    "3.033 scene LevelScreen\n"
    "6.033 log whichLevel = 1\n"
    "6.033 sfx stopall\n"
    "6.050 scene BathView\n";

// Memory samples every 10 s from 0 to `seconds` on the title, growing `mibPerMinute` (and the
// heap in use `heapPerMinute`, when not negative).
std::string memory(double seconds, double mibPerMinute, double heapPerMinute = -1) {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(3);
  for (double t = 0; t <= seconds; t += 10) {
    long long resident = 300LL << 20, heap = 80LL << 20;
    resident += static_cast<long long>(mibPerMinute * t / 60 * (1 << 20));
    heap += static_cast<long long>(heapPerMinute * t / 60 * (1 << 20));
    out << t + 0.5 << " memory " << resident;
    if (heapPerMinute >= 0) out << " heap " << heap;
    out << "\n";
  }
  return out.str();
}

struct Case {
  const char* name;
  std::string events;
  std::string stderrText;
  int exitCode;
  bool timedOut;
  double seconds;
  std::set<std::string> want;  // the kinds of finding
};

std::set<std::string> kindsOf(const std::string& text) {
  std::set<std::string> kinds;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    size_t colon = line.find(':');
    if (colon != std::string::npos) kinds.insert(line.substr(0, colon));
  }
  return kinds;
}

Output check(const Case& c, const std::string& extra = "") {
  const fs::path dir = kWork / c.name;
  fs::create_directories(dir);
  write(dir / "events.txt", c.events);
  write(dir / "stderr.txt", c.stderrText);
  std::ostringstream cmd;
  cmd << kPython << " " << (kSource / "tools/soak/check.py") << " " << (dir / "events.txt")
      << " --stderr " << (dir / "stderr.txt") << " --exit-code " << c.exitCode << " --seconds "
      << c.seconds << (c.timedOut ? " --timed-out" : "") << extra;
  return run(cmd.str());
}

TEST(SoakCheck, EachKindOfFindingIsCaughtAndACleanRunHasNone) {
  const Case cases[] = {
      {"clean", kTitle + kToBath + "9.000 sfx play 4 \"shower.m4a\" loop\n9.500 sfx stop 4\n" +
                    "10.000 log ccp(POSX*512,POSY*384)\n10.000 log host: told the language is 10\n" +
                    "12.000 memory 300000000\n",
       "", 0, false, 12, {}},
      {"crash", kTitle + "5.000 memory 1\n", "Segmentation fault\n", 139, false, 5, {"exit"}},
      {"asan", kTitle + "5.000 memory 1\n",
       "==4==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020\n", 1, false, 5,
       {"sanitizer", "exit"}},
      {"ubsan", kTitle + "5.000 memory 1\n",
       "Classes/bath/BathView.cpp:312:9: runtime error: signed integer overflow\n", 1, false, 5,
       {"sanitizer", "exit"}},
      {"leak", kTitle + "5.000 memory 1\n",
       "==4==ERROR: LeakSanitizer: detected memory leaks\n", 23, false, 5, {"sanitizer", "exit"}},
      {"hang", kTitle, "", -9, true, 600, {"hang"}},
      {"short", kTitle + "50.000 memory 1\n", "", 0, false, 120, {"hang"}},
      // The shower still runs when the map comes.
      {"loop", kTitle + kToBath + "9.000 sfx play 4 \"shower.m4a\" loop\n" +
                   "10.000 sfx play 5 \"BIRD.mp3\" loop\n10.017 scene LevelScreen\n",
       "", 0, false, 10, {"loop-carried"}},
      // The bath's rinse timer sounds during the fade, after the back key stopped every sound:
      // in the fade's first frame (before the map's line) and later.
      {"left-sound", kTitle + kToBath + "9.000 sfx stopall\n" +
                         "9.000 sfx play 4 \"BIRD.mp3\" loop\n" +
                         "9.000 left BathView sfx play 5 \"water.mp3\"\n9.017 scene LevelScreen\n" +
                         "9.500 left BathView sfx play 6 \"ENDING PARTTICLE.mp3\"\n",
       "", 0, false, 9.5, {"sound-after-leave"}},
      // Nothing stopped the sounds when the title was left: its burst may finish.
      {"left-sound-no-stopall",
       kTitle + "3.000 left MainScreen sfx play 2 \"particleSound.mp3\"\n3.017 scene LevelScreen\n",
       "", 0, false, 3, {}},
      {"left-host", kTitle + "3.017 scene LevelScreen\n4.483 left MainScreen host mainScreenTrue\n",
       "", 0, false, 4.5, {"host-after-leave"}},
      {"log", kTitle + "4.000 log picture \"BV_sponge.png\" could not be loaded: no such file\n", "",
       0, false, 4, {"log"}},
      {"memory-flat", kTitle + memory(600, 0.5, 0.1), "", 0, false, 600.5, {}},
      {"memory-resident", kTitle + memory(600, 40), "", 0, false, 600.5, {"memory"}},
      {"memory-heap", kTitle + memory(600, 1, 12), "", 0, false, 600.5, {"memory"}},
      // Too short to judge memory: the warm-up and a fit of a few samples say nothing.
      {"memory-short", kTitle + memory(120, 40), "", 0, false, 120.5, {}},
  };
  for (const Case& c : cases) {
    Output o = check(c);
    EXPECT_EQ(kindsOf(o.text), c.want) << c.name << ":\n" << o.text;
    EXPECT_EQ(o.code, c.want.empty() ? 0 : 1) << c.name << ":\n" << o.text;
  }
}

// The runner's flash report: a scene past three flashes a second, general or red, is a finding.
TEST(SoakCheck, FlashesPastTheLimitAreFindings) {
  const Case run{"flash", kTitle + kToBath, "", 0, false, 6, {}};
  struct Report {
    const char* text;
    int findings;
  };
  const Report reports[] = {
      {"# scene general second red second\nMainScreen 0.0 0.017 0.0 0.017\nBathView 3.0 7.1 1.0 8\n", 0},
      {"BathView 3.5 7.100 0.0 0.017\n", 1},
      {"BathView 1.0 7.100 4.0 9.250\nLevelScreen 4.5 3.0 0.0 0\n", 2},
  };
  for (const Report& r : reports) {
    const fs::path file = kWork / "flash" / "flash.txt";
    fs::create_directories(file.parent_path());
    write(file, r.text);
    Output o = check(run, " --flash " + file.string());
    int flashes = 0;
    std::istringstream lines(o.text);
    for (std::string line; std::getline(lines, line);) flashes += line.rfind("flash:", 0) == 0;
    EXPECT_EQ(flashes, r.findings) << r.text << o.text;
    EXPECT_EQ(o.code, r.findings ? 1 : 0) << o.text;
  }
}

TEST(SoakCheck, KnownFindingsAreReportedButDoNotFail) {
  const Case c{"known", kTitle + "3.017 scene LevelScreen\n4.483 left MainScreen host mainScreenTrue\n",
               "", 0, false, 4.5, {}};
  write(kWork / "known.txt",
        "# a comment\nhost-after-leave MainScreen called the host \\(mainScreenTrue\\)  # being fixed\n");
  Output o = check(c, " --known " + (kWork / "known.txt").string());
  EXPECT_EQ(o.code, 0) << o.text;
  EXPECT_NE(o.text.find("host-after-leave: MainScreen called the host (mainScreenTrue)"),
            std::string::npos)
      << o.text;
  EXPECT_NE(o.text.find("[known: being fixed]"), std::string::npos) << o.text;

  // Another scene's call is not the known one.
  const Case other{"known-other", kTitle + "3.017 scene LevelScreen\n4.483 left LevelScreen host showMore\n",
                   "", 0, false, 4.5, {}};
  EXPECT_EQ(check(other, " --known " + (kWork / "known.txt").string()).code, 1);
}

// Half a minute of monkey play by the built executable: the script the monkey writes plays, the
// run is checked, and nothing outside the known list turns up.
TEST(Soak, AShortSoakOfTheGamePasses) {
  const fs::path out = kWork / "short-soak";
  Output o = run(kPython + " " + (kSource / "tools/soak/soak.py").string() + " --exe " +
                 SORVELLA_SORVELLA_EXE + " --minutes 0.5 --seeds 1 --out " + out.string() +
                 " --tolerate-known");
  EXPECT_EQ(o.code, 0) << o.text;
  EXPECT_NE(o.text.find("soak: passed"), std::string::npos) << o.text;
  EXPECT_TRUE(fs::exists(out / "seed-1" / "script.txt"));
  EXPECT_TRUE(fs::is_empty(out / "seed-1" / "home")) << "a run writes only inside its data folder";
}

}  // namespace
