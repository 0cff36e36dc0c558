/*
 * Turns finger events and the back key into calls on the layers of the running scene. The map of
 * fingers that are down is the shared state: a begin adds an entry, a move updates it, and an end
 * or cancel erases it after delivery. Each event takes one path through dispatch, which sorts its
 * touches into claimed and unclaimed, calls the claiming menus first and the other layers second.
 * Callbacks may remove layers or change the map, so touches and layers are retained during
 * delivery and entries are looked up again afterwards.
 */
#include "engine/input/InputDispatcher.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/Touch.h"
#include "engine/ui/Layer.h"

namespace engine {
namespace {

// Collects, in draw order, the running layers for which `pick` holds (retained).
void collect(Node* n, bool (*pick)(Layer*), std::vector<Layer*>& out) {
  // A node that is not running hides its whole subtree from the event, not just itself.
  if (!n->isRunning()) return;
  const std::vector<Node*>& kids = n->getChildren();
  size_t i = 0;
  // Relies on the children being sorted by z order. With orders -1, 0 and 2 this loop takes the
  // first child, then the node itself is added, and the last loop takes the other two, so a parent
  // sits between its negative and its other children.
  for (; i < kids.size() && kids[i]->getZOrder() < 0; ++i) collect(kids[i], pick, out);
  if (auto* l = dynamic_cast<Layer*>(n); l && pick(l)) {
    l->retain();
    out.push_back(l);
  }
  for (; i < kids.size(); ++i) collect(kids[i], pick, out);
}

// The layers front-most first (the reverse of draw order), retained.
std::vector<Layer*> gather(Node* root, bool (*pick)(Layer*)) {
  // The references taken in collect pass to the caller along with the reversed list, so every
  // gather needs a matching releaseAll.
  std::vector<Layer*> out;
  if (root) collect(root, pick, out);
  return {out.rbegin(), out.rend()};
}

void releaseAll(std::vector<Layer*>& v) {
  for (Layer* l : v) l->release();
  v.clear();
}

bool isClaimer(Layer* l) { return l->isTouchEnabled() && l->claimsTouches(); }
bool isTouchLayer(Layer* l) { return l->isTouchEnabled() && !l->claimsTouches(); }
bool isKeypadLayer(Layer* l) { return l->isKeypadEnabled(); }

}  // namespace

InputDispatcher::InputDispatcher() = default;

InputDispatcher::~InputDispatcher() { cancelAll(); }

void InputDispatcher::cancelAll() {
  std::map<int, Active> old;
  // The map is emptied before anything is released, so code that runs from a release finds no
  // half-released entries.
  old.swap(touches_);
  for (auto& [id, a] : old) {
    if (a.claimedBy) a.claimedBy->release();
    a.touch->release();
  }
}

void InputDispatcher::cancelEveryTouch() {
  // The points are copied out first because dispatch erases entries from the map while it works.
  std::vector<TouchPoint> down;
  for (const auto& [id, a] : touches_) down.push_back({id, a.touch->getLocationInView()});
  if (!down.empty()) dispatch(Phase::Cancelled, down);
}

void InputDispatcher::touchesBegan(const std::vector<TouchPoint>& p) {
  // A finger still held down here lost its lift (or its cancel) on the way: whoever holds it
  // hears it cancelled where it last was, so no menu keeps a claim that nothing will end.
  std::vector<TouchPoint> stale;
  // This pass only gathers; cancelling inside the loop would change the map for points not yet
  // looked at. Ids that are not down add nothing, so an ordinary begin goes straight to its own
  // dispatch.
  for (const TouchPoint& point : p) {
    if (auto it = touches_.find(point.id); it != touches_.end()) {
      stale.push_back({point.id, it->second.touch->getLocationInView()});
    }
  }
  if (!stale.empty()) dispatch(Phase::Cancelled, stale);
  dispatch(Phase::Began, p);
}
void InputDispatcher::touchesMoved(const std::vector<TouchPoint>& p) { dispatch(Phase::Moved, p); }
void InputDispatcher::touchesEnded(const std::vector<TouchPoint>& p) { dispatch(Phase::Ended, p); }
void InputDispatcher::touchesCancelled(const std::vector<TouchPoint>& p) {
  dispatch(Phase::Cancelled, p);
}

void InputDispatcher::dispatch(Phase phase, const std::vector<TouchPoint>& points) {
  Director& d = Director::shared();
  Scene* scene = d.runningScene();
  const bool live = scene && !d.isChangingScene();
  // The serial ties a touch to the scene showing when it began. It is read once, so a scene change
  // made by a callback does not alter how the rest of this event is sorted.
  const unsigned long long serial = d.sceneSerial();

  std::vector<Touch*> held;      // every touch of this event, retained while it is delivered
  std::vector<Touch*> unclaimed;  // for the layers
  std::vector<std::pair<Layer*, Touch*>> claimed;
  Event event;

  for (const TouchPoint& p : points) {
    if (phase == Phase::Began) {
      if (auto it = touches_.find(p.id); it != touches_.end()) {  // still down after its cancel
        if (it->second.claimedBy) it->second.claimedBy->release();
        it->second.touch->release();
        touches_.erase(it);
      }
      auto* t = new Touch(p.id, p.view);
      // The map keeps the reference that came with new, and the retain below is a second one for
      // held. A touch that begins while nothing can be delivered is still tracked, with serial 0,
      // so that its later moves and end find an entry.
      touches_[p.id] = {t, nullptr, live ? serial : 0};
      t->retain();
      held.push_back(t);
      continue;
    }
    auto it = touches_.find(p.id);
    if (it == touches_.end()) continue;
    Active& a = it->second;
    // The position is updated even when nobody will hear of it, so the stored point stays current
    // for a later cancel.
    a.touch->moveTo(p.view);
    if (!live || a.scene != serial) continue;
    a.touch->retain();
    held.push_back(a.touch);
    if (a.claimedBy) {
      // The claim in the map can be dropped by a callback during this event, so the list needs its
      // own reference to the menu.
      a.claimedBy->retain();
      claimed.push_back({a.claimedBy, a.touch});
    } else {
      unclaimed.push_back(a.touch);
    }
  }

  if (live && phase == Phase::Began && !held.empty()) {
    std::vector<Layer*> menus = gather(scene, isClaimer);
    for (Touch* t : held) {
      Layer* owner = nullptr;
      for (Layer* m : menus) {
        // The list was gathered before any claim ran, and an earlier claimTouch may have stopped
        // or disabled this menu, hence the fresh checks. The first menu to accept ends the search.
        if (m->isRunning() && m->isTouchEnabled() && m->claimTouch(t)) {
          owner = m;
          break;
        }
      }
      auto it = touches_.find(t->getId());
      // claimTouch may have cleared the map or put another touch under this id. Comparing pointers
      // is reliable because held keeps t alive, so its address cannot be reused. A touch that was
      // claimed but has lost its entry goes to nobody.
      if (owner && it != touches_.end() && it->second.touch == t) {
        owner->retain();
        it->second.claimedBy = owner;
      } else if (!owner) {
        unclaimed.push_back(t);
      }
    }
    releaseAll(menus);
  }

  for (auto& [m, t] : claimed) {
    if (m->isRunning()) {
      if (phase == Phase::Moved) m->claimedTouchMoved(t);
      if (phase == Phase::Ended) m->claimedTouchEnded(t);
      if (phase == Phase::Cancelled) m->claimedTouchCancelled(t);
    }
    // Released even when the menu has stopped running, to balance the retain made while sorting.
    m->release();
  }

  if (live && !unclaimed.empty()) {
    std::vector<Layer*> layers = gather(scene, isTouchLayer);
    for (Layer* l : layers) {
      if (!l->isRunning() || !l->isTouchEnabled()) continue;
      switch (phase) {
        case Phase::Began: l->ccTouchesBegan(unclaimed, &event); break;
        case Phase::Moved: l->ccTouchesMoved(unclaimed, &event); break;
        case Phase::Ended: l->ccTouchesEnded(unclaimed, &event); break;
        case Phase::Cancelled: l->ccTouchesCancelled(unclaimed, &event); break;
      }
    }
    releaseAll(layers);
  }

  // This runs even during a scene change, so a finger lifted in a fade does not stay in the map.
  // It comes after delivery because callbacks may still count or cancel the active touches, and an
  // entry they removed is simply passed over.
  if (phase == Phase::Ended || phase == Phase::Cancelled) {
    for (const TouchPoint& p : points) {
      auto it = touches_.find(p.id);
      if (it == touches_.end()) continue;
      if (it->second.claimedBy) it->second.claimedBy->release();
      it->second.touch->release();
      touches_.erase(it);
    }
  }
  // Last use of the touches: ended ones may be destroyed here, while those still down live on
  // through the map's reference.
  for (Touch* t : held) t->release();
}

void InputDispatcher::backKey() {
  Director& d = Director::shared();
  Scene* scene = d.runningScene();
  if (!scene || d.isChangingScene()) return;
  std::vector<Layer*> layers = gather(scene, isKeypadLayer);
  for (Layer* l : layers) {
    // Checked again for each layer, since an earlier handler may have removed it or switched its
    // keypad off.
    if (l->isRunning() && l->isKeypadEnabled()) l->keyBackClicked();
  }
  releaseAll(layers);
}

}  // namespace engine
