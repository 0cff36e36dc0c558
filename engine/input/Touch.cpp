/*
 * The window point is what is stored; scene positions are computed on each call with the
 * director's current conversion.
 */
#include "engine/input/Touch.h"

#include "engine/core/Director.h"

namespace engine {

Vec2 Touch::getLocation() const { return Director::shared().convertToGL(view_); }
Vec2 Touch::getPreviousLocation() const { return Director::shared().convertToGL(previous_); }
Vec2 Touch::getStartLocation() const { return Director::shared().convertToGL(start_); }

}  // namespace engine
