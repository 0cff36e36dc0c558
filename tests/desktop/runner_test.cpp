// The built executable run headless with scripts, as a developer or CI would: the events stream,
// screenshots, scene dumps, failing lines and the built-in tour. The scenes are whatever this build
// shows (the game, or the demo while the game is not linked), so the checks read the scene names
// from the events stream instead of assuming them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/PixelImage.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

using test_files::slurp;

struct Result {
  int code = -1;
  std::string out, err;
};

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(SORVELLA_BINARY_DIR) / "test-output" / "desktop" / info->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  fs::path write(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    std::ofstream(p) << text;
    return p;
  }
  // Runs the executable headless with its writable directory inside the test's folder; `env` goes
  // before the command (e.g. "HOME=... ").
  Result run(const std::string& args, const std::string& env = "") {
    const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
    std::string cmd = std::string("cd '") + dir_.string() + "' && " + env + "'" SORVELLA_SORVELLA_EXE
                      "' --headless --size 512x384 --data-dir '" + (dir_ / "data").string() +
                      "' " + args + " > '" + out.string() + "' 2> '" + err.string() + "'";
    int status = std::system(cmd.c_str());
    Result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
  }
  Result runScript(const std::string& text, const std::string& extra = "", const std::string& env = "") {
    return run("--script '" + write("script.txt", text).string() + "' " + extra, env);
  }
  static std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> v;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
  }
  static std::vector<std::string> scenes(const std::string& events) {
    std::vector<std::string> v;
    std::regex scene(R"(^\d+\.\d{3} scene (\S+)$)");
    std::smatch m;
    for (const std::string& l : lines(events)) {
      if (std::regex_match(l, m, scene)) v.push_back(m[1]);
    }
    return v;
  }
  fs::path dir_;
};

TEST_F(RunnerTest, UnknownCommandsAndFailedExpectationsExitNamingTheLine) {
  Result bad = runScript("wait 0.1\n# fine so far\nwiggle 3 4\n");
  EXPECT_NE(bad.code, 0);
  EXPECT_NE(bad.err.find("line 3: unknown command \"wiggle\""), std::string::npos) << bad.err;

  Result wrong = runScript("wait 0.2\n\nexpect-scene NoSuchScene\nwait 1\n");
  EXPECT_NE(wrong.code, 0);
  EXPECT_NE(wrong.err.find("script.txt:3: expected scene \"NoSuchScene\""), std::string::npos)
      << wrong.err;

  Result host = runScript("host NoSuchCallback 1\n");
  EXPECT_NE(host.code, 0);
  EXPECT_NE(host.err.find(":1: no host callback \"NoSuchCallback\""), std::string::npos) << host.err;
}

TEST_F(RunnerTest, EventsAreTimedLinesAndScenesCanBeExpected) {
  Result r = runScript("wait 0.5\nhost ScaleMyView 89\nbackground\nwait 0.2\nforeground\nwait 0.5\n");
  ASSERT_EQ(r.code, 0) << r.err;
  std::regex line(R"(^(\d+\.\d{3}) (\S+)( .*)?$)");
  double last = 0;
  std::vector<std::string> all = lines(r.out);
  ASSERT_FALSE(all.empty());
  for (const std::string& l : all) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(l, m, line)) << "not an event line: " << l;
    double t = std::stod(m[1]);
    EXPECT_GE(t, last) << l;
    last = t;
  }
  std::vector<std::string> seen = scenes(r.out);
  ASSERT_FALSE(seen.empty()) << r.out;

  // The first scene's name, as reported, passes its own expectation.
  Result again = runScript("wait 0.5\nexpect-scene " + seen[0] + "\n");
  EXPECT_EQ(again.code, 0) << again.err;
}

