// The skeleton viewer (--view-skeleton FILE.json [--atlas FILE.atlas] [--animation NAME]): shows one
// skeleton centred and scaled to fit the screen, and plays the named animation in a loop or, without
// one, every animation in turn. The animation names go to the events stream ("skeleton" events).
// Scriptable and screenshotable like any scene of the desktop host.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/Events.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonNode.h"
#include "hosts/desktop/Viewers.h"

namespace desktop {
namespace {

// The skeleton's setup box fills this much of the screen's width or height, whichever comes first.
constexpr float kFill = 0.8f;
// An animation with no length (a pose) is shown this long before the next one.
constexpr float kPoseSeconds = 1.0f;

class SkeletonViewerScene : public engine::Scene {
 public:
  const char* kindName() const override { return "SkeletonViewer"; }

  bool show(const std::string& json, const std::string& atlas, const std::string& animation) {
    skeleton_ = engine::SkeletonNode::create(json, atlas, 1);
    if (skeleton_->isEmpty()) return false;  // the node logged why
    fit();
    addChild(skeleton_);

    names_ = skeleton_->animationNames();
    std::string list;
    for (const std::string& n : names_) list += (list.empty() ? "\"" : " \"") + n + "\"";
    engine::emitEvent("skeleton", "animations " + std::to_string(names_.size()) + (list.empty() ? "" : " ") + list);
    if (!animation.empty()) {
      if (skeleton_->findAnimation(animation)) {
        skeleton_->setAnimation(0, animation, true);
        engine::emitEvent("skeleton", "play \"" + animation + "\" loop");
        return true;
      }
      engine::log("skeleton viewer: \"%s\" has no animation \"%s\"; playing each in turn", json.c_str(),
                  animation.c_str());
    }
    if (!names_.empty()) {
      playNext();
      schedule(&SkeletonViewerScene::advance, 0);
    }
    return true;
  }

 private:
  // Centres the setup pose's box on the screen, scaled to fill kFill of it.
  void fit() {
    engine::Size design = getContentSize();
    if (design.width <= 0 || design.height <= 0) design = {1024, 768};
    engine::Rect box = skeleton_->skeletonBounds();
    float scale = 1;
    if (box.size.width > 0 && box.size.height > 0) {
      scale = std::min(design.width * kFill / box.size.width, design.height * kFill / box.size.height);
    }
    skeleton_->setScale(scale);
    skeleton_->setPosition(design.width / 2 - box.midX() * scale, design.height / 2 - box.midY() * scale);
  }

  void playNext() {
    const std::string& name = names_[next_];
    next_ = (next_ + 1) % names_.size();
    skeleton_->setToSetupPose();
    skeleton_->setAnimation(0, name, false);
    shownFor_ = 0;
    engine::emitEvent("skeleton", "play \"" + name + "\"");
  }

  // Every frame: once the current animation has played through (a pose: after kPoseSeconds), the next.
  void advance(float dt) {
    shownFor_ += dt;
    const engine::skel::TrackEntry* e = skeleton_->getCurrent(0);
    bool done = !e || (e->animation->duration > 0 ? e->complete() : shownFor_ >= kPoseSeconds);
    if (done) playNext();
  }

  engine::SkeletonNode* skeleton_ = nullptr;  // a child
  std::vector<std::string> names_;
  size_t next_ = 0;
  float shownFor_ = 0;
};

// A path typed on the command line is read from where it points; any other name is an asset.
std::string resolved(const std::string& file) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) return std::filesystem::absolute(file, ec).string();
  return file;
}

}  // namespace

engine::Scene* makeSkeletonViewer(const ViewerRequest& request) {
  if (request.file.empty()) {
    engine::log("skeleton viewer: no skeleton file given");
    return nullptr;
  }
  std::string json = resolved(request.file);
  std::string atlas = request.atlas;
  if (atlas.empty()) {  // the atlas beside the skeleton, with the same stem
    atlas = request.file;
    size_t dot = atlas.find_last_of('.');
    size_t slash = atlas.find_last_of('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) atlas.erase(dot);
    atlas += ".atlas";
  }
  atlas = resolved(atlas);
  auto* scene = engine::make<SkeletonViewerScene>();
  if (!scene || !scene->show(json, atlas, request.animation)) {
    engine::log("skeleton viewer: \"%s\" cannot be shown", request.file.c_str());
    return nullptr;
  }
  return scene;
}

}  // namespace desktop
