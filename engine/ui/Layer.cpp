/*
 * Sizes a layer to the director's window size and gives its touch and back-key callbacks empty
 * defaults, except that a cancel is passed on as an end.
 */
#include "engine/ui/Layer.h"

#include "engine/core/Director.h"

namespace engine {

Layer::Layer() {
  anchor_ = {0.5f, 0.5f};
  // Position then names the bottom-left corner despite the centred anchor.
  ignoreAnchor_ = true;
  contentSize_ = Director::shared().winSize();
}

Layer* Layer::create() { return make<Layer>(); }

bool Layer::init() {
  setContentSize(Director::shared().winSize());
  return true;
}

void Layer::ccTouchesBegan(const std::vector<Touch*>&, Event*) {}
void Layer::ccTouchesMoved(const std::vector<Touch*>&, Event*) {}
void Layer::ccTouchesEnded(const std::vector<Touch*>&, Event*) {}
void Layer::ccTouchesCancelled(const std::vector<Touch*>& touches, Event* event) {
  ccTouchesEnded(touches, event);
}
void Layer::keyBackClicked() {}

}  // namespace engine
