/*
 * Runs the makeover screen, first a rose petal wipe and then shade picking in five categories.
 * Init builds the face, the dimmed tools, the rose step and a panel of shade buttons, and turns
 * touches on after a delay. A tap on the lit rose sends the petal to her face, and enough rubbing
 * calls roseToolDone, which opens the panel and lights the tools. A lit tool brings its row out
 * through panelToolEffect, and a shade tap goes through shadeTouch to showLook and to the
 * game-wide choice that buildFace reads back when the screen is built again. Opacity doubles as
 * state here: the rose and the tools answer taps only while it equals kLit.
 */
#include "makeover/MakeOverView.h"

#include <cstdio>
#include <string>

#include "components/ParticleSetup.h"
#include "components/SettingPanel.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "shell/GameGlobals.h"
#include "shell/ScreenNames.h"

using namespace engine;
using namespace makeover;

namespace {

/// A picture of a numbered family ("MK_uselips0%d.png" and its kin).
std::string numbered(const char* format, int n) {
  char name[64];
  // snprintf cuts a name off at 63 characters plus the terminator, so a longer picture name would
  // fail to match its file rather than overrun the buffer.
  std::snprintf(name, sizeof name, format, n);
  return name;
}

/// A shade button runs two actions of its own: its flight into its slot and the pulse of a picked
/// shade. Each is stopped on its own: parking a row stops its flight, a shade tap stops the pulses
/// and lets a row still on its way land in its wells.
constexpr int kFlyOutAction = 1;
constexpr int kPulseAction = 2;

Action* forever(std::initializer_list<FiniteTimeAction*> steps) {
  return RepeatForever::create(Sequence::create(steps));
}

/// The game-wide choice of each category.
int& choice(Category c) {
  // Returns a reference, so shadeTouch can assign through it. Lips shares the final return with
  // kCategoryCount, which gives every path a valid variable to refer to.
  switch (c) {
    case Blush: return dreesUpBlush;
    case Shadow: return dreesUpEyeShadow;
    case Lash: return dreesUpEyeLash;
    case Brow: return dreesUpEyeBrow;
    case Lips:
    case kCategoryCount: break;
  }
  return dreesUpLips;
}

}  // namespace

// --- frame ---------------------------------------------------------------------------------------

Scene* MakeOverView::scene() { return frameScene<MakeOverView>(); }
MakeOverView* MakeOverView::create() { return createFrameLayer<MakeOverView>(); }

// Touches stay off until TouchEnable fires, kTouchDelay after the build.
bool MakeOverView::init() {
  if (!initFrame({ScreenName::MakeOverView, true, HostNotice::Activity, false})) return false;
  setTouchEnabled(false);
  praise_.bind(this, &MakeOverView::randomToolAppreciation, &MakeOverView::voacalVarManagement);

  Sprite* background = Sprite::create(kBackground.picture);
  background->setPosition(kBackground.at);
  addChild(background, kBackground.z);
  buildFace();
  buildTools();
  buildRoseStep();
  buildPanel();
  // The rub is handed the leaf sprite itself, so this has to come after buildRoseStep has created
  // it.
  rub_.bind(this, leaf_, &MakeOverView::soundRab);

  finishFrame();
  scheduleOnce(&MakeOverView::StartVocal, SoundRules::kOpeningLineDelay);
  scheduleOnce(&MakeOverView::TouchEnable, kTouchDelay);
  return true;
}

// The wipe, the shade taps and the completion use both layers without a null check, so they must
// exist before touches are switched on.
void MakeOverView::addPlayLayers() {
  MakeupPart = ParticleSetup::create();
  addChild(MakeupPart, 500);
  MakeupSetting = SettingPanel::create();
  addChild(MakeupSetting, 500);
  MakeupSetting->setSettingPanel(true, true, 0);
}

Sprite* MakeOverView::addFacePicture(const FacePicture& f) {
  Sprite* s = Sprite::create(f.picture);
  s->setPosition(f.at);
  faceLayer_->addChild(s, f.z);
  return s;
}

