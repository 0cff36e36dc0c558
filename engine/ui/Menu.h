// Menu: a layer holding menu items. It sits at the window centre unless moved (items are placed
// relative to it), lines its items up, and claims a touch that begins on one of its items: the item is
// selected while the finger is on it and activated when the finger lifts on it. Game thread only.
#pragma once
#include <initializer_list>
#include <vector>

#include "engine/ui/Layer.h"
#include "engine/ui/MenuItem.h"

namespace engine {

class Menu : public Layer {
 public:
  Menu();
  ~Menu() override;
  static Menu* create();
  static Menu* create(std::initializer_list<MenuItem*> items);
  static Menu* createWithArray(const std::vector<MenuItem*>& items);
  /// Touch handling on, position at the window centre.
  bool init() override;
  const char* kindName() const override { return "Menu"; }

  /// A disabled menu claims no touch (its items keep their own enabled flags).
  void setEnabled(bool on) { enabled_ = on; }
  bool isEnabled() const { return enabled_; }

  /// Lines the items up in a row centred on the menu, `padding` design units apart (default 5).
  void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }
  void alignItemsHorizontallyWithPadding(float padding);
  /// Lines the items up in a column centred on the menu, the first on top.
  void alignItemsVertically() { alignItemsVerticallyWithPadding(5); }
  void alignItemsVerticallyWithPadding(float padding);

  /// The enabled, visible item under a scene point, front-most first; null if none.
  MenuItem* itemAt(Vec2 scenePoint) const;

  bool claimsTouches() const override { return true; }
  bool claimTouch(Touch* touch) override;
  void claimedTouchMoved(Touch* touch) override;
  void claimedTouchEnded(Touch* touch) override;
  void claimedTouchCancelled(Touch* touch) override;
  void onExit() override;

 private:
  void releaseTracked();
  bool enabled_ = true;
  MenuItem* tracked_ = nullptr;  // retained: the item the tracked touch began on
  int trackedTouch_ = -1;
};

}  // namespace engine
