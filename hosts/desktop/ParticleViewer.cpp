// The particle viewer (--view-particles FILE.plist): plays one particle description at the centre
// of the screen and starts it again whenever it has ended, so that an artist can watch a burst
// over and over. Scriptable and screenshotable like any scene of the desktop host.
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "hosts/desktop/Viewers.h"

namespace desktop {
namespace {

class ParticleViewerScene : public engine::Scene {
 public:
  const char* kindName() const override { return "ParticleViewer"; }

  bool show(const std::string& file) {
    system_ = engine::ParticleSystem::create(file);
    if (!system_->isLoaded()) return false;  // the system logged why
    engine::Size design = getContentSize();
    if (design.width <= 0 || design.height <= 0) design = {1024, 768};
    system_->setPosition(design.width / 2, design.height / 2);
    addChild(system_);
    schedule(&ParticleViewerScene::restartWhenDone, 0);
    return true;
  }

 private:
  // A burst with a finite duration ends with its last particle; then it plays again from the start.
  void restartWhenDone(float) {
    if (system_->isFinished()) system_->resetSystem();
  }

  engine::ParticleSystem* system_ = nullptr;  // a child
};

}  // namespace

engine::Scene* makeParticleViewer(const ViewerRequest& request) {
  if (request.file.empty()) {
    engine::log("particle viewer: no particle description given");
    return nullptr;
  }
  // A path typed on the command line is read from where it points; any other name is an asset.
  std::string file = request.file;
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) file = std::filesystem::absolute(file, ec).string();
  auto* scene = engine::make<ParticleViewerScene>();
  if (!scene || !scene->show(file)) {
    engine::log("particle viewer: \"%s\" cannot be shown", request.file.c_str());
    return nullptr;
  }
  return scene;
}

}  // namespace desktop
