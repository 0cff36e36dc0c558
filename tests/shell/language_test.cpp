// Language choice: the device language at launch, the pop-up's choice kept in a real settings file
// across a restart, the return to the title after a choice, the pop-up swallowing taps that miss its
// buttons, and localised text lookup.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "shell/GameLanguage.h"
#include "shell/LanguageSelection.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"
#include "ShellHarness.h"

namespace {

using shell_test::ShellGame;

// Where the pop-up's buttons sit (design units).
constexpr engine::Vec2 kHindiButton{440, 201};
constexpr engine::Vec2 kCloseButton{880, 691};
constexpr engine::Vec2 kMainLanguageButton{50, 710};

std::string titlePicture(ShellGame& game) {
  MainScreen* main = game.scene<MainScreen>();
  return main && main->titleSprite() ? main->titleSprite()->textureName() : "";
}

TEST(Language, DeviceLanguageAtLaunch) {
  struct Case {
    const char* locale;
    int id;
    const char* title;
  };
  const Case cases[] = {
      {"it_IT.UTF-8", 11, "title.png"},  // Italian has no texts of its own: English is shown
      {"sv_SE.UTF-8", 10, "title.png"},  // outside the table: English
      {"pt_BR.UTF-8", 11, "title.png"},
      {"hu_HU.UTF-8", 11, "title.png"},
      {"fr_FR.UTF-8", 1, "French.png"},
      {"en_US.UTF-8", 10, "title.png"},
      {"C", 10, "title.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    ShellGame game;
    game.launch(c.locale);
    game.driver().step();
    EXPECT_EQ(LanguageID, c.id);
    EXPECT_EQ(game.hostCalls(), std::vector<std::string>{"call_multilang " + std::to_string(c.id)});
    EXPECT_EQ(titlePicture(game), c.title);
  }
}

TEST(Language, AStoredChoiceOutsideThePopupsButtonsLeavesItToTheDevice) {
  ShellGame game;
  engine::settings().setBool(kIsLocalAppLanguageKey, true);
  engine::settings().setInt(kMyMultiLanguageIDKey, 57);
  game.launch("fr_FR.UTF-8");
  EXPECT_EQ(LanguageID, 1);
  EXPECT_EQ(game.hostCalls(), std::vector<std::string>{"call_multilang 1"});
  EXPECT_TRUE(game.driver().logged("stored language 57"));
}

TEST(Language, TextLookupReadsTheEnglishColumnForLanguageEleven) {
  ShellGame game;
  game.launch("it_IT.UTF-8");
  EXPECT_EQ(QorMultiLanguageString("Play"), "Play");
  EXPECT_EQ(LanguageID, 11);
  EXPECT_TRUE(game.driver().logged("String Play"));
  EXPECT_TRUE(game.driver().logged("LanguageID 10"));

  // A stored choice wins over the device: Hindi reads its own column.
  engine::settings().setBool(kIsLocalAppLanguageKey, true);
  engine::settings().setInt(kMyMultiLanguageIDKey, 9);
  EXPECT_EQ(QorMultiLanguageString("Play"), "खेलें");
  EXPECT_EQ(LanguageID, 9);
  // A key the table lacks gives nothing, with one line.
  EXPECT_EQ(QorMultiLanguageString("NoSuchKey"), "");
}

TEST(Language, HindiChosenOnTheTitleSurvivesARestartOnAnEnglishDevice) {
  const std::string writable = (std::filesystem::temp_directory_path() /
                                ("sorvella-shell-restart-" + std::to_string(getpid())))
                                   .string();
  std::filesystem::remove_all(writable);
  {
    ShellGame game(writable);
    game.launch("en_US.UTF-8");
    engine::HeadlessDriver& d = game.driver();
    d.advance(2.0);  // the language button answers with the back key
    d.tap(kMainLanguageButton);
    d.step();
    ASSERT_TRUE(isMultiLanguagePopupOpen);
    game.host().clear();
    d.tap(kHindiButton);
    EXPECT_EQ(game.hostCalls(), std::vector<std::string>{"call_multilang 9"});
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    d.advance(0.5);
    EXPECT_EQ(titlePicture(game), "Hindi.png");
  }
  ASSERT_TRUE(std::filesystem::exists(writable + "/settings.json"));
  {
    ShellGame game(writable);  // a new process would read the same file
    game.launch("en_US.UTF-8");
    game.driver().step();
    EXPECT_EQ(LanguageID, 9);
    EXPECT_EQ(game.hostCalls(), std::vector<std::string>{"call_multilang 9"});
    EXPECT_EQ(titlePicture(game), "Hindi.png");
  }
  std::filesystem::remove_all(writable);
}

// A settings file with a value the store can't read beside the choice: the choice still holds,
// and a new choice keeps the odd value in the file.
TEST(Language, AStoredChoiceHoldsBesideAValueOfAnotherType) {
  const std::string writable = (std::filesystem::temp_directory_path() /
                                ("sorvella-shell-odd-value-" + std::to_string(getpid())))
                                   .string();
  std::filesystem::remove_all(writable);
  std::filesystem::create_directories(writable);
  std::ofstream(writable + "/settings.json")
      << R"({"IsLocalAppLanguage": true, "MyMultiLanguageID": 3, "note": "hello"})";
  {
    ShellGame game(writable);
    game.launch("en_US.UTF-8");
    engine::HeadlessDriver& d = game.driver();
    d.step();
    EXPECT_EQ(LanguageID, 3) << "one odd value threw the stored choice away";
    EXPECT_EQ(game.hostCalls(), std::vector<std::string>{"call_multilang 3"});
    EXPECT_TRUE(d.logged("\"note\" in "));
    d.advance(2.0);
    d.tap(kMainLanguageButton);
    d.step();
    d.tap(kHindiButton);
    d.advance(0.5);
  }
  std::ifstream in(writable + "/settings.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"MyMultiLanguageID\": 9"), std::string::npos) << text;
  EXPECT_NE(text.find("\"note\": \"hello\""), std::string::npos) << text;
  std::filesystem::remove_all(writable);
}

TEST(Language, AChoiceKilledAtAnyPointOfItsWriteIsKeptWholeOrNotAtAll) {
  // The child's first choice, Hindi on a French device; the process is killed at the n-th rename
  // of the settings file (or, with no n-th, just after the choice).
  for (int killAt = 1; killAt <= 3; ++killAt) {
    SCOPED_TRACE(killAt);
    const std::string writable = (std::filesystem::temp_directory_path() /
                                  ("sorvella-shell-kill-" + std::to_string(getpid())))
                                     .string();
    std::filesystem::remove_all(writable);
    {
      ShellGame game(writable);
      game.launch("fr_FR.UTF-8");
      engine::HeadlessDriver& d = game.driver();
      d.advance(2.0);
      d.tap(kMainLanguageButton);
      d.step();
      ASSERT_TRUE(isMultiLanguagePopupOpen);
      // Forks: the child makes the choice and dies where it is told to.
      EXPECT_EXIT(
          {
            int renames = 0;
            engine::settings().setBeforeRenameHookForTest([&renames, killAt] {
              if (++renames == killAt) raise(SIGKILL);
            });
            d.tap(kHindiButton);
            raise(SIGKILL);
          },
          testing::KilledBySignal(SIGKILL), "");
    }
    {
      ShellGame game(writable);  // the next start on the same device
      game.launch("fr_FR.UTF-8");
      const bool picked = engine::settings().getBool(kIsLocalAppLanguageKey, false);
      const int id = engine::settings().getInt(kMyMultiLanguageIDKey, -1);
      if (picked) {
        EXPECT_EQ(id, 9) << "the choice is kept whole";
        EXPECT_EQ(LanguageID, 9);
      } else {
        EXPECT_EQ(id, -1) << "or not at all";
        EXPECT_EQ(LanguageID, 1) << "the device decides";
      }
      EXPECT_FALSE(game.driver().logged("stored language")) << "no half choice to fall back from";
      EXPECT_FALSE(std::filesystem::exists(writable + "/settings.json.tmp"));
    }
    std::filesystem::remove_all(writable);
  }
}

TEST(Language, AChoiceOnTheLevelScreenReturnsToTheTitleWithoutAFadeAfterThreeTenthsOfASecond) {
  ShellGame game;
  game.launch();
  engine::HeadlessDriver& d = game.driver();
  d.tap({415, 140});  // play
  d.advance(2.0);     // through the fade
  LevelScreen* level = game.scene<LevelScreen>();
  ASSERT_NE(level, nullptr);
  d.tap(engine::HeadlessDriver::centreOf(level->languageButton()));
  d.step();
  ASSERT_TRUE(isMultiLanguagePopupOpen);
  ASSERT_NE(language2, nullptr);

  game.host().clear();
  d.tap(kHindiButton);
  EXPECT_EQ(game.hostCalls(), std::vector<std::string>{"call_multilang 9"});
  EXPECT_EQ(engine::settings().getInt(kMyMultiLanguageIDKey, -1), 9);
  EXPECT_TRUE(engine::settings().getBool(kIsLocalAppLanguageKey, false));
  EXPECT_TRUE(d.hasEvent("sfx", "\"Other button.mp3\""));

  // 0.3 s is 18 frames; the title shows on the frame after the timer asks for it.
  d.step(17);
  EXPECT_NE(game.scene<LevelScreen>(), nullptr) << "still the map just before 0.3 s";
  d.step(3);
  EXPECT_NE(game.scene<MainScreen>(), nullptr);
  EXPECT_FALSE(engine::Director::shared().isInTransition()) << "no fade after a language choice";
  EXPECT_EQ(titlePicture(game), "Hindi.png");
}

TEST(Language, TapsThatMissThePopupsButtonsReachNothingBelow) {
  ShellGame game;
  game.launch();
  engine::HeadlessDriver& d = game.driver();
  d.advance(2.0);
  d.tap(kMainLanguageButton);
  d.step();
  ASSERT_TRUE(isMultiLanguagePopupOpen);
  game.audio().clearCalls();
  game.host().clear();

  // The play button and the title lie under the backdrop, clear of every language button.
  d.tap({415, 140});
  d.tap({507, 550});
  d.advance(2.0);
  EXPECT_NE(game.scene<MainScreen>(), nullptr);
  EXPECT_FALSE(engine::Director::shared().isInTransition());
  EXPECT_TRUE(game.audio().effectsPlayed().empty()) << "no title voice, no button click";
  EXPECT_TRUE(game.hostCalls().empty());
  EXPECT_TRUE(isMultiLanguagePopupOpen);
  EXPECT_EQ(LanguageID, 10);
}

int popupsIn(engine::Node* scene) {
  int n = 0;
  engine::HeadlessDriver::walk(scene, [&](engine::Node* node) {
    n += dynamic_cast<LanguageSelection*>(node) != nullptr;
    return true;
  });
  return n;
}

TEST(Language, CloseRemovesThePopupEveryTimeOnBothMenus) {
  ShellGame game;
  game.launch();
  engine::HeadlessDriver& d = game.driver();
  d.advance(2.0);
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    d.tap(kMainLanguageButton);
    d.advance(1.0);  // the language button's pulse
    ASSERT_EQ(popupsIn(d.runningScene()), 1);
    ASSERT_NE(language, nullptr);
    game.host().clear();
    d.tap(kCloseButton);
    EXPECT_EQ(game.hostCalls(), (std::vector<std::string>{"showMore", "mainScreenTrue"}));
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    ASSERT_EQ(popupsIn(d.runningScene()), 0) << "removed, not parked";
    EXPECT_EQ(language, nullptr);
  }
  // The back key finds no pop-up to close and does what it does on the title.
  game.host().clear();
  d.pressBack();
  d.step();
  EXPECT_EQ(game.hostCalls(), std::vector<std::string>{"getInstance"});
  EXPECT_TRUE(d.logged("Back Key Click"));

