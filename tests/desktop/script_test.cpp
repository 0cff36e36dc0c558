// The script reader and the runner, against a target that records what it is asked to do.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hosts/desktop/Script.h"

using namespace desktop;
using Op = ScriptCommand::Op;

namespace {

// Commands are checked by index, so adding a line to the text shifts every later c[i]. The comment
// line and the blank line yield no command, which leaves 16 commands from 18 lines.
TEST(ScriptParse, ReadsEveryCommandWithItsNumbersAndLine) {
  const char* text =
      "# a comment line\n"
      "wait 1.5\n"
      "tap 10 20   # trailing comment\n"
      "down 1 2\nmove 3 4\nup 5 6\n"
      "moveto 7 8 9\n"
      "rub 100 200 30 40\n"
      "drag 1 2 3 4 5\n"
      "\n"
      "back\nbackground\nforeground\n"
      "host ScaleMyView 89\n"
      "host AdColonyVideoShown\n"
      "screenshot out/a.png\n"
      "dump tree.json\n"
      "expect-scene MainScreen\n";
  std::vector<ScriptCommand> c;
  std::string error;
  ASSERT_TRUE(parseScript(text, c, error)) << error;
  ASSERT_EQ(c.size(), 16u);
  EXPECT_EQ(c[0].op, Op::Wait);
  EXPECT_EQ(c[0].line, 2);
  EXPECT_FLOAT_EQ(c[0].n[0], 1.5f);
  EXPECT_EQ(c[1].op, Op::Tap);
  EXPECT_FLOAT_EQ(c[1].n[1], 20);
  EXPECT_EQ(c[5].op, Op::MoveTo);
  // The last number of moveto, rub and drag is a move count and lands in count rather than being
  // read from n. For "rub 100 200 30 40" that gives a radius of 30 in n[2] and a count of 40.
  EXPECT_EQ(c[5].count, 9);
  EXPECT_EQ(c[6].op, Op::Rub);
  EXPECT_FLOAT_EQ(c[6].n[2], 30);
  EXPECT_EQ(c[6].count, 40);
  EXPECT_EQ(c[7].op, Op::Drag);
  EXPECT_EQ(c[7].count, 5);
  EXPECT_EQ(c[8].line, 11);
  EXPECT_EQ(c[11].op, Op::Host);
  EXPECT_EQ(c[11].text, "ScaleMyView");
  EXPECT_EQ(c[11].arg, "89");
  // The argument of host is optional: leaving it out gives an empty string, not a parse error.
  EXPECT_EQ(c[12].arg, "");
  EXPECT_EQ(c[13].text, "out/a.png");
  EXPECT_EQ(c[15].op, Op::ExpectScene);
  EXPECT_EQ(c[15].text, "MainScreen");
}

TEST(ScriptParse, AMalformedLineIsNamedByItsNumber) {
  struct Case {
    const char* text;
    const char* want;  // in the error
  };
  const Case cases[] = {
      {"wait 1\njump 3 4\n", "line 2: unknown command \"jump\""},
      {"tap 1\n", "line 1: tap takes 2 numbers, found 1"},
      {"\n\ntap 1 2 3\n", "line 3:"},
      {"wait x\n", "line 1: \"x\" is not a number"},
      {"wait -1\n", "line 1: wait wants seconds"},
      {"wait 1e12\n", "line 1: wait wants at most a day (86400 seconds), not 1e12"},
      {"tap 1 2\nwait 86400.5\n", "line 2: wait wants at most a day"},
      {"moveto 1 2 0\n", "line 1: the move count"},
      {"drag 1 2 3 4 2.5\n", "line 1: the move count"},
      {"rub 1 2 0 5\n", "line 1: rub wants a radius"},
      {"screenshot\n", "line 1: screenshot needs a file name"},
      {"expect-scene A B\n", "line 1: expect-scene takes one name"},
      {"host\n", "line 1: host needs a name"},
      {"tap 1 nan\n", "line 1:"},
  };
  for (const Case& k : cases) {
    std::vector<ScriptCommand> c;
    std::string error;
    EXPECT_FALSE(parseScript(k.text, c, error)) << k.text;
    EXPECT_NE(error.find(k.want), std::string::npos) << "for " << k.text << " got: " << error;
  }
  // The upper bound is inclusive: 86400 parses here, while 86400.5 is refused in the table above.
  std::vector<ScriptCommand> day;
  std::string error;
  EXPECT_TRUE(parseScript("wait 86400\n", day, error)) << "a whole day is still a wait: " << error;
}

// Records every call as a line; the running scene and the host callbacks are scripted.
class Recorder : public ScriptTarget {
 public:
  // Each touch is kept twice: as text rounded to one decimal in log, for comparing order, and as
  // the unrounded point in points, for checks of geometry. Touches append no "frame" line, so the
  // log shows exactly where the runner put its frames.
  void touch(TouchPhase p, engine::Vec2 d) override {
    const char* name = p == TouchPhase::Began   ? "began"
                       : p == TouchPhase::Moved ? "moved"
                       : p == TouchPhase::Ended ? "ended"
                                                : "cancelled";
    char buf[64];
    // snprintf cuts off text that would not fit in buf instead of writing past its end.
    std::snprintf(buf, sizeof buf, "%s %.1f %.1f", name, d.x, d.y);
    log.push_back(buf);
    points.push_back(d);
  }
  void backKey() override { log.push_back("back"); }
  void enterBackground() override { log.push_back("background"); }
  void enterForeground() override { log.push_back("foreground"); }
  // Only ScaleMyView is known. Any other name fills the error and returns false without logging,
  // and the runner is expected to carry that error into its failure text.
  bool hostCallback(const std::string& n, const std::string& a, std::string& e) override {
    if (n != "ScaleMyView") {
      e = "no host callback \"" + n + "\"";
      return false;
    }
    log.push_back("host " + n + " " + a);
    return true;
  }
  void frame() override {
    ++frames;
    log.push_back("frame");
    // The count is raised before the comparison, so switchAt = 30 changes the scene during the
    // 30th frame. The default of -1 never matches, since the count starts at 0 and rises.
    if (frames == switchAt) scene = "LevelScreen";
  }
  // Sixty frames a second fixes the frame counts the tests expect: wait 1 is 60 frames, 0.5 is 30,
  // 0.1 is 6 and 0.05 is 3.
  double frameInterval() const override { return 1.0 / 60; }
  bool screenshot(const std::string& p, std::string&) override {
    log.push_back("screenshot " + p);
    return true;
  }
  bool dump(const std::string& p, std::string& e) override {
    // This one file name stands for a failed write, so a test can provoke the error without
    // touching the disk.
    if (p == "bad.json") {
      e = "cannot write bad.json";
      return false;
    }
    log.push_back("dump " + p);
    return true;
  }
  std::string sceneName() const override { return scene; }
  // Once reached, the limit stays reached, because frames only grows. The default of 1 << 30 is
  // far beyond what these scripts play.
  bool stopped() const override { return frames >= stopAt; }
  // Touchable K is at (K, 1), target J at (J, 2); a scene without nodes picks nothing.
  bool pick(PickKind kind, std::uint64_t k, NodePick& out) const override {
    // On failure out is left as it was, so the caller has to choose its own point.
    if (noNodes) return false;
    const bool target = kind == PickKind::Target;
    out = {{static_cast<float>(k), target ? 2.0f : 1.0f}, target ? "target.png" : "tool.png"};
    return true;
  }
  bool noNodes = false;
  void showLeftScenes() override { log.push_back("left-lines"); }

