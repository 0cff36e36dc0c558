/*
 * Builds the dress-up scene and turns touches into clothes on the princess. Dresses are hit
 * through invisible boxes and the other categories through menu buttons; both paths meet in
 * choose, which tracks the last tag and worn state per category, changes her sprite through wear
 * or takeOff and stores the number in game-wide variables. Those variables, with the makeover's,
 * dress her again when the scene is built. The first tap in each category counts towards
 * completion, which sets the done button pulsing. That button sends the wardrobe away and places
 * the back, share and home buttons.
 */
#include "dressup/DressUp.h"

#include <cstdio>
#include <string>

#include "components/ParticleSetup.h"
#include "components/SettingPanel.h"
#include "components/SoundRules.h"
#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "shell/GameGlobals.h"
#include "shell/SceneRoutes.h"
#include "shell/ScreenNames.h"
#include "shell/demoClass.h"

using namespace engine;
using namespace dressup;

namespace {

/// A picture of a numbered family ("DressUp_usehair0%d.png" and its kin).
std::string numbered(const char* format, int n) {
  char name[64];
  // "DressUp_usehair0%d.png" with 3 gives DressUp_usehair03.png. snprintf cuts what goes beyond 63
  // characters, so a longer name needs a larger buffer.
  std::snprintf(name, sizeof name, format, n);
  return name;
}

/// The game-wide choice of each category.
int& choice(Category c) {
  // The result is a reference, so assigning to choice(c) changes the global itself; 0 stands for
  // no choice.
  switch (c) {
    case Dress: return dressUpDress;
    case Hair: return dressUPHair;
    case Earrings: return dressUpEaring;
    case Necklace: return dressUpNecklesh;
    case Shoes:
    case kCategoryCount: break;
  }
  return dressUpShoes;
}

SoundRules::DressUpCategory praiseCategory(Category c) {
  // A new category needs a case here and in choice, or it falls through to the shoes.
  switch (c) {
    case Dress: return SoundRules::DressUpCategory::Dress;
    case Hair: return SoundRules::DressUpCategory::Hair;
    case Earrings: return SoundRules::DressUpCategory::Earrings;
    case Necklace: return SoundRules::DressUpCategory::Necklace;
    case Shoes:
    case kCategoryCount: break;
  }
  return SoundRules::DressUpCategory::Shoes;
}

/// The category of a wardrobe tag (dress 61–66, hair 11–16, earrings 21–25, necklace 31–35,
/// shoes 41–45), and the item number; false for any other tag.
bool fromTag(int tag, Category& c, int& n) {
  for (int k = 0; k < kCategoryCount; ++k) {
    const CategoryDef& d = kCategories[k];
    // The base itself is not an item. With base 20 and 5 items, tag 23 gives item 3, while 20 and
    // 26 match nothing. c and n keep their values when no category matches.
    if (tag > d.base && tag <= d.base + d.items) {
      c = static_cast<Category>(k);
      n = tag - d.base;
      return true;
    }
  }
  return false;
}

// A saved number outside 1 to items counts as no choice, so it is not turned into a picture name.
bool chosen(int value, int items) { return value >= 1 && value <= items; }

// Fades a node and everything on it: a node's opacity is its own.
void fadeOutWithContents(Node* node, float seconds) {
  // Fading the parent alone would leave its children opaque, hence the walk down the tree with the
  // same duration at each level.
  node->runAction(FadeOut::create(seconds));
  for (Node* child : node->getChildren()) fadeOutWithContents(child, seconds);
}

}  // namespace

// --- frame ---------------------------------------------------------------------------------------

Scene* DressUp::scene() { return frameScene<DressUp>(); }
DressUp* DressUp::create() { return createFrameLayer<DressUp>(); }