// Each line carries the time of the frame it happened in: the title's 1.5 s timer fires in the
// frame that ends at 1.5 s, and a host callback between frames comes at the time reached so far.
TEST_F(RunnerTest, EventsAreStampedWithTheFrameTheyHappenIn) {
  Result r = runScript("wait 2\nhost ScaleMyView 89\nwait 0.1\n");
  ASSERT_EQ(r.code, 0) << r.err;
  if (scenes(r.out).empty() || scenes(r.out)[0] != "MainScreen") {
    GTEST_SKIP() << "this build shows the demo, which has no timers to stamp";
  }
  const std::vector<std::string> all = lines(r.out);
  for (const char* line : {"0.000 scene MainScreen", "1.500 host showMore", "1.500 host mainScreenTrue",
                           "2.000 log 89 View Scale"}) {
    EXPECT_NE(std::find(all.begin(), all.end(), line), all.end()) << line << " in\n" << r.out;
  }
}

// What `make play` opens: the title screen first, with the game's host calls and its analytics hit
// in the events stream (the hit goes to a loopback collector, whether or not one listens).
TEST_F(RunnerTest, TheGameStartsOnTheTitleScreenAndShowsHostCallsAndAnalyticsHits) {
  Result r = runScript("wait 2\nexpect-scene MainScreen\n");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> seen = scenes(r.out);
  ASSERT_FALSE(seen.empty()) << r.out;
  EXPECT_EQ(seen[0], "MainScreen");
  const std::regex hostCall(R"(^\d+\.\d{3} host call_multilang \d+$)");
  const std::regex showMore(R"(^\d+\.\d{3} host showMore$)");
  const std::regex hit(R"(^\d+\.\d{3} analytics http://127\.0\.0\.1:\d+/\S*&cd=SRVL_Mainscreen&\S*$)");
  int calls = 0, more = 0, hits = 0;
  for (const std::string& l : lines(r.out)) {
    calls += std::regex_match(l, hostCall);
    more += std::regex_match(l, showMore);
    hits += std::regex_match(l, hit);
  }
  EXPECT_EQ(calls, 1) << r.out;
  EXPECT_EQ(more, 1) << r.out;
  EXPECT_EQ(hits, 1) << r.out;
}

TEST_F(RunnerTest, EventsCanGoToAFile) {
  fs::path events = dir_ / "events.txt";
  Result r = runScript("wait 0.2\n", "--events '" + events.string() + "'");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(scenes(slurp(events)).empty()) << slurp(events);
}

// Log lines are in the events stream, wherever it goes, and never on the terminal as well: standard
// error keeps the executable's own messages (here the failing line, once).
TEST_F(RunnerTest, LogLinesGoOnlyIntoTheEventsStreamWhereverItGoes) {
  const fs::path file = dir_ / "events.txt";
  for (const bool toFile : {false, true}) {
    SCOPED_TRACE(toFile ? "--events FILE" : "standard output");
    fs::remove(file);
    const std::string events = toFile ? "--events '" + file.string() + "'" : "";
    Result r = runScript("wait 0.5\nexpect-scene NoSuchScene\n", events);
    EXPECT_EQ(r.code, 1);
    const std::string stream = toFile ? slurp(file) : r.out;
    EXPECT_NE(stream.find(" log script "), std::string::npos) << stream;
    std::vector<std::string> err = lines(r.err);
    ASSERT_EQ(err.size(), 1u) << r.err;
    EXPECT_EQ(err[0].rfind("sorvella: script ", 0), 0u) << err[0];
  }
}

