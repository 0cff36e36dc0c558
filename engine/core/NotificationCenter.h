// Named notifications: observers register a function under a name and every post of that name calls
// them, in the order they registered. Posts carry no object. Game thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class NotificationCenter {
 public:
  static NotificationCenter& shared();

  /// Registers `fn` for `name` on behalf of `owner` (any address that identifies the observer; a node
  /// usually passes `this` and removes itself before it goes).
  void addObserver(const void* owner, const std::string& name, std::function<void()> fn);
  void removeObserver(const void* owner, const std::string& name);
  void removeAllObservers(const void* owner);
  /// Calls every observer of `name`; observers added or removed meanwhile take effect at once (a removed
  /// one is not called, an added one waits for the next post).
  void postNotification(const std::string& name);
  int observerCount(const std::string& name) const;
  /// Forgets every observer (the director's purge calls it).
  void clear();

 private:
  struct Entry {
    const void* owner;
    std::string name;
    std::function<void()> fn;
    unsigned id;
  };
  std::vector<Entry> entries_;
  unsigned nextId_ = 1;
};

}  // namespace engine
