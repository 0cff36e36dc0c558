// What the makeover tests share: the makeover shown through the headless driver on the generated
// assets, with the recording audio backend and host calls and a seeded random source, and a child's
// hands: the moves that wipe the petal, pick a tool and tap a shade (design units, stepped time).
#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "GameHarness.h"
#include "components/ParticleSetup.h"
#include "components/SettingPanel.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "makeover/MakeOverView.h"
#include "shell/GameGlobals.h"

namespace makeover_test {

using engine::Vec2;
using makeover::Category;

/// The centre of a node on the screen (scene coordinates).
inline Vec2 onScreen(const engine::Node* n) {
  const engine::Size s = n->getContentSize();
  return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

/// A child's hands on the scene a world shows, held apart from the world.
template <class World>
struct Hands : game_test::Hands {
  explicit Hands(World& w) : game_test::Hands(w.driver()) {}
};

class MakeOver : protected game_test::GeneratedAssets, public game_test::GameWorld {
 public:
  explicit MakeOver(uint64_t seed = 1, bool show = true) : GameWorld("makeover", seed) {
    if (show) this->show();
  }
  /// Builds the makeover and makes it the running scene (again, for a later visit).
  void show() {
    whichLevel = 4;
    driver().run(MakeOverView::scene());
    driver().step();
    view_ = scene<MakeOverView>();
  }
  MakeOverView* view() const { return view_; }

  static constexpr Vec2 kRose{70, 178};
  static constexpr Vec2 kPetalOnFace{715, 477};
  /// Inside each tool's hit rectangle and no earlier tool's.
  static constexpr Vec2 kTools[makeover::kCategoryCount] = {{182, 244}, {259, 276}, {300, 400}, {359, 314}, {425, 337}};

  /// Waits out the touch delay, taps the rose and lets the petal land on her face.
  void tapRose() {
    advanceToTouch();
    tap(kRose);
    advance(0.8);
  }
  void advanceToTouch() {
    if (driver().time() < 1.6) advance(1.6 - driver().time());
  }
  /// The whole wipe: the rose, 255 rubs on the petal, the panel up and the first row out.
  void wipe() {
    tapRose();
    down(kPetalOnFace);
    wiggle(kPetalOnFace, 260);
    up(kPetalOnFace);
    advance(1.8);
  }
  /// Picks a tool and lets its row fly into the panel.
  void pickTool(Category c) {
    tap(kTools[c]);
    advance(0.6);
  }
  /// Where shade button `n` of `c`'s row stands now.
  Vec2 shadeAt(Category c, int n) const { return onScreen(view_->shadeButton(c, n)); }
  /// Taps shade `n` of the row that is out.
  void tapShade(Category c, int n) { tap(shadeAt(c, n)); }

  // --- what a child sees and hears -------------------------------------------------------------
  int played(const std::string& file) const { return effectsPlayed(file); }
  std::string lookPicture(Category c) const { return view_->look(c)->textureName(); }
  bool lookShown(Category c) const { return view_->look(c)->isVisible(); }
  /// Bursts made so far of one kind.
  int bursts(const char* file) const { return game_test::burstsIn(MakeupPart, file); }
  /// Praise lines of the tools heard so far.
  int praiseHeard() const;

 private:
  MakeOverView* view_ = nullptr;
};

}  // namespace makeover_test

namespace makeover_test {

inline int MakeOver::praiseHeard() const {
  std::set<std::string> praise;
  for (auto tool : {SoundRules::MakeoverTool::Lipstick, SoundRules::MakeoverTool::EyeBrow,
                    SoundRules::MakeoverTool::EyeLash, SoundRules::MakeoverTool::EyeShadow,
                    SoundRules::MakeoverTool::Blush}) {
    for (const char* l : SoundRules::makeoverPraise(tool).lines)
      if (l) praise.insert(l);
  }
  int n = 0;
  for (const std::string& f : audio().effectsPlayed()) n += praise.count(f) ? 1 : 0;
  return n;
}

}  // namespace makeover_test