bool DressUp::init() {
  if (!initFrame({ScreenName::DressUp, true, HostNotice::Activity, false})) return false;
  setTouchEnabled(true);
  praise_.bind(this, &DressUp::RandomAppriciation, &DressUp::voacalVarManagement);

  addProp(kBackground);
  doneButton_ = addProp(kDoneButton);
  shareButton_ = addProp(kShareButton);
  backButton_ = addProp(kBackButton);
  homeButton_ = addProp(kHomeButton);
  // The saved picture of the panel's own picture button never shows the done button either.
  DressupSetting->hideDuringCapture(doneButton_);
  buildWardrobe();
  buildPrincess();

  for (int k = 0; k < kCategoryCount; ++k) {
    const auto c = static_cast<Category>(k);
    // A saved choice is marked as worn, so a first tap on that same item takes it off.
    // categoryUsed_ is left alone: saved clothes do not count towards completion until their
    // category is tapped.
    if (!chosen(choice(c), kCategories[c].items)) continue;
    lastTag_[c] = kCategories[c].base + choice(c);
    itemWorn_[c] = true;
  }

  finishFrame();
  scheduleOnce(&DressUp::StartVocal, SoundRules::kOpeningLineDelay);
  scheduleOnce(&DressUp::touchEnable, kTouchAgainDelay);  // again once the opening has settled
  return true;
}

// init uses DressupSetting once the props are made, so this must have run by then. Z 500 keeps
// both layers above the props and the princess, which are added at 0.
void DressUp::addPlayLayers() {
  DressupPart = ParticleSetup::create();
  addChild(DressupPart, 500);
  DressupSetting = SettingPanel::create();
  addChild(DressupSetting, 500);
  DressupSetting->setSettingPanel(true, false, 0);
}

Sprite* DressUp::addProp(const Prop& p) {
  Sprite* s = Sprite::create(p.picture);
  s->setPosition(p.at);
  addChild(s, 0);
  return s;
}

void DressUp::buildWardrobe() {
  wardrobe_ = addProp(kWardrobe);

  // Each dress gets two sprites with one tag: a hidden box on the scene, which takes the touch,
  // and the picture on the wardrobe. The boxes do not travel with the wardrobe, so
  // doneButtonClicked has to move them itself.
  for (int n = 1; n <= 6; ++n) {
    const DressDef& d = kDresses[n - 1];
    Sprite* box = Sprite::create(kDressBoxPicture);
    box->setPosition(d.box);
    // Stretched from its place over its dress, whatever the size of the picture it is made of.
    const Size picture = box->getContentSize();
    const float w = d.reach.left + d.reach.right, h = d.reach.below + d.reach.above;
    // The anchor keeps d.box at the right spot inside the stretched box. Reaches of 40 left, 60
    // right, 30 below and 90 above make it 100 by 120 with anchor 0.4, 0.25; a picture 50 wide is
    // then scaled by 2.
    box->setAnchorPoint({d.reach.left / w, d.reach.below / h});
    // A picture without size keeps its scale, which avoids a division by zero.
    if (picture.width > 0 && picture.height > 0) box->setScale(w / picture.width, h / picture.height);
    box->setTag(kCategories[Dress].base + n);
    // Hidden yet still hit: ccTouchesBegan tests the bounding box without asking whether the box
    // is visible.
    box->setVisible(false);
    addChild(box, 0);
    dressBoxes_[static_cast<size_t>(n - 1)] = box;

    Sprite* dress = Sprite::create(numbered(kCategories[Dress].button, n));
    dress->setPosition(d.at);
    dress->setTag(kCategories[Dress].base + n);
    wardrobe_->addChild(dress, d.z);
    items_[Dress][static_cast<size_t>(n - 1)] = dress;
  }

  // The order must follow the category enum from Hair to Shoes, since a row is found as k - Hair.
  const RowDef rows[] = {kHairRow, kEarringRow, kNecklaceRow, kShoeRow};
  for (int k = Hair; k <= Shoes; ++k) {
    const CategoryDef& d = kCategories[k];
    const RowDef& row = rows[k - Hair];
    std::vector<MenuItem*> buttons;
    for (int n = 1; n <= d.items; ++n) {
      const std::string picture = numbered(d.button, n);
      // Both button states share one picture; the answer to a tap is the pulse started in choose.
      // The tag set next is how menuSelection recognises the item.
      MenuItemImage* b = MenuItemImage::create(picture, picture, [this](MenuItem* item) { menuSelection(item); });
      b->setTag(d.base + n);
      buttons.push_back(b);
      items_[static_cast<size_t>(k)][static_cast<size_t>(n - 1)] = b;
    }
    Menu* menu = Menu::createWithArray(buttons);
    menu->setPosition(row.at);
    if (row.vertical) {
      menu->alignItemsVerticallyWithPadding(row.padding);
    } else {
      menu->alignItemsHorizontallyWithPadding(row.padding);
    }
    wardrobe_->addChild(menu);
  }
}

