/*
 * Tracks one finger on one item at a time: claimTouch picks the item and retains it, moves switch
 * its selected state, and an end, a cancel or onExit lets it go. Only a lift on the item activates
 * it. tracked_ and trackedTouch_ are set and cleared together, and touches with another id are
 * ignored meanwhile.
 */
#include "engine/ui/Menu.h"

#include "engine/core/Director.h"

namespace engine {

Menu::Menu() = default;

Menu::~Menu() { releaseTracked(); }

Menu* Menu::create() { return make<Menu>(); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
  return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
  Menu* m = make<Menu>();
  for (MenuItem* i : items) {
    if (i) m->addChild(i);
  }
  return m;
}

bool Menu::init() {
  if (!Layer::init()) return false;
  setTouchEnabled(true);
  Size w = Director::shared().winSize();
  setPosition({w.width / 2, w.height / 2});
  return true;
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
  // Starts at minus one padding because the loop adds one per item. Widths 100 and 60 with padding
  // 5 total 165, so x starts at -82.5 and the centres land at -32.5 and 52.5.
  float width = -padding;
  for (Node* c : children_) width += c->getContentSize().width * c->getScaleX() + padding;
  float x = -width / 2;
  for (Node* c : children_) {
    float w = c->getContentSize().width * c->getScaleX();
    c->setPosition({x + w / 2, 0});
    x += w + padding;
  }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
  float height = -padding;
  for (Node* c : children_) height += c->getContentSize().height * c->getScaleY() + padding;
  float y = height / 2;
  for (Node* c : children_) {
    float h = c->getContentSize().height * c->getScaleY();
    c->setPosition({0, y - h / 2});
    y -= h + padding;
  }
}

MenuItem* Menu::itemAt(Vec2 p) const {
  // Later children lie in front, so the search runs backwards.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (item && item->isVisible() && item->isEnabled() && item->containsScenePoint(p)) return item;
  }
  return nullptr;
}

void Menu::releaseTracked() {
  if (tracked_) tracked_->release();
  tracked_ = nullptr;
  trackedTouch_ = -1;
}

bool Menu::claimTouch(Touch* touch) {
  if (tracked_ || !enabled_ || !isTouchEnabled()) return false;
  // isVisible is asked of each ancestor too, so a menu inside a hidden parent claims nothing.
  for (const Node* n = this; n; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  MenuItem* item = itemAt(touch->getLocation());
  if (!item) return false;
  item->retain();
  tracked_ = item;
  trackedTouch_ = touch->getId();
  item->selected();
  return true;
}

void Menu::claimedTouchMoved(Touch* touch) {
  if (!tracked_ || touch->getId() != trackedTouch_) return;
  // The retained item may have been taken out of the menu during the touch; then it no longer
  // counts as hit.
  bool on = tracked_->getParent() == this && tracked_->isVisible() &&
            tracked_->containsScenePoint(touch->getLocation());
  if (on && !tracked_->isSelected()) tracked_->selected();
  if (!on && tracked_->isSelected()) tracked_->unselected();
}

void Menu::claimedTouchEnded(Touch* touch) {
  if (!tracked_ || touch->getId() != trackedTouch_) return;
  MenuItem* item = tracked_;
  tracked_ = nullptr;  // the callback may start another touch or remove this menu
  trackedTouch_ = -1;
  bool on = item->getParent() == this && item->isVisible() &&
            item->containsScenePoint(touch->getLocation());
  item->unselected();
  if (on) item->activate();
  // Gives up the reference from claimTouch last, since the callback may have removed the item.
  item->release();
}

void Menu::claimedTouchCancelled(Touch* touch) {
  if (!tracked_ || touch->getId() != trackedTouch_) return;
  tracked_->unselected();
  releaseTracked();
}

void Menu::onExit() {
  // An item must not stay selected once the menu has gone, as no lift will be handled for it.
  if (tracked_) tracked_->unselected();
  releaseTracked();
  Layer::onExit();
}

}  // namespace engine
