/*
 * Keeps all registrations in one list and posts by name from a snapshot of matching ids, so
 * callbacks are free to edit the list meanwhile.
 */
#include "engine/core/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::shared() {
  static auto& c = *new NotificationCenter();  // never destroyed: see Director::shared
  return c;
}

void NotificationCenter::addObserver(const void* owner, const std::string& name,
                                     std::function<void()> fn) {
  // An empty std::function would throw when called, so it never enters the list.
  if (!fn) return;
  entries_.push_back({owner, name, std::move(fn), nextId_++});
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const Entry& e) { return e.owner == owner && e.name == name; }),
                 entries_.end());
}

void NotificationCenter::removeAllObservers(const void* owner) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const Entry& e) { return e.owner == owner; }),
                 entries_.end());
}

void NotificationCenter::postNotification(const std::string& name) {
  // Ids stay valid when a callback makes the vector shift or reallocate. If 1, 2 and 3 match and 1
  // removes 2, then 1 and 3 are called.
  std::vector<unsigned> ids;
  for (const Entry& e : entries_) {
    if (e.name == name) ids.push_back(e.id);
  }
  for (unsigned id : ids) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) continue;  // removed by an earlier observer
    std::function<void()> fn = it->fn;   // the observer may remove itself while it runs
    fn();
  }
}

int NotificationCenter::observerCount(const std::string& name) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [&](const Entry& e) { return e.name == name; }));
}

// nextId_ keeps counting, so a post still under way cannot take a later registration for one it
// noted.
void NotificationCenter::clear() { entries_.clear(); }

}  // namespace engine