// Positions are in the character layer's own space, so her parts scale and move together with it.
Sprite* DressUp::addPart(const char* picture, Vec2 at, int z) {
  Sprite* s = Sprite::create(picture);
  s->setPosition(at);
  characterLayer_->addChild(s, z);
  return s;
}

void DressUp::buildPrincess() {
  characterLayer_ = Layer::create();
  characterLayer_->setScale(kCharacterLayerScale[0], kCharacterLayerScale[1]);
  addChild(characterLayer_, 0);

  addPart(kEyeWhites.picture, kEyeWhites.at, kEyeWhites.z);
  leftEye_ = addPart(kLeftEye.picture, kLeftEye.at, kLeftEye.z);
  rightEye_ = addPart(kRightEye.picture, kRightEye.at, kRightEye.z);
  pupils_.addPupil(leftEye_);
  pupils_.addPupil(rightEye_);
  addPart(kBody.picture, kBody.at, kBody.z);
  addPart(kFace.picture, kFace.at, kFace.z);

  // The makeover's choices.
  const bool brow = chosen(dreesUpEyeBrow, 5), shadow = chosen(dreesUpEyeShadow, 5),
             lash = chosen(dreesUpEyeLash, 5), lips = chosen(dreesUpLips, 5), blush = chosen(dreesUpBlush, 5);
  // Brow pictures are numbered one past the choice: choice 3 loads number 4. The temporary string
  // lives until addPart returns, so its c_str() stays valid for the call.
  brows_ = addPart(brow ? numbered(kBrows, dreesUpEyeBrow + 1).c_str() : kPlainBrows, kBrowsAt);
  shadow_ = addPart(shadow ? numbered(kShadow, dreesUpEyeShadow).c_str() : kPlainShadow, kShadowAt);
  // Without a choice the sprite still exists with its plain picture, but is not shown; the blush
  // below works the same way.
  shadow_->setVisible(shadow);
  // Chosen lashes and the plain liner differ in place as well as picture, and the scale applies to
  // the lashes alone.
  if (lash) {
    lashes_ = addPart(numbered(kLashes, dreesUpEyeLash).c_str(), kLashAt);
    lashes_->setScale(kLashScale);
  } else {
    lashes_ = addPart(kLiner, kLinerAt);
  }
  lips_ = addPart(lips ? numbered(kLips, dreesUpLips).c_str() : kPlainLips, kLipsAt);
  blush_ = addPart(blush ? numbered(kBlush, dreesUpBlush).c_str() : kPlainBlush, kBlushAt);
  blush_->setVisible(blush);

  // Her clothes, with the saved choices.
  auto addWorn = [this](Category c, Vec2 at) {
    const CategoryDef& d = kCategories[c];
    const bool on = chosen(choice(c), d.items);
    Sprite* s = addPart(on ? numbered(d.worn, choice(c)).c_str() : d.plain, at);
    s->setVisible(on || !d.hiddenWhenPlain);
    // wear and takeOff use worn_ without a null test, so each category needs its addWorn call
    // below.
    worn_[c] = s;
  };
  addWorn(Shoes, kShoesAt);
  defaultOutfit_ = addPart(kDefaultOutfit.picture, kDefaultOutfit.at, kDefaultOutfit.z);
  addWorn(Dress, kDressAt);
  // Reads worn_[Dress], so it has to follow addWorn(Dress). From then on wear and takeOff switch
  // the default outfit.
  defaultOutfit_->setVisible(!worn_[Dress]->isVisible());
  addWorn(Necklace, kNecklaceAt);
  addWorn(Hair, kHairAt);
  addWorn(Earrings, kEarringsAt);
  addPart(kHands.picture, kHands.at, kHands.z);
}

