// Menus: placement and alignment, swallowing a touch that begins on an enabled item, selection while
// the finger is on the item, activation on release on it, and the cases where a menu lets a touch by.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/testing/TestPictures.h"
#include "engine/ui/Layer.h"
#include "engine/ui/Menu.h"

using namespace engine;

namespace {

// Sits under the menu and counts the touches that get past it. Zero in both counters means the
// menu swallowed the touch.
struct Below : Layer {
  int began = 0, ended = 0;
  void ccTouchesBegan(const std::vector<Touch*>&, Event*) override { ++began; }
  void ccTouchesEnded(const std::vector<Touch*>&, Event*) override { ++ended; }
};

// A running scene with the Below layer at order 0 and a menu of one item at order 10. Members are
// built in the order declared, so the asset folder and the driver exist before the scene and layer
// are created. The item is 100 × 60 and centred on (415, 140), so it covers x 365 to 465 and y 110
// to 170; the touch points in the tests are chosen against that box.
struct Fixture {
  TestAssetFolder assets;
  HeadlessDriver driver;
  Scene* scene = Scene::create();
  Below* below = make<Below>();
  Menu* menu = nullptr;
  MenuItemImage* item = nullptr;
  std::vector<int> activated;  // tags of activated items
  Fixture() {
    // The pictures must be in place before MenuItemImage::create() asks for them below, since the
    // item takes its size from them.
    assets.addPicture("play.png", 100, 60, {0, 200, 0, 255});
    assets.addPicture("play_down.png", 100, 60, {0, 100, 0, 255});
    assets.addPicture("other.png", 40, 40);
    below->setTouchEnabled(true);
    scene->addChild(below, 0);
    item = MenuItemImage::create("play.png", "play_down.png",
                                 [this](MenuItem* it) { activated.push_back(it->getTag()); });
    // The callback stores the tag of the item it is handed, so finding 1001 in the list proves
    // that the right item was passed.
    item->setTag(1001);
    menu = Menu::create({item});
    menu->setPosition({415, 140});
    scene->addChild(menu, 10);
    driver.run(scene);
  }
};

TEST(Menu, SitsAtTheWindowCentreUnlessMoved) {
  HeadlessDriver d;
  Menu* m = Menu::create();
  // Half of the 1024 × 768 design size, not of the window in pixels.
  EXPECT_EQ(m->getPosition(), Vec2(512, 384));
  EXPECT_TRUE(m->isTouchEnabled());
  MenuItem* item = MenuItem::create();
  item->setContentSize({10, 10});
  m->addChild(item);
  EXPECT_EQ(HeadlessDriver::centreOf(item), Vec2(512, 384)) << "an item at (0, 0) shows at the centre";
}

TEST(Menu, ATouchOnAnEnabledItemIsSwallowedAndActivatesOnReleaseOnIt) {
  Fixture f;
  // Touches are delivered at once, so the selection can be checked without stepping a frame.
  f.driver.touchDown({415, 140});
  EXPECT_TRUE(f.item->isSelected());
  EXPECT_TRUE(f.item->getSelectedImage()->isVisible());
  EXPECT_FALSE(f.item->getNormalImage()->isVisible());
  EXPECT_TRUE(f.activated.empty()) << "nothing happens before the finger lifts";
  f.driver.step();
  // Still inside the item's box, so a small slide of the finger does not lose the activation.
  f.driver.touchMove({420, 150});
  f.driver.touchUp({420, 150});
  EXPECT_EQ(f.activated, std::vector<int>{1001}) << "the callback receives the item";
  EXPECT_FALSE(f.item->isSelected());
  EXPECT_TRUE(f.item->getNormalImage()->isVisible());
  // Neither counter can go below zero, so a sum of zero means that both are zero.
  EXPECT_EQ(f.below->began + f.below->ended, 0) << "layers below never see a swallowed touch";
}

TEST(Menu, TheItemIsSelectedOnlyWhileTheFingerIsOnIt) {
  Fixture f;
  f.driver.touchDown({415, 140});
  f.driver.touchMove({600, 400});
  EXPECT_FALSE(f.item->isSelected());
  // Coming back onto the item selects it again, because the menu keeps its claim on the touch
  // while the finger is elsewhere.
  f.driver.touchMove({430, 130});
  EXPECT_TRUE(f.item->isSelected());
  f.driver.touchMove({600, 400});
  f.driver.touchUp({600, 400});
  EXPECT_TRUE(f.activated.empty()) << "lifted off the item: not activated";
  // The claim lasts for the whole touch, so even a lift far from the item is not handed to the
  // layer below.
  EXPECT_EQ(f.below->ended, 0) << "still swallowed";
}

TEST(Menu, LiftingOnAnotherItemActivatesNeither) {
  Fixture f;
  auto* other = MenuItemImage::create("other.png", "", [&](MenuItem* it) { f.activated.push_back(it->getTag()); });
  other->setTag(1002);
  // Positions are relative to the menu, so this item is centred on (615, 140), exactly where the
  // finger is lifted below, and does not overlap the first one.
  other->setPosition({200, 0});
  f.menu->addChild(other);
  f.driver.touchDown({415, 140});
  f.driver.touchUp({615, 140});
  EXPECT_TRUE(f.activated.empty());
}

// One way of making the menu ignore a tap. The change is a plain function pointer, so its lambda
// can capture nothing and must work through the Fixture it is given.
struct PassCase {
  const char* name;
  void (*change)(Fixture&);
};

class MenuLetsTouchBy : public ::testing::TestWithParam<PassCase> {};

TEST_P(MenuLetsTouchBy, AndTheLayerBelowHearsIt) {
  Fixture f;
  // Applied while the scene is already running, so the menu has to notice the change at the time
  // of the touch.
  GetParam().change(f);
  f.driver.tap({415, 140});
  EXPECT_TRUE(f.activated.empty());
  EXPECT_EQ(f.below->began, 1);
  EXPECT_EQ(f.below->ended, 1);
}

// Each case leaves the tap at (415, 140) with nothing to land on. In the first, the menu moves to
// (800, 600), so the item covers x 750 to 850 and y 570 to 630. The name of each case becomes the
// end of its test name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Menu, MenuLetsTouchBy,
    ::testing::Values(PassCase{"missesTheItem", [](Fixture& f) { f.menu->setPosition({800, 600}); }},
                      PassCase{"itemDisabled", [](Fixture& f) { f.item->setEnabled(false); }},
                      PassCase{"itemHidden", [](Fixture& f) { f.item->setVisible(false); }},
                      PassCase{"itemScaledToNothing", [](Fixture& f) { f.item->setScale(0); }},
                      PassCase{"menuHidden", [](Fixture& f) { f.menu->setVisible(false); }},
                      PassCase{"parentHidden",
                               [](Fixture& f) {
                                 // Holds a reference while the menu has no parent; without it,
                                 // leaving the scene could free the menu before the holder takes
                                 // it over. The matching release() comes once the holder owns it.
                                 f.menu->retain();
                                 f.menu->removeFromParent(false);
                                 Layer* holder = Layer::create();
                                 // Only the holder is hidden. The menu's own visible flag stays
                                 // on, so the menu has to look at its ancestors too.
                                 holder->setVisible(false);
                                 holder->addChild(f.menu);
                                 f.menu->release();
                                 f.scene->addChild(holder, 10);
                               }},
                      PassCase{"menuTouchOff", [](Fixture& f) { f.menu->setTouchEnabled(false); }},
                      PassCase{"menuDisabled", [](Fixture& f) { f.menu->setEnabled(false); }}),
    [](const ::testing::TestParamInfo<PassCase>& i) { return std::string(i.param.name); });

