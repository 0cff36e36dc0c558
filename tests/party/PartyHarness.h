// What the dance-party tests share: the party shown through the headless driver on the generated
// assets, with the recording audio backend and host calls, a seeded random source and the spa's
// choice in `topLightNo`; and a child's hands: tapping the party buttons, waiting for the next
// request and answering it (design units, stepped time).
#pragma once
#include <cstdint>
#include <string>

#include "GameHarness.h"
#include "components/ParticleSetup.h"
#include "components/SettingPanel.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/testing/HeadlessDriver.h"
#include "party/DancePartyView.h"
#include "shell/GameGlobals.h"

namespace party_test {

using engine::Vec2;
using party::Show;

class Party : private game_test::GeneratedAssets, public game_test::GameWorld {
 public:
  /// The party after a spa visit that chose lights and tub design `topLight` (0: none).
  explicit Party(int topLight = 0, uint64_t seed = 1) : GameWorld("party", seed) {
    topLightNo = topLight;
    whichLevel = 2;
    driver().run(DancePartyView::scene());
    view_ = scene<DancePartyView>();
  }

  DancePartyView* view() const { return view_; }

  // --- hands -----------------------------------------------------------------------------------
  using GameWorld::tap;

  /// Where a child taps each party button (the balloons button stands left of its anchor).
  static constexpr Vec2 kDrinks{550, 200}, kPow{700, 175}, kBalloons{345, 200}, kRadio{950, 270};
  static Vec2 at(Show s) {
    switch (s) {
      case party::Drinks: return kDrinks;
      case party::Pow: return kPow;
      case party::Balloons: return kBalloons;
      case party::DancingLights: return kRadio;
    }
    return {};
  }
  void tap(Show s) { tap(at(s)); }

  /// The show whose request is up (0: none).
  int showing() const {
    for (Show s : kShows)
      if (view_->popupState(s) == party::kShowing) return s;
    return 0;
  }
  /// Steps until a request is up and touch is allowed; the show asked for (0: none within `seconds`).
  int waitForRequest(double seconds = 200) {
    driver().stepUntil([&] { return showing() != 0 && view_->touchAllowed(); },
                       static_cast<int>(seconds * 60));
    return showing();
  }
  /// Waits for the next request and answers it; the show answered (0: none came).
  int answerNext() {
    const int s = waitForRequest();
    if (s != 0) tap(static_cast<Show>(s));
    return s;
  }
  void answerAll() {
    for (int i = 0; i < party::kShowCount; ++i) answerNext();
  }

  // --- what a child sees and hears -------------------------------------------------------------
  int played(const std::string& file) const { return effectsPlayed(file); }
  /// How often every effect was stopped at once.
  int stopAlls() const {
    int n = 0;
    for (const engine::AudioCall& c : audio().calls()) n += c.kind == engine::AudioCall::Kind::StopAllEffects;
    return n;
  }
  std::string princessAnimation() const { return view_->princess()->currentAnimation(); }
  std::string boyAnimation() const { return view_->boy()->currentAnimation(); }
  int completionBursts() const { return game_test::burstsIn(::Particle, ParticleSetup::kCompletionFile); }

  static constexpr Show kShows[] = {party::Drinks, party::Pow, party::Balloons, party::DancingLights};

 private:
  DancePartyView* view_ = nullptr;
};

}  // namespace party_test
