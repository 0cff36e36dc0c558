// The scripted runner: reads a script of touches, waits, lifecycle changes, host callbacks and
// checks (design units, `#` comments) and plays it one touch event per frame against a ScriptTarget.
// Main (game) thread only.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "hosts/desktop/NodePick.h"

namespace desktop {

struct ScriptCommand {
  enum class Op {
    Wait,         // wait S
    Tap,          // tap X Y: down, then up a frame later
    Down,         // down X Y
    Move,         // move X Y
    Up,           // up X Y
    Cancel,       // cancel: the host takes the finger back where it is (no lift)
    MoveTo,       // moveto X Y N: N moves from the finger's last point to X Y
    Rub,          // rub X Y R N: N moves on a circle of radius R around X Y
    Drag,         // drag X1 Y1 X2 Y2 N: down at 1, moveto 2 in N, up at 2
    Back,         // back: the device back key
    Background,   // background: the application enters the background
    Foreground,   // foreground: and comes back
    Host,         // host NAME [ARG]: a host callback by its name
    Screenshot,   // screenshot FILE: the next drawn frame as PNG
    Dump,         // dump FILE: the running scene's node tree as JSON
    ExpectScene,  // expect-scene NAME
    LoseContext,  // lose-context: the GL context is lost, as when SDL resets the render device
    Memory,       // memory: unused pictures dropped, the resident memory into the events stream
    TapNode,      // tap-node K: tap the K-th thing a finger can reach in the running scene
    DragNode,     // drag-node K J N: down on tool K, N moves to target J, up
    RubNode,      // rub-node K J R N: down on tool K, to target J, N moves of a rub of radius R
    LeftLines,    // left-lines: from here on, what a fading-out scene does shows as `left` lines
  };
  Op op = Op::Wait;
  int line = 0;
  float n[5] = {};   // the numbers, in the order written
  int count = 0;     // N of moveto, rub, drag and the node commands
  std::string text;  // FILE, NAME
  std::string arg;   // the host callback's argument ("" when none)
};

/// Parses a whole script; false with `error` ("line N: ...") at the first malformed line.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// What the runner drives: the running game (the desktop host) or a test double.
class ScriptTarget {
 public:
  virtual ~ScriptTarget() = default;
  /// One touch event in design units (y up), delivered before the next frame.
  virtual void touch(TouchPhase phase, engine::Vec2 design) = 0;
  virtual void backKey() = 0;
  virtual void enterBackground() = 0;
  virtual void enterForeground() = 0;
  /// Delivers a host callback; false with `error` when no such callback exists.
  virtual bool hostCallback(const std::string& name, const std::string& arg,
                            std::string& error) = 0;
  /// Steps the game by one frame interval and draws it.
  virtual void frame() = 0;
  /// Seconds per frame.
  virtual double frameInterval() const = 0;
  /// Draws the current state and writes it as PNG; false with `error`.
  virtual bool screenshot(const std::string& path, std::string& error) = 0;
  /// Writes the running scene's node tree as JSON; false with `error`.
  virtual bool dump(const std::string& path, std::string& error) = 0;
  /// The running scene's name as the events stream reports it.
  virtual std::string sceneName() const = 0;
  /// Loses the drawing context the way the system does (handled on the next frame); false with
  /// `error` where nothing draws.
  virtual bool loseContext(std::string& error) {
    error = "nothing draws here, so no context can be lost";
    return false;
  }
  /// True once the run should end early (the window was closed).
  virtual bool stopped() const { return false; }
  /// The K-th node of the running scene for the node commands (see pickNode); false when the
  /// scene shows none.
  virtual bool pick(PickKind, std::uint64_t, NodePick&) const { return false; }
  /// Remembers what the running scene shows now; later Target picks may prefer what appears after.
  virtual void noteShownNodes() {}
  /// From now on the events stream repeats what a fading-out scene does as `left NAME ...` lines.
  virtual void showLeftScenes() {}
};

/// Plays a script one frame at a time, for hosts whose frames are driven from outside (the
/// browser's): each step() plays up to and including the next frame the script takes.
class ScriptPlayer {
 public:
  ScriptPlayer(const std::vector<ScriptCommand>& commands, std::string scriptName,
               ScriptTarget& target);
  /// Plays until one frame has been taken; false once the script has ended (passed or failed),
  /// true while there is more to play.
  bool step();
  /// -1 while playing, then 0 when every line passed, 1 after the first failed check or action.
  int status() const { return status_; }
  /// "script FILE:LINE: ..." for the failed line (logged when it failed); "" otherwise.
  const std::string& failure() const { return failure_; }

 private:
  using Piece = std::function<void()>;
  std::string start(const ScriptCommand& c);
  void frame();
  void event(TouchPhase phase, engine::Vec2 p);
  void moveTo(engine::Vec2 to, int n);
  /// Puts pieces at the front of what is still to play, in their order.
  void next(std::vector<Piece> pieces);
  /// `left` frames, one a turn, queued one at a time (a long wait holds one piece, not one per
  /// frame); the window closing or the process asked to stop ends it.
  Piece waitFrames(long left);
  void fail(int line, const std::string& why);

  const std::vector<ScriptCommand>& commands_;
  std::string scriptName_;
  ScriptTarget& target_;
  std::deque<Piece> pending_;  // what the current command still has to play
  size_t next_ = 0;            // the next command to start
  int status_ = -1;
  std::string failure_;
  std::uint64_t frames_ = 0;
  bool down_ = false;
  bool havePoint_ = false;
  engine::Vec2 last_;
};

/// Plays the commands in order. Returns 0, or 1 after logging "script FILE:LINE: ..." for the
/// first failed check or action; `failure` receives the same text.
int runScript(const std::vector<ScriptCommand>& commands, const std::string& scriptName,
              ScriptTarget& target, std::string* failure = nullptr);

/// Moves a rub makes per turn of its circle.
constexpr int kRubMovesPerTurn = 16;

}  // namespace desktop
