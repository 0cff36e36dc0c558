/*
 * Builds the activity's settings menu and carries out what its buttons do. setSettingPanel() has
 * to run before a button is used, because it fills the menu and the item slots that the handlers
 * look up by tag. Each tap enters through ActionOnSettingPanel() and goes on to one private
 * handler. The picture and step handlers work on the parent node, so the panel has to be a child
 * of the activity. The music and voice switches live outside the panel, and the buttons only
 * mirror them.
 */
#include "components/SettingPanel.h"

#include <cstdio>

#include "shell/GameGlobals.h"
#include "shell/SceneFrame.h"
#include "shell/SceneRoutes.h"
#include "components/SoundRules.h"
#include "shell/demoClass.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/ui/Menu.h"

namespace {

// A null scene leaves the current one running.
void changeScene(engine::Scene* next) {
  if (next) engine::Director::shared().replaceScene(next, kSceneFadeSeconds);
}

}  // namespace

SettingPanel* SettingPanel::create() { return engine::make<SettingPanel>(); }

bool SettingPanel::init() {
  if (!Layer::init()) return false;
  setTouchEnabled(true);  // the touch callbacks only record the point; the menu does the work
  return true;
}

// Keeps the first touch of a batch in the panel's own space. An empty batch or a null first touch
// leaves the last point as it was.
void SettingPanel::recordTouch(const std::vector<engine::Touch*>& touches) {
  if (!touches.empty() && touches.front()) touchLocation_ = convertToNodeSpace(touches.front()->getLocation());
}

void SettingPanel::ccTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
  recordTouch(touches);
}

void SettingPanel::ccTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
  recordTouch(touches);
}

void SettingPanel::ccTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
  recordTouch(touches);
}

engine::MenuItemImage* SettingPanel::item(Tag tag) const {
  // Tags run on from kSettings, so the difference is the slot: kHome gives 1 and kNext gives 6. A
  // tag outside the seven slots gives null, and so does an optional button that was not asked for.
  int i = static_cast<int>(tag) - kSettings;
  return i >= 0 && i < 7 ? items_[i] : nullptr;
}

void SettingPanel::setSettingPanel(bool previousWanted, bool nextWanted, int layout) {
  layout_ = layout;
  auto onTap = [this](engine::Node* item) { ActionOnSettingPanel(item); };
  char name[32];
  for (int i = 0; i < 5; ++i) {
    // Picture and tag count together: i = 2 gives "Setting_3_1.png" and tag 1002, the music
    // button. A change to the Tag order has to keep this match.
    std::snprintf(name, sizeof name, "Setting_%d_1.png", i + 1);
    engine::MenuItemImage* it = engine::MenuItemImage::create(name, name, onTap);
    it->setTag(kSettings + i);
    // One factor for both axes keeps the picture's proportions, while the position below is scaled
    // per axis.
    it->setScale(POSX());
    it->setPosition(kCorner.x * POSX(), kCorner.y * POSY());
    items_[i] = it;
  }
  engine::MenuItemImage* settings = items_[0];
  // The content size is unscaled, so it is multiplied to get the width on screen. The previous
  // button then stands that width plus 10 to the right of the settings button's position.
  const float settingsWidth = settings->getContentSize().width * settings->getScaleX();
  if (previousWanted) {
    engine::MenuItemImage* prev = engine::MenuItemImage::create("Back.png", "Back.png", onTap);
    prev->setTag(kPrevious);
    prev->setScale(POSX(), POSY());
    prev->setPosition(settings->getPositionX() + settingsWidth + 10, settings->getPositionY());
    items_[kPrevious - kSettings] = prev;
  }
  if (nextWanted) {
    engine::MenuItemImage* next = engine::MenuItemImage::create("Back.png", "Back.png", onTap);
    next->setTag(kNext);
    next->setScale(-POSX(), POSY());  // the back arrow, mirrored
    // With an offset of 0 this is 974 design units, as far from the right edge as the settings
    // corner is from the left.
    next->setPosition((1024 - 50 + cornerOffset_) * POSX(), settings->getPositionY());
    items_[kNext - kSettings] = next;
  }
  // Drawn in this order, so the settings button covers the four buttons folded under it.
  menu_ = engine::Menu::create();
  menu_->setPosition(0, 0);
  for (Tag t : {kHome, kMusic, kVoice, kPicture, kSettings, kPrevious, kNext})
    if (item(t)) menu_->addChild(item(t));
  addChild(menu_);

  // The buttons were built with their "on" pictures, so a switch that is already off has to swap
  // its picture here.
  if (musicBG == 0) item(kMusic)->setNormalImage("Setting_3_2.png");
  if (musicVocal == 0) item(kVoice)->setNormalImage("Setting_4_2.png");
  // The four buttons start folded under the settings button and must not react there.
  DisabledPanel();
  hasNext_ = nextWanted;
  open_ = false;
}

