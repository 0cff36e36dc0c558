// What the runner drives in every host: the running game behind the script commands (touches in
// design units, host callbacks, screenshots and dumps, node picks, the running scene's name) and
// the events stream's lines. The desktop and the browser host derive from it and add only their
// own window, input and where a script's files go. Main (game) thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>

#include "hosts/desktop/Script.h"

namespace engine {
class Gles2Renderer;
class Node;
struct PixelImage;
}

namespace runner {

class RunnerTarget : public desktop::ScriptTarget {
 public:
  // ScriptTarget
  void touch(desktop::TouchPhase phase, engine::Vec2 design) override;
  bool hostCallback(const std::string& name, const std::string& arg, std::string& error) override;
  double frameInterval() const override;
  /// Draws the state as it is now (time does not advance) and keeps it as a PNG.
  bool screenshot(const std::string& path, std::string& error) override;
  bool dump(const std::string& path, std::string& error) override;
  std::string sceneName() const override;
  bool pick(desktop::PickKind kind, std::uint64_t k, desktop::NodePick& out) const override;
  void noteShownNodes() override;
  void showLeftScenes() override { showLeft_ = true; }

 protected:
  /// What a screenshot draws with; null where nothing draws.
  virtual engine::Gles2Renderer* renderer() const = 0;
  /// Keeps a screenshot's picture under the name the script gave; false with `error`.
  virtual bool keepPicture(const engine::PixelImage& picture, const std::string& path,
                           std::string& error) = 0;
  /// Keeps a dump's JSON text under the name the script gave; false with `error`.
  virtual bool keepDump(const std::string& json, const std::string& path, std::string& error) = 0;
  /// Hands input to the game; a host that measures frames counts its time in the next frame (a
  /// tap may build a scene).
  virtual void handInput(const std::function<void()>& deliver) { deliver(); }

  /// The events stream's lines for one event, each without its line end, stamped with the game
  /// time: "T kind details", and once left lines are asked for, what a fading-out scene does again
  /// as "T left NAME kind details" (a left scene should leave nothing behind).
  void eventLines(const std::string& kind, const std::string& details,
                  const std::function<void(const std::string&)>& write) const;
  /// A log line as the events stream says it: "T log LINE".
  static std::string logLine(const std::string& line);
  /// "scene NAME" on the events stream when another scene runs than at the last call.
  void reportSceneChange();
  /// The game goes to the background (every touch cancelled, the application told); false when
  /// it already was there.
  bool goToBackground();
  /// And comes back; false when it was not in the background.
  bool comeToForeground();
  bool inBackground() const { return background_; }

 private:
  bool showLeft_ = false;
  bool background_ = false;
  std::unordered_set<const engine::Node*> shownBefore_;  // noteShownNodes(), for Target picks
  unsigned long long lastSceneSerial_ = 0;
};

}  // namespace runner
