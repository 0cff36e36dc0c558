// Tool play: the tools of an activity that a child takes one at a time, tested in the scene's touch
// order. A lit tool (opacity 255) breathes and can be taken, a dimmed one (150) cannot; a taken tool
// rides a fixed lift above the finger and works while its box meets its target (one notch per move
// event, progress kept in the opacity of what is rubbed on or off), then calls the scene's completion
// member; one let go short of its work glides home, keeping its progress, with touch off until it is
// back. Also the hand pointer with its stops and bob, the scene's current tool noise and the work
// ticks of timer-driven tools. The scene owns one and keeps its members as the entry points. Game
// thread only.
//
// Sections: the tables · configuring · touches · lit and dimmed · pointer · tool noise · work ticks
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "components/MoodFamily.h"
#include "components/SceneTimer.h"
#include "engine/core/Types.h"

namespace engine {
class FiniteTimeAction;
class Layer;
class Node;
class Sprite;
}  // namespace engine
class SettingPanel;

class ToolPlay {
 public:
  // --- the tables ------------------------------------------------------------------------------

  /// What a taken tool does while the finger moves.
  enum class Work {
    None,  ///< only the scene's `moved` (the bath's shower, which rinses by work ticks)
    Drop,  ///< the first move over the target finishes it; it is no longer held
    Rub,   ///< one notch per move over the target (every move when it has none) until done
    Hold,  ///< every move over the target works; the completion member once, after `doneDelay`
  };

  /// Progress kept in the opacity of pictures: a notch moves each of them by `step` (within 0–255)
  /// and the work is done once the first has moved `count` from `from` (201 notches up from 0
  /// finish the bath's mask; 255 down from 255 rinse it).
  struct Notches {
    std::vector<engine::Sprite*> pictures;
    int from = 0;
    int step = 1;
    int count = 0;
    /// One notch; true on the notch that finishes the work.
    bool notch() const;
    bool reached() const;
  };

  /// A node that follows the finger beside the carried tool (a spray, the jet whose box works).
  struct Rider {
    engine::Node* node = nullptr;
    engine::Vec2 offset;  ///< from the finger, design units
    bool onTake = false;  ///< placed already when the tool is taken
  };

  /// One entry of the touch order: a tool, or a touch area or switch that is not carried.
  struct Tool {
    int id = 0;                      ///< the scene's name for it
    engine::Sprite* icon = nullptr;  ///< its box is touched; taken only while lit unless !needsLit
    bool needsLit = true;
    std::function<bool()> may;       ///< a further condition for taking it (none: always)
    const char* reaction = nullptr;  ///< the princess's pick-up reaction (none: no reaction)
    MoodFamily::Play how = MoodFamily::Play::OnceThenIdle;
    bool tapSound = true;            ///< "tap button.mp3" on taking it
    const char* noise = nullptr;     ///< looping tool noise from the take (the current noise stops first)
    bool quietOnRelease = false;     ///< the release stops the tool noise
    bool endsOrder = false;          ///< once taken, no later entry is tested (an else-if order)

    // Carrying.
    engine::Node* carried = nullptr;      ///< what follows the finger (null: nothing is carried)
    engine::Vec2 lift;                    ///< carried at the finger + lift, design units
    int carriedZ = 0;
    float carriedScale = 1;               ///< of the design scale, while the icon itself is carried
    const char* carriedPicture = nullptr; ///< the icon shows this while carried, its own once back
    bool swap = false;                    ///< the icon hides while `carried` (another node) shows
    bool placeOnTake = false;             ///< carried node placed, swapped and pointer hidden at the take
    std::vector<Rider> riders;

    // Work.
    Work work = Work::None;
    engine::Node* worker = nullptr;  ///< whose box meets the target (null: the carried node)
    engine::Node* target = nullptr;  ///< the target's box, or else
    engine::Rect targetRect{};       ///< a fixed rectangle in design units
    bool hasTarget = true;           ///< false: a rub works on every move, anywhere
    Notches notches;                 ///< a rub's progress

    // Going home.
    engine::Vec2 home;        ///< design units: where the carried node glides back to (may change)
    bool returns = true;      ///< false: a release neither glides nor switches touch off (`released` does it)
    /// The way home (none: a linear move in the return time); also used by putAway.
    std::function<engine::FiniteTimeAction*(engine::Vec2 to)> glide;
    int homeZ = -1;           ///< z-order once back (-1: it keeps the carried one)
    float pulse = 1;          ///< breathing scale while lit, of its rest scale
    bool breathes = true;     ///< false: a touch area, whose size stays whatever it was given
    float restScale = 1;      ///< the icon's scale at rest and dimmed, of the design scale
    bool pointerBack = true;  ///< the pointer shows again once the tool is back

    // The scene's own part.
    std::function<void(engine::Vec2)> taken;  ///< after the reaction, tap sound and noise
    std::function<void(engine::Vec2)> moved;  ///< after carrying, before the work
    std::function<void()> working;            ///< each move over the target (a rub: before its notch)
    std::function<void()> finished;           ///< the drop, the last notch: before the completion member
    std::function<void()> released;           ///< an unfinished release, after the glide has started
    SceneTimer done;                          ///< the completion member
    float doneDelay = 0;                      ///< 0: called at once
  };

