// The frame every screen of the game is built on: the analytics hit, stopping leftover effects, the
// host notice, the back key after 2 s, the seam where activities add their particle and panel
// layers, the banner squeeze (at once at start, animated when the host changes it), the touch point
// in the layer's own space and the activities' back key. Each scene configures it with its numbers.
// Game thread only.
#pragma once
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Layer.h"

class GoogleAnalytics;

/// Which kind of screen a scene tells the host it is when it is built.
enum class HostNotice {
  None,         // the main screen: it reports itself 1.5 s later, from its own timer
  LevelScreen,  // not the home screen
  Activity,     // not the home screen, and the more-games button hidden
};

struct FrameConfig {
  const char* analyticsName;  // the screen name of the analytics hit
  bool stopsEffects = true;   // every scene but the level screen silences what the last one left
  HostNotice notice = HostNotice::Activity;
  bool resetsDressUpChoices = false;  // main screen, bath, pool and beach spa
};

/// Seconds after a scene is built before its back key answers.
inline constexpr float kBackKeyDelay = 2.0f;
/// The squeeze animation's length, in seconds.
inline constexpr float kSqueezeSeconds = 0.5f;
/// The round fade between scenes, in seconds.
inline constexpr float kSceneFadeSeconds = 1.5f;

class SceneFrame : public engine::Layer {
 public:
  const char* kindName() const override { return "SceneFrame"; }

  /// Applies the current squeeze at once: anchor at the top edge for a positive ScalePixels, at the
  /// bottom edge for a negative one; vertical scale |ScalePixels| / 100.
  void ScaleMyView_Init();
  /// Every frame: applies a squeeze the host sent since the last frame, as a 0.5 s scale.
  void ScaleMyView(float dt = 0);
  /// The back key comes on (scheduled 2.0 s after init). Scenes that also switch touch on here
  /// override it.
  virtual void setKeyPadTouch(float dt = 0);

  /// The last touch, in this layer's own space (design units while unsqueezed).
  engine::Vec2 touchLocation() const { return touchLocation_; }

 protected:
  /// The start of every scene's init(): the engine layer, the analytics hit, silencing effects, the
  /// host notice, the delayed back key and the activities' layers. False if the layer fails.
  bool initFrame(const FrameConfig& config);
  /// Where activities add their particle layer and settings panel (and keep them in their globals).
  virtual void addPlayLayers() {}
  /// The end of every scene's init(): the squeeze at once, then the per-frame squeeze check.
  void finishFrame();

  /// Takes one touch of the set, converts it into this layer's space and keeps it as the last touch.
  engine::Vec2 recordTouch(const std::vector<engine::Touch*>& touches);

  /// The back key of an activity: silence, fade to the level screen, cancel this scene's timers
  /// (unless `keepTimers`: the pool's stay scheduled until the fade removes it, though like every
  /// left scene's they no longer run), touch and back key off.
  void activityBackKey(bool keepTimers = false);

  GoogleAnalytics* analytics_ = nullptr;
  engine::Vec2 touchLocation_;
};

/// The layout factors of the design space: 1 across and up at the 1024 × 768 design size.
float POSX();
float POSY();

/// `create()` for scene and overlay classes: a new layer after a successful init(), else null.
template <class T>
T* createFrameLayer() {
  return engine::make<T>();
}

/// `scene()` for scene classes: an empty scene holding the class's layer (nothing when init fails).
template <class T>
engine::Scene* frameScene() {
  engine::Scene* scene = engine::Scene::create();
  if (T* layer = T::create()) scene->addChild(layer);
  return scene;
}
