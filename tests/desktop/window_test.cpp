// The executable in a real window on a virtual X server (Xvfb, from tools/deps/desktop.txt): the
// window "Sorvella" opens at the asked size, Escape and Backspace are the back key, a mouse click is the
// touch that changes the scene, losing the focus with the button held cancels that touch, a resized or
// full-screen window keeps playing stretched over the whole window, and closing it ends the process
// cleanly. Skipped where Xvfb or xdotool are missing.
//
// The game runs on its own clock in a real process: what the tests wait for is a line of its events
// stream (a gate of game time shows as the first answer to a key), polled against generous wall-clock
// deadlines that only end a test that is stuck. Each X server picks a free display itself
// (-displayfd), so parallel runs never share one.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "TestFiles.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

using test_files::slurp;

// Deadlines for a real process on a machine that may be very busy: they end a stuck test, and a
// passing one never waits them out.
constexpr double kStartSeconds = 60;
constexpr double kAnswerSeconds = 30;

bool have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0;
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
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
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

// Ends a process this test started: SIGTERM, then SIGKILL when it does not go. The exit status.
int stop(pid_t pid) {
  int status = 0;
  if (pid <= 0) return status;
  kill(pid, SIGTERM);
  if (!waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 20)) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  return status;
}

int countLines(const std::string& events, const std::string& text) {
  int n = 0;
  for (size_t at = events.find(text); at != std::string::npos; at = events.find(text, at + 1)) ++n;
  return n;
}

int countScenes(const std::string& events) { return countLines(events, " scene "); }

// A virtual X server of 1280 × 1024 on the display it picks, with a window manager when asked (the
// window manager is what makes full screen happen; without one the window keeps its size).
class XServer {
 public:
  explicit XServer(bool windowManager) {
    int fds[2];
    if (pipe(fds) != 0) return;
    xvfb_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp"},
                  {});
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (xvfb_ > 0 && number.find('\n') == std::string::npos &&
           std::chrono::steady_clock::now() < end) {
      if (poll(&p, 1, 100) <= 0) continue;
      char c[16];
      ssize_t n = read(fds[0], c, sizeof c);
      if (n <= 0) break;
      number.append(c, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) return;
    display_ = ":" + number.substr(0, number.find('\n'));
    if (windowManager) {
      wm_ = spawn({"evilwm", "-fn", "fixed"}, {"DISPLAY=" + display_});
      // evilwm takes over the root window's substructure; windows made before that are not managed.
      waitFor([&] { return capture(at("xprop -root _NET_SUPPORTING_WM_CHECK")).find("window id") !=
                           std::string::npos; },
              kAnswerSeconds);
    }
  }
  ~XServer() {
    stop(wm_);
    stop(xvfb_);
  }
  bool running() const { return !display_.empty(); }
  const std::string& display() const { return display_; }
  std::string at(const std::string& command) const { return "DISPLAY=" + display_ + " " + command; }
  int run(const std::string& command) const {
    return std::system((at(command) + " > /dev/null 2>&1").c_str());
  }

 private:
  pid_t xvfb_ = -1, wm_ = -1;
  std::string display_;
};

// The game in a window of the given server, its events stream in `dir`.
class WindowGame {
 public:
  WindowGame(const XServer& x, const fs::path& dir, const std::string& size = "640x480")
      : x_(x), events_(dir / "events.txt") {
    pid_ = spawn({SORVELLA_SORVELLA_EXE, "--size", size, "--events", events_.string(), "--data-dir",
                  (dir / "data").string()},
                 {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
  }
  ~WindowGame() {
    if (pid_ > 0) stop(pid_);
  }
  bool started() const { return pid_ > 0; }
  std::string events() const { return slurp(events_); }
  int count(const std::string& text) const { return countLines(events(), text); }
  bool waitForLines(const std::string& text, int n, double seconds = kAnswerSeconds) const {
    return waitFor([&] { return count(text) >= n; }, seconds);
  }
  /// The window's X id, once it shows (empty when it never does).
  std::string window() {
    if (window_.empty()) {
      waitFor([&] {
        window_ = capture(x_.at("xdotool search --name '^Sorvella$' 2>/dev/null"));
        window_ = window_.substr(0, window_.find('\n'));
        return !window_.empty();
      }, kStartSeconds);
    }
    return window_;
  }
  bool showsTheTitle() const {
    const std::string e = events();
    return e.find(" scene MainScreen") != std::string::npos &&
           e.find("could not be loaded") == std::string::npos;
  }
  void key(const std::string& name) { x_.run("xdotool windowfocus " + window() + " key " + name); }
  void click(int x, int y) {
    x_.run("xdotool mousemove --window " + window() + " " + std::to_string(x) + " " +
           std::to_string(y) + " click 1");
  }
  /// The title's back key and touch come on together at 2 s of game time: the back key is pressed
  /// until the game answers it, which shows the gate is open whatever the machine's load.
  bool waitForTheTitlesTouch() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kStartSeconds);
    while (std::chrono::steady_clock::now() < end) {
      key("Escape");
      if (waitForLines(" log Back Key Click", 1, 0.5)) return true;
    }
    return false;
  }
  /// Stops the game (the window manager's close and a terminal's Ctrl-C both reach it as SDL's
  /// quit); the exit status.
  int close() {
    int status = stop(pid_);
    pid_ = -1;
    return status;
  }

