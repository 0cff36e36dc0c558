// The game's entry: the same C++ entry points the Android library's JNI functions forward to.
#include "hosts/desktop/GameEntry.h"

#include "shell/HostEntry.h"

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

// Every scene: the title, the map, then each activity from its place on the map and back (the
// back key answers 2 s after a scene starts). The dance party is reached only by finishing the
// beach spa, so the tour does not show it.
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
                               static_cast<int>(sizeof kCallbacks / sizeof kCallbacks[0]), kTour};
  return entry;
}

}  // namespace desktop
