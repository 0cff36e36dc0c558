/*
 * Hit-tests buttons in their own space, runs their callbacks and, for picture buttons, chooses
 * which of up to three child sprites is visible. Pictures enter their slots through replace, which
 * gives them the item's colour and opacity. Changes of picture, selection or enabled state end in
 * showState, which picks the sprite from the current flags.
 */
#include "engine/ui/MenuItem.h"

#include "engine/render/Sprite.h"

namespace engine {

MenuItem::MenuItem() { anchor_ = {0.5f, 0.5f}; }

MenuItem* MenuItem::create(Callback callback) {
  MenuItem* m = make<MenuItem>();
  m->callback_ = std::move(callback);
  return m;
}

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  retain();  // the callback may remove the item
  // Runs a copy, so the callback may set a new one on this item without destroying the function
  // being run.
  Callback cb = callback_;
  cb(this);
  release();
}

bool MenuItem::containsScenePoint(Vec2 scenePoint) const {
  Affine t = nodeToWorldTransform();
  if (t.a * t.d - t.b * t.c == 0) return false;  // scaled to nothing: nowhere to touch
  // Maps the point back into item space: for a 100 × 40 item at scale 2 with its corner at (200,
  // 100), scene point (300, 150) becomes (50, 25), which is inside.
  return rect().containsPoint(t.inverse().apply(scenePoint));
}

namespace {
Sprite* pictureOrNull(const std::string& file) {
  if (file.empty()) return nullptr;
  Sprite* s = Sprite::create(file);
  // A selected or disabled slot left null makes showState fall back to the normal picture.
  return s->hasPicture() ? s : nullptr;
}
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback callback) {
  return create(normal, selected, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
  MenuItemImage* m = make<MenuItemImage>();
  m->callback_ = std::move(callback);
  // A missing normal picture still gives an item (of size 0), so the game's menus stay whole.
  m->replace(m->normal_, Sprite::create(normal));
  m->replace(m->selectedImage_, pictureOrNull(selected));
  m->replace(m->disabled_, pictureOrNull(disabled));
  m->showState();
  return m;
}

void MenuItemImage::replace(Sprite*& slot, Sprite* s) {
  if (slot) removeChild(slot, true);
  slot = s;
  if (!s) return;
  s->setAnchorPoint({0, 0});
  s->setPosition({0, 0});
  s->setOpacity(opacity_);
  s->setColor(color_);
  addChild(s);
  // Slots are told apart by address; only the normal picture sets the size, so the touch area
  // stays the same whichever picture shows.
  if (&slot == &normal_) setContentSize(s->getContentSize());
}

void MenuItemImage::setNormalImage(Sprite* s) {
  if (!s) return;
  replace(normal_, s);
  showState();
}
void MenuItemImage::setNormalImage(const std::string& file) {
  if (Sprite* s = pictureOrNull(file)) setNormalImage(s);
}
void MenuItemImage::setSelectedImage(Sprite* s) {
  replace(selectedImage_, s);
  showState();
}
void MenuItemImage::setSelectedImage(const std::string& file) { setSelectedImage(pictureOrNull(file)); }
void MenuItemImage::setDisabledImage(Sprite* s) {
  replace(disabled_, s);
  showState();
}
void MenuItemImage::setDisabledImage(const std::string& file) { setDisabledImage(pictureOrNull(file)); }

void MenuItemImage::showState() {
  Sprite* shown = normal_;
  if (!enabled_ && disabled_) shown = disabled_;
  // Needs enabled_ as well, so a disabled item shows its disabled picture, or the normal one, even
  // while selected.
  if (enabled_ && selected_ && selectedImage_) shown = selectedImage_;
  for (Sprite* s : {normal_, selectedImage_, disabled_}) {
    if (s) s->setVisible(s == shown);
  }
}

void MenuItemImage::selected() {
  MenuItem::selected();
  showState();
}
void MenuItemImage::unselected() {
  MenuItem::unselected();
  showState();
}
void MenuItemImage::setEnabled(bool on) {
  MenuItem::setEnabled(on);
  showState();
}

void MenuItemImage::setOpacity(uint8_t o) {
  // The base call comes first to update the item's own opacity, which replace gives to pictures
  // set later.
  MenuItem::setOpacity(o);
  for (Sprite* s : {normal_, selectedImage_, disabled_}) {
    if (s) s->setOpacity(o);
  }
}

void MenuItemImage::setColor(Color3B c) {
  MenuItem::setColor(c);
  for (Sprite* s : {normal_, selectedImage_, disabled_}) {
    if (s) s->setColor(c);
  }
}

}  // namespace engine