  std::vector<std::string> log;
  std::vector<engine::Vec2> points;
  int frames = 0;
  int switchAt = -1;
  int stopAt = 1 << 30;
  std::string scene = "MainScreen";
};

// Parses and plays a script under the name test.txt, which is why failure texts begin their
// position with it. It returns the runner's status, 0 for success and 1 for failure. The parse is
// checked with EXPECT because the ASSERT macros need a function returning void.
int run(const std::string& text, Recorder& r, std::string* failure = nullptr) {
  std::vector<ScriptCommand> c;
  std::string error;
  EXPECT_TRUE(parseScript(text, c, error)) << error;
  return runScript(c, "test.txt", r, failure);
}

// A tap is two touch events and so takes two frames, while the screenshot takes none: the log goes
// straight from it to "background".
TEST(ScriptRun, OneTouchEventPerFrame) {
  Recorder r;
  ASSERT_EQ(run("tap 10 20\nback\nhost ScaleMyView 89\nscreenshot s.png\nbackground\nforeground\n", r), 0);
  const std::vector<std::string> want = {
      "began 10.0 20.0", "frame", "ended 10.0 20.0", "frame", "back", "frame",
      "host ScaleMyView 89", "frame", "screenshot s.png", "background", "frame",
      "foreground", "frame"};
  EXPECT_EQ(r.log, want);
}

// After a cancel the last point survives. The moveto to 50 60 therefore first presses at 30 40, on
// a frame of its own, and only then moves.
TEST(ScriptRun, ACancelOrTheBackgroundTakesTheFingerAndTheNextMoveStartsAFreshTouch) {
  Recorder r;
  ASSERT_EQ(run("down 10 20\nmove 30 40\ncancel\nmoveto 50 60 1\nup 50 60\n", r), 0);
  const std::vector<std::string> want = {
      "began 10.0 20.0", "frame", "moved 30.0 40.0", "frame", "cancelled 30.0 40.0", "frame",
      "began 30.0 40.0", "frame", "moved 50.0 60.0", "frame", "ended 50.0 60.0", "frame"};
  EXPECT_EQ(r.log, want);

  // The background cancels the finger too: the next move goes down first.
  Recorder b;
  // No "cancelled" line is expected around the background: the runner forgets the finger without
  // sending the target a touch event.
  ASSERT_EQ(run("down 1 2\nbackground\nforeground\nmoveto 3 4 1\n", b), 0);
  const std::vector<std::string> afterBackground = {
      "began 1.0 2.0", "frame", "background", "frame", "foreground", "frame",
      "began 1.0 2.0", "frame", "moved 3.0 4.0", "frame"};
  EXPECT_EQ(b.log, afterBackground);

  std::vector<ScriptCommand> c;
  std::string error;
  EXPECT_FALSE(parseScript("cancel 1 2\n", c, error));
  EXPECT_NE(error.find("line 1: cancel takes 0 numbers, found 2"), std::string::npos) << error;
  EXPECT_FALSE(parseScript("lose-context now\n", c, error));
}

TEST(ScriptRun, ALostContextOnATargetThatDrawsNothingFailsNamingTheLine) {
  Recorder r;
  std::string failure;
  EXPECT_EQ(run("wait 0.1\nlose-context\nwait 1\n", r, &failure), 1);
  EXPECT_NE(failure.find("test.txt:2: nothing draws here"), std::string::npos) << failure;
  EXPECT_EQ(r.frames, 6) << "the run stops at the failing line";
}

TEST(ScriptRun, WaitStepsTheFramesTheSecondsTake) {
  Recorder r;
  // 60 + 30 + 0 frames: a wait of zero is valid and takes no frame at all.
  ASSERT_EQ(run("wait 1\nwait 0.5\nwait 0\n", r), 0);
  EXPECT_EQ(r.frames, 90);
}

TEST(ScriptRun, MovesGoAlongTheLineFromTheLastPointAndKeepTheFingerDown) {
  Recorder r;
  ASSERT_EQ(run("down 0 0\nmoveto 100 50 4\nup 100 50\n", r), 0);
  // One press, four moves and one lift. Each move covers a quarter of the way, so the first lands
  // at 100/4 = 25 and 50/4 = 12.5, and the last exactly on the end point.
  ASSERT_EQ(r.points.size(), 6u);
  EXPECT_FLOAT_EQ(r.points[1].x, 25);
  EXPECT_FLOAT_EQ(r.points[1].y, 12.5f);
  EXPECT_FLOAT_EQ(r.points[4].x, 100);
  EXPECT_EQ(r.log[2], "moved 25.0 12.5");

  // drag: down at the start, N moves, up at the end, each on its own frame.
  Recorder d;
  ASSERT_EQ(run("drag 10 10 20 30 2\n", d), 0);
  const std::vector<std::string> want = {"began 10.0 10.0", "frame", "moved 15.0 20.0", "frame",
                                         "moved 20.0 30.0", "frame", "ended 20.0 30.0", "frame"};
  EXPECT_EQ(d.log, want);

  // moveto without a finger down puts it down where it last was first.
  Recorder m;
  ASSERT_EQ(run("tap 5 5\nmoveto 9 5 2\n", m), 0);
  // The tap fills log entries 0 to 3, two events each followed by a frame, so entry 4 is the first
  // thing moveto does.
  EXPECT_EQ(m.log[4], "began 5.0 5.0");
  EXPECT_EQ(m.log.back(), "frame");
  EXPECT_EQ(m.log[m.log.size() - 2], "moved 9.0 5.0");
}

TEST(ScriptRun, RubCirclesTheCentreAtTheRadius) {
  Recorder r;
  ASSERT_EQ(run("rub 500 400 50 40\n", r), 0);
  ASSERT_EQ(r.points.size(), 41u);  // the press and 40 moves
  EXPECT_EQ(r.log[0].rfind("began", 0), 0u);
  for (const engine::Vec2& p : r.points) {
    // The press must lie on the circle too, not at its centre, since the loop covers points[0] as
    // well.
    EXPECT_NEAR(std::hypot(p.x - 500, p.y - 400), 50, 1e-3);
  }
  // A whole turn every kRubMovesPerTurn moves: back where it started.
  EXPECT_NEAR(r.points[kRubMovesPerTurn].x, r.points[0].x, 1e-3);
  EXPECT_NEAR(r.points[kRubMovesPerTurn].y, r.points[0].y, 1e-3);
  // Half a turn away the distance should be the diameter, 2 * 50 = 100. Without this check, points
  // that never left the start would pass the two comparisons above.
  EXPECT_GT(std::hypot(r.points[kRubMovesPerTurn / 2].x - r.points[0].x,
                       r.points[kRubMovesPerTurn / 2].y - r.points[0].y),
            99);
}

TEST(ScriptParse, NodeCommandsAndMemory) {
  std::vector<ScriptCommand> c;
  std::string error;
  // 16777216 is 2 to the 24th, the end of the range in which a float holds every whole number
  // exactly. It is accepted as a node number, while 99999999 below is refused.
  ASSERT_TRUE(parseScript("memory\ntap-node 7\ndrag-node 1 2 10\nrub-node 3 16777216 40 32\n", c,
                          error))
      << error;
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0].op, Op::Memory);
  EXPECT_EQ(c[1].op, Op::TapNode);
  EXPECT_FLOAT_EQ(c[1].n[0], 7);
  EXPECT_EQ(c[2].op, Op::DragNode);
  EXPECT_EQ(c[2].count, 10);
  EXPECT_EQ(c[3].op, Op::RubNode);
  EXPECT_FLOAT_EQ(c[3].n[2], 40);
  EXPECT_EQ(c[3].count, 32);

  const char* bad[][2] = {
      {"tap-node -1\n", "line 1: a node number is a whole number"},
      {"tap-node 1.5\n", "line 1: a node number"},
      {"drag-node 1 99999999 3\n", "line 1: a node number"},
      {"drag-node 1 2 0\n", "line 1: the move count"},
      {"rub-node 1 2 0 5\n", "line 1: rub-node wants a radius above 0"},
      {"memory 3\n", "line 1: memory takes 0 numbers"},
  };
  for (const auto& b : bad) {
    std::vector<ScriptCommand> out;
    EXPECT_FALSE(parseScript(b[0], out, error)) << b[0];
    EXPECT_NE(error.find(b[1]), std::string::npos) << b[0] << " gave " << error;
  }
}