// The ways a touch held on an item ends without its lift: the menu lets the item go without acting
// on it, and answers the next tap (a menu that kept the claim would never answer again).
struct LostLiftCase {
  const char* name;
  void (*lose)(Fixture&);
};

// Runs the same steps for each case: press, lose the lift, check that the item is let go, then tap
// again.
class MenuLosesTheLift : public ::testing::TestWithParam<LostLiftCase> {};

TEST_P(MenuLosesTheLift, TheItemIsLetGoWithoutActingAndTheNextTapActivates) {
  Fixture f;
  f.driver.touchDown({415, 140});
  ASSERT_TRUE(f.item->isSelected());
  f.driver.step();
  GetParam().lose(f);
  EXPECT_FALSE(f.item->isSelected());
  EXPECT_TRUE(f.item->getNormalImage()->isVisible());
  EXPECT_TRUE(f.activated.empty()) << "a cancel never activates";
  // No touch may be left open in the dispatcher, whichever way the lift was lost.
  EXPECT_EQ(Director::shared().input().activeTouchCount(), 0);
  f.driver.step();
  f.driver.tap({415, 140});
  // Exactly one entry, which comes from the second tap; the lost touch added none.
  EXPECT_EQ(f.activated, std::vector<int>{1001});
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuLosesTheLift,
    ::testing::Values(
        LostLiftCase{"hostCancels", [](Fixture& f) { f.driver.touchCancel({415, 140}); }},
        LostLiftCase{"backgroundAndBack",
                     [](Fixture& f) {
                       f.driver.enterBackground();
                       f.driver.step();
                       f.driver.touchUp({415, 140});  // a lift after the background is no lift
                       f.driver.enterForeground();
                     }},
        LostLiftCase{"fingerDownAgainElsewhere",
                     [](Fixture& f) {
                       // A second press with no lift between ends the first touch. This point is
                       // off the item, so the menu does not claim the new one and the layer below
                       // gets it.
                       f.driver.touchDown({700, 500});
                       EXPECT_EQ(f.below->began, 1) << "the new touch is heard";
                       // Closes the new touch, so that the shared check for zero active touches
                       // holds.
                       f.driver.touchUp({700, 500});
                     }}),
    [](const ::testing::TestParamInfo<LostLiftCase>& i) { return std::string(i.param.name); });

