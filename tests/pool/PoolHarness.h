// What the pool tests share: the pool shown through the headless driver on the generated assets,
// seeded, and what a child's hands do there (design units, stepped time): the drink carried to a
// point, and the wish of the moment granted.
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
  void carryDrink(Vec2 to) {
    down(kDrink);
    glide(kDrink, to, 20);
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