void MakeOverView::buildFace() {
  faceLayer_ = Layer::create();
  // The layer is scaled as a whole, so the positions in the face tables are layer coordinates and
  // not screen points.
  faceLayer_->setScale(kFaceLayerScale[0], kFaceLayerScale[1]);
  addChild(faceLayer_, 0);

  addFacePicture(kBackEye);
  leftEye_ = addFacePicture(kLeftEye);
  rightEye_ = addFacePicture(kRightEye);
  pupils_.addPupil(leftEye_);
  pupils_.addPupil(rightEye_);
  addFacePicture(kFace);
  // Shadow, lashes and brows below the hair; lips and blush over it, as the face table orders them.
  for (Category c : {Shadow, Lash, Brow}) {
    const FaceLook& l = kLooks[c];
    looks_[c] = addFacePicture({l.plain, l.at, l.z});
  }
  addFacePicture(kHair);
  for (Category c : {Lips, Blush}) {
    const FaceLook& l = kLooks[c];
    looks_[c] = addFacePicture({l.plain, l.at, l.z});
  }
  freshGlow_ = addFacePicture(kFreshGlow);
  // The glow is in place from the start but fully transparent; roseToolDone fades it in.
  freshGlow_->setOpacity(0);
  // Puts the stored choices back on her face. It runs last because showLook needs all five look
  // sprites to exist.
  for (int c = 0; c < kCategoryCount; ++c) showLook(static_cast<Category>(c), choice(static_cast<Category>(c)));
}

// Any shade outside 1 to kShadeCount, including the 0 stored for no choice, brings back the plain
// picture, shown or hidden as the table says. Texture, position and visibility are all set on both
// paths, so nothing of the previous shade lingers.
void MakeOverView::showLook(Category c, int shade) {
  Sprite* s = looks_[c];
  const FaceLook& l = kLooks[c];
  if (shade < 1 || shade > kShadeCount) {
    s->setTexture(l.plain);
    s->setPosition(l.at);
    s->setVisible(!l.hiddenWhenPlain);
    return;
  }
  s->setTexture(numbered(l.chosen, shade));
  // Each lash picture has its own height, so shade 3 takes kLashY[2]; the other categories keep
  // one place for all their shades.
  s->setPosition(c == Lash ? Vec2{kLashX, kLashY[shade - 1]} : l.at);
  s->setVisible(true);
}

void MakeOverView::buildTools() {
  for (int c = 0; c < kCategoryCount; ++c) {
    const ToolDef& t = kTools[c];
    Sprite* s = Sprite::create(t.picture);
    s->setPosition(t.home);
    s->setTag(t.tag);
    // Dimmed also means locked: ccTouchesBegan passes over a tool until roseToolDone lights it.
    s->setOpacity(kDimmed);
    addChild(s, kToolZ);
    tools_[static_cast<size_t>(c)] = s;
  }
}

void MakeOverView::buildRoseStep() {
  rose_ = Sprite::create(kRose.picture);
  rose_->setPosition(kRose.at);
  addChild(rose_, kRose.z);
  rose_->runAction(forever({ScaleTo::create(kRoseBreathTime, kRoseBreath), ScaleTo::create(kRoseBreathTime, 1)}));

  hand_ = Sprite::create(kHand.picture);
  hand_->setPosition(kHand.at);
  hand_->setScale(kHandScale);
  addChild(hand_, kHand.z);
  hand_->runAction(forever({MoveTo::create(kHandBobTime, kHand.at + kHandBob), MoveTo::create(kHandBobTime, kHand.at)}));

  rubIndicator_ = Sprite::create(kRubIndicator.picture);
  rubIndicator_->setPosition(kRubIndicator.at);
  // Scale 0 hides the indicator while its spin already runs; roseEffect only has to scale it up.
  // The leaf below waits the same way.
  rubIndicator_->setScale(0);
  addChild(rubIndicator_, kRubIndicator.z);
  rubIndicator_->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));

  leaf_ = Sprite::create(kLeaf.picture);
  leaf_->setPosition(kLeaf.at);
  leaf_->setScale(0);
  leaf_->setOpacity(255);
  addChild(leaf_, kLeaf.z);
}

