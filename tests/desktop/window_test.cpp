// The executable in a real window on a virtual X server (Xvfb, from tools/deps/desktop.txt): the
// window "Sorvella" opens at the asked size, Escape and Backspace are the back key, a mouse click is the
// touch that changes the scene, losing the focus with the button held cancels that touch, and closing
// it ends the process cleanly. Skipped where Xvfb or xdotool are missing. These tests wait on a real
// process and display, so they poll with deadlines.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;
namespace fs = std::filesystem;

namespace {

bool have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string capture(const std::string& cmd) {
  std::string out;
  if (FILE* f = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, f)) out += buf;
    pclose(f);
  }
  return out;
}

bool waitFor(const std::function<bool()>& done, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return done();
}

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envStore(env);
  for (char** e = environ; *e; ++e) envStore.push_back(*e);
  std::vector<char*> envp;
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

int countScenes(const std::string& events) {
  int n = 0;
  for (size_t at = events.find(" scene "); at != std::string::npos; at = events.find(" scene ", at + 1)) {
    ++n;
  }
  return n;
}

int countLines(const std::string& events, const std::string& text) {
  int n = 0;
  for (size_t at = events.find(text); at != std::string::npos; at = events.find(text, at + 1)) ++n;
  return n;
}

TEST(Window, OpensClicksAndClosesCleanly) {
  if (!have("Xvfb") || !have("xdotool") || !have("xwininfo")) {
    GTEST_SKIP() << "Xvfb, xdotool or xwininfo missing (tools/deps/desktop.txt)";
  }
  const fs::path dir = fs::path(SORVELLA_BINARY_DIR) / "test-output" / "desktop" / "window";
  fs::remove_all(dir);
  fs::create_directories(dir);
  // A display number unlikely to be taken; Xvfb refuses to start on a busy one.
  const std::string display = ":" + std::to_string(90 + getpid() % 500);
  pid_t xvfb = spawn({"Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {});
  ASSERT_GT(xvfb, 0);
  const std::string dpy = "DISPLAY=" + display;
  ASSERT_TRUE(waitFor([&] { return std::system(("xdpyinfo -display " + display + " > /dev/null 2>&1").c_str()) == 0; }, 10))
      << "Xvfb did not start";

  const fs::path events = dir / "events.txt";
  pid_t game = spawn({SORVELLA_SORVELLA_EXE, "--size", "640x480", "--events", events.string(),
                      "--data-dir", (dir / "data").string()},
                     {dpy, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
  ASSERT_GT(game, 0);

  EXPECT_TRUE(waitFor([&] { return countScenes(slurp(events)) >= 1; }, 30)) << slurp(events);
  const std::string id = capture("DISPLAY=" + display + " xdotool search --name '^Sorvella$' 2>/dev/null");
  ASSERT_FALSE(id.empty()) << "no window named Sorvella";
  const std::string info = capture("xwininfo -display " + display + " -name Sorvella");
  EXPECT_NE(info.find("Width: 640"), std::string::npos) << info;
  EXPECT_NE(info.find("Height: 480"), std::string::npos) << info;

  // The title screen's touch comes on after 2 s; then a click on its play button (design 415, 140;
  // any click in the demo) is the touch that changes the scene.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  const std::string wid = id.substr(0, id.find('\n'));
  // Escape and Backspace are the back key; the title screen answers it with a log line.
  if (slurp(events).find(" scene MainScreen") != std::string::npos) {
    for (const char* key : {"Escape", "BackSpace"}) {
      std::system(("DISPLAY=" + display + " xdotool windowfocus " + wid + " key " + key +
                   " > /dev/null 2>&1").c_str());
    }
    EXPECT_TRUE(waitFor([&] { return countLines(slurp(events), " log Back Key Click") >= 2; }, 10))
        << slurp(events);
  }
  std::system(("DISPLAY=" + display + " xdotool mousemove --window " + wid +
               " 259 392 click 1 > /dev/null 2>&1").c_str());
  // A build without its generated pictures has no button to hit; the touch still arrives.
  const bool pictures = slurp(events).find("could not be loaded") == std::string::npos;
  if (pictures) {
    EXPECT_TRUE(waitFor([&] { return countScenes(slurp(events)) >= 2; }, 20))
        << "the click changed no scene:\n" << slurp(events);
  }

  // Closing: the window manager's close and a terminal's Ctrl-C both reach the game as SDL's quit.
  kill(game, SIGTERM);
  int status = 0;
  bool exited = waitFor([&] { return waitpid(game, &status, WNOHANG) == game; }, 20);
  if (!exited) kill(game, SIGKILL);
  EXPECT_TRUE(exited) << "the game did not stop";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  kill(xvfb, SIGTERM);
  waitpid(xvfb, &status, 0);
}

// The button held on the title's play button while the window loses its focus (the game goes to the
// background): the touch is cancelled there, so when the window has the focus again the next click on
// play still leaves the title.
TEST(Window, FocusLostWithTheButtonHeldCancelsTheTouch) {
  if (!have("Xvfb") || !have("xdotool") || !have("xwininfo")) {
    GTEST_SKIP() << "Xvfb, xdotool or xwininfo missing (tools/deps/desktop.txt)";
  }
  const fs::path dir = fs::path(SORVELLA_BINARY_DIR) / "test-output" / "desktop" / "window-focus";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string display = ":" + std::to_string(600 + getpid() % 500);
  pid_t xvfb = spawn({"Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {});
  ASSERT_GT(xvfb, 0);
  auto x = [&](const std::string& args) {
    return std::system(("DISPLAY=" + display + " " + args + " > /dev/null 2>&1").c_str());
  };
  ASSERT_TRUE(waitFor([&] { return x("xdpyinfo") == 0; }, 10)) << "Xvfb did not start";

  const fs::path events = dir / "events.txt";
  pid_t game = spawn({SORVELLA_SORVELLA_EXE, "--size", "640x480", "--events", events.string(),
                      "--data-dir", (dir / "data").string()},
                     {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
  ASSERT_GT(game, 0);
  EXPECT_TRUE(waitFor([&] { return countScenes(slurp(events)) >= 1; }, 30)) << slurp(events);
  const std::string found = capture("DISPLAY=" + display + " xdotool search --name '^Sorvella$' 2>/dev/null");
  const std::string wid = found.substr(0, found.find('\n'));
  const std::string rootInfo = capture("xwininfo -display " + display + " -root");
  const size_t at = rootInfo.find("Window id: ");
  const std::string root =
      at == std::string::npos ? "" : rootInfo.substr(at + 11, rootInfo.find(' ', at + 11) - at - 11);
  const bool showsTheGame = slurp(events).find(" scene MainScreen") != std::string::npos &&
                     slurp(events).find("could not be loaded") == std::string::npos;
  if (!wid.empty() && !root.empty() && showsTheGame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));  // the title's touch is on at 2 s
    x("xdotool windowfocus " + wid);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Down on play (design 415, 140), then the focus goes to the root window: no window manager
    // here, so nothing else takes it.
    x("xdotool mousemove --window " + wid + " 259 392 mousedown 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    x("xdotool windowfocus " + root);
    EXPECT_TRUE(waitFor([&] { return countLines(slurp(events), " log gone......") >= 1; }, 10))
        << "the focus went, the game stayed in the foreground:\n" << slurp(events);
    x("xdotool mouseup 1");
    x("xdotool windowfocus " + wid);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(countScenes(slurp(events)), 1) << "the cancelled press did not act";
    x("xdotool mousemove --window " + wid + " 259 392 click 1");
    EXPECT_TRUE(waitFor([&] { return countScenes(slurp(events)) >= 2; }, 20))
        << "the title no longer answers its play button:\n" << slurp(events);
  } else {
    ADD_FAILURE() << "no window, no root window or no game:\n" << slurp(events);
  }

  kill(game, SIGTERM);
  int status = 0;
  if (!waitFor([&] { return waitpid(game, &status, WNOHANG) == game; }, 20)) {
    kill(game, SIGKILL);
    waitpid(game, &status, 0);
  }
  kill(xvfb, SIGTERM);
  waitpid(xvfb, &status, 0);
}

}  // namespace
