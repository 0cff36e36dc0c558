/*
 * Maps each route to the function that builds its scene, and switches scenes by route. Lookups
 * read a changeable table filled from the fixed list kRoutes, so a maker swapped in by replace()
 * is used from the next lookup on, while the list keeps the original to go back to. Activity
 * numbers are route values, which lets the stepping functions work on plain integers.
 */
#include "shell/SceneRoutes.h"

#include <array>
#include <cstddef>

#include "bath/BathView.h"
#include "beachspa/Princess_Phase3.h"
#include "dressup/DressUp.h"
#include "engine/core/Director.h"
#include "makeover/MakeOverView.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"
#include "party/DancePartyView.h"
#include "pool/Pool_View.h"

// The only file of the game that knows every scene: everything else asks it by route.
namespace {

// Holds only while DanceParty has the highest value in Route; a route numbered above it would be
// rejected by the range checks below.
constexpr std::size_t kRouteCount = static_cast<std::size_t>(Route::DanceParty) + 1;

struct RouteDef {
  Route route;
  SceneRoutes::SceneMaker maker;
};
constexpr RouteDef kRoutes[] = {
    {Route::Bath,       &BathView::scene},
    {Route::BeachSpa,   &Princess_Phase3::scene},
    {Route::Pool,       &Pool_View::scene},
    {Route::MakeOver,   &MakeOverView::scene},
    {Route::DressUp,    &DressUp::scene},
    {Route::Map,        &LevelScreen::scene},
    {Route::Title,      &MainScreen::scene},
    {Route::DanceParty, &DancePartyView::scene},
};

// The panel's previous and next buttons step through the activities 1 to 5, without wrapping.
constexpr int kFirstLevel = static_cast<int>(Route::Bath);
constexpr int kLastLevel = static_cast<int>(Route::DressUp);

// Filled on the first call. The empty braces start each slot as null, so a route without a row in
// kRoutes has no maker.
std::array<SceneRoutes::SceneMaker, kRouteCount>& table() {
  static std::array<SceneRoutes::SceneMaker, kRouteCount> t = [] {
    std::array<SceneRoutes::SceneMaker, kRouteCount> init{};
    for (const RouteDef& d : kRoutes) init[static_cast<std::size_t>(d.route)] = d.maker;
    return init;
  }();
  return t;
}

SceneRoutes::SceneMaker ownMaker(Route route) {
  for (const RouteDef& d : kRoutes) {
    if (d.route == route) return d.maker;
  }
  return nullptr;
}

bool isLevel(int whichLevel) { return whichLevel >= kFirstLevel && whichLevel <= kLastLevel; }

}  // namespace

namespace SceneRoutes {

engine::Scene* scene(Route route) {
  const auto i = static_cast<std::size_t>(route);
  // A negative route turns into a huge unsigned number, so this one comparison rejects both ends.
  if (i >= kRouteCount || !table()[i]) return nullptr;
  return table()[i]();
}

engine::Scene* activity(int whichLevel) {
  return isLevel(whichLevel) ? scene(static_cast<Route>(whichLevel)) : nullptr;
}

int nextLevel(int whichLevel) {
  // 1 gives 2 and 4 gives 5; 5, the last, gives 0, as does a number outside 1 to 5.
  return isLevel(whichLevel) && whichLevel < kLastLevel ? whichLevel + 1 : 0;
}

int previousLevel(int whichLevel) {
  return isLevel(whichLevel) && whichLevel > kFirstLevel ? whichLevel - 1 : 0;
}

bool go(Route route, float fadeSeconds) {
  // The new scene is built before the director is told, so a failed lookup leaves the running
  // scene in place.
  engine::Scene* next = scene(route);
  if (!next) return false;
  engine::Director::shared().replaceScene(next, fadeSeconds);
  return true;
}

void replace(Route route, SceneMaker maker) {
  const auto i = static_cast<std::size_t>(route);
  if (i >= kRouteCount) return;
  // A null maker puts the route's own one from kRoutes back.
  table()[i] = maker ? maker : ownMaker(route);
}

void restoreAll() {
  for (const RouteDef& d : kRoutes) table()[static_cast<std::size_t>(d.route)] = d.maker;
}

}  // namespace SceneRoutes
