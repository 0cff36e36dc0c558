// What the menu tests share: the whole game launched through the headless driver on the generated
// assets, with the recording audio backend and host calls, a scratch writable folder, a seeded random
// source, and readers of what a child would see and hear (pictures, animations, sounds playing).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Random.h"
#include "engine/host/RecordingHostCalls.h"
#include "engine/render/Sprite.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/MenuItem.h"

namespace menus_test {

class MenusGame : private game_test::GeneratedAssets, public game_test::GameWorld {
 public:
  explicit MenusGame(uint64_t seed = 1) : GameWorld("menus", seed) {}

  /// Launches the game as the renderer start does: the title screen comes up.
  MainScreen* launch() {
    GameWorld::launch();
    return scene<MainScreen>();
  }
  /// Launch, wait for the title's touch, press play and wait out the fade: the map.
  LevelScreen* toMap() {
    launch();
    advance(2.1);
    driver().tap({415, 140});
    advance(1.6);
    return scene<LevelScreen>();
  }

  double now() const { return driver().time(); }

  /// The effect ids of `file` that were started and not stopped since.
  std::vector<unsigned> playing(const std::string& file) const {
    std::vector<unsigned> ids;
    for (const engine::AudioCall& c : audio().calls()) {
      if (c.kind == engine::AudioCall::Kind::PlayEffect && c.file == file && audio().isEffectPlaying(c.id))
        ids.push_back(c.id);
    }
    return ids;
  }

  static std::string normalImage(const engine::MenuItemImage* item) {
    return item && item->getNormalImage() ? item->getNormalImage()->textureName() : "";
  }
};

}  // namespace menus_test