void SettingPanel::ShowSettingPanel() {
  if (menu_) menu_->setVisible(true);
}

void SettingPanel::HideSettingPanel() {
  if (menu_) menu_->setVisible(false);
}

void SettingPanel::EnabledPanel(float) {
  for (Tag t : {kHome, kMusic, kVoice, kPicture})
    if (item(t)) item(t)->setEnabled(true);
}

void SettingPanel::DisabledPanel() {
  for (Tag t : {kHome, kMusic, kVoice, kPicture})
    if (item(t)) item(t)->setEnabled(false);
}

void SettingPanel::OpenSettingPanel() {
  if (engine::MenuItemImage* home = item(kHome)) {
    home->stopAllActions();
    home->setScale(1);
  }
  if (!hasNext_ || !item(kNext)) return;
  engine::MenuItemImage* next = item(kNext);
  next->stopAllActions();
  // The x scale stays negative through the whole pulse, so the arrow keeps its mirrored direction.
  // One pulse takes 0.6 s, down to 90 % and back.
  next->runAction(engine::RepeatForever::create(engine::Sequence::create(
      {engine::ScaleTo::create(0.3f, -0.9f, 0.9f), engine::ScaleTo::create(0.3f, -1.0f, 1.0f)})));
}

void SettingPanel::setIsShare(float) { shareBusy_ = false; }

void SettingPanel::hideDuringCapture(engine::Node* node) {
  if (node) hiddenDuringCapture_.push_back(node);
}

void SettingPanel::ActionOnSettingPanel(engine::Node* item) {
  if (!item) return;
  switch (item->getTag()) {
    case kSettings: toggle(); break;
    case kHome: goHome(); break;
    case kMusic: switchMusic(); break;
    case kVoice: switchVoice(); break;
    case kPicture: savePicture(); break;
    case kPrevious: step(false); break;
    case kNext: step(true); break;
    default: break;
  }
}

// Folds or unfolds the column according to open_. Both ways first stop the home and next buttons'
// actions, which may have been halted at any scale, and put the full scale back.
void SettingPanel::toggle() {
  if (engine::MenuItemImage* home = this->item(kHome)) {
    home->stopAllActions();
    home->setScale(1);
  }
  if (hasNext_ && this->item(kNext)) {  // the settings button ends the pulse of the way on
    this->item(kNext)->stopAllActions();
    this->item(kNext)->setScale(-1, 1);
  }
  const engine::Vec2 corner = item(kSettings)->getPosition();
  const Tag column[] = {kHome, kMusic, kVoice, kPicture};
  if (open_) {
    // A tap during the unfolding second finds this timer still pending. Left alone, it would
    // switch the buttons on again after they had folded.
    unschedule(&SettingPanel::EnabledPanel);
    SoundRules::play(SoundRules::kButtonTap);
    open_ = false;
    for (Tag t : column) {
      engine::MenuItemImage* it = item(t);
      // An unfolding move may still be running, and two moves on one button would both set its
      // position.
      it->stopAllActions();
      it->setEnabled(false);
      it->runAction(engine::MoveTo::create(kUnfoldTime, corner));
    }
    return;
  }
  SoundRules::play(SoundRules::kButtonTap);
  open_ = true;
  DisabledPanel();
  // The column's buttons react only once it has unfolded.
  unschedule(&SettingPanel::EnabledPanel);
  // The delay equals the move's duration, so the two have to change together.
  scheduleOnce(&SettingPanel::EnabledPanel, kUnfoldTime);
  for (int i = 1; i <= 4; ++i) {
    engine::MenuItemImage* it = item(column[i - 1]);
    // Button i ends i times its own scaled height below the corner: at a height of 80, home stops
    // 80 below and picture 320 below. Equal heights make a column without gaps.
    const float h = it->getContentSize().height * it->getScaleY();
    it->stopAllActions();
    it->runAction(engine::EaseBackOut::create(
        engine::MoveTo::create(kUnfoldTime, {corner.x, corner.y - static_cast<float>(i) * h})));
  }
}

