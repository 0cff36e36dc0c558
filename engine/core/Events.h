// The events stream: one line per observable thing the engine does on the game's behalf (a sound
// started, a host call made, a setting stored...). The scripted runner prints them with the game
// time; tests read them. Emit from the game thread only.
#pragma once
#include <functional>
#include <string>

namespace engine {

/// Reports one event, e.g. emitEvent("sfx", "play 3 \"tap button.mp3\"").
/// Kinds in use: scene, host, sfx, music, analytics, store, msgbox, picture (log lines come from Log).
void emitEvent(const std::string& kind, const std::string& details);

using EventSink = std::function<void(const std::string& kind, const std::string& details)>;
int addEventSink(EventSink sink);
void removeEventSink(int id);

}  // namespace engine