TEST(ScriptRun, NodeCommandsTouchWhatTheScenePicks) {
  Recorder r;
  // With two moves from (3, 1) to (5, 2), the first stops halfway at (4, 1.5). Unlike a plain rub,
  // the node commands lift the finger themselves.
  ASSERT_EQ(run("tap-node 7\ndrag-node 3 5 2\n", r), 0);
  const std::vector<std::string> want = {
      "began 7.0 1.0", "frame", "ended 7.0 1.0", "frame",  // tap the touchable
      "began 3.0 1.0", "frame", "moved 4.0 1.5", "frame",  // from touchable 3...
      "moved 5.0 2.0", "frame", "ended 5.0 2.0", "frame"};  // ...to target 5
  EXPECT_EQ(r.log, want);

  // A rub takes the tool to the target's circle and goes round it, then lifts.
  Recorder rub;
  ASSERT_EQ(run("rub-node 0 100 10 16\n", rub), 0);
  // One press, eight moves of approach, sixteen round the circle and one lift, 26 points in all.
  ASSERT_EQ(rub.points.size(), 1u + 8 + 16 + 1);
  EXPECT_EQ(rub.log[0], "began 0.0 1.0");
  // Index 8 is the last approach move, which already has to be on the circle round the target at
  // (100, 2). The lift at the end is checked with the rest.
  for (size_t i = 8; i < rub.points.size(); ++i) {
    EXPECT_NEAR(std::hypot(rub.points[i].x - 100, rub.points[i].y - 2), 10, 1e-3) << i;
  }
  EXPECT_EQ(rub.log[rub.log.size() - 2].rfind("ended", 0), 0u);

  // left-lines asks the target for them, without a frame.
  Recorder left;
  ASSERT_EQ(run("left-lines\ntap-node 1\n", left), 0);
  EXPECT_EQ(left.log[0], "left-lines");
  EXPECT_EQ(left.log[1], "began 1.0 1.0");

  // Nothing to reach: the middle of the screen.
  Recorder none;
  none.noNodes = true;
  // A pick that finds nothing is not a failure: the run still returns 0 and the tap goes to a
  // fixed point.
  ASSERT_EQ(run("tap-node 4\n", none), 0);
  EXPECT_EQ(none.log[0], "began 512.0 384.0");
}

