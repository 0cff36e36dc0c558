// The game library inside a real Java VM: the VM loads libsorvella.so (JNI_OnLoad), the stand-in
// renderer starts it, frames are stepped through the test-only natives, and the stand-in host
// classes record every call the game makes into them.
#include <gtest/gtest.h>
#include <jni.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// One VM per process (a process can make only one), shared by every test.
class Vm {
 public:
  static Vm& get() {
    static Vm vm;
    return vm;
  }
  JNIEnv* env() const { return env_; }
  bool ok() const { return env_ != nullptr; }
  const std::string& error() const { return error_; }

  jclass cls(const char* name) {
    jclass c = env_->FindClass(name);
    check(name);
    return c;
  }
  void check(const std::string& what) {
    if (env_->ExceptionCheck()) {
      env_->ExceptionDescribe();
      env_->ExceptionClear();
      ADD_FAILURE() << "Java exception in " << what;
    }
  }
  void callStaticVoid(const char* cname, const char* method, const char* sig, ...) {
    jclass c = cls(cname);
    jmethodID m = env_->GetStaticMethodID(c, method, sig);
    check(method);
    ASSERT_NE(m, nullptr) << method;
    va_list args;
    va_start(args, sig);
    env_->CallStaticVoidMethodV(c, m, args);
    va_end(args);
    check(method);
    env_->DeleteLocalRef(c);
  }
  jstring str(const std::string& s) { return env_->NewStringUTF(s.c_str()); }
  std::string text(jstring s) {
    if (!s) return {};
    const char* c = env_->GetStringUTFChars(s, nullptr);
    std::string out(c ? c : "");
    if (c) env_->ReleaseStringUTFChars(s, c);
    return out;
  }
  Lines strings(jobjectArray a) {
    Lines out;
    if (!a) return out;
    jsize n = env_->GetArrayLength(a);
    for (jsize i = 0; i < n; ++i) {
      auto s = static_cast<jstring>(env_->GetObjectArrayElement(a, i));
      out.push_back(text(s));
      env_->DeleteLocalRef(s);
    }
    env_->DeleteLocalRef(a);
    return out;
  }

