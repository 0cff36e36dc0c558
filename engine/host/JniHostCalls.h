// Host calls through JNI, for when a Java VM loaded the library: the VM kept at load time, the
// calling thread attached on demand, classes found by their slash-separated path. Game thread
// for calls; setJavaVM from the loading thread.
#pragma once
#include "engine/host/HostCalls.h"

#if __has_include(<jni.h>)
#include <jni.h>
#define SORVELLA_HAVE_JNI 1
#endif

namespace engine {

#ifdef SORVELLA_HAVE_JNI
/// Keeps the VM that loaded the library (from JNI_OnLoad); null forgets it.
void setJavaVM(JavaVM* vm);
JavaVM* javaVM();

class JniHostCalls : public HostCalls {
 public:
  /// Calls through `vm`; null means the VM kept by setJavaVM at the time of each call.
  explicit JniHostCalls(JavaVM* vm = nullptr) : vm_(vm) {}

 protected:
  bool invoke(const HostCall& call, std::string& why) override;

 private:
  JavaVM* vm_;
};
#endif

/// The JNI backend while a VM is kept, else null (also in builds without JNI).
HostCalls* jniHostCalls();

}  // namespace engine
