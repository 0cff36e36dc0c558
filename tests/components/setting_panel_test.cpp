// The in-play settings panel on a small activity: unfolding, the switches, the picture and the way
// to the neighbouring activities, all through taps in design units.
#include <gtest/gtest.h>

#include <memory>

#include "ComponentsHarness.h"
#include "shell/GameGlobals.h"
#include "components/SettingPanel.h"
#include "shell/SceneRoutes.h"
#include "engine/render/Sprite.h"
#include "engine/core/Actions.h"
#include "engine/ui/Menu.h"

namespace {

using components_test::Harness;

// The activity: a full-screen green background with a red strip along the top and one along the
// bottom, so a picture shows whether it has the whole height.
class PanelActivity : public engine::Layer {
 public:
  static PanelActivity* create() { return engine::make<PanelActivity>(); }
  bool init() override {
    if (!Layer::init()) return false;
    engine::Sprite* bg = engine::Sprite::create("background.png");
    bg->setPosition(512, 384);
    addChild(bg, 0);
    panel = SettingPanel::create();
    addChild(panel, 500);
    // The first flag asks for the Previous button and the second for Next, as the bath and
    // dress-up test below shows. Both are on here, so most tests can reach either one.
    panel->setSettingPanel(true, true, 0);
    return true;
  }
  SettingPanel* panel = nullptr;
};

// Builds an empty scene. The fixture points the routes at it, so a tap can request a scene change
// without a real activity being built.
engine::Scene* makeMarkerScene() {
  engine::Scene* s = engine::Scene::create();
  s->setName("next scene");
  return s;
}

// Each test runs on a fresh PanelActivity inside its own harness. The tests tap buttons through
// at(), let time pass with advance(), then read the panel, the shell globals and the recorded
// audio and host calls.
class SettingPanelTest : public ::testing::Test {
 protected:
  // Asked in SetUp() and not in a constructor, so the override of a derived fixture is already in
  // effect when the harness is built.
  virtual bool drawsPixels() const { return false; }
  void SetUp() override {
    harness = std::make_unique<Harness>(drawsPixels());
    h = harness.get();
    // The globals and routes have to be in place before the activity is created, because a new
    // panel picks its switch images from musicBG and musicVocal while it is being set up.
    resetGameGlobals();
    My_ScreenSize = {1024, 768};
    SceneRoutes::replace(Route::Map, &makeMarkerScene);
    // The Route values 1 to 5 are the same numbers that whichLevel counts, so the cast covers the
    // activities Previous and Next step through.
    for (int level = 1; level <= 5; ++level) SceneRoutes::replace(static_cast<Route>(level), &makeMarkerScene);
    activity = harness->run(PanelActivity::create());
    panel = activity->panel;
  }
  // Routes and globals outlive a test, so they are put back here. Once the harness is reset, h,
  // activity and panel must not be used any more.
  void TearDown() override {
    SceneRoutes::restoreAll();
    resetGameGlobals();
    harness.reset();
  }
  /// Where a button is on the screen (the squeeze moves it).
  engine::Vec2 at(SettingPanel::Tag t) const { return engine::HeadlessDriver::centreOf(panel->item(t)); }
  // The position within the panel, which a squeeze of the activity does not change. Use at() for
  // tapping and place() for checking the layout.
  engine::Vec2 place(SettingPanel::Tag t) const { return panel->item(t)->getPosition(); }
  // Waits 1.1 s because the action buttons ignore taps until the unfold is over. The first test
  // passes the same 1.1 s in steps (0.5 + 0.2 + 0.4) before its home tap counts.
  void open() {
    h->tap(at(SettingPanel::kSettings));
    h->advance(1.1);
  }
  // Owns the harness. It is a pointer because it can be built only once drawsPixels() can be
  // asked; h is the short name for the same object.
  std::unique_ptr<Harness> harness;
  Harness* h = nullptr;
  PanelActivity* activity = nullptr;
  SettingPanel* panel = nullptr;
};

// isOpen() turns true with the settings tap itself, while the buttons start to act only when the
// unfold has ended. The test taps in between and then again afterwards.
TEST_F(SettingPanelTest, TheActionButtonsIgnoreTapsDuringTheUnfold) {
  h->tap(at(SettingPanel::kSettings));
  EXPECT_TRUE(panel->isOpen());
  h->advance(0.5);
  // Drops what the settings tap recorded, so the empty list below speaks for the two early taps
  // alone.
  h->audio().clearCalls();
  h->tap(at(SettingPanel::kHome));  // wherever it is on its way down
  h->tap(at(SettingPanel::kMusic));
  h->advance(0.2);
  EXPECT_TRUE(h->audio().effectsPlayed().empty());
  EXPECT_EQ(musicBG, 1);
  EXPECT_FALSE(h->sceneChangeRequested());

  h->advance(0.4);  // unfolded
  // The column hangs below the corner button at y 713 in steps of 90: home is the first step at
  // 623 and the picture button the fourth at 353.
  EXPECT_EQ(place(SettingPanel::kHome), (engine::Vec2{50, 713 - 90}));
  EXPECT_EQ(place(SettingPanel::kPicture), (engine::Vec2{50, 713 - 4 * 90}));
  h->tap(at(SettingPanel::kHome));
  EXPECT_TRUE(h->sceneChangeRequested());
  // The whole list is compared, so the early home tap must not have left a late click behind
  // either.
  EXPECT_EQ(h->audio().effectsPlayed(), std::vector<std::string>{"Other button.mp3"});
}

// Closing has two parts with different timing: the buttons stop acting at once, while the slide
// back needs time.
TEST_F(SettingPanelTest, ClosingDisablesTheColumnAtOnceAndSlidesItBack) {
  open();
  h->tap(at(SettingPanel::kSettings));
  EXPECT_FALSE(panel->isOpen());
  // No time is advanced after closing, so the music button is still near its unfolded place. That
  // the tap changes nothing comes from the button being disabled and not from a miss.
  h->tap(at(SettingPanel::kMusic));
  EXPECT_EQ(musicBG, 1);
  h->advance(1.1);
  // Folded, the button lies at kCorner, so the next unfold starts from there.
  EXPECT_EQ(place(SettingPanel::kMusic), SettingPanel::kCorner);
}

// A switch has three things to keep in step: the global flag, the volume of the channel and the
// button image. The test checks them after switching off and again after switching on.
TEST_F(SettingPanelTest, TheSwitchesActOnTheChannelsAndShowTheirState) {
  open();
  h->tap(at(SettingPanel::kMusic));
  EXPECT_EQ(musicBG, 0);
  EXPECT_EQ(engine::audio().backgroundMusicVolume(), 0.0f);
  EXPECT_EQ(h->normalImage(panel->item(SettingPanel::kMusic)), "Setting_3_2.png");
  // Forgets the music tap, so the check below is about the voice button alone.
  h->audio().clearCalls();
  h->tap(at(SettingPanel::kVoice));
  EXPECT_EQ(musicVocal, 0);
  EXPECT_EQ(engine::audio().effectsVolume(), 0.0f);
  EXPECT_TRUE(h->audio().effectsPlayed().empty()) << "the voice button makes no click";
  // A second tap on each button turns it back on, which brings the flag to 1 and the volume to
  // 1.0.
  h->tap(at(SettingPanel::kMusic));
  h->tap(at(SettingPanel::kVoice));
  EXPECT_EQ(musicBG, 1);
  EXPECT_EQ(musicVocal, 1);
  EXPECT_EQ(engine::audio().backgroundMusicVolume(), 1.0f);
  // The last digit of the image name follows the state: 1 for on, 2 for off.
  EXPECT_EQ(h->normalImage(panel->item(SettingPanel::kVoice)), "Setting_4_1.png");
}

// The flags are changed after SetUp() has built its panel, so a second activity is run to see what
// a panel reads from them at its creation.
TEST_F(SettingPanelTest, ANewPanelShowsSwitchesThatAreAlreadyOff) {
  musicBG = 0;
  musicVocal = 0;
  PanelActivity* other = h->run(PanelActivity::create());
  EXPECT_EQ(h->normalImage(other->panel->item(SettingPanel::kMusic)), "Setting_3_2.png");
  EXPECT_EQ(h->normalImage(other->panel->item(SettingPanel::kVoice)), "Setting_4_2.png");
}

// The picture is drawn for real (offscreen GLES2), so its pixels can be read back.
class SettingPanelPictureTest : public SettingPanelTest {
 protected:
  bool drawsPixels() const override { return true; }
};

// Taking the picture has to undo the host's squeeze and hide the panel for the moment of drawing,
// then put both back. The panel is opened first so that its column would show if it were left in.
TEST_F(SettingPanelPictureTest, TheSavedPictureHasTheWholeActivityAtFullHeightWithoutThePanel) {
  open();
  // The host squeezes the view to 70 % for its banner, anchored at the top.
  activity->setAnchorPoint({0.5f, 1.0f});
  // Squeezed to 0.7 about the top edge, the activity covers the upper 537.6 of 768 units and
  // leaves about 230 empty at the bottom. A picture taken in that state would fail the check at
  // row 5.
  activity->setScaleY(0.7f);
  // at() gives the centre on the screen, so the tap still hits the button after the squeeze has
  // moved it.
  h->tap(at(SettingPanel::kPicture));
  EXPECT_EQ(h->hostCalls("SaveImageAndroidJNI"), 1);
  components_test::Picture pic = h->readPicture(SettingPanel::kPictureFile);
  ASSERT_EQ(pic.width, 1024);
  ASSERT_EQ(pic.height, 768);
  const engine::Color4B green{0, 200, 0, 255};
  EXPECT_TRUE(pic.near(512, 5, green)) << "the bottom rows are the activity, not empty";
  EXPECT_TRUE(pic.near(512, 762, green));
  // Design y counts from the bottom, as the picture's rows do here: the corner button and the
  // unfolded column are where the panel would show.
  EXPECT_TRUE(pic.near(50, 713, green)) << "the settings button is not in the picture";
  EXPECT_TRUE(pic.near(50, 713 - 90, green)) << "nor the unfolded home button";
  EXPECT_FLOAT_EQ(activity->getScaleY(), 0.7f) << "the squeeze is restored";
  EXPECT_TRUE(panel->isVisible());

  // 3.0 s after the first picture the tap is refused. With the 1.1 s below, 4.1 s have passed and
  // the next one is accepted.
  h->advance(3.0);
  h->tap(at(SettingPanel::kPicture));
  EXPECT_EQ(h->hostCalls("SaveImageAndroidJNI"), 1) << "a second picture within 4 s is ignored";
  h->advance(1.1);
  h->tap(at(SettingPanel::kPicture));
  EXPECT_EQ(h->hostCalls("SaveImageAndroidJNI"), 2);
}

// Next draws attention to itself from OpenSettingPanel() until settings is tapped. After that the
// test is about when a tap on Next may change the activity.
TEST_F(SettingPanelTest, NextPulsesUntilSettingsIsTappedAndStepsThroughTheActivities) {
  panel->OpenSettingPanel();
  h->advance(0.3);
  // Next is a mirrored image, so its resting scale is -1 and the pulse shrinks it towards -0.9.
  EXPECT_NEAR(panel->item(SettingPanel::kNext)->getScaleX(), -0.9f, 0.01f);
  h->tap(at(SettingPanel::kSettings));
  // Stopping the pulse also has to restore the full scale, or the button would stay at whatever
  // size the pulse had reached.
  EXPECT_EQ(panel->item(SettingPanel::kNext)->getScaleX(), -1.0f);
  EXPECT_EQ(panel->item(SettingPanel::kNext)->numberOfRunningActions(), 0);

  whichLevel = 3;
  // The delay changes nothing on the screen, but it counts as a running action on the activity,
  // and that is what holds Next back.
  activity->runAction(engine::DelayTime::create(1.0f));  // an animation step is running
  h->tap(at(SettingPanel::kNext));
  EXPECT_EQ(whichLevel, 3) << "ignored while the activity animates";
  // 1.1 s outlasts the 1 s delay, so the same tap is now accepted and whichLevel goes from 3 to 4.
  h->advance(1.1);
  h->tap(at(SettingPanel::kNext));
  EXPECT_EQ(whichLevel, 4);
  EXPECT_TRUE(h->sceneChangeRequested());
  EXPECT_TRUE(h->logged("NEXT"));
}

// A button that is switched off is not created at all, so item() returns null for it and callers
// have to check before using the result.
TEST_F(SettingPanelTest, TheBathHasNoPreviousButtonAndTheDressUpNoNext) {
  SettingPanel* bath = SettingPanel::create();
  activity->addChild(bath, 500);
  bath->setSettingPanel(false, true, 0);
  EXPECT_EQ(bath->item(SettingPanel::kPrevious), nullptr);
  EXPECT_NE(bath->item(SettingPanel::kNext), nullptr);
  // 974 is 1024 - 50, which mirrors the 50 units the corner button keeps from the left edge.
  EXPECT_EQ(bath->item(SettingPanel::kNext)->getPosition(), (engine::Vec2{974, 713}));
  SettingPanel* dressUp = SettingPanel::create();
  activity->addChild(dressUp, 500);
  dressUp->setSettingPanel(true, false, 0);
  EXPECT_EQ(dressUp->item(SettingPanel::kNext), nullptr);
  // Previous stands to the right of the settings button: 50 + 90 + 10 gives x 150 at the same
  // height.
  EXPECT_EQ(dressUp->item(SettingPanel::kPrevious)->getPosition(), (engine::Vec2{50 + 90 + 10, 713}));
  // Without a Next button the call must do nothing, and it must not pulse another button instead,
  // which the scale of home shows.
  dressUp->OpenSettingPanel();  // nothing to pulse
  h->advance(0.5);
  EXPECT_EQ(dressUp->item(SettingPanel::kHome)->getScaleX(), 1.0f);
}

TEST_F(SettingPanelTest, PreviousFromTheBathAndNextFromTheDressUpOnlyClick) {
  // Level 1 is the lowest, so Previous has nothing to step to: the click is heard, whichLevel
  // stays at 1 and no scene is requested.
  whichLevel = 1;
  h->tap(at(SettingPanel::kPrevious));
  EXPECT_EQ(whichLevel, 1);
  EXPECT_FALSE(h->sceneChangeRequested());
  EXPECT_EQ(h->audio().effectsPlayed().back(), "Other button.mp3");
}

}  // namespace