 private:
  Vm() {
    std::string cp = std::string("-Djava.class.path=") + SORVELLA_JVM_CLASSES;
    JavaVMOption options[] = {
        {const_cast<char*>(cp.c_str()), nullptr},
        {const_cast<char*>("-Xmx256m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&vm, &env, &args) != JNI_OK) {
      error_ = "JNI_CreateJavaVM failed";
      return;
    }
    env_ = static_cast<JNIEnv*>(env);
  }
  JNIEnv* env_ = nullptr;
  std::string error_;
};

constexpr const char* kHostLog = "org/sorvella/testing/HostLog";
constexpr const char* kProbe = "org/sorvella/testing/GameProbe";
constexpr const char* kAndroidJNI = "org/sorvella/game/AndroidJNI";
constexpr const char* kRenderer = "org/sorvella/engine/EngineRenderer";

// What the host classes have recorded since the last take.
Lines takeHostCalls() {
  Vm& vm = Vm::get();
  jclass c = vm.cls(kHostLog);
  jmethodID m = vm.env()->GetStaticMethodID(c, "take", "()[Ljava/lang/String;");
  auto arr = static_cast<jobjectArray>(vm.env()->CallStaticObjectMethod(c, m));
  vm.check("HostLog.take");
  vm.env()->DeleteLocalRef(c);
  return vm.strings(arr);
}

Lines takeEvents() {
  Vm& vm = Vm::get();
  jclass c = vm.cls(kProbe);
  jmethodID m = vm.env()->GetStaticMethodID(c, "nativeTakeEvents", "()[Ljava/lang/String;");
  auto arr = static_cast<jobjectArray>(vm.env()->CallStaticObjectMethod(c, m));
  vm.check("nativeTakeEvents");
  vm.env()->DeleteLocalRef(c);
  return vm.strings(arr);
}

void stepFrames(int n) { Vm::get().callStaticVoid(kProbe, "nativeStepFrames", "(I)V", n); }

void rendererStart(int w, int h) { Vm::get().callStaticVoid(kRenderer, "nativeInit", "(II)V", w, h); }

// One finger's touch event through the renderer's touch natives, at a point in the view's pixels.
void touch(const char* method, int id, float x, float y) {
  Vm& vm = Vm::get();
  JNIEnv* env = vm.env();
  jintArray ids = env->NewIntArray(1);
  jfloatArray xs = env->NewFloatArray(1), ys = env->NewFloatArray(1);
  env->SetIntArrayRegion(ids, 0, 1, &id);
  env->SetFloatArrayRegion(xs, 0, 1, &x);
  env->SetFloatArrayRegion(ys, 0, 1, &y);
  vm.callStaticVoid(kRenderer, method, "([I[F[F)V", ids, xs, ys);
  env->DeleteLocalRef(ids);
  env->DeleteLocalRef(xs);
  env->DeleteLocalRef(ys);
}

struct SceneState {
  std::string kind;
  float scaleX = 0, scaleY = 0, anchorX = 0, anchorY = 0, bottom = 0, top = 0;
  int actions = 0;
};

SceneState describeScene() {
  Vm& vm = Vm::get();
  jclass c = vm.cls(kProbe);
  jmethodID m = vm.env()->GetStaticMethodID(c, "nativeDescribeScene", "()Ljava/lang/String;");
  auto s = static_cast<jstring>(vm.env()->CallStaticObjectMethod(c, m));
  vm.check("nativeDescribeScene");
  vm.env()->DeleteLocalRef(c);
  std::istringstream in(vm.text(s));
  SceneState st;
  in >> st.kind >> st.scaleX >> st.scaleY >> st.anchorX >> st.anchorY >> st.bottom >> st.top >>
      st.actions;
  return st;
}

bool settingBool(const char* key) {
  Vm& vm = Vm::get();
  jclass c = vm.cls(kProbe);
  jmethodID m = vm.env()->GetStaticMethodID(c, "nativeSettingBool", "(Ljava/lang/String;)Z");
  jstring k = vm.str(key);
  jboolean b = vm.env()->CallStaticBooleanMethod(c, m, k);
  vm.check("nativeSettingBool");
  vm.env()->DeleteLocalRef(k);
  vm.env()->DeleteLocalRef(c);
  return b == JNI_TRUE;
}

int activeTouches() {
  Vm& vm = Vm::get();
  jclass c = vm.cls(kProbe);
  jmethodID m = vm.env()->GetStaticMethodID(c, "nativeActiveTouches", "()I");
  jint n = vm.env()->CallStaticIntMethod(c, m);
  vm.check("nativeActiveTouches");
  vm.env()->DeleteLocalRef(c);
  return n;
}

int applicationsCreated() {
  Vm& vm = Vm::get();
  jclass c = vm.cls(kProbe);
  jmethodID m = vm.env()->GetStaticMethodID(c, "nativeApplicationsCreated", "()I");
  jint n = vm.env()->CallStaticIntMethod(c, m);
  vm.check("nativeApplicationsCreated");
  vm.env()->DeleteLocalRef(c);
  return n;
}

void scaleMyView(const char* text) {
  Vm& vm = Vm::get();
  jstring s = vm.str(text);
  vm.callStaticVoid(kAndroidJNI, "ScaleMyView", "(Ljava/lang/String;)V", s);
  vm.env()->DeleteLocalRef(s);
}

int indexOf(const Lines& lines, const std::string& what, size_t from = 0) {
  for (size_t i = from; i < lines.size(); ++i) {
    if (lines[i] == what) return static_cast<int>(i);
  }
  return -1;
}

bool containsLine(const Lines& lines, const std::string& what) { return indexOf(lines, what) >= 0; }

std::string joined(const Lines& lines) {
  std::string s;
  for (const std::string& l : lines) s += "  " + l + "\n";
  return s;
}

// The game as the host starts it, once per process: the library loaded into the VM, the renderer
// started on an 800 × 480 surface, and the first two seconds of the title screen played. What the
// host heard meanwhile is kept for the tests that look at the launch.
struct Launch {
  bool ok = false;
  Lines hostCallsAtStart;  // before any frame ran
  Lines hostCallsFirstSeconds;
  int framesToShowMore = -1;
};

const Launch& launched() {
  static Launch launch = [] {
    Launch l;
    Vm& vm = Vm::get();
    if (!vm.ok()) return l;
    jstring path = vm.str(SORVELLA_GAME_LIBRARY);
    vm.callStaticVoid(kProbe, "loadLibrary", "(Ljava/lang/String;)V", path);
    vm.env()->DeleteLocalRef(path);

    const std::string data = std::string(SORVELLA_BINARY_DIR) + "/jvm-test-data/" +
                             std::to_string(static_cast<long>(getpid()));
    std::filesystem::remove_all(data);
    jstring assets = vm.str(data + "/assets");
    jstring writable = vm.str(data + "/writable");
    jstring lang = vm.str("en_GB.UTF-8");
    vm.callStaticVoid(kProbe, "nativeSetupHeadless",
                      "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", assets, writable,
                      lang);

    rendererStart(800, 480);
    l.hostCallsAtStart = takeHostCalls();
    // Frame by frame, to see when the host hears of the title screen.
    for (int f = 1; f <= 120; ++f) {
      stepFrames(1);
      Lines calls = takeHostCalls();
      if (l.framesToShowMore < 0 && containsLine(calls, "showMore")) l.framesToShowMore = f;
      l.hostCallsFirstSeconds.insert(l.hostCallsFirstSeconds.end(), calls.begin(), calls.end());
    }
    takeEvents();
    l.ok = true;
    return l;
  }();
  return launch;
}

class JvmHost : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Vm::get().ok()) << Vm::get().error();
    ASSERT_TRUE(launched().ok);
    takeHostCalls();
    takeEvents();
  }
};