TEST(ScriptRun, FailuresStopTheRunAndNameTheLine) {
  struct Case {
    const char* script;
    const char* want;
  };
  const Case cases[] = {
      {"wait 0.1\n\nexpect-scene LevelScreen\nwait 1\n",
       "script test.txt:3: expected scene \"LevelScreen\", the running scene is \"MainScreen\""},
      {"host Nope 1\n", "script test.txt:1: no host callback \"Nope\""},
      {"tap 1 1\ndump bad.json\n", "script test.txt:2: cannot write bad.json"},
  };
  for (const Case& k : cases) {
    Recorder r;
    std::string failure;
    EXPECT_EQ(run(k.script, r, &failure), 1) << k.script;
    EXPECT_NE(failure.find(k.want), std::string::npos) << failure;
  }
  Recorder r;
  std::string failure;
  // The two passing expectations take no frames, so the 60 counted below belong to the wait alone.
  EXPECT_EQ(run("expect-scene MainScreen\nexpect-scene MainScreen\nwait 1\nexpect-scene X\n", r, &failure), 1);
  EXPECT_EQ(r.frames, 60);  // it ran up to the failing line and no further
}

TEST(ScriptRun, ExpectationsSeeSceneChangesOfEarlierFrames) {
  Recorder r;
  // Frame 30 falls inside the 60 frames of the wait, so the same run sees the old scene before it
  // and the new one after.
  r.switchAt = 30;
  EXPECT_EQ(run("expect-scene MainScreen\nwait 1\nexpect-scene LevelScreen\n", r), 0);
}

