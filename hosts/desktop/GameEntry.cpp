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
// back key answers 2 s after a scene starts). The dance party is entered only from the beach spa's
// next button, so the tour plays the spa through, step by step, and goes on to the party.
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
tap 790 235          # the tap, closed once the tub is full
wait 2.5
tap 790 235
wait 4
down 909 159         # a hair colour, its brush over her hair
moveto 600 480 20
wait 10
down 121 361         # the shower over her head
moveto 400 470 10
rub 400 470 4 150
up 400 470
wait 1.5
down 179 348         # the towel over her face
moveto 568 370 10
rub 568 370 4 130
up 568 370
wait 2
down 324 189         # a mask colour, its brush over her face
moveto 520 440 20
wait 10
down 121 361
moveto 400 470 10
rub 400 470 4 150
up 400 470
wait 1.5
down 179 348
moveto 568 370 10
rub 568 370 4 130
up 568 370
wait 4
tap 904 316          # lights, a tub design and a snack
wait 1
tap 901 230
wait 3.5
tap 912 161
wait 2
screenshot 05-beach-spa-decorated.png
down 362 202         # a piece of the snack to her mouth
moveto 575 370 20
wait 1
up 575 370
wait 2
tap 120 120          # the next button: the dance party
wait 6
screenshot 06-dance-party.png
tap 950 270          # the radio: the dancing lights
wait 2.5
screenshot 07-dance-party-lights.png
wait 4
back
wait 3
tap 698 605          # the beach: pool
wait 6
screenshot 08-pool.png
back
wait 3
tap 816 189          # the makeover building
wait 4
screenshot 09-makeover.png
back
wait 3
tap 155 612          # the dress-up building
wait 4
screenshot 10-dress-up.png
back
wait 3
screenshot 11-level-screen-again.png
back
wait 3
screenshot 12-main-screen-again.png
)";

}  // namespace

const GameEntry& gameEntry() {
  static const GameEntry entry{"game", &rendererStart, kCallbacks,
                               static_cast<int>(sizeof kCallbacks / sizeof kCallbacks[0]), kTour,
                               &startAt, "manifest.json"};
  return entry;
}

}  // namespace desktop
