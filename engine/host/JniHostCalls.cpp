/*
 * Carries a host call into Java: find the VM, get this thread's environment, look up the class and
 * static method, convert the text to UTF-16, call, and clean up. The VM pointer is shared between
 * threads through an atomic, while each thread has its own attachment record. Each failing step
 * clears the pending exception and returns a reason, since most JNI functions must not be called
 * while an exception is pending.
 */
#include "engine/host/JniHostCalls.h"

#include "engine/core/Log.h"

#ifdef SORVELLA_HAVE_JNI
#include <atomic>
#include <vector>

namespace engine {
namespace {

std::atomic<JavaVM*>& keptVM() {
  static std::atomic<JavaVM*> vm{nullptr};
  return vm;
}

// A thread we attached is detached again when it ends.
struct Attachment {
  JavaVM* vm = nullptr;
  ~Attachment() {
    if (vm) vm->DetachCurrentThread();
  }
};
// Its destructor runs at thread exit; a thread still attached when it ends would be an error to
// the VM.
thread_local Attachment attachment;

JNIEnv* envForThisThread(JavaVM* vm, std::string& why) {
  JNIEnv* env = nullptr;
  jint r = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (r == JNI_OK) return env;
  if (r != JNI_EDETACHED) {
    why = "no JNI environment";
    return nullptr;
  }
#if defined(__ANDROID__)
  r = vm->AttachCurrentThread(&env, nullptr);
#else
  r = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
  if (r != JNI_OK || !env) {
    why = "can't attach the thread to the VM";
    return nullptr;
  }
  // Set only when we did the attaching. Threads that were already attached returned above, and
  // detaching them is not ours to do.
  attachment.vm = vm;
  return env;
}

// UTF-8 to UTF-16, bad bytes becoming U+FFFD: NewStringUTF would need modified UTF-8, which
// arbitrary text is not.
std::vector<jchar> toUtf16(const std::string& s) {
  std::vector<jchar> out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    uint32_t cp = 0xFFFD;
    size_t len = 1;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4;
    }
    if (len > 1) {
      bool ok = i + len <= s.size();
      // Keeps the lead byte's payload: 5 bits for length 2, 4 for length 3, 3 for length 4.
      uint32_t v = b & (0x7F >> len);
      for (size_t k = 1; ok && k < len; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        ok = (c & 0xC0) == 0x80;
        v = (v << 6) | (c & 0x3F);
      }
      // Smallest value each length may encode. It rejects overlong forms: C0 80 decodes to 0,
      // below 0x80.
      static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
      if (ok && v >= kMin[len] && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) {
        cp = v;
      } else {
        // Skip just the lead byte, so a valid character after a broken sequence survives: E2 82 41
        // gives U+FFFD, U+FFFD, "A".
        len = 1;
      }
    }
    if (cp >= 0x10000) {
      // Surrogate pair: U+1F600 becomes 0xF600, which splits into D83D and DE00.
      cp -= 0x10000;
      out.push_back(static_cast<jchar>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<jchar>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<jchar>(cp));
    }
    i += len;
  }
  return out;
}

}  // namespace

void setJavaVM(JavaVM* vm) { keptVM().store(vm); }
JavaVM* javaVM() { return keptVM().load(); }

bool JniHostCalls::invoke(const HostCall& call, std::string& why) {
  // A VM given to the constructor wins over the kept one.
  JavaVM* vm = vm_ ? vm_ : javaVM();
  if (!vm) {
    why = "no Java VM";
    return false;
  }
  JNIEnv* env = envForThisThread(vm, why);
  if (!env) return false;
  if (env->ExceptionCheck()) env->ExceptionClear();  // left over from elsewhere

  std::string path = call.className;
  for (char& ch : path) {
    if (ch == '.') ch = '/';
  }
  jclass cls = env->FindClass(path.c_str());
  if (!cls) {
    env->ExceptionClear();
    why = "class not found";
    return false;
  }
  jmethodID method = env->GetStaticMethodID(cls, call.method.c_str(), call.signature.c_str());
  if (!method) {
    env->ExceptionClear();
    // Local references are deleted by hand on every path: on a thread we attached, no return to
    // Java would free them, and they would pile up call after call.
    env->DeleteLocalRef(cls);
    why = "method not found";
    return false;
  }
  jstring text = nullptr;
  if (call.text) {
    std::vector<jchar> utf16 = toUtf16(*call.text);
    text = env->NewString(utf16.data(), static_cast<jsize>(utf16.size()));
    if (!text) {
      env->ExceptionClear();
      env->DeleteLocalRef(cls);
      why = "can't make the string argument";
      return false;
    }
  }
  // The signature was checked against the arguments before we got here.
  if (call.returns == HostCall::Returns::Object) {
    jobject result = text ? env->CallStaticObjectMethod(cls, method, text)
                          : env->CallStaticObjectMethod(cls, method);
    if (result) env->DeleteLocalRef(result);
  } else if (text) {
    env->CallStaticVoidMethod(cls, method, text);
  } else {
    env->CallStaticVoidMethod(cls, method);
  }
  // A method that threw was still called, so this logs its own line and returns true; false would
  // have it reported as skipped.
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    log("host method %s.%s threw an exception", call.className.c_str(), call.method.c_str());
  }
  if (text) env->DeleteLocalRef(text);
  env->DeleteLocalRef(cls);
  return true;
}

HostCalls* jniHostCalls() {
  // Built without a VM of its own, so it follows whatever setJavaVM() keeps at the time of each
  // call.
  static JniHostCalls backend;
  return javaVM() ? &backend : nullptr;
}

}  // namespace engine

#else  // no jni.h: the desktop registry answers every call

namespace engine {
HostCalls* jniHostCalls() { return nullptr; }
}  // namespace engine

#endif
