// Host calls without a JVM: the events every call reports, the signature check every backend
// shares, the desktop registry and its picture saving, and the headless message box.
#include "engine/host/HostCalls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Events.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/host/DesktopHostCalls.h"
#include "engine/host/RecordingHostCalls.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

// The slash-separated form is how JNI spells a class name; the registry test passes the dotted
// spelling of the same class as well and expects it to reach the same handler.
constexpr const char* kActivity = "org/sorvella/game/AppActivity";

// Gives each test a scratch folder of its own and gathers the log lines and events raised while it
// runs. Engine state changed here is process-wide, so TearDown has to put it back for the tests
// that follow.
class HostCallsTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_files::scratchFolder("sorvella-host");
    ASSERT_FALSE(dir_.empty());
    // Both sinks capture this, so they must be removed in TearDown, before the fixture and its
    // vectors are destroyed.
    logSink_ = engine::addLogSink([this](const std::string& line) { logs_.push_back(line); });
    eventSink_ = engine::addEventSink([this](const std::string& kind, const std::string& details) {
      // Kind and details are joined by one space: a call without text arrives as "host showMore",
      // one with text as "host call_multilang 9".
      events_.push_back(kind + " " + details);
    });
    engine::setLogToStderr(false);
  }
  void TearDown() override {
    engine::setLogToStderr(true);
    engine::removeLogSink(logSink_);
    engine::removeEventSink(eventSink_);
    // Drops the backend a test installed, which ends the life of any recorder handed over. The
    // next test then starts from the default backend, which one test below asserts is the desktop
    // registry.
    engine::setHostCalls(nullptr);
    fs::remove_all(dir_);
  }

  fs::path dir_;
  std::vector<std::string> logs_;
  std::vector<std::string> events_;
  // The ids handed out when the sinks were added; TearDown needs them to remove exactly these two.
  int logSink_ = 0;
  int eventSink_ = 0;
};

TEST_F(HostCallsTest, EveryCallIsReportedAndReachesTheBackend) {
  auto owned = std::make_unique<engine::RecordingHostCalls>();
  // The reference is taken before the move, because owned is null afterwards. It stays usable
  // while the recorder remains the installed backend.
  engine::RecordingHostCalls& rec = *owned;
  engine::setHostCalls(std::move(owned));
  ASSERT_EQ(&engine::hostCalls(), &rec);

  engine::hostCalls().callStaticObject(kActivity, "showMore", "()Lorg/sorvella/game/AppActivity;");
  engine::hostCalls().callStaticString(kActivity, "call_multilang", "(Ljava/lang/String;)V", "9");
  engine::hostCalls().callStaticVoid("org/sorvella/game/AndroidJNI", "SaveImageAndroidJNI", "()V");

  // An event carries the method name and any text, but neither the class nor the signature.
  EXPECT_EQ(events_, (std::vector<std::string>{"host showMore", "host call_multilang 9",
                                               "host SaveImageAndroidJNI"}));
  EXPECT_EQ(rec.methods(),
            (std::vector<std::string>{"showMore", "call_multilang", "SaveImageAndroidJNI"}));
  EXPECT_EQ(rec.calls()[0].returns, engine::HostCall::Returns::Object);
  EXPECT_EQ(rec.calls()[1].text, "9");
  // A void call records no text at all, which is distinct from a text that is empty.
  EXPECT_FALSE(rec.calls()[2].text.has_value());
  EXPECT_TRUE(logs_.empty());
}

TEST_F(HostCallsTest, AMissingMethodIsSkippedWithOneLogLine) {
  auto owned = std::make_unique<engine::RecordingHostCalls>();
  // This has to come before the move, as the test keeps no other handle on the recorder.
  owned->setMissing("showInterstitialAd");
  engine::setHostCalls(std::move(owned));
  engine::hostCalls().callStaticVoid("org/sorvella/engine/HostActivity", "showInterstitialAd", "()V");
  ASSERT_EQ(logs_.size(), 1u);
  EXPECT_NE(logs_[0].find("showInterstitialAd"), std::string::npos);
  // The event is still reported: the stream tells what the game asked for, not whether the host
  // could do it.
  EXPECT_EQ(events_, (std::vector<std::string>{"host showInterstitialAd"}));
}

