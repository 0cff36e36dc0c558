// The native methods the Android host calls: the library load, the renderer start of the engine's
// renderer class and the three callbacks of the host's JNI class AndroidJNI. Each converts its Java
// arguments and forwards to the game's C++ entry points (Classes/HostEntry.h), which the desktop
// host calls directly.
#include <jni.h>

#include <string>

#include "shell/HostEntry.h"
#include "engine/host/JniHostCalls.h"

namespace {

// The Java string's text; empty for a null string or when the VM is out of memory.
std::string javaText(JNIEnv* env, jstring s) {
  if (!s) return {};
  const char* chars = env->GetStringUTFChars(s, nullptr);
  if (!chars) return {};
  std::string text(chars);
  env->ReleaseStringUTFChars(s, chars);
  return text;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  engine::setJavaVM(vm);
  return JNI_VERSION_1_4;
}

// org.sorvella.engine.EngineRenderer: static native void nativeInit(int width, int height)
JNIEXPORT void JNICALL Java_org_sorvella_engine_EngineRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                          jint height) {
  rendererStart(width, height);
}

// org.sorvella.game.AndroidJNI: static native void ScaleMyView(String pixels)
JNIEXPORT void JNICALL Java_org_sorvella_game_AndroidJNI_ScaleMyView(JNIEnv* env, jclass,
                                                                     jstring pixels) {
  hostScaleMyView(javaText(env, pixels).c_str());
}

// org.sorvella.game.AndroidJNI: static native void isAdColonyAdAvailable()
JNIEXPORT void JNICALL Java_org_sorvella_game_AndroidJNI_isAdColonyAdAvailable(JNIEnv*, jclass) {
  hostAdColonyAdAvailable();
}

// org.sorvella.game.AndroidJNI: static native void AdColonyVideoShown()
JNIEXPORT void JNICALL Java_org_sorvella_game_AndroidJNI_AdColonyVideoShown(JNIEnv*, jclass) {
  hostAdColonyVideoShown();
}

}  // extern "C"