Node* DressUp::item(Category c, int n) const {
  // Items count from 1 while the array starts at 0.
  if (n < 1 || n > kCategories[c].items) return nullptr;
  return items_[c][static_cast<size_t>(n - 1)];
}

void DressUp::keyBackClicked() { activityBackKey(); }
void DressUp::touchEnable(float) { setTouchEnabled(true); }

// --- touches -------------------------------------------------------------------------------------

void DressUp::ccTouchesBegan(const std::vector<Touch*>& touches, Event*) {
  const Vec2 p = recordTouch(touches);
  // Once back or home has been tapped, further touches are recorded and do nothing more here.
  if (leaving_) return;

  // No return follows: the same touch goes on to the tests below, which see the positions
  // doneButtonClicked has just set.
  if (doneButton_->boundingBox().containsPoint(p)) {
    doneButton_->stopAllActions();
    doneButtonClicked();
  }
  if (backButton_->boundingBox().containsPoint(p)) {
    whichLevel = 4;
    SoundRules::play(SoundRules::kButtonTap);
    // Keypad and touches are closed before the delay starts, so backTap is scheduled once and no
    // second way out begins meanwhile.
    setKeypadEnabled(false);
    leaving_ = true;
    scheduleOnce(&DressUp::backTap, kBackDelay);
    return;
  }
  if (homeButton_->boundingBox().containsPoint(p)) {
    goHome();
    return;
  }
  if (shareButton_->boundingBox().containsPoint(p) && !shareBusy_) share();

  for (Sprite* box : dressBoxes_) {
    // The loop goes on after a hit. Where boxes overlap, each is chosen in turn and the last one
    // stays worn.
    if (!box->boundingBox().containsPoint(p)) continue;
    touchedDress_ = box->getTag();
    dressSelection();
  }
}

void DressUp::ccTouchesMoved(const std::vector<Touch*>& touches, Event*) {
  recordTouch(touches);
  fun_eyeRotateStart();
}

void DressUp::ccTouchesEnded(const std::vector<Touch*>& touches, Event*) {
  const Vec2 p = recordTouch(touches);
  engine::log("ccp(POSX*%2.0f,POSY*%2.0f)", p.x, p.y);
  fun_eyeRotateStop();
}

// --- wardrobe ------------------------------------------------------------------------------------

void DressUp::menuSelection(MenuItem* button) {
  Category c = Dress;
  int n = 0;
  // fromTag fills c, so the dress test has to come after it; dresses arrive through their boxes
  // instead. leaving_ is tested here because the menu callback does not pass through
  // ccTouchesBegan.
  if (!button || leaving_ || !fromTag(button->getTag(), c, n) || c == Dress) return;
  choose(c, n, button);
}

void DressUp::dressSelection() {
  Category c = Dress;
  int n = 0;
  if (!fromTag(touchedDress_, c, n) || c != Dress) return;
  choose(Dress, n, item(Dress, n));
}

