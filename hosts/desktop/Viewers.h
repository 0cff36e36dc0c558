// Viewers for artists' files: the desktop executable shows one skeleton or particle description
// instead of the game (--view-skeleton, --view-particles). Each viewer lives in its own source
// file in this folder and defines the function declared here; main thread only.
#pragma once
#include <string>

namespace engine {
class Scene;
}

namespace desktop {

struct ViewerRequest {
  std::string file;       // the .json skeleton or .plist particle description
  std::string atlas;      // --atlas (skeletons; "" = the .json's name with .atlas)
  std::string animation;  // --animation (skeletons; "" = the viewer's choice)
};

/// Builds the scene that shows the request's file, or null after logging why.
using ViewerFactory = engine::Scene* (*)(const ViewerRequest&);

// Defined by SkeletonViewer.cpp and ParticleViewer.cpp (weak references: a build without one of
// them reports that viewer as missing instead of failing to link).
engine::Scene* makeSkeletonViewer(const ViewerRequest& request) __attribute__((weak));
engine::Scene* makeParticleViewer(const ViewerRequest& request) __attribute__((weak));

struct ViewerEntry {
  const char* option;  // the command-line option that asks for it
  ViewerFactory make;  // null while the viewer is not built
};

/// The viewers by option, in a fixed table.
const ViewerEntry* findViewer(const std::string& option);

}  // namespace desktop
