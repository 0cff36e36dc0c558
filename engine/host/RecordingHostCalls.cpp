/*
 * Each call is logged before the check for missing methods, so a refused call still shows in the
 * list while the caller gets false and a reason.
 */
#include "engine/host/RecordingHostCalls.h"

namespace engine {

std::vector<std::string> RecordingHostCalls::methods() const {
  std::vector<std::string> names;
  for (const HostCall& c : calls_) names.push_back(c.method);
  return names;
}

bool RecordingHostCalls::invoke(const HostCall& call, std::string& why) {
  calls_.push_back(call);
  if (missing_.count(call.method)) {
    why = "method not found";
    return false;
  }
  return true;
}

}  // namespace engine