void MakeOverView::buildPanel() {
  panel_ = Sprite::create(kPanel.picture);
  panel_->setPosition(kPanel.at);
  addChild(panel_, kPanel.z);

  using Callback = void (MakeOverView::*)(MenuItem*);
  // Indexed by category number, so the order here must follow the Category enum, as must kLooks
  // and kTools.
  constexpr Callback kCallbacks[kCategoryCount] = {&MakeOverView::blushTouch, &MakeOverView::shadowTouch,
                                                   &MakeOverView::eyelashTouch, &MakeOverView::pencilTouch,
                                                   &MakeOverView::lipstikTouch};
  for (int c = 0; c < kCategoryCount; ++c) {
    const FaceLook& l = kLooks[c];
    std::vector<MenuItem*> items;
    for (int n = 1; n <= kShadeCount; ++n) {
      const std::string picture = numbered(l.button, n);
      const Callback cb = kCallbacks[c];
      // The callback is captured by value because cb ends with this pass of the loop, while the
      // button keeps the lambda for later taps.
      MenuItemImage* b = MenuItemImage::create(picture, picture, [this, cb](MenuItem* item) { (this->*cb)(item); });
      b->setTag(l.rowBase + n);
      if (l.buttonPicture.scale != 1) {
        // The scale goes on the inner pictures and not on the button, because shadeTouch resets
        // the button's own scale to 1 and pulses it. Anchoring each picture at its given middle
        // and placing it at the box centre keeps the drawing centred in the button.
        const Size box = b->getContentSize();
        for (Sprite* s : {b->getNormalImage(), b->getSelectedImage()}) {
          if (!s) continue;
          s->setAnchorPoint(l.buttonPicture.middle);
          s->setPosition({box.width / 2, box.height / 2});
          s->setScale(l.buttonPicture.scale);
        }
      }
      // The foundation row waits folded at the fly-out start; the others are parked.
      b->setPosition(c == Blush ? kFlyOutStart : kParked);
      // Shades count from 1 and the array from 0, so shade n sits at n - 1; shadeButton makes the
      // same shift.
      buttons_[static_cast<size_t>(c)][static_cast<size_t>(n - 1)] = b;
      items.push_back(b);
    }
    // The menu keeps the engine's default origin: the window centre, in the panel's coordinates.
    panel_->addChild(Menu::createWithArray(items));
  }
}

MenuItemImage* MakeOverView::shadeButton(Category c, int n) const {
  if (n < 1 || n > kShadeCount) return nullptr;
  return buttons_[c][static_cast<size_t>(n - 1)];
}

void MakeOverView::keyBackClicked() { activityBackKey(); }
void MakeOverView::TouchEnable(float) { setTouchEnabled(true); }

// --- touches -------------------------------------------------------------------------------------

Rect MakeOverView::toolRect(Category c) const {
  // The area hangs on the tool's current position, so it moves along while the tool jumps. With
  // widthFromPicture it covers the left 40 percent of the picture: 100 wide at x 300 gives 250 to
  // 290.
  const ToolDef& t = kTools[c];
  const Vec2 at = tools_[c]->getPosition();
  if (!t.widthFromPicture) return {at.x + t.dx, at.y + t.dy, t.w, t.h};
  const float w = tools_[c]->getContentSize().width;
  return {at.x - w / 2, at.y + t.dy, w / 2.5f, t.h};
}

// Tests whole pictures, unlike the narrower toolRect, and serves only to keep the eyes still while
// the finger is over the rose or a tool.
bool MakeOverView::onAnyTool(Vec2 p) const {
  if (rose_->boundingBox().containsPoint(p)) return true;
  for (Sprite* t : tools_) {
    if (t->boundingBox().containsPoint(p)) return true;
  }
  return false;
}

