// Engine log: printf-style lines to stderr, also handed to every registered sink (the headless
// driver and the runner's events stream capture them). Call from any thread; sinks run on the caller.
#pragma once
#include <functional>
#include <string>

namespace engine {

/// Logs one line (no trailing newline needed), printf-style.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
/// Adds a sink that sees every later line; returns an id for removeLogSink.
int addLogSink(LogSink sink);
void removeLogSink(int id);
/// Silences the copy to stderr (tests that provoke many errors keep their output readable).
void setLogToStderr(bool on);

}  // namespace engine
