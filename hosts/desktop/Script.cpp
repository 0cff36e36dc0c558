#include "hosts/desktop/Script.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <sstream>
#include <utility>

#include "engine/core/Events.h"
#include "engine/core/Log.h"
#include "engine/core/ResidentMemory.h"
#include "engine/render/Texture.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count (its allocator interface; GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace desktop {
namespace {

using Op = ScriptCommand::Op;

struct Syntax {
  const char* word;
  Op op;
  int numbers;     // numbers after the word (the last one is N where `counted`)
  bool counted;    // the last number is a move count
  bool takesText;  // a FILE or NAME follows instead of numbers
};

constexpr Syntax kSyntax[] = {
    {"wait", Op::Wait, 1, false, false},
    {"tap", Op::Tap, 2, false, false},
    {"down", Op::Down, 2, false, false},
    {"move", Op::Move, 2, false, false},
    {"up", Op::Up, 2, false, false},
    {"cancel", Op::Cancel, 0, false, false},
    {"moveto", Op::MoveTo, 3, true, false},
    {"rub", Op::Rub, 4, true, false},
    {"drag", Op::Drag, 5, true, false},
    {"back", Op::Back, 0, false, false},
    {"background", Op::Background, 0, false, false},
    {"foreground", Op::Foreground, 0, false, false},
    {"host", Op::Host, 0, false, true},
    {"screenshot", Op::Screenshot, 0, false, true},
    {"dump", Op::Dump, 0, false, true},
    {"expect-scene", Op::ExpectScene, 0, false, true},
    {"lose-context", Op::LoseContext, 0, false, false},
    {"memory", Op::Memory, 0, false, false},
    {"tap-node", Op::TapNode, 1, false, false},
    {"drag-node", Op::DragNode, 3, true, false},
    {"rub-node", Op::RubNode, 4, true, false},
    {"left-lines", Op::LeftLines, 0, false, false},
};

// The longest wait a line may ask for: a day of game time (5 184 000 frames). A longer one is a
// typo, and stepping it would keep the run going for days.
constexpr float kLongestWaitSeconds = 86400;

// Moves from the picked node to the target before a node rub begins.
constexpr int kRubApproachMoves = 8;

// Under AddressSanitizer, also the bytes its allocator has handed out and not had back: the heap
// in use, without the quarantine and the free lists that make the resident size jump.
std::string heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return " heap " + std::to_string(__sanitizer_get_current_allocated_bytes());
#else
  return "";
#endif
}

bool isNodeCommand(Op op) { return op == Op::TapNode || op == Op::DragNode || op == Op::RubNode; }

bool toNumber(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return !s.empty() && *end == '\0' && std::isfinite(out);
}

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> w;
  std::istringstream in(line);
  std::string s;
  while (in >> s) w.push_back(s);
  return w;
}

}  // namespace

bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  auto bad = [&](const std::string& why) {
    error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = raw.substr(0, raw.find('#'));
    std::vector<std::string> w = words(line);
    if (w.empty()) continue;
    const Syntax* syn = nullptr;
    for (const Syntax& s : kSyntax) {
      if (w[0] == s.word) syn = &s;
    }
    if (!syn) return bad("unknown command \"" + w[0] + "\"");
    ScriptCommand c;
    c.op = syn->op;
    c.line = lineNo;
    if (syn->takesText) {
      if (w.size() < 2) return bad(w[0] + " needs a " + (c.op == Op::Host || c.op == Op::ExpectScene ? "name" : "file name"));
      c.text = w[1];
      if (c.op == Op::Host) {
        // The argument is the rest of the line, as the host would pass a text.
        size_t at = line.find(w[1]) + w[1].size();
        size_t b = line.find_first_not_of(" \t\r", at);
        size_t e = line.find_last_not_of(" \t\r");
        if (b != std::string::npos && e != std::string::npos && e >= b) c.arg = line.substr(b, e - b + 1);
      } else if (w.size() > 2) {
        return bad(w[0] + " takes one " + (c.op == Op::ExpectScene ? "name" : "file name"));
      }
      out.push_back(c);
      continue;
    }
    if (static_cast<int>(w.size()) - 1 != syn->numbers) {
      return bad(w[0] + " takes " + std::to_string(syn->numbers) + " number" +
                 (syn->numbers == 1 ? "" : "s") + ", found " + std::to_string(w.size() - 1));
    }
    for (int i = 0; i < syn->numbers; ++i) {
      if (!toNumber(w[i + 1], c.n[i])) return bad("\"" + w[i + 1] + "\" is not a number");
    }
    if (syn->counted) {
      float nf = c.n[syn->numbers - 1];
      if (nf < 1 || nf != std::floor(nf) || nf > 1e6f) {
        return bad("the move count must be a whole number of at least 1, not " + w[syn->numbers]);
      }
      c.count = static_cast<int>(nf);
    }
    if (c.op == Op::Wait && c.n[0] < 0) return bad("wait wants seconds of 0 or more");
    if (c.op == Op::Wait && c.n[0] > kLongestWaitSeconds) {
      return bad("wait wants at most a day (86400 seconds), not " + w[1]);
    }
    if ((c.op == Op::Rub || c.op == Op::RubNode) && c.n[2] <= 0) {
      return bad(w[0] + " wants a radius above 0");
    }
    if (isNodeCommand(c.op)) {
      // K and J pick nodes; a float holds whole numbers exactly up to 2^24.
      for (int i = 0; i < (c.op == Op::TapNode ? 1 : 2); ++i) {
        if (c.n[i] < 0 || c.n[i] != std::floor(c.n[i]) || c.n[i] > 16777216.0f) {
          return bad("a node number is a whole number from 0 to 16777216, not " + w[i + 1]);
        }
      }
    }
    out.push_back(c);
  }
  return true;
}

