// The settings store against real files: values survive a restart, a flush killed before its
// rename keeps the old file (and the next start removes what it left), and unreadable files read
// as empty with one log line.
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Events.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace fs = std::filesystem;
using engine::settings;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

class SettingsStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "sorvella-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    engine::setWritableDir(dir_.string());
    engine::resetSettingsForTest();
    logSink_ = engine::addLogSink([this](const std::string& line) { logs_.push_back(line); });
    eventSink_ = engine::addEventSink([this](const std::string& kind, const std::string& details) {
      if (kind == "store") events_.push_back(details);
    });
    engine::setLogToStderr(false);
  }
  void TearDown() override {
    engine::setLogToStderr(true);
    engine::removeLogSink(logSink_);
    engine::removeEventSink(eventSink_);
    engine::resetSettingsForTest();
    fs::remove_all(dir_);
  }
  fs::path file() const { return dir_ / "settings.json"; }

  fs::path dir_;
  std::vector<std::string> logs_;
  std::vector<std::string> events_;
  int logSink_ = 0;
  int eventSink_ = 0;
};

TEST_F(SettingsStoreTest, ValuesSurviveARestart) {
  EXPECT_FALSE(settings().getBool("IsLocalAppLanguage"));
  EXPECT_EQ(settings().getInt("MyMultiLanguageID", 10), 10);
  settings().setBool("IsLocalAppLanguage", true);
  settings().setInt("MyMultiLanguageID", 9);
  settings().setInt("Negative", -2147483647 - 1);
  ASSERT_TRUE(settings().flush());
  settings().setInt("NotFlushed", 5);  // a crash now loses only this one

  engine::resetSettingsForTest();
  EXPECT_TRUE(settings().getBool("IsLocalAppLanguage"));
  EXPECT_EQ(settings().getInt("MyMultiLanguageID"), 9);
  EXPECT_EQ(settings().getInt("Negative"), -2147483647 - 1);
  EXPECT_EQ(settings().getInt("NotFlushed", -1), -1);
  // A key read as the other type gives the default rather than a reinterpretation.
  EXPECT_EQ(settings().getInt("IsLocalAppLanguage", 7), 7);
  EXPECT_TRUE(settings().getBool("MyMultiLanguageID", true));

  EXPECT_EQ(events_, (std::vector<std::string>{"IsLocalAppLanguage=true", "MyMultiLanguageID=9",
                                               "Negative=-2147483648", "NotFlushed=5"}));
  EXPECT_TRUE(logs_.empty());
  EXPECT_FALSE(fs::exists(dir_ / "settings.json.tmp"));
}

TEST_F(SettingsStoreTest, FlushKilledBeforeTheRenameKeepsTheOldValue) {
  settings().setInt("MyMultiLanguageID", 9);
  ASSERT_TRUE(settings().flush());

  // Forks (no other threads run here); the child dies between the synced write and the rename.
  EXPECT_EXIT(
      {
        settings().setInt("MyMultiLanguageID", 3);
        settings().setBeforeRenameHookForTest([] { raise(SIGKILL); });
        settings().flush();
        std::exit(0);
      },
      testing::KilledBySignal(SIGKILL), "");

  // The child got as far as a complete, synced temporary file with the new value...
  EXPECT_NE(readFile(dir_ / "settings.json.tmp").find('3'), std::string::npos);
  // ...and the stored file still holds the old one. The next start removes the leftover, with
  // one line.
  engine::resetSettingsForTest();
  logs_.clear();
  EXPECT_EQ(settings().getInt("MyMultiLanguageID"), 9);
  EXPECT_FALSE(fs::exists(dir_ / "settings.json.tmp"));
  ASSERT_EQ(logs_.size(), 1u);
  EXPECT_NE(logs_[0].find("settings.json.tmp"), std::string::npos) << logs_[0];
  settings().setInt("MyMultiLanguageID", 4);
  ASSERT_TRUE(settings().flush());
  engine::resetSettingsForTest();
  EXPECT_EQ(settings().getInt("MyMultiLanguageID"), 4);
  EXPECT_FALSE(fs::exists(dir_ / "settings.json.tmp"));
}

TEST_F(SettingsStoreTest, UnreadableFilesReadAsEmptyWithOneLogLine) {
  struct Case {
    const char* what;
    std::string content;
  };
  const Case cases[] = {
      {"garbage bytes", std::string("\x89PNG\r\n\x1a\n\0\0garbage", 16)},
      {"cut off", "{\"MyMultiLanguageID\": 9, \"IsLocal"},
      {"empty file", ""},
      {"not an object", "[9, true]"},
      {"a text value", "{\"MyMultiLanguageID\": \"9\"}"},
      {"a fraction", "{\"MyMultiLanguageID\": 9.5}"},
      {"beyond int", "{\"MyMultiLanguageID\": 4294967296}"},
      {"nested", "{\"MyMultiLanguageID\": {\"v\": 9}}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(file(), c.content);
    engine::resetSettingsForTest();
    logs_.clear();
    EXPECT_EQ(settings().getInt("MyMultiLanguageID", -1), -1);
    EXPECT_FALSE(settings().getBool("IsLocalAppLanguage"));
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find("settings.json"), std::string::npos) << logs_[0];
    // Writing again repairs the file.
    settings().setInt("MyMultiLanguageID", 2);
    ASSERT_TRUE(settings().flush());
    engine::resetSettingsForTest();
    EXPECT_EQ(settings().getInt("MyMultiLanguageID"), 2);
  }
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadOrWrittenKeepsPlayGoing) {
  fs::create_directory(file());  // a folder where the file should be
  EXPECT_EQ(settings().getInt("MyMultiLanguageID", 10), 10);
  ASSERT_EQ(logs_.size(), 1u);
  logs_.clear();

  settings().setInt("MyMultiLanguageID", 9);
  EXPECT_FALSE(settings().flush());
  EXPECT_EQ(logs_.size(), 1u);
  // The value stays in memory for the rest of the run.
  EXPECT_EQ(settings().getInt("MyMultiLanguageID"), 9);
  EXPECT_FALSE(fs::exists(dir_ / "settings.json.tmp"));
}

}  // namespace
