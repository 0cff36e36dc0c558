/*
 * Turns the three typed call functions into one HostCall record and passes it through call(),
 * which reports the event, checks the signature and hands it to the backend's invoke(). Failures
 * from either step come back as a reason and end in one log line; the game gets no result. The
 * backend is looked up afresh on each hostCalls().
 */
#include "engine/host/HostCalls.h"

#include "engine/core/Events.h"
#include "engine/core/Log.h"
#include "engine/host/DesktopHostCalls.h"
#include "engine/host/JniHostCalls.h"

namespace engine {
namespace {

// The argument list and return type must fit what the game passes and expects: a call through
// JNI with the wrong arguments would be undefined, so every backend refuses the same ones.
bool signatureFits(const HostCall& c, std::string& why) {
  const std::string& s = c.signature;
  size_t close = s.find(')');
  if (s.empty() || s[0] != '(' || close == std::string::npos) {
    why = "malformed signature";
    return false;
  }
  // "(Ljava/lang/String;)V" splits into "Ljava/lang/String;" and "V".
  std::string params = s.substr(1, close - 1);
  std::string ret = s.substr(close + 1);
  if (params != (c.text ? "Ljava/lang/String;" : "")) {
    why = c.text ? "signature doesn't take one String" : "signature takes arguments";
    return false;
  }
  // Arrays such as "[B" are objects too. A primitive return such as "I" fits neither kind of call
  // and is refused.
  bool isObject = ret.size() >= 2 && ((ret[0] == 'L' && ret.back() == ';') || ret[0] == '[');
  if (c.returns == HostCall::Returns::Void ? ret != "V" : !isObject) {
    why = c.returns == HostCall::Returns::Void ? "signature doesn't return void"
                                               : "signature doesn't return an object";
    return false;
  }
  return true;
}

std::unique_ptr<HostCalls>& chosen() {
  static std::unique_ptr<HostCalls> backend;
  return backend;
}

}  // namespace

HostCalls::~HostCalls() = default;

void HostCalls::callStaticVoid(const std::string& className, const std::string& method,
                               const std::string& signature) {
  call({className, method, signature, std::nullopt, HostCall::Returns::Void});
}

void HostCalls::callStaticString(const std::string& className, const std::string& method,
                                 const std::string& signature, const std::string& text) {
  call({className, method, signature, text, HostCall::Returns::Void});
}

void HostCalls::callStaticObject(const std::string& className, const std::string& method,
                                 const std::string& signature) {
  call({className, method, signature, std::nullopt, HostCall::Returns::Object});
}

void HostCalls::call(const HostCall& c) {
  // Reported before the checks, so a call that is then skipped still appears in the events.
  emitEvent("host", c.text ? c.method + " " + *c.text : c.method);
  std::string why;
  // The order matters: invoke() runs only once the signature fits, and the JNI backend relies on
  // that when it passes arguments.
  if (!signatureFits(c, why) || !invoke(c, why)) {
    log("host call %s.%s%s skipped: %s", c.className.c_str(), c.method.c_str(),
        c.signature.c_str(), why.c_str());
  }
}

HostCalls& hostCalls() {
  // Chosen anew each time, so a VM kept after startup takes over from the desktop registry.
  if (chosen()) return *chosen();
  if (HostCalls* jni = jniHostCalls()) return *jni;
  return desktopHostCalls();
}

// Destroys the previously set backend, so a reference to it from hostCalls() must not be kept
// across this.
void setHostCalls(std::unique_ptr<HostCalls> backend) { chosen() = std::move(backend); }

}  // namespace engine