// A lost GL context is made again once (the renderer start rebuilds it; the host does not make one
// of its own first), and the scene draws again in it.
TEST_F(RunnerTest, ALostContextIsMadeAgainOnceAndTheSceneDrawsAgain) {
  Result r = runScript("wait 2.5\nscreenshot before.png\nlose-context\nwait 0.2\nscreenshot after.png\n");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> again;
  for (const std::string& l : lines(r.out)) {
    if (l.find(" log desktop: drawing again in GL context ") != std::string::npos) again.push_back(l);
  }
  ASSERT_EQ(again.size(), 1u) << r.out;
  // The first context is the first this process made; one more makes the second.
  EXPECT_EQ(again[0].substr(again[0].rfind(' ') + 1), "2") << again[0];
  engine::PixelImage before, after;
  ASSERT_TRUE(engine::readPicture((dir_ / "before.png").string(), before));
  ASSERT_TRUE(engine::readPicture((dir_ / "after.png").string(), after));
  EXPECT_EQ(after.width, before.width);
  auto blank = [](const engine::PixelImage& img) {
    for (size_t i = 4; i < img.rgba.size(); ++i) {
      if (img.rgba[i] != img.rgba[i % 4]) return false;
    }
    return true;
  };
  // A build without its generated pictures draws nothing either time.
  EXPECT_EQ(blank(after), blank(before)) << "the pictures upload again into the new context";
}

// A picture shared in a scripted, headless run stays in the data folder ("shared/"): nothing is
// written into the user's pictures folder.
TEST_F(RunnerTest, APictureSharedHeadlessStaysInTheDataFolder) {
  const fs::path home = dir_ / "home";
  fs::create_directories(home);
  const std::string env = "env -u XDG_PICTURES_DIR HOME='" + home.string() + "' ";
  // The bath's settings panel: unfold it, then its fourth button, the picture.
  Result r = runScript(
      "wait 2.1\ntap 415 140\nwait 2\ntap 183 227\nwait 3\n"
      "tap 50 713\nwait 1.2\ntap 50 377\nwait 1\n"
      "wait 4.1\ntap 50 377\nwait 1\n",
      "", env);
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<std::string> seen = scenes(r.out);
  if (std::find(seen.begin(), seen.end(), "BathView") == seen.end()) {
    GTEST_SKIP() << "this build shows the demo, which shares nothing";
  }
  EXPECT_FALSE(fs::exists(home / "Pictures")) << "a headless run wrote into the user's pictures";
  const fs::path shared = dir_ / "data" / "shared";
  for (const char* name : {"Sorvella_1.png", "Sorvella_2.png"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fs::exists(shared / name));
    const std::string saved = " log picture saved to " + (shared / name).string();
    EXPECT_NE(r.out.find(saved), std::string::npos) << r.out;
  }
  EXPECT_EQ(slurp(shared / "Sorvella_2.png"), slurp(dir_ / "data" / "Image_Save.png"));
  for (const auto& e : fs::recursive_directory_iterator(home)) ADD_FAILURE() << "written: " << e.path();
}

TEST_F(RunnerTest, TapDragDumpAndScreenshotWorkOnTheScenesThatExist) {
  // The tap lands on the title screen's play button once its touch is on; the demo changes scene
  // on any tap.
  Result r = runScript(
      "wait 2.5\n"
      "dump before.json\n"
      "screenshot shots/before.png\n"
      "tap 415 140\n"
      "wait 2\n"
      "drag 300 300 600 400 12\n"
      "rub 512 384 40 20\n"
      "up 512 424\n"
      "wait 0.5\n"
      "dump after.json\n"
      "screenshot shots/after.png\n");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> seen = scenes(r.out);
  ASSERT_GE(seen.size(), 2u) << "the tap changed no scene:\n" << r.out;

  for (const char* name : {"before.json", "after.json"}) {
    SCOPED_TRACE(name);
    nlohmann::json j = nlohmann::json::parse(slurp(dir_ / name));
    EXPECT_EQ(j["kind"], "Scene");
    ASSERT_FALSE(j["children"].empty());
    for (const char* key : {"position", "anchor", "scaleX", "scaleY", "rotation", "z", "opacity",
                            "visible", "tag", "children"}) {
      EXPECT_TRUE(j["children"][0].contains(key)) << key;
    }
  }
  EXPECT_NE(slurp(dir_ / "before.json"), slurp(dir_ / "after.json"));

  for (const char* name : {"shots/before.png", "shots/after.png"}) {
    SCOPED_TRACE(name);
    const fs::path png = dir_ / name;
    ASSERT_TRUE(fs::exists(png));
    EXPECT_EQ(std::system(("pngcheck -q '" + png.string() + "' > /dev/null").c_str()), 0);
    engine::PixelImage img;
    ASSERT_TRUE(engine::readPicture(png.string(), img));
    EXPECT_EQ(img.width, 512);
    EXPECT_EQ(img.height, 384);
  }
  engine::PixelImage a, b;
  ASSERT_TRUE(engine::readPicture((dir_ / "shots/before.png").string(), a));
  ASSERT_TRUE(engine::readPicture((dir_ / "shots/after.png").string(), b));
  bool blank = true;  // a build without its generated pictures draws nothing at all
  for (size_t i = 4; i < a.rgba.size() && blank; ++i) blank = a.rgba[i] == a.rgba[i % 4];
  if (!blank) {
    EXPECT_NE(a.rgba, b.rgba) << "the scene changed but the screenshots are the same";
  }
}