TEST(Menu, AFingerDownAgainOnTheItemStartsAFreshTouchThatActivatesOnce) {
  Fixture f;
  f.driver.touchDown({415, 140});
  f.driver.step();
  f.driver.touchDown({420, 145});  // the lift of the first touch was lost
  EXPECT_TRUE(f.item->isSelected());
  f.driver.touchUp({420, 145});
  // Two presses but one activation: the first touch is dropped without acting and only the second
  // is lifted on the item.
  EXPECT_EQ(f.activated, std::vector<int>{1001});
  EXPECT_EQ(f.below->began + f.below->ended, 0);
}

TEST(Menu, TheFrontMostMenuClaimsFirst) {
  Fixture f;
  std::vector<std::string> hits;
  auto* top = MenuItemImage::create("other.png", "", [&](MenuItem*) { hits.push_back("top"); });
  Menu* over = Menu::create({top});
  over->setPosition({415, 140});
  // Order 20 puts this menu in front of the fixture's, which has order 10, and both items cover
  // the tapped point.
  f.scene->addChild(over, 20);
  f.driver.tap({415, 140});
  EXPECT_EQ(hits, std::vector<std::string>{"top"});
  EXPECT_TRUE(f.activated.empty());
}

// The menu is taken out of the scene, and the scene replaced, while the menu is still handling the
// lift that led here. The test passes if that unwinds cleanly and the transition finishes.
TEST(Menu, ACallbackMayReplaceTheSceneOrRemoveTheMenu) {
  Fixture f;
  f.item->setCallback([&](MenuItem* it) {
    // The item is not used after this line, since removing its menu may drop the last reference to
    // both.
    it->getParent()->removeFromParent();
    Director::shared().replaceScene(Scene::create(), 0.5f);
  });
  f.driver.tap({415, 140});
  // Half a second is 30 frames, so 40 leaves some to spare for the transition to end.
  f.driver.step(40);
  EXPECT_FALSE(Director::shared().isInTransition());
}

TEST(Menu, ItemsLineUpWithPadding) {
  HeadlessDriver d;
  Menu* m = Menu::create();
  float widths[] = {100, 50, 30};
  for (float w : widths) {
    MenuItem* it = MenuItem::create();
    it->setContentSize({w, w / 2});
    m->addChild(it);
  }
  m->alignItemsHorizontallyWithPadding(10);
  // Total 100 + 10 + 50 + 10 + 30 = 200, centred on the menu.
  const auto& c = m->getChildren();
  // The row runs from -100 to 100. The first item fills -100 to 0, so its centre is -50; the
  // second starts after the gap at 10 and is centred at 10 + 25 = 35; the third starts at 70 and
  // is centred at 85.
  EXPECT_EQ(c[0]->getPosition(), Vec2(-50, 0));
  EXPECT_EQ(c[1]->getPosition(), Vec2(35, 0));
  EXPECT_EQ(c[2]->getPosition(), Vec2(85, 0));
  // Lining up again replaces the earlier layout, so x goes back to 0 for each item.
  m->alignItemsVerticallyWithPadding(5);
  // Heights 50, 25, 15 plus two gaps: 100; the first item on top.
  EXPECT_EQ(c[0]->getPosition(), Vec2(0, 25));
  // The column runs from 50 down to -50. The first item takes 50 to 0, the gap ends at -5, and
  // half of 25 further down is -17.5. The third starts at -35, so its centre is -42.5.
  EXPECT_EQ(c[1]->getPosition(), Vec2(0, -17.5f));
  EXPECT_EQ(c[2]->getPosition(), Vec2(0, -42.5f));
}

TEST(Menu, TheNormalImageCanBeReplacedAndAMissingPictureStillGivesAnItem) {
  Fixture f;
  f.assets.addPicture("Soundoff.png", 100, 60);
  f.item->setNormalImage("Soundoff.png");
  EXPECT_EQ(f.item->getNormalImage()->textureName(), "Soundoff.png");
  EXPECT_EQ(f.item->getContentSize(), Size(100, 60));
  // Neither picture exists and there is no callback, yet an item of size zero comes back instead
  // of null. The missing name is written to the log.
  auto* broken = MenuItemImage::create("nope.png", "nope_down.png", nullptr);
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(broken->getContentSize(), Size(0, 0));
  EXPECT_TRUE(f.driver.logged("nope.png"));
}

TEST(Menu, OpacityOfAnImageItemShowsOnItsPictures) {
  Fixture f;
  f.item->setOpacity(150);
  // Drawing happens within a step, so the recorder needs one after the change before it can show
  // the new opacity.
  f.driver.step();
  // The item is not pressed, so its normal picture is the one drawn.
  const DrawCall* c = f.driver.recorder().find("play.png");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->color().a, 150);
}

}  // namespace
