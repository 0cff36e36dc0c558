/*
 * Looks a viewer up by exact option text; a found entry may still hold a null factory when
 * unbuilt.
 */
#include "hosts/desktop/Viewers.h"

namespace desktop {

const ViewerEntry* findViewer(const std::string& option) {
  static const ViewerEntry kViewers[] = {
      {"--view-skeleton", &makeSkeletonViewer},
      {"--view-particles", &makeParticleViewer},
  };
  for (const ViewerEntry& v : kViewers) {
    if (option == v.option) return &v;
  }
  return nullptr;
}

}  // namespace desktop