// Everything but log lines: those include answers of the HTTP worker, which arrive on whichever
// frame the operating system delivers them.
std::string withoutLog(const std::string& events) {
  std::string out;
  std::istringstream in(events);
  for (std::string l; std::getline(in, l);) {
    if (l.find(" log ") == std::string::npos) out += l + "\n";
  }
  return out;
}

TEST_F(RunnerTest, TheSameSeedGivesTheSameRun) {
  const std::string script = "wait 3\ntap 415 140\nwait 3\ndump tree.json\n";
  Result one = runScript(script, "--seed 7");
  ASSERT_EQ(one.code, 0) << one.err;
  std::string first = slurp(dir_ / "tree.json");
  Result two = runScript(script, "--seed 7");
  ASSERT_EQ(two.code, 0) << two.err;
  EXPECT_EQ(slurp(dir_ / "tree.json"), first);
  EXPECT_EQ(withoutLog(two.out), withoutLog(one.out));
}

// Sharing the settings panel's picture asks the host, which on a desktop copies it into the
// user's pictures folder; a headless run keeps it inside its own data folder instead.
TEST_F(RunnerTest, AHeadlessRunKeepsASharedPictureInsideItsDataFolder) {
  const fs::path home = dir_ / "home";
  fs::create_directories(home);
  // Into the bath, open the panel, tap its picture button.
  const std::string script = "wait 3\ntap 415 140\nwait 3\ntap 183 227\nwait 3\n"
                             "tap 50 713\nwait 1\ntap 50 377\nwait 1\n";
  Result r;
  const std::string env = "HOME='" + home.string() + "' XDG_PICTURES_DIR= ";
  const fs::path out = dir_ / "stdout.txt";
  int status = std::system(("cd '" + dir_.string() + "' && " + env + "'" SORVELLA_SORVELLA_EXE
                            "' --headless --size 256x192 --data-dir '" + (dir_ / "data").string() +
                            "' --script '" + write("save.txt", script).string() + "' > '" +
                            out.string() + "' 2> /dev/null").c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  r.out = slurp(out);
  if (scenes(r.out).empty() || scenes(r.out)[0] != "MainScreen") GTEST_SKIP() << "needs the game";
  ASSERT_NE(r.out.find("host SaveImageAndroidJNI"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(home / "Pictures")) << "a headless run wrote into the user's pictures";
  int copies = 0;
  if (fs::exists(dir_ / "data" / "shared")) {
    for (const auto& e : fs::directory_iterator(dir_ / "data" / "shared")) {
      copies += e.path().extension() == ".png";
    }
  }
  EXPECT_EQ(copies, 1);
}

TEST_F(RunnerTest, BadCommandLinesAreRefused) {
  Result r = run("--size big");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("--size wants"), std::string::npos) << r.err;
  Result missing = run("--script '" + (dir_ / "nope.txt").string() + "'");
  EXPECT_EQ(missing.code, 2);
  EXPECT_NE(missing.err.find("cannot read the script"), std::string::npos) << missing.err;
}

// Bad input at the command line stops the game before it plays: exit 2 and one message on
// standard error that names what is wrong, and nothing played (no events, no folders made).
TEST_F(RunnerTest, BadInputAtTheCommandLineIsOneMessageAndExit2) {
  fs::create_directories(dir_ / "empty-assets");
  write("long-wait.txt", "wait 1\nwait 1e12\n");
  write("ok.txt", "wait 0.1\n");
  const std::string events = (dir_ / "events.txt").string();
  struct Case {
    std::string args;
    std::string says;
  };
  const Case cases[] = {
      {"--assets /nonexistent --script ok.txt", "--assets /nonexistent: no such folder"},
      {"--assets '" + (dir_ / "empty-assets").string() + "' --script ok.txt",
       "is not the game's asset folder (it has no manifest.json)"},
      {"--script '" + dir_.string() + "'", "is a folder, not a file of lines"},
      {"--script long-wait.txt", "line 2: wait wants at most a day (86400 seconds), not 1e12"},
      {"--size 16385x16 --script ok.txt", "--size wants WIDTHxHEIGHT in pixels (16 to 16384)"},
      {"--events '" + dir_.string() + "' --script ok.txt", "is not a regular file or a pipe"},
      {"--events /dev/null --script ok.txt", "--events /dev/null is not a regular file or a pipe"},
      {"--frame-times /nonexistent-sorvella/times/f.txt --script ok.txt",
       "/nonexistent-sorvella does not exist"},
      {"--start nowhere --script ok.txt", "there is no place \"nowhere\""},
      {"--seed -3", "--seed wants"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    fs::remove(events);
    Result r = run(c.args + (c.args.find("--events") == std::string::npos ? " --events '" + events + "'" : ""));
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(lines(r.err).size(), 1u) << "one message:\n" << r.err;
    EXPECT_TRUE(scenes(slurp(events)).empty()) << "it played:\n" << slurp(events);
  }
  EXPECT_FALSE(fs::exists("/nonexistent-sorvella"));

  // At the largest size the GL driver and SDL both draw, the game still plays.
  Result widest = run("--size 16384x16 --script ok.txt");
  EXPECT_EQ(widest.code, 0) << widest.err;
}

// Without --headless the game wants a display; SDL would fall back to a driver that shows nothing
// and the game would play unseen.
TEST_F(RunnerTest, WithoutADisplayOnlyHeadlessPlays) {
  write("ok.txt", "wait 0.1\n");
  for (const char* driver : {"", "SDL_VIDEODRIVER=offscreen "}) {
    SCOPED_TRACE(driver);
    const std::string cmd = std::string("cd '") + dir_.string() +
                            "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + driver +
                            "'" SORVELLA_SORVELLA_EXE "' --data-dir data --script ok.txt --events events.txt"
                            " 2> stderr.txt";
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
    const std::string err = slurp(dir_ / "stderr.txt");
    EXPECT_NE(err.find("there is no display to open a window on"), std::string::npos) << err;
    EXPECT_NE(err.find("--headless plays without one"), std::string::npos) << err;
    EXPECT_EQ(lines(err).size(), 1u) << err;
    EXPECT_TRUE(scenes(slurp(dir_ / "events.txt")).empty()) << slurp(dir_ / "events.txt");
  }
}

// A screenshot, a dump or the frame times make missing folders inside the current folder's tree;
// outside it only the last folder of the path, next to one that exists, and a deeper path is a
// failing line that makes nothing.
TEST_F(RunnerTest, FilesOutsideTheCurrentFolderMakeOnlyTheirLastFolder) {
  const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const fs::path beside = dir_.parent_path() / (name + "-beside");
  const fs::path far = dir_.parent_path() / (name + "-far");
  fs::remove_all(beside);
  fs::remove_all(far);
  Result inside = runScript("wait 0.1\nscreenshot shots/a/b/shot.png\ndump dumps/c/tree.json\n",
                            "--frame-times times/d/frames.txt");
  EXPECT_EQ(inside.code, 0) << inside.err;
  EXPECT_TRUE(fs::exists(dir_ / "shots/a/b/shot.png"));
  EXPECT_TRUE(fs::exists(dir_ / "dumps/c/tree.json"));
  EXPECT_TRUE(fs::exists(dir_ / "times/d/frames.txt"));

  Result next = runScript("wait 0.1\nscreenshot ../" + name + "-beside/shot.png\n");
  EXPECT_EQ(next.code, 0) << next.err;
  EXPECT_TRUE(fs::exists(beside / "shot.png"));

  for (const char* line : {"screenshot", "dump"}) {
    SCOPED_TRACE(line);
    Result deep = runScript(std::string("wait 0.1\n") + line + " ../" + name + "-far/deeper/file\n");
    EXPECT_EQ(deep.code, 1) << deep.err;
    EXPECT_NE(deep.err.find("script.txt:2:"), std::string::npos) << deep.err;
    EXPECT_NE(deep.err.find("does not exist"), std::string::npos) << deep.err;
    EXPECT_FALSE(fs::exists(far));
  }
  fs::remove_all(beside);
}

TEST_F(RunnerTest, TheBuiltInTourVisitsScenesAndWritesScreenshots) {
  const fs::path tour = dir_ / "tour";
  // No pixel of the tour is looked into: it draws at 256 x 192, a quarter of the pixels (the later
  // --size holds).
  Result r = run("--size 256x192 --tour-dir '" + tour.string() + "'");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find(tour.string()), std::string::npos) << "the tour names its folder: " << r.err;
  int pngs = 0;
  for (const auto& e : fs::directory_iterator(tour)) {
    if (e.path().extension() == ".png") {
      ++pngs;
      EXPECT_EQ(std::system(("pngcheck -q '" + e.path().string() + "' > /dev/null").c_str()), 0);
    }
  }
  EXPECT_GE(pngs, 3);
  EXPECT_GE(scenes(r.out).size(), 2u) << r.out;
}

TEST_F(RunnerTest, FrameTimesGiveOneLinePerFrameWithGameTimeUpdateDrawSwapCpuAndFill) {
  // 0.5 s of frames, a tap in the middle of the screen (two frames), then 0.25 s more.
  Result r = runScript("wait 0.5\ntap 512 384\nwait 0.25\n",
                       "--frame-times '" + (dir_ / "times" / "frames.txt").string() + "'");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> all = lines(slurp(dir_ / "times" / "frames.txt"));
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front(), "# game_time update_ms draw_ms swap_ms cpu_ms fill blended");
  std::regex row(R"(^(\d+\.\d{3}) (\d+\.\d{3}) (\d+\.\d{3}) (\d+\.\d{3}) (\d+\.\d{3}) (\d+\.\d{3}) (\d+\.\d{3})$)");
  std::vector<double> times;
  for (size_t i = 1; i < all.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(all[i], m, row)) << "line " << i + 1 << ": " << all[i];
    times.push_back(std::stod(m[1]));
    // The title's background alone covers the screen once; a frame's fill counts it.
    const double fill = std::stod(m[6]), blended = std::stod(m[7]);
    EXPECT_GE(fill, 1.0) << "line " << i + 1 << ": " << all[i];
    EXPECT_LE(blended, fill) << "line " << i + 1 << ": " << all[i];
    EXPECT_GT(std::stod(m[5]), 0.0) << "the frame's CPU time, line " << i + 1 << ": " << all[i];
  }
  // Every frame the run stepped, in order, 1/60 s apart (the last frame's time is its end).
  ASSERT_EQ(times.size(), 30u + 2u + 15u);
  for (size_t i = 0; i < times.size(); ++i) {
    EXPECT_NEAR(times[i], static_cast<double>(i + 1) / 60.0, 0.002) << "frame " << i + 1;
  }

  Result bad = run("--frame-times");
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.err.find("--frame-times needs a value"), std::string::npos) << bad.err;
}

}  // namespace
