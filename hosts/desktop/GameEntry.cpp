// The game's entry: the same C++ entry points the Android library's JNI functions forward to.
#include "hosts/desktop/GameEntry.h"

#include <string>

#include "shell/GameGlobals.h"
#include "shell/HostEntry.h"
#include "shell/SceneRoutes.h"

namespace desktop {
namespace {

void scaleMyView(const std::string& arg) { hostScaleMyView(arg.c_str()); }
void adAvailable(const std::string&) { hostAdColonyAdAvailable(); }
void videoShown(const std::string&) { hostAdColonyVideoShown(); }

constexpr HostCallback kCallbacks[] = {
    {"ScaleMyView", &scaleMyView},
    {"isAdColonyAdAvailable", &adAvailable},
    {"AdColonyVideoShown", &videoShown},
};

// --start PLACE for development: the places by name, and the `whichLevel` each one stands for (the
// party belongs to the beach spa). "party:N" is the party after a spa visit that chose lights and
// tub design N.
struct Place {
  const char* name;
  Route route;
  int whichLevel;  // 0: left as it is
};
constexpr Place kPlaces[] = {
    {"title", Route::Title, 0},     {"map", Route::Map, 0},           {"bath", Route::Bath, 1},
    {"beach-spa", Route::BeachSpa, 2}, {"pool", Route::Pool, 3},      {"makeover", Route::MakeOver, 4},
    {"dress-up", Route::DressUp, 5}, {"party", Route::DanceParty, 2},
};

bool startAt(const std::string& place) {
  std::string name = place;
  int choice = 0;
  if (const size_t colon = place.find(':'); colon != std::string::npos) {
    name = place.substr(0, colon);
    const std::string n = place.substr(colon + 1);
    if (name != "party" || n.size() != 1 || n[0] < '0' || n[0] > '3') return false;
    choice = n[0] - '0';
  }
  for (const Place& p : kPlaces) {
    if (name != p.name) continue;
    if (p.whichLevel != 0) whichLevel = p.whichLevel;
    if (p.route == Route::DanceParty) topLightNo = choice;
    return SceneRoutes::go(p.route, 0);
  }
  return false;
}

// Every scene: the title, the map, then each activity from its place on the map and back (the
// back key answers 2 s after a scene starts). The dance party is reached only by finishing the
// beach spa, so the tour does not show it (`--start party` begins there).
constexpr const char* kTour = R"(
wait 3
screenshot 01-main-screen.png
tap 415 140          # play
wait 3
screenshot 02-level-screen.png
tap 183 227          # the bathtub: bath
wait 4
screenshot 03-bath.png
back
wait 3
tap 538 439          # the pool in the middle: beach spa
wait 6
screenshot 04-beach-spa.png
back
wait 3
tap 698 605          # the beach: pool
wait 6
screenshot 05-pool.png
back
wait 3
tap 816 189          # the makeover building
wait 4
screenshot 06-makeover.png
back
wait 3
tap 155 612          # the dress-up building
wait 4
screenshot 07-dress-up.png
back
wait 3
screenshot 08-level-screen-again.png
back
wait 3
screenshot 09-main-screen-again.png
)";

}  // namespace

const GameEntry& gameEntry() {
  static const GameEntry entry{"game", &rendererStart, kCallbacks,
                               static_cast<int>(sizeof kCallbacks / sizeof kCallbacks[0]), kTour,
                               &startAt};
  return entry;
}

}  // namespace desktop
