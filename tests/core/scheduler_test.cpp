// Timers: repeat counts, first delays, no drift, rescheduling, once, cancelling, and when they tick.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/testing/HeadlessDriver.h"

using namespace engine;

namespace {

// The game time of the first 1/60-s frame at or after t.
double frameTimeAtOrAfter(double t) { return std::ceil(t * 60.0 - 1e-6) / 60.0; }

// Notes the game time of each call instead of the step it is given, so a test can tell in which
// frame a callback ran.
class Ticker : public Node {
 public:
  static Ticker* create() { return make<Ticker>(); }
  void tickA(float) { a.push_back(Director::shared().time()); }
  void tickB(float) { b.push_back(Director::shared().time()); }
  void update(float) override { updates.push_back(Director::shared().time()); }
  std::vector<double> a, b, updates;
};

// Members are built in this order, so the driver exists before the scene and node are made. The
// scene is already running at time 0 when a test schedules its first timer, so delays and run
// times count from there. Nothing here frees the two pointers.
struct TimerWorld {
  HeadlessDriver driver;
  Scene* scene = Scene::create();
  Ticker* node = Ticker::create();
  TimerWorld() {
    scene->addChild(node);
    driver.run(scene);
  }
};

// The size check must come first, since a short `got` would be read past its end. It leaves only
// this helper, not the calling test. The tolerance is far below a frame (about 0.0167 s), so a run
// one frame off fails.
void expectTimes(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << "run " << i;
}

struct TimerCase {
  const char* name;
  // Seconds between runs; 0 runs in every frame.
  float interval;
  // Runs after the first one, so 2 gives three runs and 0 gives one.
  unsigned repeat;
  // Time of the first run, replacing the first interval instead of adding to it: interval 1 with
  // delay 0.5 runs at 0.5, then 1.5. With 0 the first run comes after one interval.
  float delay;
  double runFor;
  std::vector<double> runsAt;  // nominal times; each run lands on the first frame at or after it
};

class TimerTable : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerTable, RunsTheRightNumberOfTimesAtTheRightTimes) {
  const TimerCase& c = GetParam();
  TimerWorld f;
  f.node->schedule(&Ticker::tickA, c.interval, c.repeat, c.delay);
  f.driver.advance(c.runFor);
  std::vector<double> want;
  // For example 0.07 s is frame 4.2, so the run is expected in frame 5, at 0.0833 s; 0.5 s is
  // exactly frame 30 and stays there.
  for (double t : c.runsAt) want.push_back(frameTimeAtOrAfter(t));
  expectTimes(f.node->a, want);
  if (c.repeat != kRepeatForever) {
    EXPECT_FALSE(f.node->isScheduled(&Ticker::tickA)) << "a finished timer is no longer scheduled";
  }
}

// In the drift case the ten runs land in frames 5, 9, 13, 17, 21, 26, 30, 34, 38 and 42. A timer
// that restarted its count at each run would need 5 frames every time and end in frame 50.
INSTANTIATE_TEST_SUITE_P(
    Scheduler, TimerTable,
    ::testing::Values(
        TimerCase{"repeat2_gives3", 1.0f, 2, 0, 5, {1, 2, 3}},
        TimerCase{"repeat2_delay", 1.0f, 2, 0.5f, 5, {0.5, 1.5, 2.5}},
        TimerCase{"repeat0_runsOnce", 0.25f, 0, 0, 2, {0.25}},
        TimerCase{"everyFrame_repeat3", 0, 3, 0, 1, {1 / 60.0, 2 / 60.0, 3 / 60.0, 4 / 60.0}},
        TimerCase{"everyFrame_afterDelay", 0, 2, 0.5f, 1, {0.5, 0.5 + 1 / 60.0, 0.5 + 2 / 60.0}},
        // 0.07 s is 4.2 frames: the runs keep to the nominal grid instead of drifting to 5 frames each.
        TimerCase{"noDrift", 0.07f, 9, 0, 2, {0.07, 0.14, 0.21, 0.28, 0.35, 0.42, 0.49, 0.56, 0.63, 0.70}},
        TimerCase{"forever", 0.5f, kRepeatForever, 0, 2.1, {0.5, 1.0, 1.5, 2.0}}),
    [](const ::testing::TestParamInfo<TimerCase>& i) { return std::string(i.param.name); });

