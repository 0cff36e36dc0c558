// Test-only natives of org.sorvella.testing.GameProbe: the JVM test sets the library up to run
// without a display, steps frames and reads back the running scene, the events stream and the
// settings store. Compiled only into test builds. Called on the test's thread, which plays the
// host's rendering thread.
#include <jni.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "shell/HostEntry.h"
#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDispatcher.h"
#include "engine/store/SettingsStore.h"

namespace {

std::mutex gCapturedMutex;  // log lines may come from the host callbacks' threads
// Lines in arrival order since the last nativeTakeEvents, which empties it; touch it only with
// gCapturedMutex held.
std::vector<std::string> gCaptured;
// The sinks are never removed here, so a repeated setup must not add them again, or each line
// would be captured twice.
bool gSinksInstalled = false;

void capture(std::string line) {
  std::lock_guard<std::mutex> lock(gCapturedMutex);
  gCaptured.push_back(std::move(line));
}

// Copies the text before handing the JNI buffer back. A null string and a failed conversion both
// come out empty, so callers cannot tell them from an empty argument.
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

JNIEXPORT void JNICALL Java_org_sorvella_testing_GameProbe_nativeSetupHeadless(
    JNIEnv* env, jclass, jstring assetDir, jstring writableDir, jstring languageCode) {
  engine::setAssetRoot(javaText(env, assetDir));
  engine::setWritableDir(javaText(env, writableDir));
  const std::string code = javaText(env, languageCode);
  // The final 1 replaces an LC_ALL already in the environment; an empty code leaves the
  // environment as it was.
  if (!code.empty()) setenv("LC_ALL", code.c_str(), 1);
  engine::resetSettingsForTest();
  if (!gSinksInstalled) {
    gSinksInstalled = true;
    engine::addEventSink(
        [](const std::string& kind, const std::string& details) { capture(kind + " " + details); });
    engine::addLogSink([](const std::string& line) { capture("log " + line); });
  }
}

// Each step is given the director's nominal frame interval, not measured time; a zero or negative
// n steps nothing.
JNIEXPORT void JNICALL Java_org_sorvella_testing_GameProbe_nativeStepFrames(JNIEnv*, jclass, jint n) {
  engine::Director& director = engine::Director::shared();
  for (jint i = 0; i < n; ++i) director.mainLoop(static_cast<float>(director.frameInterval()));
}

JNIEXPORT jstring JNICALL Java_org_sorvella_testing_GameProbe_nativeDescribeScene(JNIEnv* env, jclass) {
  engine::Scene* scene = engine::Director::shared().runningScene();
  if (!scene || scene->getChildren().empty()) return env->NewStringUTF("none");
  // The scene's layer is its first child; bottom and top are its edges in scene space.
  engine::Node* layer = scene->getChildren().front();
  // Takes the first child whose kind is not a plain "Node", and keeps the first child when all are
  // plain. The std::string makes this a comparison of text, not of pointers.
  for (engine::Node* child : scene->getChildren()) {
    if (std::string(child->kindName()) != "Node") {
      layer = child;
      break;
    }
  }
  const engine::Size size = layer->getContentSize();
  const float bottom = layer->convertToWorldSpace({0, 0}).y;
  const float top = layer->convertToWorldSpace({0, size.height}).y;
  char text[256];
  // The caller reads the fields by position: kind, two scales, two anchor coordinates, bottom,
  // top, running actions. Text past 255 characters is cut off.
  std::snprintf(text, sizeof text, "%s %.4f %.4f %.2f %.2f %.2f %.2f %d", layer->kindName(),
                layer->getScaleX(), layer->getScaleY(), layer->getAnchorPoint().x,
                layer->getAnchorPoint().y, bottom, top, layer->numberOfRunningActions());
  return env->NewStringUTF(text);
}

JNIEXPORT jobjectArray JNICALL Java_org_sorvella_testing_GameProbe_nativeTakeEvents(JNIEnv* env, jclass) {
  std::vector<std::string> lines;
  {
    std::lock_guard<std::mutex> lock(gCapturedMutex);
    // Swapping empties the store in one step, so each line is handed out once and the lock is not
    // held during the JNI calls below.
    lines.swap(gCaptured);
  }
  jclass stringClass = env->FindClass("java/lang/String");
  if (!stringClass) return nullptr;
  jobjectArray out = env->NewObjectArray(static_cast<jsize>(lines.size()), stringClass, nullptr);
  if (!out) return nullptr;
  for (size_t i = 0; i < lines.size(); ++i) {
    jstring s = env->NewStringUTF(lines[i].c_str());
    // A null here comes with a pending OutOfMemoryError, which the Java caller receives instead of
    // the partly filled array.
    if (!s) return out;
    env->SetObjectArrayElement(out, static_cast<jsize>(i), s);
    // Without this, every line would keep a local reference until the method returns, and a long
    // capture could exhaust the table.
    env->DeleteLocalRef(s);
  }
  return out;
}

JNIEXPORT jboolean JNICALL Java_org_sorvella_testing_GameProbe_nativeSettingBool(JNIEnv* env, jclass,
                                                                                 jstring key) {
  // A key with no stored value reads as false, the same as a stored false.
  return engine::settings().getBool(javaText(env, key), false) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_org_sorvella_testing_GameProbe_nativeActiveTouches(JNIEnv*, jclass) {
  return engine::Director::shared().input().activeTouchCount();
}

JNIEXPORT jint JNICALL Java_org_sorvella_testing_GameProbe_nativeApplicationsCreated(JNIEnv*, jclass) {
  return applicationsCreated();
}

}  // extern "C"
