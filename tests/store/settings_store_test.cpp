// The settings store against real files: values survive a restart, a flush killed before its
// rename keeps the old file (and the next start removes what it left), a value of the wrong type
// costs only itself, and a file that can't be read at all is kept beside while the store starts
// empty.
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Events.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "TestFiles.h"

namespace fs = std::filesystem;
using engine::settings;

namespace {

using test_files::writeFile;
using test_files::slurp;

class SettingsStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_files::scratchFolder("sorvella-store");
    ASSERT_FALSE(dir_.empty());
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

// The count a host mirrors the folder by (the browser copies it into IndexedDB when it moves): a
// flush that writes moves it, one with nothing new does not, and a corrupt file set aside does.
TEST_F(SettingsStoreTest, TheFileChangeCountMovesOnlyWhenAFileChanges) {
  const int start = settings().fileChanges();
  ASSERT_TRUE(settings().flush());
  EXPECT_EQ(settings().fileChanges(), start) << "nothing to write";
  settings().setInt("MyMultiLanguageID", 9);
  EXPECT_EQ(settings().fileChanges(), start) << "set in memory only";
  ASSERT_TRUE(settings().flush());
  EXPECT_EQ(settings().fileChanges(), start + 1);
  ASSERT_TRUE(settings().flush());
  EXPECT_EQ(settings().fileChanges(), start + 1);

  writeFile(dir_ / "settings.json", "{ not json");
  engine::resetSettingsForTest();
  EXPECT_EQ(settings().getInt("MyMultiLanguageID", 10), 10);
  EXPECT_EQ(settings().fileChanges(), 1) << "the corrupt file was set aside";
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
  EXPECT_NE(slurp(dir_ / "settings.json.tmp").find('3'), std::string::npos);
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

TEST_F(SettingsStoreTest, UnreadableFilesAreKeptBesideAndTheStoreStartsEmpty) {
  struct Case {
    const char* what;
    std::string content;
  };
  const Case cases[] = {
      {"garbage bytes", std::string("\x89PNG\r\n\x1a\n\0\0garbage", 16)},
      {"cut off", "{\"MyMultiLanguageID\": 9, \"IsLocal"},
      {"empty file", ""},
      {"not an object", "[9, true]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(file(), c.content);
    engine::resetSettingsForTest();
    logs_.clear();
    EXPECT_EQ(settings().getInt("MyMultiLanguageID", -1), -1);
    EXPECT_FALSE(settings().getBool("IsLocalAppLanguage"));
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find("settings.json.corrupt"), std::string::npos) << logs_[0];
    // The file as it was, beside: one copy, the latest.
    EXPECT_EQ(slurp(dir_ / "settings.json.corrupt"), c.content);
    EXPECT_FALSE(fs::exists(file()));
    // Writing again repairs the file; the kept copy stays as it was.
    settings().setInt("MyMultiLanguageID", 2);
    ASSERT_TRUE(settings().flush());
    engine::resetSettingsForTest();
    logs_.clear();
    EXPECT_EQ(settings().getInt("MyMultiLanguageID"), 2);
    EXPECT_TRUE(logs_.empty());
    EXPECT_EQ(slurp(dir_ / "settings.json.corrupt"), c.content);
  }
  int corrupt = 0;
  for (const auto& e : fs::directory_iterator(dir_)) corrupt += e.path().string().find(".corrupt") != std::string::npos;
  EXPECT_EQ(corrupt, 1);
}

// One value the store can't read costs only itself: every key that reads as a bool or an int is
// kept, each other one is a log line, and the next write keeps them all.
TEST_F(SettingsStoreTest, AWrongTypedValueCostsOnlyItself) {
  struct Case {
    const char* what;
    const char* value;  // of the key "odd", beside two good keys
  };
  const Case cases[] = {
      {"a text", "\"hello\""},       {"a text of a number", "\"9\""}, {"a fraction", "9.5"},
      {"beyond int", "4294967296"},   {"below int", "-2147483649"},    {"nested", "{\"v\": 9}"},
      {"a list", "[1, 2]"},           {"null", "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(file(), std::string("{\"IsLocalAppLanguage\": true, \"odd\": ") + c.value +
                          ", \"MyMultiLanguageID\": 3}");
    engine::resetSettingsForTest();
    logs_.clear();
    EXPECT_TRUE(settings().getBool("IsLocalAppLanguage"));
    EXPECT_EQ(settings().getInt("MyMultiLanguageID"), 3);
    EXPECT_EQ(settings().getInt("odd", -1), -1);
    EXPECT_FALSE(settings().getBool("odd"));
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find("\"odd\" in "), std::string::npos) << logs_[0];

    settings().setBool("isAdColonyAdAvailable", true);
    ASSERT_TRUE(settings().flush());
    const nlohmann::json written = nlohmann::json::parse(slurp(file()));
    EXPECT_EQ(written["MyMultiLanguageID"], 3);
    EXPECT_EQ(written["IsLocalAppLanguage"], true);
    EXPECT_EQ(written["odd"], nlohmann::json::parse(c.value)) << "written back as it was";
    EXPECT_FALSE(fs::exists(dir_ / "settings.json.corrupt"));
  }

  // Whole numbers written as 3.0 read as ints; a value the game sets replaces an odd one.
  writeFile(file(), "{\"MyMultiLanguageID\": 3.0, \"odd\": \"x\"}");
  engine::resetSettingsForTest();
  EXPECT_EQ(settings().getInt("MyMultiLanguageID"), 3);
  settings().setInt("odd", 1);
  ASSERT_TRUE(settings().flush());
  engine::resetSettingsForTest();
  EXPECT_EQ(settings().getInt("odd"), 1);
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
