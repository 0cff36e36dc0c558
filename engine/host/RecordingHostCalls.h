// Host calls for tests: records every call and makes none; methods can be marked missing to play
// a host that lacks them. Game thread only.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/host/HostCalls.h"

namespace engine {

class RecordingHostCalls : public HostCalls {
 public:
  /// Every call that reached the backend (signature checked), missing ones included.
  const std::vector<HostCall>& calls() const { return calls_; }
  /// The method names of calls(), in order.
  std::vector<std::string> methods() const;
  void clear() { calls_.clear(); }
  /// Makes calls to `method` fail as on a host without it (one log line each).
  void setMissing(const std::string& method) { missing_.insert(method); }

 protected:
  bool invoke(const HostCall& call, std::string& why) override;

 private:
  std::vector<HostCall> calls_;
  std::set<std::string> missing_;
};

}  // namespace engine