 private:
  const XServer& x_;
  fs::path events_;
  pid_t pid_ = -1;
  std::string window_;
};

fs::path freshDir(const std::string& name) {
  const fs::path dir = fs::path(SORVELLA_BINARY_DIR) / "test-output" / "desktop" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

bool haveX() { return have("Xvfb") && have("xdotool") && have("xwininfo"); }

// The window's pixels as the X server holds them (xwd's dump: a big-endian header, a colour map,
// then 32-bit pixels in the server's byte order). Empty on failure.
struct WindowPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, top row first
  uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

WindowPicture grab(const XServer& x, const std::string& window, const fs::path& file) {
  WindowPicture pic;
  x.run("xwd -silent -id " + window + " -out '" + file.string() + "'");
  const std::string d = slurp(file);
  auto word = [&](size_t i) {
    const auto* b = reinterpret_cast<const unsigned char*>(d.data()) + i * 4;
    return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
           static_cast<uint32_t>(b[2]) << 8 | b[3];
  };
  if (d.size() < 100 || word(11) != 32) return pic;
  const uint32_t headerSize = word(0), width = word(4), height = word(5), byteOrder = word(7),
                 bytesPerLine = word(12), colours = word(19);
  const size_t start = headerSize + colours * 12;
  if (d.size() < start + static_cast<size_t>(bytesPerLine) * height) return pic;
  pic.width = static_cast<int>(width);
  pic.height = static_cast<int>(height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t xx = 0; xx < width; ++xx) {
      const auto* p = reinterpret_cast<const unsigned char*>(d.data()) + start + y * bytesPerLine + xx * 4;
      uint32_t v = byteOrder == 0 ? (p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24)
                                  : (static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
      pic.rgb.push_back(v & 0xFFFFFF);
    }
  }
  return pic;
}

TEST(Window, OpensClicksAndClosesCleanly) {
  if (!haveX()) GTEST_SKIP() << "Xvfb, xdotool or xwininfo missing (tools/deps/desktop.txt)";
  const fs::path dir = freshDir("window");
  XServer x(false);
  ASSERT_TRUE(x.running()) << "Xvfb did not start";
  WindowGame game(x, dir);
  ASSERT_TRUE(game.started());

  EXPECT_TRUE(game.waitForLines(" scene ", 1, kStartSeconds)) << game.events();
  const std::string wid = game.window();
  ASSERT_FALSE(wid.empty()) << "no window named Sorvella";
  const std::string info = capture(x.at("xwininfo -id " + wid));
  EXPECT_NE(info.find("Width: 640"), std::string::npos) << info;
  EXPECT_NE(info.find("Height: 480"), std::string::npos) << info;

  // Escape and Backspace are the back key; the title screen answers it with a log line (from 2 s
  // of game time on, when its play button also starts to answer).
  if (game.showsTheTitle()) {
    ASSERT_TRUE(game.waitForTheTitlesTouch()) << "Escape was never answered:\n" << game.events();
    const int answered = game.count(" log Back Key Click");
    game.key("BackSpace");
    EXPECT_TRUE(game.waitForLines(" log Back Key Click", answered + 1)) << game.events();
  }
  // A click on the title's play button (design 415, 140; any click in the demo) is the touch that
  // changes the scene. A build without its generated pictures has no button to hit.
  game.click(259, 392);
  if (game.events().find("could not be loaded") == std::string::npos) {
    EXPECT_TRUE(game.waitForLines(" scene ", 2)) << "the click changed no scene:\n" << game.events();
  }

  const int status = game.close();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// The button held on the title's play button while the window loses its focus (the game goes to the
// background): the touch is cancelled there, so when the window has the focus again the next click on
// play still leaves the title.
TEST(Window, FocusLostWithTheButtonHeldCancelsTheTouch) {
  if (!haveX()) GTEST_SKIP() << "Xvfb, xdotool or xwininfo missing (tools/deps/desktop.txt)";
  const fs::path dir = freshDir("window-focus");
  XServer x(false);
  ASSERT_TRUE(x.running()) << "Xvfb did not start";
  WindowGame game(x, dir);
  ASSERT_TRUE(game.started());
  EXPECT_TRUE(game.waitForLines(" scene ", 1, kStartSeconds)) << game.events();
  const std::string wid = game.window();
  const std::string rootInfo = capture(x.at("xwininfo -root"));
  const size_t at = rootInfo.find("Window id: ");
  const std::string root =
      at == std::string::npos ? "" : rootInfo.substr(at + 11, rootInfo.find(' ', at + 11) - at - 11);
  if (wid.empty() || root.empty() || !game.showsTheTitle()) {
    FAIL() << "no window, no root window or no game:\n" << game.events();
  }
  ASSERT_TRUE(game.waitForTheTitlesTouch()) << game.events();
  // Down on play (design 415, 140), then the focus goes to the root window: no window manager
  // here, so nothing else takes it.
  x.run("xdotool mousemove --window " + wid + " 259 392 mousedown 1");
  x.run("xdotool windowfocus " + root);
  EXPECT_TRUE(game.waitForLines(" log gone......", 1))
      << "the focus went, the game stayed in the foreground:\n" << game.events();
  x.run("xdotool mouseup 1");
  x.run("xdotool windowfocus " + wid);
  // Back in the foreground, the back key answers again (the lift came before it): the press on
  // play has been handled by then, and it did not act.
  const int answered = game.count(" log Back Key Click");
  game.key("Escape");
  EXPECT_TRUE(game.waitForLines(" log Back Key Click", answered + 1)) << game.events();
  EXPECT_EQ(countScenes(game.events()), 1) << "the cancelled press acted:\n" << game.events();
  game.click(259, 392);
  EXPECT_TRUE(game.waitForLines(" scene ", 2))
      << "the title no longer answers its play button:\n" << game.events();
}

// Where a design point of the 1024 × 768 title lands in a window of w × h (stretched, no borders).
int windowX(float designX, int w) { return static_cast<int>(designX * w / 1024.0f); }
int windowY(float designY, int h) { return static_cast<int>((768.0f - designY) * h / 768.0f); }

// Changes the window's size by `change` (a resize, F11) and waits until the game says it draws at
// w × h. Then the title's music button (design 600, 140) answers a click where it is drawn in the
// stretched picture, and the picture covers the whole window (its corners are drawn, not the black
// the screen is cleared to).
void expectPlaysAt(const XServer& x, WindowGame& game, const std::function<void()>& change, int w,
                   int h, const fs::path& dir) {
  const std::string size = std::to_string(w) + " x " + std::to_string(h);
  const std::string drawing = " log desktop: drawing at " + size;
  const int seen = game.count(drawing);
  change();
  ASSERT_TRUE(game.waitForLines(drawing, seen + 1)) << "no frame at " << size << ":\n" << game.events();
  const int toggles = game.count(" music volume ");
  game.click(windowX(600, w), windowY(140, h));
  EXPECT_TRUE(game.waitForLines(" music volume ", toggles + 1))
      << "the music button at " << size << " did not answer:\n" << game.events();
  const WindowPicture pic = grab(x, game.window(), dir / "window.xwd");
  ASSERT_EQ(pic.width, w);
  ASSERT_EQ(pic.height, h);
  for (auto [cx, cy] : {std::pair{2, 2}, {w - 3, 2}, {2, h - 3}, {w - 3, h - 3}}) {
    EXPECT_NE(pic.at(cx, cy), 0u) << "the corner " << cx << ", " << cy << " at " << size
                                  << " is not drawn";
  }
}

// Waits for the game's window to show the title screen and for the title to answer touches; fails
// the test, or skips it where the title is not built, when it does not get there (the caller checks).
void openOnTheTitle(WindowGame& game) {
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.waitForLines(" scene ", 1, kStartSeconds)) << game.events();
  ASSERT_FALSE(game.window().empty());
  if (!game.showsTheTitle()) GTEST_SKIP() << "the title screen is not built here";
  ASSERT_TRUE(game.waitForTheTitlesTouch()) << game.events();
}

// Resizing the window, smaller and larger on either axis and back, and full screen (F11) and back:
// the game keeps playing, stretched over the whole window, and a click lands on what is drawn
// there. A window made smaller used to crash the GL driver in the frame's read-back.
TEST(Window, AResizedWindowKeepsPlayingStretched) {
  if (!haveX() || !have("xwd")) GTEST_SKIP() << "Xvfb, xdotool, xwininfo or xwd missing";
  const fs::path dir = freshDir("window-resize");
  XServer x(false);
  ASSERT_TRUE(x.running()) << "Xvfb did not start";
  WindowGame game(x, dir);
  openOnTheTitle(game);
  if (::testing::Test::HasFatalFailure() || ::testing::Test::IsSkipped()) return;
  // In the top-left corner, every size below stays on the 1280 × 1024 screen (clicks and the
  // picture need the window on it).
  x.run("xdotool windowmove " + game.window() + " 0 0");
  for (auto [w, h] : {std::pair{800, 450}, {1200, 900}, {300, 200}, {400, 700}, {640, 480}}) {
    expectPlaysAt(x, game, [&, w = w, h = h] {
      x.run("xdotool windowsize " + game.window() + " " + std::to_string(w) + " " + std::to_string(h));
    }, w, h, dir);
    if (::testing::Test::HasFatalFailure()) break;
  }
  const int status = game.close();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(Window, FullScreenAndBackKeepsPlayingStretched) {
  if (!haveX() || !have("xwd") || !have("evilwm") || !have("xprop")) {
    GTEST_SKIP() << "Xvfb, xdotool, xwininfo, xwd, xprop or evilwm missing (tools/deps/desktop.txt)";
  }
  const fs::path dir = freshDir("window-full-screen");
  XServer x(true);
  ASSERT_TRUE(x.running()) << "Xvfb did not start";
  WindowGame game(x, dir);
  openOnTheTitle(game);
  if (::testing::Test::HasFatalFailure() || ::testing::Test::IsSkipped()) return;
  for (int round = 0; round < 2 && !::testing::Test::HasFatalFailure(); ++round) {
    expectPlaysAt(x, game, [&] { game.key("F11"); }, 1280, 1024, dir);
    if (::testing::Test::HasFatalFailure()) break;
    expectPlaysAt(x, game, [&] { game.key("F11"); }, 640, 480, dir);
  }
  const int status = game.close();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// On a bare X server no window manager gives full screen: SDL would report the screen's size while
// the window keeps its own, and the picture and the clicks would be laid out for the wrong size.
// F11 says so and the window goes on as it was.
TEST(Window, WithoutAWindowManagerFullScreenLeavesTheWindowAsItIs) {
  if (!haveX() || !have("xwd")) GTEST_SKIP() << "Xvfb, xdotool, xwininfo or xwd missing";
  const fs::path dir = freshDir("window-no-manager");
  XServer x(false);
  ASSERT_TRUE(x.running()) << "Xvfb did not start";
  WindowGame game(x, dir);
  openOnTheTitle(game);
  if (::testing::Test::HasFatalFailure() || ::testing::Test::IsSkipped()) return;
  const std::string refused = " log desktop: full screen needs a window manager";
  game.key("F11");
  ASSERT_TRUE(game.waitForLines(refused, 1)) << game.events();
  // A resize after it still lands where it is drawn (and nothing was laid out for the screen).
  expectPlaysAt(x, game, [&] { x.run("xdotool windowsize " + game.window() + " 800 450"); }, 800, 450, dir);
  EXPECT_EQ(game.count(" log desktop: drawing at 1280 x 1024"), 0) << game.events();
}

}  // namespace

namespace {

// Played by hand, without --events, the terminal stays quiet: no events stream, no log lines (the
// analytics hit that cannot connect included). The title is waited for by what the window shows.
TEST(Window, PlayedByHandTheTerminalStaysQuiet) {
  if (!haveX()) GTEST_SKIP() << "Xvfb, xdotool or xwininfo missing (tools/deps/desktop.txt)";
  const fs::path dir = freshDir("window-quiet");
  XServer x(false);
  ASSERT_TRUE(x.running()) << "Xvfb did not start";
  const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
  // The shell passes on the last of two same-named variables: the window's are set on its command.
  const std::string command = "exec env DISPLAY=" + x.display() +
                              " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy '" + SORVELLA_SORVELLA_EXE +
                              "' --size 320x240 --data-dir '" +
                              (dir / "data").string() + "' > '" + out.string() + "' 2> '" + err.string() + "'";
  const pid_t pid = spawn({"sh", "-c", command}, {});
  ASSERT_GT(pid, 0);
  std::string window;
  waitFor([&] {
    window = capture(x.at("xdotool search --name '^Sorvella$' 2>/dev/null"));
    window = window.substr(0, window.find('\n'));
    return !window.empty();
  }, kStartSeconds);
  ASSERT_FALSE(window.empty()) << "no window named Sorvella";
  // The title is drawn (its middle is not black) and has had a moment to send its analytics hit.
  int drawnFrames = 0;
  waitFor([&] {
    const WindowPicture pic = grab(x, window, dir / "window.xwd");
    if (pic.width > 0 && pic.at(pic.width / 2, pic.height / 2) != 0) ++drawnFrames;
    return drawnFrames >= 20;
  }, kStartSeconds);
  EXPECT_GE(drawnFrames, 20) << "the title never showed";
  const int status = stop(pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(slurp(out), "") << "standard output";
  EXPECT_EQ(slurp(err), "") << "standard error";
}

}  // namespace
