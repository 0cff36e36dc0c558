// Where each place of the game leads: the one table of scenes that the map, the settings panel's
// home/previous/next, the back keys and the next buttons ask, so no scene names another. Tests may
// put a stand-in in place of any entry. Game thread only.
#pragma once

namespace engine {
class Scene;
}

/// The places a scene can lead to. The activities carry their `whichLevel` number.
enum class Route : int {
  Bath = 1,
  BeachSpa = 2,
  Pool = 3,
  MakeOver = 4,
  DressUp = 5,
  Map,
  Title,
  DanceParty,
};

namespace SceneRoutes {

using SceneMaker = engine::Scene* (*)();

/// Builds the scene of `route` (null if it fails to build).
engine::Scene* scene(Route route);
/// Builds the scene of activity `whichLevel` (1 bath ... 5 dress-up); null for any other number.
engine::Scene* activity(int whichLevel);
/// The activity the panel's next (or previous) button leads to from `whichLevel`; 0 for none
/// (next of the dress-up, previous of the bath, or no activity).
int nextLevel(int whichLevel);
int previousLevel(int whichLevel);

/// Builds `route` and fades to it over `fadeSeconds` (0: at once). False if nothing was built.
bool go(Route route, float fadeSeconds);

/// Replaces the scene of `route` (tests' stand-ins); null puts the game's own back.
void replace(Route route, SceneMaker maker);
/// Puts every entry back to the game's own scene.
void restoreAll();

}  // namespace SceneRoutes