TEST_F(JvmHost, LaunchTellsTheHostTheLanguageAndTheTitleScreenReportsItselfAfterOneAndAHalfSeconds) {
  const Launch& l = launched();
  EXPECT_EQ(l.hostCallsAtStart, Lines{"call_multilang(10)"}) << joined(l.hostCallsAtStart);
  // 1.5 s at 60 frames a second: the 90th frame.
  EXPECT_EQ(l.framesToShowMore, 90);
  int more = indexOf(l.hostCallsFirstSeconds, "showMore");
  int home = indexOf(l.hostCallsFirstSeconds, "mainScreenTrue");
  ASSERT_GE(more, 0) << joined(l.hostCallsFirstSeconds);
  EXPECT_EQ(home, more + 1) << joined(l.hostCallsFirstSeconds);
  EXPECT_EQ(describeScene().kind, "MainScreen");
}

TEST_F(JvmHost, SqueezeFollowsTheHostWithinAFrame) {
  struct Case {
    const char* sent;
    float scaleY, anchorY, bottom, top;
  };
  // 89 keeps the top edge where it is; -71 the bottom edge.
  const Case cases[] = {
      {"89", 0.90f, 1.0f, 768 - 0.90f * 768, 768},
      {"-71", 0.70f, 0.0f, 0, 0.70f * 768},
      {"99", 1.00f, 1.0f, 0, 768},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    scaleMyView(c.sent);
    stepFrames(1);
    SceneState st = describeScene();
    EXPECT_EQ(st.anchorY, c.anchorY);
    EXPECT_EQ(st.actions, 1) << "the squeeze animates";
    stepFrames(30);  // the 0.5 s animation
    st = describeScene();
    EXPECT_NEAR(st.scaleY, c.scaleY, 1e-4);
    EXPECT_NEAR(st.scaleX, 1.0f, 1e-6);
    EXPECT_NEAR(st.bottom, c.bottom, 0.05);
    EXPECT_NEAR(st.top, c.top, 0.05);
    EXPECT_EQ(st.actions, 0);
  }
  Lines events = takeEvents();
  EXPECT_TRUE(containsLine(events, "log 89 View Scale")) << joined(events);
  EXPECT_TRUE(containsLine(events, "log -71 View Scale")) << joined(events);
}