ScriptPlayer::ScriptPlayer(const std::vector<ScriptCommand>& commands, std::string scriptName,
                           ScriptTarget& target)
    : commands_(commands), scriptName_(std::move(scriptName)), target_(target) {}

void ScriptPlayer::frame() {
  target_.frame();
  ++frames_;
}

void ScriptPlayer::event(TouchPhase phase, engine::Vec2 p) {
  target_.touch(phase, p);
  frame();
  last_ = p;
  havePoint_ = true;
  if (phase == TouchPhase::Began) down_ = true;
  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) down_ = false;
}

void ScriptPlayer::next(std::vector<Piece> pieces) {
  pending_.insert(pending_.begin(), std::make_move_iterator(pieces.begin()),
                  std::make_move_iterator(pieces.end()));
}

void ScriptPlayer::moveTo(engine::Vec2 to, int n) {
  // The finger goes down where it is (or at `to`) unless it is down already; the moves start
  // from wherever it then is.
  std::vector<Piece> pieces;
  pieces.push_back([this, to, n] {
    if (!down_) event(TouchPhase::Began, havePoint_ ? last_ : to);
    const engine::Vec2 from = last_;
    std::vector<Piece> moves;
    for (int i = 1; i <= n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n);
      moves.push_back([this, from, to, t] { event(TouchPhase::Moved, from + (to - from) * t); });
    }
    next(std::move(moves));
  });
  next(std::move(pieces));
}

ScriptPlayer::Piece ScriptPlayer::waitFrames(long left) {
  return [this, left] {
    frame();
    if (left > 1 && !target_.stopped()) next({waitFrames(left - 1)});
  };
}

void ScriptPlayer::fail(int line, const std::string& why) {
  failure_ = "script " + scriptName_ + ":" + std::to_string(line) + ": " + why;
  engine::log("%s", failure_.c_str());
  status_ = 1;
  pending_.clear();
}

bool ScriptPlayer::step() {
  const uint64_t before = frames_;
  while (status_ < 0 && frames_ == before) {
    if (!pending_.empty()) {
      Piece piece = std::move(pending_.front());
      pending_.pop_front();
      piece();
      continue;
    }
    if (next_ == commands_.size()) {
      status_ = 0;
      break;
    }
    const ScriptCommand& c = commands_[next_++];
    if (target_.stopped()) {
      fail(c.line, "stopped before this line (the window was closed)");
      break;
    }
    std::string error = start(c);
    if (!error.empty()) fail(c.line, error);
  }
  return status_ < 0;
}