// A second tap on the same item undoes the first. With no hair worn, tapping hair 3 (tag 13)
// stores 3, tapping it again stores 0 and takes it off, and a third tap wears it once more, as
// itemWorn_ is false by then. Tapping hair 4 while 3 is worn clears itemWorn_ and goes straight on
// to wearing 4.
void DressUp::choose(Category c, int n, Node* picked) {
  const CategoryDef& d = kCategories[c];
  const int tag = d.base + n;
  // Another item than the last one tapped always goes on.
  if (tag != lastTag_[c]) itemWorn_[c] = false;
  // Counts a category once, even when this first tap takes a saved item off.
  if (!categoryUsed_[c]) {
    categoryUsed_[c] = true;
    ++completedCount_;
    scheduleOnce(&DressUp::phaseCompete, kCompletionCheckDelay);
  }
  lastTag_[c] = tag;
  // An earlier pick may be in mid-pulse or resting at its end scale, so the whole category returns
  // to scale 1 first.
  for (int k = 1; k <= d.items; ++k) {
    Node* other = item(c, k);
    other->stopAllActions();
    other->setScale(1);
  }

  if (itemWorn_[c]) {
    choice(c) = 0;
    SoundRules::play(SoundRules::kToolTap);
    itemWorn_[c] = false;
    takeOff(c);
    // Taking off ends here, without pulse, burst or praise.
    return;
  }
  itemWorn_[c] = true;
  picked->runAction(EaseBackInOut::create(Sequence::create(
      {ScaleTo::create(kPickedPulseTime, kPickedPulse[0]), ScaleTo::create(kPickedPulseTime, kPickedPulse[1])})));
  wear(c, n);
  choice(c) = n;
  // The burst points stand on her, in the character layer.
  DressupPart->ResetParticle(false, characterLayer_->convertToWorldSpace(d.burst), kBurstDelay, false);
  scheduleOnce(&DressUp::RandomSfxSparkle, 0);
  // A number is drawn just when the request is accepted; a refused one leaves praiseNumber_ as it
  // was for RandomAppriciation to read.
  if (praise_.request()) praiseNumber_ = SoundRules::drawDressUpNumber(praiseCategory(c), random32());
}

void DressUp::wear(Category c, int n) {
  // The sprite from buildPrincess is reused, so place and z-order hold while the picture changes.
  worn_[c]->setTexture(numbered(kCategories[c].worn, n));
  worn_[c]->setVisible(true);
  if (c == Dress) defaultOutfit_->setVisible(false);
}

void DressUp::takeOff(Category c) {
  const CategoryDef& d = kCategories[c];
  if (d.hiddenWhenPlain) {
    // The hidden sprite keeps its last texture; wear replaces it before showing it again.
    worn_[c]->setVisible(false);
  } else {
    worn_[c]->setTexture(d.plain);
  }
  if (c == Dress) defaultOutfit_->setVisible(true);
}

void DressUp::phaseCompete(float) {
  // Scheduled after the first tap in each category, but it acts when the count is full, and
  // completionDone_ limits that to one time.
  if (completedCount_ != kCategoryCount || completionDone_) return;
  completionDone_ = true;
  doneButton_->runAction(RepeatForever::create(Sequence::create(
      {ScaleTo::create(kDonePulseTime, kDonePulse), ScaleTo::create(kDonePulseTime, 1)})));
  DressupPart->ResetParticle(true, {0, 0}, kBurstDelay, false);
  // Silence comes first; after playTogether it would cut off the ending sounds as well.
  SoundRules::stopAll();
  const char* const together[] = {SoundRules::kEndingBurst, SoundRules::kDressUpCompletionLine};
  SoundRules::playTogether(together);
}

// --- done and share ------------------------------------------------------------------------------

void DressUp::doneButtonClicked() {
  // Touch tests go by position, so moving a box or button is what opens or closes it to the
  // finger.
  for (Sprite* box : dressBoxes_) box->setPosition(kParked);
  SoundRules::play(SoundRules::kButtonTap);
  DressupSetting->HideSettingPanel();

  backButton_->setPosition(kBackAt);
  shareButton_->runAction(Sequence::create(
      {DelayTime::create(kShareDelay), CallFunc::create([this] { shareButton_->setPosition(kShareAt); })}));
  homeButton_->runAction(Sequence::create(
      {DelayTime::create(kHomeDelay), CallFunc::create([this] { homeButton_->setPosition(kHomeAt); })}));
  doneButton_->setPosition(kParked);

  wardrobe_->runAction(EaseBackInOut::create(MoveBy::create(kDoneMoveTime, kWardrobeAway)));
  fadeOutWithContents(wardrobe_, kWardrobeFadeTime);
  characterLayer_->runAction(EaseBackInOut::create(MoveBy::create(kDoneMoveTime, kPrincessStep)));
}

