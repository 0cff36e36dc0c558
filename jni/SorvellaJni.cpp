// The native methods the Android host calls: the library load, the renderer start and the touches of
// the engine's renderer class, and the three callbacks of the host's JNI class AndroidJNI. Each
// converts its Java arguments and forwards to the game's C++ entry points (Classes/HostEntry.h),
// which the desktop host calls directly.
#include <jni.h>

#include <algorithm>
#include <string>
#include <vector>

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

// One touch event: the fingers' ids and view points, as many as all three arrays hold.
void touches(JNIEnv* env, HostTouchPhase phase, jintArray ids, jfloatArray xs, jfloatArray ys) {
  if (!ids || !xs || !ys) return;
  const jsize n =
      std::min({env->GetArrayLength(ids), env->GetArrayLength(xs), env->GetArrayLength(ys)});
  if (n <= 0) return;
  std::vector<jint> id(static_cast<size_t>(n));
  std::vector<jfloat> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
  env->GetIntArrayRegion(ids, 0, n, id.data());
  env->GetFloatArrayRegion(xs, 0, n, x.data());
  env->GetFloatArrayRegion(ys, 0, n, y.data());
  std::vector<int> ints(id.begin(), id.end());
  hostTouches(phase, ints.data(), x.data(), y.data(), static_cast<int>(n));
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

// org.sorvella.engine.EngineRenderer: static native void nativeTouchesBegan(int[] ids, float[] xs,
// float[] ys), and the same for Moved, Ended and Cancelled; on the rendering thread.
JNIEXPORT void JNICALL Java_org_sorvella_engine_EngineRenderer_nativeTouchesBegan(
    JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
  touches(env, HostTouchPhase::Began, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_sorvella_engine_EngineRenderer_nativeTouchesMoved(
    JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
  touches(env, HostTouchPhase::Moved, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_sorvella_engine_EngineRenderer_nativeTouchesEnded(
    JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
  touches(env, HostTouchPhase::Ended, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_sorvella_engine_EngineRenderer_nativeTouchesCancelled(
    JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
  touches(env, HostTouchPhase::Cancelled, ids, xs, ys);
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