// Carries out what a command does at once and queues the touches and frames that follow, each
// piece played in its own turn of step(); returns what went wrong, "" when nothing did.
std::string ScriptPlayer::start(const ScriptCommand& c) {
  std::string error;
  const engine::Vec2 p{c.n[0], c.n[1]};
  auto touchAt = [this](TouchPhase phase, engine::Vec2 at) -> Piece {
    return [this, phase, at] { event(phase, at); };
  };
  auto aFrame = [this]() -> Piece { return [this] { frame(); }; };
  // The node a node command aims at, reported on the events stream; the middle of the design
  // screen when the scene shows nothing to reach.
  auto aim = [this](PickKind kind, float k) {
    NodePick pick;
    if (!target_.pick(kind, static_cast<std::uint64_t>(k), pick)) pick = {{512, 384}, "(nothing)"};
    return pick;
  };
  auto said = [](const NodePick& pick) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " %.0f %.0f", pick.at.x, pick.at.y);
    return "\"" + pick.what + "\"" + buf;
  };
  switch (c.op) {
    case Op::Wait: {
      const long frames = std::lround(c.n[0] / target_.frameInterval());
      if (frames > 0) pending_.push_back(waitFrames(frames));
      break;
    }
    case Op::Tap:
      pending_.push_back(touchAt(TouchPhase::Began, p));
      pending_.push_back(touchAt(TouchPhase::Ended, p));
      break;
    case Op::Down:
      pending_.push_back(touchAt(TouchPhase::Began, p));
      break;
    case Op::Move:
      pending_.push_back(touchAt(TouchPhase::Moved, p));
      break;
    case Op::Up:
      pending_.push_back(touchAt(TouchPhase::Ended, p));
      break;
    case Op::Cancel:  // where the finger last was (a finger that is up hears nothing)
      pending_.push_back([this] { event(TouchPhase::Cancelled, last_); });
      break;
    case Op::MoveTo:
      moveTo(p, c.count);
      break;
    case Op::Rub: {
      const float r = c.n[2];
      auto onCircle = [p, r](int i) {
        float a = 2 * engine::kPi * static_cast<float>(i) / kRubMovesPerTurn;
        return engine::Vec2{p.x + r * std::cos(a), p.y + r * std::sin(a)};
      };
      pending_.push_back([this, at = onCircle(0)] {
        if (!down_) event(TouchPhase::Began, at);
      });
      for (int i = 1; i <= c.count; ++i) pending_.push_back(touchAt(TouchPhase::Moved, onCircle(i)));
      break;
    }
    case Op::Drag: {
      const engine::Vec2 to{c.n[2], c.n[3]};
      const int n = c.count;
      pending_.push_back(touchAt(TouchPhase::Began, p));
      pending_.push_back([this, to, n] {
        moveTo(to, n);
        pending_.insert(pending_.begin() + 1, [this, to] { event(TouchPhase::Ended, to); });
      });
      break;
    }
    case Op::Back:
      target_.backKey();
      pending_.push_back(aFrame());
      break;
    case Op::Background:
      target_.enterBackground();
      down_ = false;  // going to the background cancels the finger
      pending_.push_back(aFrame());
      break;
    case Op::Foreground:
      target_.enterForeground();
      pending_.push_back(aFrame());
      break;
    case Op::Host:
      if (!target_.hostCallback(c.text, c.arg, error)) break;
      pending_.push_back(aFrame());
      break;
    case Op::Screenshot:
      target_.screenshot(c.text, error);
      break;
    case Op::Dump:
      target_.dump(c.text, error);
      break;
    case Op::LoseContext:
      if (target_.loseContext(error)) pending_.push_back(aFrame());
      break;
    case Op::ExpectScene: {
      std::string running = target_.sceneName();
      if (running != c.text) {
        error = "expected scene \"" + c.text + "\", the running scene is \"" + running + "\"";
      }
      break;
    }
    case Op::Memory:
      // Pictures no node uses any more go first (as the settings panel's save does): what is
      // left is what the running game holds, not what the cache happened to keep.
      engine::TextureCache::shared().removeUnusedTextures();
      engine::emitEvent("memory", std::to_string(engine::residentBytes()) + heapInUse());
      break;
    case Op::TapNode:
      pending_.push_back([this, aim, said, k = c.n[0]] {
        const NodePick at = aim(PickKind::Touchable, k);
        engine::emitEvent("pick", "tap " + said(at));
        event(TouchPhase::Began, at.at);
        next({[this, at] { event(TouchPhase::Ended, at.at); }});
      });
      break;
    case Op::DragNode:
      // The target is chosen once the finger is down: a scene may show where a tool goes only
      // while it is held, so what appears then is aimed at more often.
      pending_.push_back([this, aim, said, k = c.n[0], j = c.n[1], n = c.count] {
        const NodePick from = aim(PickKind::Tool, k);
        target_.noteShownNodes();
        event(TouchPhase::Began, from.at);
        next({[this, aim, said, from, j, n] {
          const NodePick to = aim(PickKind::Target, j);
          engine::emitEvent("pick", "drag " + said(from) + " to " + said(to));
          moveTo(to.at, n);
          pending_.insert(pending_.begin() + 1, [this, to] { event(TouchPhase::Ended, to.at); });
        }});
      });
      break;
    case Op::RubNode:
      pending_.push_back([this, aim, said, k = c.n[0], j = c.n[1], r = c.n[2], n = c.count] {
        const NodePick from = aim(PickKind::Tool, k);
        target_.noteShownNodes();
        event(TouchPhase::Began, from.at);
        next({[this, aim, said, from, j, r, n] {
          const NodePick to = aim(PickKind::Target, j);
          engine::emitEvent("pick", "rub " + said(from) + " on " + said(to));
          std::vector<Piece> rub;
          for (int i = 1; i <= n; ++i) {
            float a = 2 * engine::kPi * static_cast<float>(i) / kRubMovesPerTurn;
            rub.push_back(
                [this, at = engine::Vec2{to.at.x + r * std::cos(a), to.at.y + r * std::sin(a)}] {
                  event(TouchPhase::Moved, at);
                });
          }
          rub.push_back([this] { event(TouchPhase::Ended, last_); });
          next(std::move(rub));
          moveTo({to.at.x + r, to.at.y}, kRubApproachMoves);
        }});
      });
      break;
    case Op::LeftLines:
      target_.showLeftScenes();
      break;
  }
  return error;
}

int runScript(const std::vector<ScriptCommand>& commands, const std::string& scriptName,
              ScriptTarget& target, std::string* failure) {
  ScriptPlayer player(commands, scriptName, target);
  while (player.step()) {
  }
  if (failure && player.status() != 0) *failure = player.failure();
  return player.status();
}

}  // namespace desktop