void DressUp::backTap(float) {
  // Drops pending timers, such as a completion check, so they do not fire while the scene fades.
  unscheduleAllSelectors();
  setTouchEnabled(false);
  SceneRoutes::go(Route::MakeOver, kSceneFadeSeconds);
}

void DressUp::goHome() {
  leaving_ = true;
  // The map keeps whatever plays: nothing of the dress-up goes on into it.
  SoundRules::stopAll();
  // Played after stopAll, which would otherwise cut off the tap as well.
  SoundRules::play(SoundRules::kButtonTap);
  unscheduleAllSelectors();
  setTouchEnabled(false);
  setKeypadEnabled(false);
  SceneRoutes::go(Route::Map, kSceneFadeSeconds);
}

void DressUp::shareTap(float) { shareBusy_ = false; }

void DressUp::share() {
  shareBusy_ = true;
  // The release of shareBusy_ is scheduled before anything can fail, so the early returns below do
  // not leave sharing blocked.
  scheduleOnce(&DressUp::shareTap, kShareHold);
  SoundRules::play(SoundRules::kButtonTap);
  TextureCache::shared().removeUnusedTextures();

  RenderTexture* picture = RenderTexture::create(kPictureWidth, kPictureHeight);
  if (!picture) return;
  picture->setPosition(kPictureWidth / 2.0f, kPictureHeight / 2.0f);
  // The picture shows her alone: none of the buttons, whatever the banner squeeze.
  Node* hidden[] = {shareButton_, homeButton_, backButton_, DressupSetting};
  // The former state is kept, so a node that was already hidden stays hidden after the capture.
  bool wasVisible[std::size(hidden)];
  for (size_t i = 0; i < std::size(hidden); ++i) {
    wasVisible[i] = hidden[i]->isVisible();
    hidden[i]->setVisible(false);
  }
  // The scale is reset for the drawing and put back right after. Nothing between may return early,
  // or the scene would stay unscaled and without its buttons.
  const float sx = getScaleX(), sy = getScaleY();
  setScale(1, 1);
  picture->begin();
  picture->visitNode(this);
  picture->end();
  setScale(sx, sy);
  for (size_t i = 0; i < std::size(hidden); ++i) hidden[i]->setVisible(wasVisible[i]);

  // The scene is already restored here, so a failed save just skips the share sheet.
  if (!picture->saveToFile(SettingPanel::kPictureFile)) {
    engine::log("DressUp: the picture could not be saved; nothing is shared");
    return;
  }
  demoClass::Open_Share_Sheet();
}

// --- timers and lines ----------------------------------------------------------------------------

void DressUp::StartVocal(float) { SoundRules::playTogether(SoundRules::kDressUpOpening); }
void DressUp::RandomSfxSparkle(float) { SoundRules::pickAndPlay(SoundRules::kDressUpSparkle); }
// The number was drawn in choose, so the line fits the category whose request was accepted.
void DressUp::RandomAppriciation(float) { SoundRules::play(SoundRules::lineAt(SoundRules::kDressUpPraise, praiseNumber_)); }
void DressUp::voacalVarManagement(float) { praise_.clear(); }

void DressUp::fun_eyeRotateStart() {
  // The character layer has its own scale and is moved by doneButtonClicked, so the touch goes
  // through world space into that layer's coordinates, where the pupils stand.
  const Vec2 inLayer = characterLayer_->convertToNodeSpace(convertToWorldSpace(touchLocation()));
  pupils_.followDressUp(inLayer, kPupilMaxX * POSX(), kPupilMinY * POSY());
}
void DressUp::fun_eyeRotateStop() { pupils_.jumpHome(); }
