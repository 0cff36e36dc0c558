// What the dress-up tests share: the dress-up shown through the headless driver on the generated
// assets, with the recording audio backend and host calls and a seeded random source, and a child's
// hands: taps on the wardrobe's items, the done sequence's buttons and the finger's moves.
#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "../makeover/MakeOverHarness.h"
#include "dressup/DressUp.h"

namespace dressup_test {

using dressup::Category;
using engine::Vec2;
using makeover_test::onScreen;

class Dress : protected game_test::GeneratedAssets, public game_test::GameWorld {
 public:
  explicit Dress(uint64_t seed = 1, bool show = true) : GameWorld("dressup", seed) {
    if (show) this->show();
  }
  /// Builds the dress-up and makes it the running scene (again, for a later visit).
  void show() {
    whichLevel = 5;
    driver().run(DressUp::scene());
    driver().step();
    view_ = scene<DressUp>();
  }
  DressUp* view() const { return view_; }

  // --- hands -----------------------------------------------------------------------------------
  /// Where item `n` of `c` is tapped: a dress on its hit box, a button on itself.
  Vec2 itemAt(Category c, int n) const {
    if (c == dressup::Dress) return dressup::kDresses[n - 1].box;
    return onScreen(view_->item(c, n));
  }
  void tapItem(Category c, int n) { tap(itemAt(c, n)); }
  void tapDone() { tap(dressup::kDoneButton.at); }
  /// Done, and the three buttons in their places.
  void done() {
    tapDone();
    advance(1.1);
  }

  // --- what a child sees and hears -------------------------------------------------------------
  int played(const std::string& file) const { return effectsPlayed(file); }
  int sparkles() const {
    return played("Sparkle 1.mp3") + played("Sparkle 2.mp3") + played("Sparkle 3.mp3") + played("Sparkle 4.mp3");
  }
  /// Praise lines heard so far.
  int praiseHeard() const {
    std::set<std::string> praise;
    for (const char* l : SoundRules::kDressUpPraise)
      if (l) praise.insert(l);
    int n = 0;
    for (const std::string& f : audio().effectsPlayed()) n += praise.count(f) ? 1 : 0;
    return n;
  }
  int bursts(const char* file) const { return game_test::burstsIn(DressupPart, file); }

 private:
  DressUp* view_ = nullptr;
};

}  // namespace dressup_test
