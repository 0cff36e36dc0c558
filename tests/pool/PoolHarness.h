// What the pool tests share: the pool shown through the headless driver on the generated assets,
// seeded, and a child's hands (design units, stepped time): taps, the drink carried to a point, and
// the wish of the moment granted.
#pragma once
#include <cstdint>

#include "GameHarness.h"
#include "engine/testing/HeadlessDriver.h"
#include "pool/Pool_View.h"

namespace pool_test {

using engine::Vec2;

class Pool : private game_test::GeneratedAssets, public game_test::GameWorld {
 public:
  explicit Pool(uint64_t seed = 1, bool waitForTouch = true) : GameWorld("pool", seed) {
    driver().run(Pool_View::scene());
    view = scene<Pool_View>();
    if (waitForTouch) advance(5.1);
  }
  void down(Vec2 p) { driver().touchDown(p); driver().step(); }
  void move(Vec2 p) { driver().touchMove(p); driver().step(); }
  void up(Vec2 p) { driver().touchUp(p); driver().step(); }
  void tap(Vec2 p) { down(p); up(p); }
  void carryDrink(Vec2 to) {
    down(kDrink);
    for (int i = 1; i <= 20; ++i) move(kDrink + (to - kDrink) * (static_cast<float>(i) / 20));
    up(to);
  }
  /// Grants whatever is wished for now (she must be ready, on the chair or in the water).
  void grantCurrent() {
    const int w = view->currentWish();
    if (w == 1) {
      if (view->place() == 1) {
        tap(kDrink);  // out of the water first
        advance(0.8);
      }
      carryDrink(kMouth);
      advance(3);
    } else {
      tap(w == 3 ? kBall : kTube);
      advance(3.6);
    }
  }
  static constexpr Vec2 kDrink{847, 481}, kMouth{735, 440}, kBall{610, 251}, kTube{880, 185},
      kShort{980, 200};
  Pool_View* view = nullptr;
};

}  // namespace pool_test