TEST_F(HostCallsTest, SignaturesThatDoNotFitTheCallAreRefusedByEveryBackend) {
  auto owned = std::make_unique<engine::RecordingHostCalls>();
  engine::RecordingHostCalls& rec = *owned;
  engine::setHostCalls(std::move(owned));
  struct Case {
    const char* signature;
    enum { Void, Text, Object } call;
    bool fits;
  };
  // A signature fits when both its parameters and its return type suit the call: nothing in and
  // void out, one String in and void out, or nothing in and an object out. "()[I" fits because an
  // array is an object in JNI; "()L" does not, as its class name and closing semicolon are
  // missing.
  const Case cases[] = {
      {"()V", Case::Void, true},
      {"(Ljava/lang/String;)V", Case::Text, true},
      {"()Lorg/sorvella/game/AppActivity;", Case::Object, true},
      {"()[I", Case::Object, true},
      {"(Ljava/lang/String;)V", Case::Void, false},  // would call with a missing argument
      {"()V", Case::Text, false},
      {"(I)V", Case::Text, false},
      {"()I", Case::Void, false},
      {"()V", Case::Object, false},
      {"()L", Case::Object, false},
      {"", Case::Void, false},
      {"V", Case::Void, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signature);
    // Calls and logs are emptied for each case, so the counts below belong to this signature
    // alone.
    rec.clear();
    logs_.clear();
    auto& h = engine::hostCalls();
    if (c.call == Case::Void) h.callStaticVoid(kActivity, "m", c.signature);
    if (c.call == Case::Text) h.callStaticString(kActivity, "m", c.signature, "1");
    if (c.call == Case::Object) h.callStaticObject(kActivity, "m", c.signature);
    // A refused call must leave one log line and never reach the recorder; a fitting one does the
    // reverse.
    EXPECT_EQ(rec.calls().size(), c.fits ? 1u : 0u);
    EXPECT_EQ(logs_.size(), c.fits ? 0u : 1u);
  }
}

TEST_F(HostCallsTest, TheDesktopRegistryCallsWhatWasRegistered) {
  engine::DesktopHostCalls desk;
  std::vector<std::string> got;
  // An empty class name registers the handler for any class. The one registered for kActivity
  // takes precedence there, so "3" gives "activity 3" while "5", sent to other/Host, falls back to
  // "any 5".
  desk.registerMethod("", "call_multilang", [&](const std::string& t) { got.push_back("any " + t); });
  desk.registerMethod(kActivity, "call_multilang", [&](const std::string& t) { got.push_back("activity " + t); });
  desk.callStaticString(kActivity, "call_multilang", "(Ljava/lang/String;)V", "3");
  desk.callStaticString("org.sorvella.game.AppActivity", "call_multilang", "(Ljava/lang/String;)V", "4");
  desk.callStaticString("other/Host", "call_multilang", "(Ljava/lang/String;)V", "5");
  EXPECT_EQ(got, (std::vector<std::string>{"activity 3", "activity 4", "any 5"}));
  EXPECT_TRUE(logs_.empty());

  // Nothing was registered under this name, for this class or for any, so the call ends as one log
  // line.
  desk.callStaticVoid(kActivity, "showMore2", "()V");
  EXPECT_EQ(logs_.size(), 1u);
}

TEST_F(HostCallsTest, TheDesktopHostAnswersEveryMethodTheGameCalls) {
  ASSERT_EQ(&engine::hostCalls(), &engine::desktopHostCalls()) << "no VM: the desktop registry";
  auto& h = engine::hostCalls();
  const char* object = "()Lorg/sorvella/game/AppActivity;";
  for (const char* m : {"showMore", "hideMore", "mainScreenTrue", "mainScreenFalse", "getInstance"}) {
    h.callStaticObject(kActivity, m, object);
  }
  h.callStaticString(kActivity, "call_multilang", "(Ljava/lang/String;)V", "9");
  h.callStaticVoid("org/sorvella/engine/HostActivity", "showInterstitialAd", "()V");
  for (const std::string& line : logs_) {
    EXPECT_EQ(line.find("skipped"), std::string::npos) << line;
  }
  // The promotion and advertisement requests say that they were asked for.
  EXPECT_EQ(logs_.size(), 6u);
}

