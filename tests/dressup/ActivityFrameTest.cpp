// The frame both scenes are built on, seen from outside: the analytics hit, the host told that no
// home screen shows and the more-games button hidden, the back key answering only after 2 s, the
// banner squeeze at once and animated, and the opening line 0.2 s in.
#include <gtest/gtest.h>

#include <algorithm>

#include "DressUpHarness.h"
#include "engine/core/Scene.h"
#include "shell/SceneRoutes.h"

namespace {

engine::Scene* blankScene() { return engine::Scene::create(); }

struct FrameCase {
  const char* name;
  engine::Scene* (*make)();
  const char* analytics;
  const char* opening;
};

class ActivityFrame : public testing::TestWithParam<FrameCase> {
 protected:
  void SetUp() override { SceneRoutes::replace(Route::Map, &blankScene); }
  void TearDown() override { SceneRoutes::restoreAll(); }
};

engine::Layer* frameLayer(game_test::GameWorld& w) {
  if (auto* m = w.scene<MakeOverView>()) return m;
  return w.scene<DressUp>();
}

TEST_P(ActivityFrame, TellsTheHostSqueezesAndAnswersTheBackKeyAfterTwoSeconds) {
  const FrameCase& c = GetParam();
  dressup_test::Dress w(1, false);
  ScalePixels = 90;
  w.driver().run(c.make());
  w.driver().step();
  engine::Layer* layer = frameLayer(w);
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(w.driver().hasEvent("analytics", c.analytics));
  const std::vector<std::string> host = w.host().methods();
  EXPECT_NE(std::find(host.begin(), host.end(), "mainScreenFalse"), host.end());
  EXPECT_NE(std::find(host.begin(), host.end(), "hideMore"), host.end());
  // The squeeze at once, anchored at the top; a later one animated over 0.5 s.
  EXPECT_FLOAT_EQ(layer->getScaleY(), 0.9f);
  ScalePixels = 80;
  IsScaleWithAnimation = true;
  w.advance(0.1);
  EXPECT_GT(layer->getScaleY(), 0.8f);
  w.advance(0.5);
  EXPECT_FLOAT_EQ(layer->getScaleY(), 0.8f);
  EXPECT_EQ(w.effectsPlayed(c.opening), 1);
  // The back key: nothing before 2 s, the map after.
  w.driver().pressBack();
  w.advance(0.1);
  EXPECT_EQ(frameLayer(w), layer);
  w.advance(1.5);
  w.driver().pressBack();
  w.advance(1.6);
  EXPECT_EQ(frameLayer(w), nullptr);
}

std::string frameCaseName(const testing::TestParamInfo<FrameCase>& i) { return i.param.name; }

INSTANTIATE_TEST_SUITE_P(Scenes, ActivityFrame,
                         testing::Values(FrameCase{"MakeOver", &MakeOverView::scene, "SRVL_MakeoverView",
                                                   "TIME TO DO SOME MAKE UP.mp3"},
                                         FrameCase{"DressUp", &DressUp::scene, "SRVL_DressupView",
                                                   "TIME TO DRESS UP NOW.mp3"}),
                         frameCaseName);

}  // namespace
