#include "hosts/desktop/Script.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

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

int runScript(const std::vector<ScriptCommand>& commands, const std::string& scriptName,
              ScriptTarget& target, std::string* failure) {
  bool down = false;
  bool havePoint = false;
  engine::Vec2 last;
  auto event = [&](TouchPhase phase, engine::Vec2 p) {
    target.touch(phase, p);
    target.frame();
    last = p;
    havePoint = true;
    if (phase == TouchPhase::Began) down = true;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) down = false;
  };
  // The finger goes down where it is (or at `start`) unless it is down already.
  auto press = [&](engine::Vec2 start) {
    if (!down) event(TouchPhase::Began, havePoint ? last : start);
  };
  auto moveTo = [&](engine::Vec2 to, int n) {
    press(to);
    engine::Vec2 from = last;
    for (int i = 1; i <= n; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(n);
      event(TouchPhase::Moved, from + (to - from) * t);
    }
  };
  // The node a node command aims at, reported on the events stream; the middle of the design
  // screen when the scene shows nothing to reach.
  auto aim = [&](PickKind kind, float k) {
    NodePick p;
    if (!target.pick(kind, static_cast<std::uint64_t>(k), p)) p = {{512, 384}, "(nothing)"};
    return p;
  };
  auto said = [](const NodePick& p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " %.0f %.0f", p.at.x, p.at.y);
    return "\"" + p.what + "\"" + buf;
  };
  for (const ScriptCommand& c : commands) {
    std::string error;
    if (target.stopped()) {
      std::string text = "script " + scriptName + ":" + std::to_string(c.line) +
                         ": stopped before this line (the window was closed)";
      engine::log("%s", text.c_str());
      if (failure) *failure = text;
      return 1;
    }
    const engine::Vec2 p{c.n[0], c.n[1]};
    switch (c.op) {
      case Op::Wait: {
        long frames = std::lround(c.n[0] / target.frameInterval());
        // The window closed (or the process was asked to stop) ends a long wait as well.
        for (long i = 0; i < frames && !target.stopped(); ++i) target.frame();
        break;
      }
      case Op::Tap:
        event(TouchPhase::Began, p);
        event(TouchPhase::Ended, p);
        break;
      case Op::Down:
        event(TouchPhase::Began, p);
        break;
      case Op::Move:
        event(TouchPhase::Moved, p);
        break;
      case Op::Up:
        event(TouchPhase::Ended, p);
        break;
      case Op::Cancel:  // where the finger last was (a finger that is up hears nothing)
        event(TouchPhase::Cancelled, last);
        break;
      case Op::MoveTo:
        moveTo(p, c.count);
        break;
      case Op::Rub: {
        const float r = c.n[2];
        auto onCircle = [&](int i) {
          float a = 2 * engine::kPi * static_cast<float>(i) / kRubMovesPerTurn;
          return engine::Vec2{p.x + r * std::cos(a), p.y + r * std::sin(a)};
        };
        if (!down) event(TouchPhase::Began, onCircle(0));
        for (int i = 1; i <= c.count; ++i) event(TouchPhase::Moved, onCircle(i));
        break;
      }
      case Op::Drag:
        event(TouchPhase::Began, p);
        moveTo({c.n[2], c.n[3]}, c.count);
        event(TouchPhase::Ended, {c.n[2], c.n[3]});
        break;
      case Op::Back:
        target.backKey();
        target.frame();
        break;
      case Op::Background:
        target.enterBackground();
        down = false;  // going to the background cancels the finger
        target.frame();
        break;
      case Op::Foreground:
        target.enterForeground();
        target.frame();
        break;
      case Op::Host:
        if (!target.hostCallback(c.text, c.arg, error)) break;
        target.frame();
        break;
      case Op::Screenshot:
        target.screenshot(c.text, error);
        break;
      case Op::Dump:
        target.dump(c.text, error);
        break;
      case Op::LoseContext:
        if (target.loseContext(error)) target.frame();
        break;
      case Op::ExpectScene: {
        std::string running = target.sceneName();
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
      case Op::TapNode: {
        const NodePick at = aim(PickKind::Touchable, c.n[0]);
        engine::emitEvent("pick", "tap " + said(at));
        event(TouchPhase::Began, at.at);
        event(TouchPhase::Ended, at.at);
        break;
      }
      case Op::DragNode: {
        // The target is chosen once the finger is down: a scene may show where a tool goes only
        // while it is held, so what appears then is aimed at more often.
        const NodePick from = aim(PickKind::Tool, c.n[0]);
        target.noteShownNodes();
        event(TouchPhase::Began, from.at);
        const NodePick to = aim(PickKind::Target, c.n[1]);
        engine::emitEvent("pick", "drag " + said(from) + " to " + said(to));
        moveTo(to.at, c.count);
        event(TouchPhase::Ended, to.at);
        break;
      }
      case Op::RubNode: {
        const NodePick from = aim(PickKind::Tool, c.n[0]);
        target.noteShownNodes();
        event(TouchPhase::Began, from.at);
        const NodePick to = aim(PickKind::Target, c.n[1]);
        engine::emitEvent("pick", "rub " + said(from) + " on " + said(to));
        const float r = c.n[2];
        moveTo({to.at.x + r, to.at.y}, kRubApproachMoves);
        for (int i = 1; i <= c.count; ++i) {
          float a = 2 * engine::kPi * static_cast<float>(i) / kRubMovesPerTurn;
          event(TouchPhase::Moved, {to.at.x + r * std::cos(a), to.at.y + r * std::sin(a)});
        }
        event(TouchPhase::Ended, last);
        break;
      }
      case Op::LeftLines:
        target.showLeftScenes();
        break;
    }
    if (!error.empty()) {
      std::string text = "script " + scriptName + ":" + std::to_string(c.line) + ": " + error;
      engine::log("%s", text.c_str());
      if (failure) *failure = text;
      return 1;
    }
  }
  return 0;
}

}  // namespace desktop