TEST(Scheduler, SadLookAroundTimerRuns101TimesFromItsDelay) {
  // interval 3 s, repeat count 100, first delay 35 s: at 35 s, then every 3 s, 101 runs in all.
  TimerWorld f;
  f.node->schedule(&Ticker::tickA, 3.0f, 100, 35.0f);
  // The last run is due at 35 + 100 * 3 = 335 s; the 10 s beyond it would show a 102nd run at 338
  // s.
  f.driver.advance(35 + 3 * 100 + 10);
  ASSERT_EQ(f.node->a.size(), 101u);
  EXPECT_NEAR(f.node->a.front(), 35.0, 1e-3);
  EXPECT_NEAR(f.node->a[1], 38.0, 1e-3);
  // Looser than the checks above, yet still under one frame.
  EXPECT_NEAR(f.node->a.back(), 335.0, 1e-2);
  EXPECT_FALSE(f.node->isScheduled(&Ticker::tickA));
}

TEST(Scheduler, OnceRunsOnceAfterItsDelay) {
  TimerWorld f;
  f.node->scheduleOnce(&Ticker::tickA, 0.2f);
  f.driver.advance(2);
  expectTimes(f.node->a, {frameTimeAtOrAfter(0.2)});
  EXPECT_FALSE(f.node->isScheduled(&Ticker::tickA));
}

TEST(Scheduler, ReschedulingKeepsTheRunningTimerAndChangesOnlyTheInterval) {
  TimerWorld f;
  f.node->schedule(&Ticker::tickA, 1.0f);
  f.driver.advance(0.5);
  f.node->schedule(&Ticker::tickA, 2.0f);  // 0.5 s already elapsed stays elapsed
  EXPECT_EQ(f.node->timerCount(), 1);
  f.driver.advance(4.0);
  // With 0.5 s already counted, the new interval is full at 2.0 s and again at 4.0 s. A timer
  // started afresh would run at 2.5 and 4.5 s instead.
  expectTimes(f.node->a, {2.0, 4.0});
}

TEST(Scheduler, ReschedulingKeepsTheRepeatCountAndTheFirstDelay) {
  TimerWorld f;
  f.node->schedule(&Ticker::tickA, 1.0f, 1, 0);
  f.node->scheduleOnce(&Ticker::tickB, 1.5f);
  f.driver.advance(0.5);
  f.node->schedule(&Ticker::tickA, 1.0f, 5, 0);
  f.node->scheduleOnce(&Ticker::tickB, 1.5f);  // measured from the first request, not this one
  f.driver.advance(5);
  // One repeat means two runs. Had the second request's count of 5 been taken, there would also be
  // runs at 3, 4 and 5 s within the 5.5 s played.
  expectTimes(f.node->a, {1.0, 2.0});
  // A delay measured from the second request would give 2.0 s.
  expectTimes(f.node->b, {1.5});
}

TEST(Scheduler, AOnceTimerMayScheduleItselfAgainFromItsCallback) {
  struct Again : Node {
    int runs = 0;
    void fire(float) {
      // The request made inside the callback has to count as a new timer, not as a change to the
      // one just finishing, or `runs` would stop at 1. The third run asks for no more.
      if (++runs < 3) scheduleOnce(&Again::fire, 0.5f);
    }
  };
  HeadlessDriver d;
  Scene* s = Scene::create();
  auto* n = make<Again>();
  s->addChild(n);
  d.run(s);
  n->scheduleOnce(&Again::fire, 0.5f);
  d.advance(3);
  EXPECT_EQ(n->runs, 3);
}