void MakeOverView::ccTouchesBegan(const std::vector<Touch*>& touches, Event*) {
  const Vec2 p = recordTouch(touches);

  for (int c = 0; c < kCategoryCount; ++c) {
    const auto cat = static_cast<Category>(c);
    // Where two tool areas overlap, the lower category number wins, since the loop breaks at the
    // first hit.
    if (tools_[cat]->getOpacity() != kLit || !toolRect(cat).containsPoint(p)) continue;
    SoundRules::play(SoundRules::kToolTap);
    // panelToolEffect skips buttons that still have an action running, so the row is brought to
    // rest first; otherwise a second tap during the flight would not restart it.
    for (MenuItemImage* b : buttons_[cat]) b->stopAllActions();
    selectedTool_ = c + 1;
    panelToolEffect();
    break;
  }

  if (rose_->getOpacity() == kLit && rose_->boundingBox().containsPoint(p)) {
    SoundRules::play(SoundRules::kToolTap);
    roseEffect();
  }
  // The petal arms only once the rose has sent it onto her face.
  rub_.touchBegan(p, rose_->getOpacity() != kLit);
}

void MakeOverView::ccTouchesMoved(const std::vector<Touch*>& touches, Event*) {
  const Vec2 p = recordTouch(touches);
  // While the petal is armed the finger belongs to the rub, so the eyes do not follow it. The rub
  // reports true when the wipe is complete.
  if (rub_.armed()) {
    if (rub_.rub(p, rubIndicator_)) roseToolDone();
    return;
  }
  if (!onAnyTool(p)) fun_eyeRotateStart();
}

void MakeOverView::ccTouchesEnded(const std::vector<Touch*>& touches, Event*) {
  const Vec2 p = recordTouch(touches);
  engine::log("ccp(POSX*%2.0f,POSY*%2.0f)", p.x, p.y);
  if (!onAnyTool(p)) fun_eyeRotateStop();
}

// --- rose wipe -----------------------------------------------------------------------------------

void MakeOverView::roseEffect() {
  rubIndicator_->runAction(Sequence::create({DelayTime::create(kRubIndicatorDelay), ScaleTo::create(0, 1)}));
  // The endless breathing has to stop before the scale is set, or its next step would overwrite
  // the tapped size. The hand's bobbing is stopped before parking for the same reason.
  rose_->stopAllActions();
  rose_->setScale(kRoseTappedScale[0], kRoseTappedScale[1]);
  // Dimming the rose also keeps a second tap from starting the petal again.
  rose_->setOpacity(kDimmed);
  hand_->stopAllActions();
  hand_->setPosition(kParked);
  SoundRules::play("WIPE OF THE ROSE PETTLES .mp3");
  leaf_->runAction(Spawn::create({RotateBy::create(kLeafFlyTime, 360),
                                  ScaleTo::create(kLeafFlyTime, kLeafOnFaceScale[0], kLeafOnFaceScale[1]),
                                  MoveTo::create(kLeafFlyTime, kLeafOnFace)}));
}

void MakeOverView::roseToolDone() {
  rub_.finish();
  SoundRules::play("VERY REFRESHING .mp3");
  MakeupPart->ResetParticle(false, kWipeBurst, kBurstDelay, true);
  // The wipe can finish while the petal is still flying in, and a running move would pull it back
  // from its parking place.
  leaf_->stopAllActions();
  leaf_->setPosition(kParked);
  rubIndicator_->setVisible(false);
  freshGlow_->runAction(FadeTo::create(kGlowFadeIn, 255));
  panel_->runAction(EaseBackInOut::create(MoveTo::create(kPanelSlideTime, kPanelOpen)));
  for (Sprite* t : tools_) t->setOpacity(kLit);
  // Stored as category number plus one, so 1 opens the first row. The delayed call reads the value
  // when it fires, so a tool tapped in the meantime decides which row comes out.
  selectedTool_ = 1;
  scheduleOnce(&MakeOverView::panelToolEffect, kFirstRowDelay);
}