TEST_F(JvmHost, TwoSqueezesInOneFrameApplyTheLastOnce) {
  scaleMyView("59");
  scaleMyView("-81");
  stepFrames(1);
  SceneState st = describeScene();
  EXPECT_EQ(st.actions, 1);
  EXPECT_EQ(st.anchorY, 0.0f);
  // Had the first value been applied too, or the last one twice, the animation would not be
  // over 31 frames after the callbacks.
  stepFrames(30);
  st = describeScene();
  EXPECT_NEAR(st.scaleY, 0.80f, 1e-4);
  EXPECT_EQ(st.actions, 0);
  scaleMyView("99");
  stepFrames(31);
  EXPECT_NEAR(describeScene().scaleY, 1.0f, 1e-4);
}

TEST_F(JvmHost, AdColonyNoticesShowTheMessageBoxAndStoreTheFlag) {
  Vm::get().callStaticVoid(kAndroidJNI, "isAdColonyAdAvailable", "()V");
  stepFrames(1);
  Lines events = takeEvents();
  EXPECT_TRUE(containsLine(events, "msgbox \"AdColony ad Available\" \"AdColony ad Available\""))
      << joined(events);
  EXPECT_TRUE(containsLine(events, "store isAdColonyAdAvailable=true")) << joined(events);
  EXPECT_TRUE(settingBool("isAdColonyAdAvailable"));

  Vm::get().callStaticVoid(kAndroidJNI, "AdColonyVideoShown", "()V");
  stepFrames(1);
  events = takeEvents();
  EXPECT_TRUE(containsLine(events, "msgbox \"AdColony Video Compelte\" \"AdColony Video Compelte\""))
      << joined(events);
  EXPECT_FALSE(settingBool("isAdColonyAdAvailable"));
  EXPECT_EQ(describeScene().kind, "MainScreen") << "play goes on";
}

TEST_F(JvmHost, ASecondRendererStartCreatesNothingNew) {
  ASSERT_EQ(applicationsCreated(), 1);
  rendererStart(800, 480);
  stepFrames(5);
  EXPECT_EQ(applicationsCreated(), 1);
  EXPECT_EQ(describeScene().kind, "MainScreen");
  const Lines calls = takeHostCalls();
  EXPECT_FALSE(containsLine(calls, "call_multilang(10)")) << "no second launch: " << joined(calls);
  const Lines events = takeEvents();
  for (const std::string& e : events) {
    EXPECT_NE(e.rfind("analytics ", 0), 0u) << "no new scene was built: " << e;
  }
}

// A finger that the host takes back (a system gesture) while it is down on the title: the touch
// ends there, without a lift, and the title's layer hears the cancel as a lift at the last point
// (its release logs the point). This test's asset folder is empty, so no button can be hit: the
// touch goes to the layer.
TEST_F(JvmHost, TheHostsTouchCancelEndsTheTouchAndTheLayerHearsItWhereTheFingerWas) {
  stepFrames(10);  // the title's touch is on from 2 s
  takeEvents();
  // Design (300, 300) and (310, 320) on the 800 × 480 surface (exact fit, y down).
  auto view = [](float dx, float dy) { return std::pair{dx * 800 / 1024, (768 - dy) * 480 / 768}; };
  const auto [x, y] = view(300, 300);
  const auto [x2, y2] = view(310, 320);
  touch("nativeTouchesBegan", 3, x, y);
  EXPECT_EQ(activeTouches(), 1);
  touch("nativeTouchesMoved", 3, x2, y2);
  touch("nativeTouchesCancelled", 3, x2, y2);
  EXPECT_EQ(activeTouches(), 0) << "the cancelled finger is no longer down";
  stepFrames(1);
  Lines events = takeEvents();
  EXPECT_TRUE(containsLine(events, "log POSX*310,POSY*320")) << joined(events);

  touch("nativeTouchesEnded", 3, x2, y2);  // a lift after the cancel belongs to nobody
  stepFrames(1);
  events = takeEvents();
  EXPECT_FALSE(containsLine(events, "log POSX*310,POSY*320")) << joined(events);
  EXPECT_EQ(describeScene().kind, "MainScreen");
}

}  // namespace
