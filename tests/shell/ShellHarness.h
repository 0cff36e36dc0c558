// What the shell tests share: the headless driver with the recording audio backend and host calls,
// the pictures the title screen, the map and the language pop-up need (one colour each, at sizes
// that give them real hit areas), the localisation table, a scratch writable folder with a real
// settings file, and a device language. The analytics endpoint points at a closed loopback port
// unless a test brings its own server.
#pragma once
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GameHarness.h"
#include "engine/host/RecordingHostCalls.h"
#include "engine/render/Sprite.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/testing/TestPictures.h"

namespace shell_test {

/// Picture sizes in pixels (design units at scale 1).
struct PictureDef {
  const char* name;
  int width, height;
};
inline constexpr PictureDef kPictures[] = {
    {"main_bg01.png", 1024, 768},       {"LevelScreen_Ipad_Bg.png", 1024, 768},
    {"title.png", 400, 150},            {"Hindi.png", 400, 150},
    {"French.png", 400, 150},           {"Play.png", 120, 80},
    {"Soundon.png", 80, 80},            {"Soundoff.png", 80, 80},
    {"mic-on.png", 80, 80},             {"mic-off.png", 80, 80},
    {"Multi.png", 70, 70},              {"Back.png", 60, 70},
    {"Complete_PopupBg.png", 1024, 768}, {"PopUp_Box.png", 600, 800},
    {"PopUp_Close.png", 60, 60},
};
/// "Language_%d.png": 150 × 100, shown at 0.6.
inline constexpr int kLanguageButtonWidth = 150, kLanguageButtonHeight = 100;

/// The shell's pictures and localisation table in a folder of their own, made before the world.
struct ShellAssets : engine::TestAssetFolder {
  ShellAssets() {
    for (const PictureDef& p : kPictures) addPicture(p.name, p.width, p.height);
    for (int i = 0; i <= 10; ++i) {
      addPicture("Language_" + std::to_string(i) + ".png", kLanguageButtonWidth, kLanguageButtonHeight);
    }
    std::ifstream table(std::string(SORVELLA_TEST_DATA) + "/MultiLanguage.plist");
    std::stringstream text;
    text << table.rdbuf();
    addFile("MultiLanguage.plist", text.str());
  }
};

class ShellGame : private ShellAssets, public game_test::GameWorld {
 public:
  /// A game world with nothing launched yet; `writable` is kept when given (a relaunch).
  explicit ShellGame(std::string writable = {}) : GameWorld("shell", 1, std::move(writable)) {}

  /// The host calls made since the last clear, as "method" or "method text".
  std::vector<std::string> hostCalls() const {
    std::vector<std::string> out;
    for (const engine::HostCall& c : host().calls()) out.push_back(c.text ? c.method + " " + *c.text : c.method);
    return out;
  }

  /// Steps frames until `done` holds, waiting on the real network between frames (up to 5 s).
  template <class F>
  bool stepUntilNetwork(F done) {
    for (int i = 0; i < 500; ++i) {
      if (done()) return true;
      driver().step();
      usleep(10000);
    }
    return done();
  }
};

}  // namespace shell_test
