/*
 * Hands each event synchronously to the registered sinks in the order they were added; ids from a
 * rising counter identify them for removal.
 */
#include "engine/core/Events.h"

#include <vector>

namespace engine {
namespace {
struct Entry {
  int id;
  EventSink sink;
};
std::vector<Entry>& sinks() {
  static auto& s = *new std::vector<Entry>();  // never destroyed: see Director::shared
  return s;
}
int nextId = 1;
}  // namespace

void emitEvent(const std::string& kind, const std::string& details) {
  // Iterating a copy lets a sink add or remove sinks; changes apply from the next event.
  std::vector<Entry> copy = sinks();
  for (const Entry& e : copy) e.sink(kind, details);
}

int addEventSink(EventSink sink) {
  int id = nextId++;
  sinks().push_back({id, std::move(sink)});
  return id;
}

void removeEventSink(int id) {
  auto& s = sinks();
  for (auto it = s.begin(); it != s.end(); ++it) {
    if (it->id == id) {
      s.erase(it);
      return;
    }
  }
}

}  // namespace engine