void SettingPanel::goHome() {
  DisabledPanel();
  // Stopping the effects comes before the tap sound, which would otherwise be cut off as well.
  SoundRules::stopAll();
  SoundRules::play(SoundRules::kButtonTap);
  changeScene(SceneRoutes::scene(Route::Map));
}

void SettingPanel::switchMusic() {
  // The switch call updates musicBG, so the next tap takes the other branch. The click belongs to
  // the effects channel and does not depend on the music volume.
  if (musicBG == 1) {
    SoundRules::setMusicSwitch(false);
    SoundRules::play(SoundRules::kButtonTap);
    item(kMusic)->setNormalImage("Setting_3_2.png");
  } else {
    SoundRules::play(SoundRules::kButtonTap);
    SoundRules::setMusicSwitch(true);
    item(kMusic)->setNormalImage("Setting_3_1.png");
  }
}

void SettingPanel::switchVoice() {  // no click: the voice channel is what changes
  if (musicVocal == 1) {
    item(kVoice)->setNormalImage("Setting_4_2.png");
    SoundRules::setVoiceSwitch(false);
  } else {
    item(kVoice)->setNormalImage("Setting_4_1.png");
    SoundRules::setVoiceSwitch(true);
  }
}

void SettingPanel::savePicture() {
  if (shareBusy_) return;  // a second picture within 4 s is ignored
  shareBusy_ = true;
  // The hold runs its full time from here, even when a later step gives up without a picture.
  scheduleOnce(&SettingPanel::setIsShare, kShareHold);
  SoundRules::play(SoundRules::kButtonTap);
  // Unused textures go before the screen-sized picture is allocated, which lowers the memory peak.
  engine::TextureCache::shared().removeUnusedTextures();

  engine::Node* activity = getParent();
  if (!activity) return;
  // Each side falls back on its own to the design size when the screen size is not positive.
  const int w = static_cast<int>(My_ScreenSize.width > 0 ? My_ScreenSize.width : 1024);
  const int h = static_cast<int>(My_ScreenSize.height > 0 ? My_ScreenSize.height : 768);
  engine::RenderTexture* picture = engine::RenderTexture::create(w, h);
  if (!picture) return;
  picture->setPosition(w / 2.0f, h / 2.0f);

  // Entry i belongs to node i of the list. Restoring the remembered state, rather than simply
  // showing the nodes, keeps a node hidden that was hidden before. The list holds plain pointers,
  // so a registered node has to stay alive while pictures can be taken.
  std::vector<bool> wasVisible;
  for (engine::Node* n : hiddenDuringCapture_) {
    wasVisible.push_back(n->isVisible());
    n->setVisible(false);
  }
  // The picture shows the activity at full size whatever the banner squeeze, without the panel.
  const float sx = activity->getScaleX(), sy = activity->getScaleY();
  activity->setScale(1, 1);
  setVisible(false);
  picture->begin();
  picture->visitNode(activity);
  picture->end();
  // The squeeze is put back in the same call, so the activity's scale on screen is unchanged
  // afterwards.
  activity->setScale(sx, sy);
  for (size_t i = 0; i < hiddenDuringCapture_.size(); ++i) hiddenDuringCapture_[i]->setVisible(wasVisible[i]);

  const bool saved = picture->saveToFile(kPictureFile);
  setVisible(true);
  // The share sheet opens only for a file that was really written.
  if (!saved) {
    engine::log("The picture could not be saved; nothing is shared");
    return;
  }
  demoClass::Open_Share_Sheet();
}

void SettingPanel::step(bool next) {
  engine::Node* activity = getParent();
  if (activity && activity->numberOfRunningActions() > 0) return;  // never cut into an animation
  if (menu_) menu_->setEnabled(false);
  // From here on no timer of the activity should fire while the scenes change.
  if (activity) activity->unscheduleAllSelectors();
  SoundRules::stopAll();
  if (auto* layer = dynamic_cast<engine::Layer*>(activity)) layer->setKeypadEnabled(false);
  DisabledPanel();
  engine::log(next ? "NEXT" : "PREVIOUS");
  // A result of 0 means there is no neighbour in that direction. Otherwise whichLevel is set
  // before the route builds the activity, so code run while building it already sees the new
  // number.
  const int to = next ? SceneRoutes::nextLevel(whichLevel) : SceneRoutes::previousLevel(whichLevel);
  if (to != 0) {
    whichLevel = to;
    changeScene(SceneRoutes::activity(to));
  }
  SoundRules::play(SoundRules::kButtonTap);
}
