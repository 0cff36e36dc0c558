/*
 * Carries out the commands of a scripted play on the shared director and turns what happens into
 * text lines stamped with game time. Touches and host callbacks are wrapped as closures and passed
 * to handInput, while pictures and node dumps end in keepPicture and keepDump. Picking a node
 * draws on the set of nodes noted earlier, so noteShownNodes has to run before the pick that
 * should take it into account.
 */
#include "hosts/common/RunnerTarget.h"

#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDispatcher.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/PixelImage.h"
#include "hosts/desktop/GameEntry.h"
#include "hosts/desktop/NodePick.h"
#include "hosts/desktop/SceneDump.h"

namespace runner {

using desktop::TouchPhase;
using engine::Director;

namespace {

// Three decimals and a trailing space, so callers append directly: time 1.5 gives "1.500 ".
std::string stamp() {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f ", Director::shared().time());
  return buf;
}

}  // namespace

void RunnerTarget::touch(TouchPhase phase, engine::Vec2 design) {
  // Both values are captured by copy, and the conversion to view coordinates happens when the
  // closure runs, not when the touch is requested. Each phase uses touch id 0, so this path drives
  // a single finger.
  handInput([phase, design] {
    Director& d = Director::shared();
    const engine::Vec2 view = d.convertToUI(design);
    switch (phase) {
      case TouchPhase::Began: d.input().touchBegan(0, view); break;
      case TouchPhase::Moved: d.input().touchMoved(0, view); break;
      case TouchPhase::Ended: d.input().touchEnded(0, view); break;
      case TouchPhase::Cancelled: d.input().touchCancelled(0, view); break;
    }
  });
}

bool RunnerTarget::hostCallback(const std::string& name, const std::string& arg, std::string& error) {
  const desktop::GameEntry& g = desktop::gameEntry();
  std::string known;
  for (int i = 0; i < g.callbackCount; ++i) {
    if (name == g.callbacks[i].name) {
      // Captures by reference, so the closure is valid only until this call returns.
      handInput([&] { g.callbacks[i].deliver(arg); });
      return true;
    }
    known += std::string(known.empty() ? "" : ", ") + g.callbacks[i].name;
  }
  error = "no host callback \"" + name + "\" (the " + g.what + " has: " + known + ")";
  return false;
}

double RunnerTarget::frameInterval() const { return Director::shared().frameInterval(); }

bool RunnerTarget::screenshot(const std::string& path, std::string& error) {
  engine::Gles2Renderer* r = renderer();
  if (!r) {
    error = "nothing draws: no renderer";
    return false;
  }
  Director& d = Director::shared();
  engine::PixelImage img;
  // Draws the running scene afresh and reads the pixels before endFrame. The result is held in
  // `read` so that the frame is closed even when reading fails.
  r->beginFrame(d.winSize());
  if (engine::Scene* s = d.runningScene()) s->visit(*r, engine::Affine::identity());
  const bool read = r->readPixels(img);
  r->endFrame();
  if (!read) {
    error = "the frame could not be read back";
    return false;
  }
  if (!keepPicture(img, path, error)) return false;
  engine::log("screenshot %s", path.c_str());
  return true;
}

bool RunnerTarget::dump(const std::string& path, std::string& error) {
  const engine::Scene* s = Director::shared().runningScene();
  if (!s) {
    error = "no scene is running";
    return false;
  }
  return keepDump(desktop::dumpNodeTree(*s), path, error);
}

std::string RunnerTarget::sceneName() const {
  return desktop::sceneNameOf(Director::shared().runningScene());
}

bool RunnerTarget::pick(desktop::PickKind kind, std::uint64_t k, desktop::NodePick& out) const {
  const Director& d = Director::shared();
  // An empty set is passed as null, so "nothing noted" and "no nodes were shown" look the same to
  // pickNode.
  return d.runningScene() && desktop::pickNode(*d.runningScene(), d.winSize(), kind, k, out,
                                               shownBefore_.empty() ? nullptr : &shownBefore_);
}

void RunnerTarget::noteShownNodes() {
  shownBefore_.clear();
  if (const engine::Scene* s = Director::shared().runningScene()) desktop::shownNodes(*s, shownBefore_);
}

void RunnerTarget::eventLines(const std::string& kind, const std::string& details,
                              const std::function<void(const std::string&)>& write) const {
  const std::string t = stamp();
  write(t + kind + " " + details);
  const Director& d = Director::shared();
  // An event raised while the outgoing scene ticks gets a second line naming that scene, with the
  // same stamp. The null check matters because two null scenes would compare equal.
  if (showLeft_ && d.tickingScene() && d.tickingScene() == d.outgoingScene()) {
    write(t + "left " + desktop::sceneNameOf(d.outgoingScene()) + " " + kind + " " + details);
  }
}

std::string RunnerTarget::logLine(const std::string& line) { return stamp() + "log " + line; }

void RunnerTarget::reportSceneChange() {
  Director& d = Director::shared();
  // With no running scene the serial is not stored, so the change is still reported once a scene
  // runs.
  if (d.sceneSerial() == lastSceneSerial_ || !d.runningScene()) return;
  lastSceneSerial_ = d.sceneSerial();
  engine::emitEvent("scene", desktop::sceneNameOf(d.runningScene()));
}

bool RunnerTarget::goToBackground() {
  if (background_) return false;
  background_ = true;
  // Touches are cancelled before the application is told or the animation stops.
  Director::shared().input().cancelEveryTouch();
  if (engine::Application* app = engine::Application::sharedApplication()) {
    app->applicationDidEnterBackground();
  } else {
    Director::shared().stopAnimation();
  }
  return true;
}

bool RunnerTarget::comeToForeground() {
  // Does nothing unless background_ is set, so repeated calls resume only once.
  if (!background_) return false;
  background_ = false;
  if (engine::Application* app = engine::Application::sharedApplication()) {
    app->applicationWillEnterForeground();
  } else {
    Director::shared().startAnimation();
  }
  return true;
}

}  // namespace runner
