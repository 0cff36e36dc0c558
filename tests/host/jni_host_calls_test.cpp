// Host calls through a real Java VM made in this process: a small Java class (compiled with
// javac at test time) stands in for the host and records what reaches it.
#include "engine/host/JniHostCalls.h"

#include <gtest/gtest.h>

#ifdef SORVELLA_HAVE_JNI
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/host/DesktopHostCalls.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

// The VM is never destroyed (it can't be made twice in one process), so what it allocated is
// still held at exit: the leak checker of sanitizer builds is told to look away from it alone.
extern "C" const char* __lsan_default_suppressions() {
  // The sanitizer looks this function up by its C name. Each newline-separated entry silences
  // leaks whose stack passes through the named library, so leaks with none of the three in their
  // stack are still reported.
  return "leak:libjvm.so\nleak:libjava.so\nleak:libjli.so\n";
}

namespace {

constexpr const char* kProbe = "sorvella/test/HostProbe";

class JniHostCallsTest : public testing::Test {
 protected:
  // Runs once, before the first test. Each early return leaves vm_ null with a reason in
  // skipReason_, and SetUp turns that into a skip rather than a failure.
  static void SetUpTestSuite() {
    if (std::system("command -v javac >/dev/null 2>&1") != 0) {
      skipReason_ = "javac is not installed";
      return;
    }
    classDir_ = test_files::scratchFolder("sorvella-jni");
    if (classDir_.empty()) {
      skipReason_ = "no temporary folder";
      return;
    }
    std::string src = std::string(SORVELLA_SOURCE_DIR) + "/tests/host/java/sorvella/test/HostProbe.java";
    std::string cmd = "javac -nowarn -d '" + classDir_.string() + "' '" + src + "'";
    if (std::system(cmd.c_str()) != 0) {
      skipReason_ = "javac failed on " + src;
      return;
    }
    // The options hold bare pointers into this string, so it has to outlive JNI_CreateJavaVM. The
    // class folder goes in here because FindClass on a natively attached thread searches this
    // class path.
    std::string cp = "-Djava.class.path=" + classDir_.string();
    JavaVMOption options[] = {{const_cast<char*>(cp.c_str()), nullptr},
                              {const_cast<char*>("-Xrs"), nullptr},
                              {const_cast<char*>("-Xmx64m"), nullptr},
                              {const_cast<char*>("-XX:+UseSerialGC"), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    // An option the VM doesn't know makes creation fail instead of being dropped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&vm_, &env, &args) != JNI_OK) {
      skipReason_ = "JNI_CreateJavaVM failed";
      // SetUp and TearDown test only this pointer, so it must be null after a failed creation.
      vm_ = nullptr;
    }
  }
  // The VM stays up until the process ends: a VM can't be created twice in one process.
  static void TearDownTestSuite() { fs::remove_all(classDir_); }

  void SetUp() override {
    if (!vm_) GTEST_SKIP() << skipReason_;
    engine::setJavaVM(vm_);
    env_ = env();
    // The VM and the Java class's static field outlive a test, so text recorded by the previous
    // one is wiped here.
    setCalls("");
    // The sink captures this fixture, which is destroyed after its test; TearDown must remove it
    // first.
    logSink_ = engine::addLogSink([this](const std::string& line) { logs_.push_back(line); });
    engine::setLogToStderr(false);
  }
  void TearDown() override {
    // GoogleTest runs TearDown even when SetUp skipped, and then no sink was added and nothing
    // needs undoing.
    if (!vm_) return;
    engine::setLogToStderr(true);
    engine::removeLogSink(logSink_);
    engine::setJavaVM(nullptr);
  }

  // A JNIEnv belongs to one thread. This gives the calling thread's own, or null if that thread
  // isn't attached.
  static JNIEnv* env() {
    JNIEnv* e = nullptr;
    vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    return e;
  }
  jclass probe() { return env_->FindClass(kProbe); }
  // What the host recorded, as the UTF-16 text Java holds.
  std::u16string calls() {
    jclass c = probe();
    auto s = static_cast<jstring>(
        env_->GetStaticObjectField(c, env_->GetStaticFieldID(c, "calls", "Ljava/lang/String;")));
    // The length is in UTF-16 units, not characters: 😀 takes two, so the buffer fits what
    // GetStringRegion copies.
    std::u16string out(static_cast<size_t>(env_->GetStringLength(s)), u'\0');
    env_->GetStringRegion(s, 0, static_cast<jsize>(out.size()), reinterpret_cast<jchar*>(out.data()));
    // This thread doesn't return to Java between calls, so local references would pile up unless
    // deleted by hand.
    env_->DeleteLocalRef(s);
    env_->DeleteLocalRef(c);
    return out;
  }
  void setCalls(const char* text) {
    jclass c = probe();
    jstring s = env_->NewStringUTF(text);
    env_->SetStaticObjectField(c, env_->GetStaticFieldID(c, "calls", "Ljava/lang/String;"), s);
    env_->DeleteLocalRef(s);
    env_->DeleteLocalRef(c);
  }

  static inline JavaVM* vm_ = nullptr;
  static inline std::string skipReason_;
  static inline fs::path classDir_;
  JNIEnv* env_ = nullptr;
  std::vector<std::string> logs_;
  int logSink_ = 0;
};

TEST_F(JniHostCallsTest, TheHostGetsEachCallWithItsText) {
  engine::HostCalls& host = engine::hostCalls();
  ASSERT_NE(dynamic_cast<engine::JniHostCalls*>(&host), nullptr) << "JNI is used once a VM is kept";
  host.callStaticString(kProbe, "call_multilang", "(Ljava/lang/String;)V", "9");
  host.callStaticVoid("sorvella.test.HostProbe", "showInterstitialAd", "()V");  // dots work too
  host.callStaticObject(kProbe, "showMore", "()Lsorvella/test/HostProbe;");
  // 😀 is four bytes in standard UTF-8 but a pair of three-byte surrogates in the modified UTF-8 of
  // NewStringUTF, so this text shows whether the conversion is right.
  host.callStaticString(kProbe, "call_multilang", "(Ljava/lang/String;)V", "हिन्दी 😀");
  EXPECT_EQ(calls(), u"call_multilang(9);showInterstitialAd;showMore;call_multilang(हिन्दी 😀);");
  EXPECT_FALSE(env_->ExceptionCheck());
  EXPECT_TRUE(logs_.empty());
}

TEST_F(JniHostCallsTest, WhatTheHostLacksIsSkippedWithOneLogLine) {
  struct Case {
    const char* what;
    const char* cls;
    const char* method;
    const char* signature;
    bool withText;
  };
  // JNI matches a static method by name and full signature, return type included. That is why
  // showMore returning Object isn't found although showMore returning HostProbe exists.
  const Case cases[] = {
      {"a missing method", kProbe, "showMore2", "()V", false},
      {"a missing class", "sorvella/test/NoSuchHost", "showMore", "()V", false},
      {"another signature", kProbe, "showInterstitialAd", "(Ljava/lang/String;)V", true},
      {"a return type that differs", kProbe, "showMore", "()Ljava/lang/Object;", false},
      {"a signature that doesn't fit the text", kProbe, "call_multilang", "()V", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, so the count of one below belongs to this case alone.
    logs_.clear();
    if (c.withText) {
      engine::hostCalls().callStaticString(c.cls, c.method, c.signature, "1");
    } else {
      engine::hostCalls().callStaticVoid(c.cls, c.method, c.signature);
    }
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find(c.method), std::string::npos) << logs_[0];
    EXPECT_FALSE(env_->ExceptionCheck()) << "the lookup's exception is cleared";
  }
  // None of the five cases reached a host method.
  EXPECT_EQ(calls(), u"");
  // Play goes on: the next call is made as usual.
  engine::hostCalls().callStaticVoid(kProbe, "showInterstitialAd", "()V");
  EXPECT_EQ(calls(), u"showInterstitialAd;");
}

TEST_F(JniHostCallsTest, AnExceptionInTheHostIsClearedAndLogged) {
  engine::hostCalls().callStaticVoid(kProbe, "fails", "()V");
  EXPECT_FALSE(env_->ExceptionCheck());
  EXPECT_EQ(logs_.size(), 1u);
  // An exception left pending would spoil this second call; its record after "fails;" shows that
  // it went through.
  engine::hostCalls().callStaticVoid(kProbe, "showInterstitialAd", "()V");
  EXPECT_EQ(calls(), u"fails;showInterstitialAd;");
}

TEST_F(JniHostCallsTest, AThreadTheVmDoesNotKnowIsAttachedForTheCall) {
  std::thread t([] {
    engine::hostCalls().callStaticString(kProbe, "call_multilang", "(Ljava/lang/String;)V", "t");
  });
  // Joined before reading, so the call has finished and neither calls() nor logs_ races with the
  // thread.
  t.join();
  EXPECT_EQ(calls(), u"call_multilang(t);");
  EXPECT_TRUE(logs_.empty());
}

TEST_F(JniHostCallsTest, WithoutAVmTheDesktopRegistryAnswers) {
  // Only the engine forgets the VM. It keeps running, so env_ stays valid and calls() can still
  // show that nothing reached Java.
  engine::setJavaVM(nullptr);
  EXPECT_EQ(&engine::hostCalls(), &engine::desktopHostCalls());
  engine::hostCalls().callStaticVoid(kProbe, "showInterstitialAd", "()V");
  EXPECT_EQ(calls(), u"");
}

}  // namespace

#else
// Leaves a visible skipped test in the report where the suite can't be built.
TEST(JniHostCalls, NeedsAJdk) { GTEST_SKIP() << "built without jni.h"; }
#endif