TEST_F(HostCallsTest, OnDesktopSharingCopiesThePictureIntoThePicturesFolder) {
  fs::path writable = dir_ / "data";
  // The test never creates this nested folder; sharing has to make it, or the directory listing
  // below would throw.
  fs::path pictures = dir_ / "Pictures" / "mine";
  engine::setWritableDir(writable.string());
  setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // sharing reads them.
    std::ofstream(writable / "Image_Save.png", std::ios::binary) << "\x89PNG picture bytes";
  }
  for (int i = 0; i < 2; ++i) {
    engine::hostCalls().callStaticVoid("org/sorvella/game/AndroidJNI", "SaveImageAndroidJNI", "()V");
  }
  std::vector<fs::path> saved;
  // Directory order is unspecified, so the checks below treat both copies alike.
  for (const auto& e : fs::directory_iterator(pictures)) saved.push_back(e.path());
  ASSERT_EQ(saved.size(), 2u) << "two saves in one second keep both pictures";
  for (const fs::path& p : saved) {
    EXPECT_EQ(p.extension(), ".png");
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "\x89PNG picture bytes");
  }
  ASSERT_EQ(logs_.size(), 2u);
  EXPECT_NE(logs_[0].find(pictures.string()), std::string::npos) << logs_[0];

  // Without a picture to share: one line, nothing copied.
  fs::remove(writable / "Image_Save.png");
  logs_.clear();
  engine::hostCalls().callStaticVoid("org/sorvella/game/AndroidJNI", "SaveImageAndroidJNI", "()V");
  EXPECT_EQ(logs_.size(), 1u);
  unsetenv("XDG_PICTURES_DIR");
}

TEST(UserPicturesDir, TheUserDirsFileNamesThePicturesFolder) {
  struct Case {
    const char* text;
    const char* want;
  };
  // With "/home/kid" as home, a leading $HOME is replaced, indentation and a trailing carriage
  // return are tolerated, and the last entry wins. Commented, unquoted and relative values give an
  // empty result, and $HOMEWORK must not be read as $HOME followed by more letters.
  const Case cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/kid/Bilder"},
      {"# written by xdg-user-dirs-update\n  XDG_PICTURES_DIR=\"/srv/photos\"  \r\n", "/srv/photos"},
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\nXDG_PICTURES_DIR=\"$HOME/Later\"\n", "/home/kid/Later"},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/kid"},
      {"#XDG_PICTURES_DIR=\"/commented\"\n", ""},
      {"XDG_PICTURES_DIR=relative/path\n", ""},
      {"XDG_PICTURES_DIR=\"relative\"\n", ""},
      {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", ""},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::picturesDirFromUserDirs(c.text, "/home/kid"), c.want) << c.text;
  }
}

TEST_F(HostCallsTest, OnDesktopSharingFindsThePicturesFolderInTheUserDirsFile) {
  const fs::path home = dir_ / "home";
  fs::create_directories(home / ".config");
  std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
  const fs::path writable = dir_ / "data";
  engine::setWritableDir(writable.string());
  fs::create_directories(writable);
  std::ofstream(writable / "Image_Save.png", std::ios::binary) << "\x89PNG picture bytes";
  const char* oldHome = std::getenv("HOME");
  // Copied into a string because setenv may invalidate the pointer getenv returned.
  const std::string savedHome = oldHome ? oldHome : "";
  setenv("HOME", home.c_str(), 1);
  // With both variables unset, the lookup has to go through .config under the scratch home, where
  // the file was written.
  unsetenv("XDG_PICTURES_DIR");
  unsetenv("XDG_CONFIG_HOME");
  engine::hostCalls().callStaticVoid("org/sorvella/game/AndroidJNI", "SaveImageAndroidJNI", "()V");
  // HOME is put back before the first assertion that could leave the test early.
  setenv("HOME", savedHome.c_str(), 1);
  ASSERT_TRUE(fs::is_directory(home / "Fotos"));
  EXPECT_EQ(std::distance(fs::directory_iterator(home / "Fotos"), fs::directory_iterator{}), 1);
  EXPECT_FALSE(fs::exists(home / "Pictures")) << "the user's folder is not ~/Pictures";
}

TEST_F(HostCallsTest, HeadlessTheMessageBoxIsALogLine) {
  engine::showMessageBox("AdColony ad Available", "AdColony ad Available");
  EXPECT_EQ(events_,
            (std::vector<std::string>{"msgbox \"AdColony ad Available\" \"AdColony ad Available\""}));
  ASSERT_EQ(logs_.size(), 1u);
  EXPECT_NE(logs_[0].find("AdColony ad Available"), std::string::npos);
}

}  // namespace