TEST(Scheduler, CancelOneAndCancelAll) {
  TimerWorld f;
  f.node->schedule(&Ticker::tickA, 0.25f);
  f.node->schedule(&Ticker::tickB, 0.25f);
  f.node->scheduleUpdate();
  f.driver.advance(0.5);
  f.node->unschedule(&Ticker::tickA);
  EXPECT_FALSE(f.node->isScheduled(&Ticker::tickA));
  EXPECT_TRUE(f.node->isScheduled(&Ticker::tickB));
  f.driver.advance(0.5);
  // A ran at 0.25 and 0.5 s before it was cancelled; B went on to 0.75 and 1.0 s.
  EXPECT_EQ(f.node->a.size(), 2u);
  EXPECT_EQ(f.node->b.size(), 4u);
  // Stops the per-frame update as well as the interval timers, which is why the update count is
  // compared too.
  f.node->unscheduleAllSelectors();
  size_t updates = f.node->updates.size();
  f.driver.advance(1);
  EXPECT_EQ(f.node->b.size(), 4u);
  EXPECT_EQ(f.node->updates.size(), updates);
  EXPECT_EQ(f.node->timerCount(), 0);
}

TEST(Scheduler, ACallbackMayCancelATimerDueLaterInTheSameFrame) {
  struct Canceller : Ticker {
    void first(float) { unschedule(&Ticker::tickB); }
  };
  HeadlessDriver d;
  Scene* s = Scene::create();
  auto* n = make<Canceller>();
  s->addChild(n);
  d.run(s);
  // Both timers fall due in the frame at 0.5 s. The canceller is asked for first so that it runs
  // first; tickB must then be skipped although its time has come.
  n->schedule(&Canceller::first, 0.5f, 0, 0);
  n->schedule(&Ticker::tickB, 0.5f);
  d.advance(2);
  EXPECT_TRUE(n->b.empty());
}

TEST(Scheduler, UpdateRunsEveryFrameBeforeTheIntervalTimers) {
  struct Order : Node {
    std::vector<char> seen;
    void update(float) override { seen.push_back('u'); }
    void timer(float) { seen.push_back('t'); }
  };
  HeadlessDriver d;
  Scene* s = Scene::create();
  auto* n = make<Order>();
  s->addChild(n);
  d.run(s);
  // Asked for before the update, so the order seen below cannot come from the order of the
  // requests.
  n->schedule(&Order::timer, 0);
  n->scheduleUpdate();
  d.step(2);
  EXPECT_EQ(n->seen, (std::vector<char>{'u', 't', 'u', 't'}));
}

TEST(Scheduler, APausedNodeHoldsItsPlayButRunsAOnceTimerAskedForAtOnce) {
  TimerWorld f;
  f.node->schedule(&Ticker::tickA, 0.5f);
  f.node->scheduleUpdate();
  f.driver.step(30);  // 0.5 s: one run of A
  ASSERT_EQ(f.node->a.size(), 1u);
  const size_t updates = f.node->updates.size();
  f.node->scheduleOnce(&Ticker::tickB, 0);  // asked to run at once
  f.node->pause();
  // 120 frames are 2 s, time enough for four more runs of A if it were not held.
  f.driver.step(120);
  EXPECT_EQ(f.node->a.size(), 1u) << "held";
  EXPECT_EQ(f.node->updates.size(), updates);
  EXPECT_EQ(f.node->b.size(), 1u) << "the at-once timer still ran, once";
  // Resumed, the interval goes on from where it stood: the time held is not made up.
  f.node->resume();
  // The pause came right after a run, so a whole interval of 30 frames is still to go: 29 bring
  // nothing, the next one brings the run.
  f.driver.step(29);
  EXPECT_EQ(f.node->a.size(), 1u);
  f.driver.step(1);
  EXPECT_EQ(f.node->a.size(), 2u);
  EXPECT_GT(f.node->updates.size(), updates);
}