  struct Config {
    int lit = 255;
    int dimmed = 150;
    float pulseTime = 1.0f;       ///< seconds each way of a lit tool's breathing
    float returnTime = 0.5f;      ///< the glide home, and touch off for as long
    engine::Vec2 bob{-15, 17};    ///< the pointer's bob, design units (mirrored: x turned)
    float bobTime = 0.5f;         ///< seconds each way
  };

  /// The member a tool's completion calls, bound like every timer of the scene.
  template <class T>
  static SceneTimer member(T* scene, void (T::*m)(float)) {
    SceneTimer t;
    t.bind(scene, m);
    return t;
  }

  // --- configuring -----------------------------------------------------------------------------

  /// The scene's touch-enable member and the member that finishes a return (`toolresetEffect`).
  template <class T>
  void bind(T* scene, void (T::*touchEnable)(float), void (T::*returned)(float)) {
    scene_ = scene;
    touchEnable_.bind(scene, touchEnable);
    returned_.bind(scene, returned);
  }
  /// The mood that reacts to a take, the panel hidden while a tool is carried, the hand pointer.
  void configure(const Config& c, MoodFamily* mood, SettingPanel* panel, engine::Sprite* pointer);
  /// Adds the next entry of the touch order.
  void add(Tool t);
  Tool& tool(int id);
  const Tool& tool(int id) const;

  // --- touches ---------------------------------------------------------------------------------

  /// Takes every entry whose box holds `p` and that may be taken, in the touch order.
  void touchBegan(engine::Vec2 p);
  /// Carries each held tool to `p` and does its work.
  void touchMoved(engine::Vec2 p);
  /// The finger lifts (or its touch is cancelled): every held tool is let go, an unfinished one
  /// glides home keeping its progress.
  void release();
  /// The glide home of the last tool let go, with touch off until it is back (`toolTouchEnd`).
  void glideHome();
  /// The tool is back (`toolresetEffect`): icon, z-order and pointer as before, breathing again.
  void finishReturn();
  bool held(int id) const;
  /// The tool's work ended elsewhere: it is no longer held, nothing glides.
  void letGo(int id);
  /// Whether the tool's worker box meets its target now.
  bool overTarget(int id) const;

  // --- lit and dimmed --------------------------------------------------------------------------

  bool lit(int id) const;
  /// Opacity 255 and breathing.
  void light(int id);
  /// The breathing of a lit tool (restarted from where its scale stands).
  void pulse(int id);
  /// Actions stopped, design scale, opacity 150.
  void dim(int id);
  /// Work done: dimmed, icon shown again, the carried node glides home and takes its home z-order.
  /// A carried icon with a way home of its own keeps its scale for that way to change (no jump).
  void putAway(int id);

  // --- pointer ---------------------------------------------------------------------------------

  /// Shows the hand pointer at `at` (design units) and bobs it there, mirrored or not.
  void pointAt(engine::Vec2 at, bool mirrored);
  engine::Sprite* pointer() const { return pointer_; }

  // --- tool noise ------------------------------------------------------------------------------

  /// The scene's current tool noise: stops the one playing, starts `file`.
  void startNoise(const char* file, bool loop);
  void stopNoise();
  /// Its id, for the guarded noises that take its place (NoiseGuard::rub).
  unsigned* noise() { return &noise_; }

  // --- work ticks ------------------------------------------------------------------------------

  /// The member one work tick calls, every `interval` seconds of each tick started.
  template <class T>
  void bindTick(T* scene, void (T::*member)(), float interval) {
    tick_ = [scene, member] { (scene->*member)(); };
    tickInterval_ = interval;
  }
  /// One more tick running on `host` (each one calls the member every interval, forever).
  void startTick(engine::Node* host) const;
  /// Stops every action of `host`, its ticks with them.
  static void stopTicks(engine::Node* host);
  static constexpr int kTickTag = 7002;
  static constexpr int kPulseTag = 7003;

 private:
  struct Entry {
    Tool tool;
    bool held = false;
    std::string picture;  // the icon's own picture, shown again once a tool is back
  };
  Entry* find(int id);
  const Entry* find(int id) const;
  void take(Entry& e, engine::Vec2 p);
  void carry(Entry& e, engine::Vec2 p);
  void work(Entry& e);
  void complete(Entry& e);
  void place(const Tool& t, engine::Vec2 p, bool taking);
  void glideTo(const Tool& t) const;
  void showPanel() const;
  void hidePanel() const;

  Config config_;
  engine::Layer* scene_ = nullptr;
  MoodFamily* mood_ = nullptr;
  SettingPanel* panel_ = nullptr;
  engine::Sprite* pointer_ = nullptr;
  std::vector<Entry> entries_;
  int returning_ = -1;  // the id of the last tool let go unfinished
  unsigned noise_ = 0;
  SceneTimer touchEnable_;
  SceneTimer returned_;
  std::function<void()> tick_;
  float tickInterval_ = 0;
};
