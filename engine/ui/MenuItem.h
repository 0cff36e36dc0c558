// Menu items: buttons that a Menu hit-tests and activates. A plain item is an invisible touch area of
// its content size; MenuItemImage shows a normal, a selected and optionally a disabled picture.
// Game thread only.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Node.h"

namespace engine {

class Sprite;

class MenuItem : public Node {
 public:
  using Callback = std::function<void(MenuItem* item)>;
  MenuItem();
  static MenuItem* create(Callback callback = nullptr);
  const char* kindName() const override { return "MenuItem"; }

  void setCallback(Callback cb) { callback_ = std::move(cb); }
  /// Calls the callback with this item, if the item is enabled.
  virtual void activate();
  /// The finger is on the item / left it.
  virtual void selected() { selected_ = true; }
  virtual void unselected() { selected_ = false; }
  bool isSelected() const { return selected_; }
  virtual void setEnabled(bool on) { enabled_ = on; }
  bool isEnabled() const { return enabled_; }
  /// The touch area in the item's own space: (0, 0) to its content size.
  Rect rect() const { return {0, 0, contentSize_.width, contentSize_.height}; }
  /// True when a scene point lies on the item (it may be scaled or turned).
  bool containsScenePoint(Vec2 scenePoint) const;

 protected:
  Callback callback_;
  bool selected_ = false;
  bool enabled_ = true;
};

/// A button made of pictures: the normal one, the selected one while the finger is on it (the normal
/// one when there is none), and the disabled one while disabled (the normal one when there is none).
/// Its size is the normal picture's; opacity and colour apply to its pictures.
class MenuItemImage : public MenuItem {
 public:
  static MenuItemImage* create(const std::string& normal, const std::string& selected,
                               Callback callback);
  static MenuItemImage* create(const std::string& normal, const std::string& selected,
                               const std::string& disabled, Callback callback);
  const char* kindName() const override { return "MenuItemImage"; }

  /// Replaces a picture (null or a missing file removes a selected or disabled picture; the normal
  /// picture is only replaced by one that loads).
  void setNormalImage(Sprite* s);
  void setNormalImage(const std::string& file);
  void setSelectedImage(Sprite* s);
  void setSelectedImage(const std::string& file);
  void setDisabledImage(Sprite* s);
  void setDisabledImage(const std::string& file);
  Sprite* getNormalImage() const { return normal_; }
  Sprite* getSelectedImage() const { return selectedImage_; }
  Sprite* getDisabledImage() const { return disabled_; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool on) override;
  void setOpacity(uint8_t o) override;
  void setColor(Color3B c) override;

 private:
  void replace(Sprite*& slot, Sprite* s);
  void showState();
  Sprite* normal_ = nullptr;  // children of the item
  Sprite* selectedImage_ = nullptr;
  Sprite* disabled_ = nullptr;
};

}  // namespace engine