  d.tap({415, 140});
  d.advance(2.0);
  LevelScreen* level = game.scene<LevelScreen>();
  ASSERT_NE(level, nullptr);
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    d.tap(engine::HeadlessDriver::centreOf(level->languageButton()));
    d.advance(1.0);
    ASSERT_EQ(popupsIn(d.runningScene()), 1);
    d.tap(kCloseButton);
    ASSERT_EQ(popupsIn(d.runningScene()), 0);
    EXPECT_EQ(language2, nullptr);
  }
  game.host().clear();
  d.pressBack();
  d.step();
  EXPECT_EQ(game.hostCalls(), std::vector<std::string>{"hideMore"}) << "the map's back key leaves";
}

TEST(Language, ACloseAfterAChoiceDoesNotLoseIt) {
  ShellGame game;
  game.launch();
  engine::HeadlessDriver& d = game.driver();
  d.advance(2.0);
  d.tap(kMainLanguageButton);
  d.step();
  d.tap(kHindiButton);
  d.tap(kCloseButton);  // within the 0.3 s before the title comes back
  d.advance(0.5);
  EXPECT_EQ(titlePicture(game), "Hindi.png");
  EXPECT_EQ(LanguageID, 9);
}

TEST(Language, TheBackKeyClosesAnOpenPopupOnBothMenus) {
  ShellGame game;
  game.launch();
  engine::HeadlessDriver& d = game.driver();
  d.advance(2.0);
  d.tap(kMainLanguageButton);
  d.step();
  ASSERT_NE(language, nullptr);
  game.host().clear();
  d.pressBack();
  d.step();
  EXPECT_EQ(game.hostCalls(), (std::vector<std::string>{"mainScreenTrue", "showMore"}));
  EXPECT_FALSE(isMultiLanguagePopupOpen);
  EXPECT_EQ(engine::HeadlessDriver::find<LanguageSelection>(d.runningScene()), nullptr);

  d.tap({415, 140});
  d.advance(2.0);
  LevelScreen* level = game.scene<LevelScreen>();
  ASSERT_NE(level, nullptr);
  d.tap(engine::HeadlessDriver::centreOf(level->languageButton()));
  d.advance(2.0);  // the map's back key answers 2 s in
  game.host().clear();
  d.pressBack();
  d.step();
  EXPECT_EQ(game.hostCalls(), std::vector<std::string>{"showMore"});
  EXPECT_FALSE(isMultiLanguagePopupOpen);
  EXPECT_EQ(game.scene<LevelScreen>(), level) << "the map stays";
  EXPECT_EQ(engine::HeadlessDriver::find<LanguageSelection>(d.runningScene()), nullptr);
}

}  // namespace