// --- shades --------------------------------------------------------------------------------------

void MakeOverView::panelToolEffect(float) {
  // A tool stopped in mid-jump would stay at that height, and its next jump would start from
  // there, so each one is put back on its home place.
  for (int c = 0; c < kCategoryCount; ++c) {
    tools_[static_cast<size_t>(c)]->stopAllActions();
    tools_[static_cast<size_t>(c)]->setPosition(kTools[c].home);
  }
  if (selectedTool_ < 1 || selectedTool_ > kCategoryCount) return;
  const auto row = static_cast<Category>(selectedTool_ - 1);
  tools_[row]->runAction(RepeatForever::create(JumpBy::create(kToolJumpTime, {0, 0}, kToolJumpHeight, 1)));

  // Stays false when every button of the row is already moving, as when the delayed first call
  // meets a row just tapped out; the function then returns and leaves those flights alone.
  bool handled = false;
  for (int n = 0; n < kShadeCount; ++n) {
    MenuItemImage* b = buttons_[row][static_cast<size_t>(n)];
    if (b->numberOfRunningActions() > 0) continue;
    for (int other = 0; other < kCategoryCount; ++other) {
      if (other == row) continue;
      // A row still flying out (its tool tapped a moment ago) would carry on into the slots.
      MenuItemImage* parked = buttons_[static_cast<size_t>(other)][static_cast<size_t>(n)];
      parked->stopActionByTag(kFlyOutAction);
      parked->setPosition(kParked);
    }
    b->setPosition(kFlyOutStart);
    handled = true;
  }
  if (!handled) return;
  for (int n = 0; n < kShadeCount; ++n) {
    // The move starts from wherever the button stands when it runs, which is why the loop above
    // first puts the row at kFlyOutStart. The ease carries it slightly past its slot before it
    // settles.
    Action* flight = EaseBackOut::create(MoveTo::create(kFlyOutTime, kSlots[n]));
    flight->setTag(kFlyOutAction);
    buttons_[row][static_cast<size_t>(n)]->runAction(flight);
  }
}

void MakeOverView::blushTouch(MenuItem* button) { shadeTouch(Blush, button); }
void MakeOverView::shadowTouch(MenuItem* button) { shadeTouch(Shadow, button); }
void MakeOverView::eyelashTouch(MenuItem* button) { shadeTouch(Lash, button); }
void MakeOverView::pencilTouch(MenuItem* button) { shadeTouch(Brow, button); }
void MakeOverView::lipstikTouch(MenuItem* button) { shadeTouch(Lips, button); }

void MakeOverView::shadeTouch(Category c, MenuItem* button) {
  if (!button) return;
  const FaceLook& l = kLooks[c];
  const int tag = button->getTag();
  // Undoes the tag given in buildPanel: rowBase + 3 comes back as shade 3. A tag from outside the
  // row is ignored.
  const int shade = tag - l.rowBase;
  if (shade < 1 || shade > kShadeCount) return;

  // The first tap of a row counts, even one that takes a shade off.
  if (!categoryUsed_[c]) {
    // Each category adds to the count once, however often its shades are tapped, so the total
    // reaches kCategoryCount only when all have been used.
    categoryUsed_[c] = true;
    ++completedCount_;
    scheduleOnce(&MakeOverView::phaseCompete, kCompletionCheckDelay);
  }
  // The pulses stop; a row still flying in lands where it was going.
  for (MenuItemImage* b : buttons_[c]) {
    b->stopActionByTag(kPulseAction);
    b->setScale(1);
  }
  // A tap on another button than the last one always applies (A, B, A applies A).
  if (tag != lastTag_) shadeSelected_ = false;
  // One last tag and one flag serve all rows, which works as long as the row bases keep the tags
  // apart. Tapping A three times puts it on, takes it off and puts it on again. Tapping A, then a
  // shade of another row, then A applies A again instead of removing it.
  lastTag_ = tag;

  if (shadeSelected_) {
    SoundRules::play(SoundRules::kToolTap);
    // 0 is the stored value for no choice, and showLook turns it into the plain picture.
    choice(c) = 0;
    shadeSelected_ = false;
    showLook(c, 0);
    return;
  }
  shadeSelected_ = true;
  SoundRules::play("dress up sparkle.mp3");
  MakeupPart->ResetParticle(false, l.burst, kBurstDelay, false);
  showLook(c, shade);
  // The button is left at the second pulse scale, which marks it as picked until the next accepted
  // tap in its row sets it back to 1.
  Action* pulse = EaseBackInOut::create(Sequence::create(
      {ScaleTo::create(kPickedPulseTime, kPickedPulse[0]), ScaleTo::create(kPickedPulseTime, kPickedPulse[1])}));
  pulse->setTag(kPulseAction);
  button->runAction(pulse);
  choice(c) = shade;
  // The category is noted only when the request is accepted, so a refused tap cannot change which
  // category the pending line praises.
  if (praise_.request()) praisedCategory_ = c;
}

