/*
 * Formats a message into one line, writes it to stderr unless silenced, then passes it to the
 * sinks. One mutex guards the sink list, the id counter and the stderr switch, so threads may log
 * and register concurrently.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {
struct SinkEntry {
  int id;
  LogSink sink;
};
std::mutex& sinkMutex() {
  static auto& m = *new std::mutex();  // never destroyed: a node freed at exit may still log
  return m;
}
std::vector<SinkEntry>& sinks() {
  static auto& s = *new std::vector<SinkEntry>();
  return s;
}
int nextSinkId = 1;
bool toStderr = true;
}  // namespace

void log(const char* fmt, ...) {
  char buf[2048];
  va_list ap;
  va_start(ap, fmt);
  // Longer text is cut to 2047 bytes plus the terminator.
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  std::string line(buf);
  while (!line.empty() && line.back() == '\n') line.pop_back();
  std::vector<SinkEntry> copy;
  {
    std::lock_guard<std::mutex> lock(sinkMutex());
    copy = sinks();
    if (toStderr) std::fprintf(stderr, "%s\n", line.c_str());
  }
  // Sinks run after the lock is released: the mutex is not recursive, so a sink that logs or
  // removes itself would otherwise deadlock.
  for (const SinkEntry& e : copy) e.sink(line);
}

int addLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  int id = nextSinkId++;
  sinks().push_back({id, std::move(sink)});
  return id;
}

void removeLogSink(int id) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  auto& s = sinks();
  for (auto it = s.begin(); it != s.end(); ++it) {
    if (it->id == id) {
      s.erase(it);
      return;
    }
  }
}

void setLogToStderr(bool on) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  toStderr = on;
}

}  // namespace engine