TEST(Scheduler, TimersTickOnlyWhileTheirNodeIsInTheRunningScene) {
  TimerWorld f;
  Ticker* loose = Ticker::create();
  // With no parent to hold it, the node would be freed when the autorelease pool drains; the
  // release() at the end gives this reference back.
  loose->retain();
  loose->schedule(&Ticker::tickA, 0.5f);
  f.driver.advance(2);
  EXPECT_TRUE(loose->a.empty()) << "a node outside the scene does not tick";

  f.scene->addChild(loose);  // counts from now
  f.driver.advance(1);
  // Added at 2.0 s, so the first run is at 2.5 s; the 2 s spent outside the scene do not count.
  expectTimes(loose->a, {2.5, 3.0});

  loose->removeFromParent(false);  // paused, not cancelled
  f.driver.advance(2);
  EXPECT_EQ(loose->a.size(), 2u);
  EXPECT_TRUE(loose->isScheduled(&Ticker::tickA));
  f.scene->addChild(loose);
  f.driver.advance(0.5);
  // Taken out right after its run at 3.0 s and put back at 5.0 s, it needs one full interval more
  // and runs at 5.5 s.
  EXPECT_EQ(loose->a.size(), 3u);

  loose->removeFromParent(true);  // cleanup cancels
  EXPECT_FALSE(loose->isScheduled(&Ticker::tickA));
  loose->release();
}

TEST(Scheduler, ATimerMadeDuringAFrameCountsFromTheNextFrame) {
  // Whether the node being scheduled was ticked before or after the caller in that frame, its timer
  // gets no time from before it existed.
  struct Starter : Node {
    Ticker* other = nullptr;
    double at = -1;
    void go(float) {
      at = Director::shared().time();
      other->scheduleOnce(&Ticker::tickA, 0.5f);
    }
  };
  // Adds the two nodes in either order, so the scheduled node stands before the caller once and
  // after it once.
  for (bool otherFirst : {true, false}) {
    HeadlessDriver d;
    Scene* s = Scene::create();
    auto* starter = make<Starter>();
    Ticker* other = Ticker::create();
    starter->other = other;
    if (otherFirst) s->addChild(other);
    s->addChild(starter);
    if (!otherFirst) s->addChild(other);
    d.run(s);
    starter->scheduleOnce(&Starter::go, 1.0f);
    d.advance(3);
    ASSERT_EQ(other->a.size(), 1u) << "otherFirst " << otherFirst;
    // A timer that also got the current frame's time would run a frame early, about 0.0167 s off
    // and far outside the tolerance.
    EXPECT_NEAR(other->a[0], starter->at + 0.5, 1e-4) << "otherFirst " << otherFirst;
  }
}

// Counts living instances, so a test can see that a node is gone without touching its memory.
struct CountedTicker : Ticker {
  static inline int alive = 0;
  CountedTicker() { ++alive; }
  ~CountedTicker() override { --alive; }
};

TEST(Scheduler, TimersDieWithTheirNode) {
  TimerWorld f;
  auto* n = make<CountedTicker>();
  f.scene->addChild(n);
  // Still pending when the node is removed: a timer that held a reference to its node would keep
  // `alive` at 1.
  n->schedule(&Ticker::tickA, 0.1f);
  f.driver.advance(0.5);
  n->removeFromParent();
  f.driver.step();  // the autorelease pool is long drained: the node is gone
  EXPECT_EQ(CountedTicker::alive, 0);
  f.driver.advance(1);  // nothing fires on a freed node (ASan would catch it)
}

struct SelfRemover : Node {
  // Static, because it is read after the instance is gone.
  static inline bool destroyed = false;
  ~SelfRemover() override { destroyed = true; }
  int after = 0;
  void go(float) {
    removeFromParent();
    // Writes to a member after the node has left its parent, which is valid only while something
    // still holds the node during the callback.
    after = 1;  // still alive here
    EXPECT_FALSE(destroyed);
  }
};

TEST(Scheduler, ANodeRemovedByItsOwnTimerLivesUntilTheCallbackReturns) {
  TimerWorld f;
  auto* n = make<SelfRemover>();
  f.scene->addChild(n);
  n->scheduleOnce(&SelfRemover::go, 0.1f);
  f.driver.advance(0.5);
  EXPECT_TRUE(SelfRemover::destroyed);
}

}  // namespace
