// What every audio backend reports on the events stream (the runner prints it, scene tests read
// it): the same lines, in the same order, from the real mixer and from the recorder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/core/Events.h"
#include "engine/core/Log.h"

namespace {

// Drives a backend through the base interface only, so the same calls run on each implementation.
// It needs a fresh engine, because the expected lines count effect ids from 1.
std::vector<std::string> runScript(engine::AudioEngine& a) {
  std::vector<std::string> lines;
  int sink = engine::addEventSink([&](const std::string& kind, const std::string& details) {
    lines.push_back(kind + " " + details);
  });
  a.playBackgroundMusic("music.mp3", true);
  a.setBackgroundMusicVolume(1.0f);
  a.setEffectsVolume(1.0f);
  unsigned tap = a.playEffect("tap button.mp3");
  unsigned towel = a.playEffect("towel.m4a", true);
  a.stopEffect(towel);
  a.stopEffect(tap + 100);  // never started: still reported, harmless
  a.pauseBackgroundMusic();
  a.setBackgroundMusicVolume(0);
  a.setEffectsVolume(0);
  a.resumeBackgroundMusic();
  a.setEffectsVolume(0.25f);
  a.setBackgroundMusicVolume(7);  // clamped
  a.stopAllEffects();
  // The sink holds a reference to the local vector, so it has to be removed before the function
  // returns.
  engine::removeEventSink(sink);
  return lines;
}

// One line per call in runScript(), in call order, so a change to either must be made in both. The
// id 101 is tap's 1 plus 100, and the last music volume is the 7 clamped to 1.
const std::vector<std::string> kExpected = {
    "music play \"music.mp3\"",
    "music volume 1",
    "sfx volume 1",
    "sfx play 1 \"tap button.mp3\"",
    "sfx play 2 \"towel.m4a\" loop",
    "sfx stop 2",
    "sfx stop 101",
    "music pause",
    "music volume 0",
    "sfx volume 0",
    "music resume",
    "sfx volume 0.25",
    "music volume 1",
    "sfx stopall",
};

TEST(AudioEvents, RecorderAndMixerReportTheSameLines) {
  engine::setLogToStderr(false);  // the mixer logs the files it can't find
  engine::RecordingAudio recorder;
  EXPECT_EQ(runScript(recorder), kExpected);
  engine::SdlMixerAudio mixer;  // on the test environment's dummy audio driver
  EXPECT_EQ(runScript(mixer), kExpected);
  // Logging is global, so it is switched back on for later tests. The checks above are EXPECTs,
  // which carry on after a failure and still reach this.
  engine::setLogToStderr(true);
}

TEST(AudioEvents, TheRecorderKeepsEveryCallAndWhatIsStillPlaying) {
  engine::RecordingAudio a;
  unsigned tap = a.playEffect("tap button.mp3");
  unsigned bird = a.playEffect("BIRD.mp3", true);
  a.setEffectsVolume(-1);
  a.stopEffect(tap);
  a.pauseBackgroundMusic();
  // The list of effects played is a history: the stopped tap sound stays in it, and only
  // isEffectPlaying() reflects the stop.
  EXPECT_EQ(a.effectsPlayed(), (std::vector<std::string>{"tap button.mp3", "BIRD.mp3"}));
  EXPECT_FALSE(a.isEffectPlaying(tap));
  EXPECT_TRUE(a.isEffectPlaying(bird));
  EXPECT_TRUE(a.isMusicPaused());
  EXPECT_EQ(a.effectsVolume(), 0.0f);
  // Two plays, a volume change, a stop and a pause make five calls. Being an ASSERT, it protects
  // the indexing below. The recorded volume is the clamped 0, not the -1 passed in.
  ASSERT_EQ(a.calls().size(), 5u);
  EXPECT_EQ(a.calls()[1].kind, engine::AudioCall::Kind::PlayEffect);
  EXPECT_TRUE(a.calls()[1].loop);
  EXPECT_EQ(a.calls()[2].volume, 0.0f);
  a.stopAllEffects();
  EXPECT_FALSE(a.isEffectPlaying(bird));
}

TEST(AudioEvents, TheProcessWideBackendCanBeReplaced) {
  auto* rec = dynamic_cast<engine::RecordingAudio*>(&engine::audio());
  ASSERT_NE(rec, nullptr) << "a recorder until a backend is set";
  auto mine = std::make_unique<engine::RecordingAudio>();
  // Ownership moves into setAudio(), so the address is kept beforehand for the comparison.
  engine::AudioEngine* raw = mine.get();
  engine::setAudio(std::move(mine));
  EXPECT_EQ(&engine::audio(), raw);
  // Passing null brings back a recorder, which also leaves the process as this test expects to
  // find it.
  engine::setAudio(nullptr);
  EXPECT_NE(dynamic_cast<engine::RecordingAudio*>(&engine::audio()), nullptr);
}

}  // namespace