TEST(ScriptRun, AClosedWindowEndsTheRun) {
  Recorder r;
  r.stopAt = 10;
  std::string failure;
  EXPECT_EQ(run("wait 0.5\nwait 0.5\n", r, &failure), 1);
  EXPECT_NE(failure.find("test.txt:2:"), std::string::npos) << failure;
}

// A host whose frames the browser drives plays the script a step at a time: each step takes
// exactly one frame, and the steps together play just what the whole run plays.
TEST(ScriptPlayer, EachStepTakesOneFrameAndTheStepsPlayWhatTheRunPlays) {
  const std::string text =
      "tap 10 20\nwait 0.05\nmoveto 30 40 3\nrub 50 50 5 4\nup 50 50\ndrag 1 2 3 4 2\n"
      "cancel\nback\nhost ScaleMyView 89\nscreenshot s.png\nbackground\nforeground\n"
      "tap-node 7\ndrag-node 3 5 2\nrub-node 0 100 10 3\nexpect-scene MainScreen\n";
  // The whole run supplies the reference log, so the stepped player is compared with real
  // behaviour rather than a list written by hand.
  Recorder whole;
  ASSERT_EQ(run(text, whole), 0);

  std::vector<ScriptCommand> c;
  std::string error;
  ASSERT_TRUE(parseScript(text, c, error)) << error;
  Recorder stepped;
  ScriptPlayer player(c, "test.txt", stepped);
  int steps = 0;
  // step returns true after playing a frame and false once the script is over. Commands that take
  // no frame, such as screenshot, must share a step with others, or the frame count would fall
  // behind the step count.
  while (player.step()) {
    ++steps;
    ASSERT_EQ(stepped.frames, steps) << "step " << steps;
    // The status stays at -1 while there is more to play and turns to 0 or 1 only at the end.
    ASSERT_EQ(player.status(), -1);
  }
  EXPECT_EQ(player.status(), 0);
  // Equal logs prove the same events in the same order, with the frames in the same places.
  EXPECT_EQ(stepped.log, whole.log);
  EXPECT_FALSE(player.step());  // an ended script plays nothing more

  // A failure ends the steps with the run's status and text.
  std::vector<ScriptCommand> bad;
  ASSERT_TRUE(parseScript("wait 0.05\nexpect-scene X\n", bad, error));
  Recorder r;
  ScriptPlayer failing(bad, "test.txt", r);
  // The loop needs no body: each step does its work in the condition, and the status and failure
  // text are read once it ends. The wait gives three frames, and the failing expectation adds
  // none.
  while (failing.step()) {
  }
  EXPECT_EQ(failing.status(), 1);
  EXPECT_EQ(r.frames, 3);
  EXPECT_NE(failing.failure().find("test.txt:2: expected scene \"X\""), std::string::npos)
      << failing.failure();
}

}  // namespace