void MakeOverView::phaseCompete(float) {
  // Runs after the first use of each category: with four used it returns, with the fifth it goes
  // on. The flag keeps the ending from playing twice.
  if (completedCount_ != kCategoryCount || completionDone_) return;
  completionDone_ = true;
  MakeupSetting->OpenSettingPanel();
  MakeupPart->ResetParticle(true, {0, 0}, kBurstDelay, false);
  SoundRules::play(SoundRules::kEndingBurst);
  scheduleOnce(&MakeOverView::randomCompletionAppreciation, kCompletionLineDelay);
}

// --- timers and lines ----------------------------------------------------------------------------

void MakeOverView::StartVocal(float) { SoundRules::playTogether(SoundRules::kMakeoverOpening); }

// Bound to praise_ in init; it speaks for the category of the last accepted request, which may no
// longer be the row on show.
void MakeOverView::randomToolAppreciation(float) {
  switch (praisedCategory_) {
    case Blush: randomBLushAppreciations(); break;
    case Shadow: randomShadowAppreciations(); break;
    case Lash: randomEyelashAppreciations(); break;
    case Brow: randomEyeBrowAppreciations(); break;
    case Lips: randomLipstickAppreciations(); break;
    case kCategoryCount: break;
  }
}

void MakeOverView::randomBLushAppreciations() {
  SoundRules::pickAndPlay(SoundRules::makeoverPraise(SoundRules::MakeoverTool::Blush));
}
void MakeOverView::randomShadowAppreciations() {
  SoundRules::pickAndPlay(SoundRules::makeoverPraise(SoundRules::MakeoverTool::EyeShadow));
}
void MakeOverView::randomEyelashAppreciations() {
  SoundRules::pickAndPlay(SoundRules::makeoverPraise(SoundRules::MakeoverTool::EyeLash));
}
void MakeOverView::randomEyeBrowAppreciations() {
  SoundRules::pickAndPlay(SoundRules::makeoverPraise(SoundRules::MakeoverTool::EyeBrow));
}
void MakeOverView::randomLipstickAppreciations() {
  SoundRules::pickAndPlay(SoundRules::makeoverPraise(SoundRules::MakeoverTool::Lipstick));
}
void MakeOverView::randomCompletionAppreciation(float) {
  SoundRules::pickAndPlayCut(SoundRules::kMakeoverCompletion);
}

// The second callback bound to praise_, which clears the hold. soundRab does the like for the
// rubbing noise.
void MakeOverView::voacalVarManagement(float) { praise_.clear(); }
void MakeOverView::soundRab(float) { rub_.clearNoise(); }

// Uses the touch location kept by the frame, so the touch handlers call recordTouch first.
void MakeOverView::fun_eyeRotateStart() {
  pupils_.followMakeover(touchLocation(), Director::shared().winSize(), POSY());
}
void MakeOverView::fun_eyeRotateStop() { pupils_.jumpHome(); }
