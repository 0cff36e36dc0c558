// SDL_mixer audio end to end through SDL's disk audio driver: the mixed output lands in a file and
// the test reads the samples. Test sounds are written here (WAV in code, m4a with ffmpeg).
// Constant-level sounds make the mix exact: two effects at 1000 and 3000 mix to 4000.
#include "engine/audio/SdlMixerAudio.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

extern "C" {
#include <libavformat/version_major.h>
#include "TestFiles.h"
}

#define SORVELLA_STR2(x) #x
#define SORVELLA_STR(x) SORVELLA_STR2(x)

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kRate = 44100;
constexpr size_t kFrameBytes = 4;             // stereo, 16-bit
constexpr size_t kBufferBytes = 1024 * kFrameBytes;  // one mixer buffer

// Writes a 16-bit stereo WAV of `frames` frames, both channels set to sample(i).
void writeWav(const fs::path& path, int frames, const std::function<int16_t(int)>& sample) {
  std::vector<int16_t> pcm;
  for (int i = 0; i < frames; ++i) {
    int16_t v = sample(i);
    pcm.push_back(v);
    pcm.push_back(v);
  }
  auto dataBytes = static_cast<uint32_t>(pcm.size() * 2);
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(2);
  u32(kRate);
  u32(kRate * 4);
  u16(4);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  out.write(reinterpret_cast<const char*>(pcm.data()), dataBytes);
}

bool haveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

struct Level {
  int lo = 0, hi = 0;  // smallest and largest sample
  int peak() const { return std::max(std::abs(lo), std::abs(hi)); }
};

class SdlMixerAudioTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_files::scratchFolder("sorvella-audio");
    ASSERT_FALSE(dir_.empty());
    engine::setAssetRoot(dir_.string());
    writeWav(dir_ / "tone.wav", kRate * 3 / 10, [](int i) {
      return static_cast<int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * i / kRate));
    });
    writeWav(dir_ / "low.wav", kRate / 2, [](int) { return int16_t{1000}; });
    writeWav(dir_ / "high.wav", kRate / 2, [](int) { return int16_t{3000}; });
    writeWav(dir_ / "music.wav", kRate, [](int) { return int16_t{2000}; });
    std::ofstream(dir_ / "broken.mp3") << "this is not a sound at all, just some text";

    output_ = dir_ / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);  // ~23x real time: a buffer every millisecond
    logSink_ = engine::addLogSink([this](const std::string& line) { logs_.push_back(line); });
    audio_ = std::make_unique<engine::SdlMixerAudio>();
    ASSERT_TRUE(audio_->isOpen());
  }

  void TearDown() override {
    audio_.reset();
    engine::removeLogSink(logSink_);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::remove_all(dir_);
  }

  size_t written() const {
    std::error_code ec;
    auto n = fs::file_size(output_, ec);
    return ec ? 0 : static_cast<size_t>(n);
  }

  // Lets the mixer write `buffers` more buffers from now, then returns the level of the last
  // `tail` of them: what sounds once the calls made before have taken effect.
  Level listen(size_t buffers = 16, size_t tail = 4) {
    size_t from = written() + (buffers - tail) * kBufferBytes;
    size_t to = written() + buffers * kBufferBytes;
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (written() < to && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(1ms);
    }
    EXPECT_GE(written(), to) << "the disk audio driver stopped writing";
    std::ifstream in(output_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<int16_t> s((to - from) / 2);
    in.read(reinterpret_cast<char*>(s.data()), static_cast<std::streamsize>(s.size() * 2));
    Level l;
    if (s.empty()) return l;
    auto [lo, hi] = std::minmax_element(s.begin(), s.end());
    l.lo = *lo;
    l.hi = *hi;
    return l;
  }

  fs::path dir_;
  fs::path output_;
  std::vector<std::string> logs_;
  int logSink_ = 0;
  std::unique_ptr<engine::SdlMixerAudio> audio_;
};

TEST_F(SdlMixerAudioTest, AnEffectIsHeardUntilItEnds) {
  EXPECT_EQ(listen().peak(), 0);
  unsigned id = audio_->playEffect("tone.wav");
  EXPECT_NE(id, 0u);
  EXPECT_TRUE(audio_->isEffectPlaying(id));
  // 0.3 s of tone is about 13 buffers: all of it lies within the next 20.
  EXPECT_GT(listen(20, 20).peak(), 6000);
  EXPECT_EQ(listen().peak(), 0);
  EXPECT_FALSE(audio_->isEffectPlaying(id));
  EXPECT_TRUE(logs_.empty());
}

TEST_F(SdlMixerAudioTest, EffectVolumeActsOnPlayingAndLaterEffects) {
  unsigned high = audio_->playEffect("high.wav", true);
  Level l = listen();
  EXPECT_EQ(l.lo, 3000);
  EXPECT_EQ(l.hi, 3000);

  audio_->setEffectsVolume(0);
  EXPECT_EQ(listen().peak(), 0);
  EXPECT_TRUE(audio_->isEffectPlaying(high));  // silent, not stopped

  // A new effect at volume 0 still gets an id, and is silent too.
  unsigned tone = audio_->playEffect("tone.wav");
  EXPECT_NE(tone, 0u);
  EXPECT_NE(tone, high);
  EXPECT_EQ(listen(20, 20).peak(), 0);

  audio_->setEffectsVolume(0.5f);
  l = listen();
  EXPECT_EQ(l.lo, 1500);
  EXPECT_EQ(l.hi, 1500);
}

TEST_F(SdlMixerAudioTest, StopByIdSilencesOnlyThatEffect) {
  unsigned low = audio_->playEffect("low.wav", true);
  unsigned high = audio_->playEffect("high.wav", true);
  EXPECT_EQ(listen().lo, 4000);

  audio_->stopEffect(low);
  Level l = listen();
  EXPECT_EQ(l.lo, 3000);
  EXPECT_EQ(l.hi, 3000);
  EXPECT_FALSE(audio_->isEffectPlaying(low));
  EXPECT_TRUE(audio_->isEffectPlaying(high));

  // The stopped id is stale now: stopping it again must not touch whatever reuses its channel.
  unsigned again = audio_->playEffect("low.wav", true);
  audio_->stopEffect(low);
  EXPECT_EQ(listen().lo, 4000);
  EXPECT_TRUE(audio_->isEffectPlaying(again));

  audio_->stopAllEffects();
  EXPECT_EQ(listen().peak(), 0);
}

TEST_F(SdlMixerAudioTest, MusicAndEffectsAreSeparateChannels) {
  audio_->playBackgroundMusic("music.wav", true);
  audio_->playEffect("low.wav", true);
  EXPECT_EQ(listen().lo, 3000);

  struct Step {
    float music, effects;
    int expected;
  };
  const Step steps[] = {{0, 1, 1000}, {0, 0, 0}, {1, 0, 2000}, {1, 1, 3000}};
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "music " << s.music << " effects " << s.effects);
    audio_->setBackgroundMusicVolume(s.music);
    audio_->setEffectsVolume(s.effects);
    Level l = listen();
    EXPECT_NEAR(l.lo, s.expected, 2);
    EXPECT_NEAR(l.hi, s.expected, 2);
  }

  audio_->pauseBackgroundMusic();
  EXPECT_EQ(listen().lo, 1000);
  audio_->resumeBackgroundMusic();
  EXPECT_NEAR(listen().lo, 3000, 2);
}

TEST_F(SdlMixerAudioTest, TheBusiestSceneCutsNothing) {
  // Far more effects at once than any scene starts: each one must still sound.
  std::vector<unsigned> ids;
  for (int i = 0; i < 40; ++i) ids.push_back(audio_->playEffect("low.wav", true));
  EXPECT_GE(audio_->effectChannelCount(), 40);
  for (unsigned id : ids) EXPECT_TRUE(audio_->isEffectPlaying(id));
  // 40 x 1000 would be past full scale: the limiter holds it at its ceiling, -0.5 dBFS.
  EXPECT_NEAR(listen().lo, 30933, 1);
  EXPECT_TRUE(logs_.empty());
}

TEST_F(SdlMixerAudioTest, FilesThatCannotPlayLogOneLineAndGiveAStoppableId) {
  for (const char* file : {"missing.mp3", "broken.mp3"}) {
    SCOPED_TRACE(file);
    logs_.clear();
    unsigned id = audio_->playEffect(file);
    EXPECT_NE(id, 0u);
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find(file), std::string::npos) << logs_[0];
    EXPECT_FALSE(audio_->isEffectPlaying(id));
    audio_->stopEffect(id);
    EXPECT_EQ(listen().peak(), 0);
  }
  logs_.clear();
  audio_->playBackgroundMusic("missing.mp3");
  EXPECT_EQ(logs_.size(), 1u);
}

// The most the game plays at once: the music, a voice line, the completion burst's sound and a
// looping tool noise, started together; and four full-scale tones. The mix never reaches full
// scale (the limiter's ceiling is -0.5 dBFS), and what is loud stays loud.
TEST_F(SdlMixerAudioTest, TheLoudestOverlapNeverClips) {
  for (const char* name : {"full1.wav", "full2.wav", "full3.wav", "full4.wav"}) {
    const double hz = 220.0 * (1 + std::string(name)[4] - '1');
    writeWav(dir_ / name, kRate, [hz](int i) {
      return static_cast<int16_t>(32000 * std::sin(2 * 3.14159265 * hz * i / kRate));
    });
  }
  struct Overlap {
    const char* what;
    const char *music, *voice, *burst, *loop;
  };
  std::vector<Overlap> overlaps = {{"four full-scale tones", "full1.wav", "full2.wav", "full3.wav", "full4.wav"}};
  const fs::path game = SORVELLA_ASSET_DIR;
  const Overlap loudest{"the game's loudest overlap", "music.mp3", "THAT'S FANTASTIC .mp3",
                        "ENDING PARTTICLE.mp3", "shower.m4a"};
  if (fs::exists(game / "manifest.json")) {
    for (const char* f : {loudest.music, loudest.voice, loudest.burst, loudest.loop})
      fs::copy_file(game / f, dir_ / f, fs::copy_options::overwrite_existing);
    overlaps.push_back(loudest);
  } else {
    std::printf("assets not generated: only the tones are played\n");
  }
  for (const Overlap& o : overlaps) {
    SCOPED_TRACE(o.what);
    audio_->playBackgroundMusic(o.music, true);
    audio_->playEffect(o.loop, true);
    audio_->finishDecoding();
    audio_->playEffect(o.voice);
    audio_->playEffect(o.burst);
    // About two seconds: the voice line and the burst from start to end.
    const Level l = listen(96, 96);
    EXPECT_LT(l.peak(), 32767) << "the mix clipped";
    EXPECT_LE(l.peak(), 30934);
    EXPECT_GT(l.peak(), 16384) << "the limiter took too much away";
    audio_->stopAllEffects();
    audio_->stopBackgroundMusic();
  }
  EXPECT_TRUE(logs_.empty());
}

// The game's sounds are mp3 and m4a; ogg is read too. Each file is encoded from the tone here.
TEST_F(SdlMixerAudioTest, EncodedSoundsDecodeOnBothChannelsAndAreCached) {
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "ffmpeg is not installed: these cases need it to make their test files";
  }
  struct Format {
    const char* file;
    const char* encoder;
  };
  const Format formats[] = {
      {"tap button.mp3", "libmp3lame"}, {"sea.ogg", "libvorbis"}, {"towel.m4a", "aac"}};
  for (const Format& f : formats) {
    SCOPED_TRACE(f.file);
    std::string cmd = "ffmpeg -nostdin -y -loglevel error -i '" + (dir_ / "tone.wav").string() +
                      "' -c:a " + f.encoder + " -b:a 128k '" + (dir_ / f.file).string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    unsigned id = audio_->playEffect(f.file);
    EXPECT_TRUE(audio_->isEffectPlaying(id));
    audio_->finishDecoding();  // what FFmpeg reads is decoded in the background
    // Encoders add some silence in front: the whole tone lies within 24 buffers all the same.
    EXPECT_GT(listen(24, 24).peak(), 4000);
    size_t cached = audio_->cachedSoundCount();
    audio_->playEffect(f.file);
    audio_->finishDecoding();
    EXPECT_EQ(audio_->cachedSoundCount(), cached);
    EXPECT_GT(listen(24, 24).peak(), 4000);

    // As music: streamed by SDL_mixer, or decoded whole and played on the music's own channel.
    audio_->playBackgroundMusic(f.file, true);
    EXPECT_GT(listen(24, 24).peak(), 4000);
    audio_->setBackgroundMusicVolume(0);
    EXPECT_EQ(listen().peak(), 0);
    audio_->setBackgroundMusicVolume(1);
    audio_->stopBackgroundMusic();
    EXPECT_EQ(listen().peak(), 0);
  }
  EXPECT_TRUE(logs_.empty());
}


// An m4a is decoded by FFmpeg on a worker: it sounds once ready unless stopped meanwhile, and
// FFmpeg is unloaded again once it is done.
TEST_F(SdlMixerAudioTest, WhatFfmpegDecodesStartsWhenReadyUnlessStoppedMeanwhile) {
  if (!haveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed: it makes the test file";
  std::string cmd =
      "ffmpeg -nostdin -y -loglevel error -f lavfi -i 'sine=frequency=440:duration=1' "
      "-c:a aac -b:a 128k '" + (dir_ / "hum.m4a").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

  enum class Stop { Not, ById, All };
  for (Stop stop : {Stop::ById, Stop::All, Stop::Not}) {
    SCOPED_TRACE(static_cast<int>(stop));
    audio_->setCacheBudget(0);  // forget it: each case decodes it anew
    audio_->setCacheBudget(12u << 20);
    unsigned id = audio_->playEffect("hum.m4a", true);
    EXPECT_TRUE(audio_->isEffectPlaying(id)) << "as good as sounding while it is decoded";
    if (stop == Stop::ById) audio_->stopEffect(id);
    if (stop == Stop::All) audio_->stopAllEffects();
    audio_->finishDecoding();
    const bool wanted = stop == Stop::Not;
    EXPECT_EQ(audio_->isEffectPlaying(id), wanted);
    if (wanted) {
      EXPECT_GT(listen(24, 8).peak(), 1000);  // the sine source is at an eighth of full scale
    } else {
      EXPECT_EQ(listen().peak(), 0);
    }
    audio_->stopAllEffects();
  }
  const std::string lib = "libavformat.so." SORVELLA_STR(LIBAVFORMAT_VERSION_MAJOR);
  void* still = dlopen(lib.c_str(), RTLD_NOW | RTLD_NOLOAD);
  EXPECT_EQ(still, nullptr) << "FFmpeg stays loaded after its decode";
  if (still) dlclose(still);

  // A file FFmpeg can't read: one line, once it is known, and nothing sounds.
  std::ofstream(dir_ / "broken.m4a") << "not a sound either";
  logs_.clear();
  unsigned id = audio_->playEffect("broken.m4a");
  audio_->finishDecoding();
  ASSERT_EQ(logs_.size(), 1u);
  EXPECT_NE(logs_[0].find("broken.m4a"), std::string::npos) << logs_[0];
  EXPECT_FALSE(audio_->isEffectPlaying(id));
  EXPECT_EQ(listen().peak(), 0);
}

// Without background decoding (a host without threads: the browser) an m4a is decoded on the game
// thread when it is first wanted: it sounds from the call on, no worker involved.
TEST_F(SdlMixerAudioTest, WithoutBackgroundDecodingAnM4aIsDecodedWhenWanted) {
  if (!haveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed: it makes the test file";
  std::string cmd =
      "ffmpeg -nostdin -y -loglevel error -f lavfi -i 'sine=frequency=440:duration=1' "
      "-c:a aac -b:a 128k '" + (dir_ / "hum.m4a").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  audio_.reset();
  audio_ = std::make_unique<engine::SdlMixerAudio>(false);
  ASSERT_TRUE(audio_->isOpen());
  unsigned id = audio_->playEffect("hum.m4a", true);
  EXPECT_GT(audio_->cachedSoundBytes(), 0u) << "decoded by the call itself";
  EXPECT_TRUE(audio_->isEffectPlaying(id));
  EXPECT_GT(listen(24, 8).peak(), 1000);
  EXPECT_TRUE(logs_.empty()) << logs_[0];
}

// Decoding between frames (the browser: the frame that builds a scene does not decode its sounds
// too): the call decodes nothing and the effect counts as sounding; the next frame's
// decodeWaiting() decodes it and it plays the very samples a direct play gives, from its start.
// One stopped meanwhile stays silent; a file that can't play says so once it is decoded.
TEST_F(SdlMixerAudioTest, BetweenFramesAFirstPlayIsDecodedByTheNextFrameAndSoundsTheSame) {
  audio_->setDecodeBetweenFrames(true);
  unsigned id = audio_->playEffect("low.wav", true);
  EXPECT_EQ(audio_->cachedSoundBytes(), 0u) << "nothing decoded in the call";
  EXPECT_TRUE(audio_->isEffectPlaying(id)) << "as good as sounding while it waits";
  EXPECT_EQ(listen().peak(), 0);
  EXPECT_EQ(audio_->decodeWaiting(0), 1) << "at least one a call, whatever the budget";
  EXPECT_GT(audio_->cachedSoundBytes(), 0u);
  EXPECT_TRUE(audio_->isEffectPlaying(id));
  const Level later = listen();
  EXPECT_EQ(later.lo, 1000);
  EXPECT_EQ(later.hi, 1000);
  audio_->stopAllEffects();
  audio_->setDecodeBetweenFrames(false);
  audio_->playEffect("low.wav", true);
  const Level direct = listen();
  EXPECT_EQ(direct.lo, later.lo);
  EXPECT_EQ(direct.hi, later.hi);
  audio_->stopAllEffects();
  audio_->setDecodeBetweenFrames(true);

  unsigned gone = audio_->playEffect("high.wav");
  audio_->stopEffect(gone);
  unsigned broken = audio_->playEffect("broken.mp3");
  EXPECT_TRUE(logs_.empty()) << "not known to be broken before it is decoded";
  EXPECT_EQ(audio_->decodeWaiting(1000), 2);
  EXPECT_FALSE(audio_->isEffectPlaying(gone));
  EXPECT_FALSE(audio_->isEffectPlaying(broken));
  EXPECT_EQ(listen().peak(), 0);
  ASSERT_EQ(logs_.size(), 1u);
  EXPECT_NE(logs_[0].find("broken.mp3"), std::string::npos) << logs_[0];
  EXPECT_EQ(audio_->decodeWaiting(1000), 0) << "nothing left waiting";
}

// Decoded effects are kept up to a budget; past it the ones heard longest ago go, never one that
// is sounding.
TEST_F(SdlMixerAudioTest, KeptEffectsStayWithinTheirBudget) {
  for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"}) {
    writeWav(dir_ / name, kRate / 2, [](int) { return int16_t{500}; });
  }
  const size_t one = static_cast<size_t>(kRate / 2) * kFrameBytes;
  audio_->setCacheBudget(one * 5 / 2);  // room for two
  unsigned held = audio_->playEffect("a.wav", true);
  for (const char* name : {"b.wav", "c.wav", "d.wav", "b.wav", "c.wav"}) {
    SCOPED_TRACE(name);
    audio_->playEffect(name);
    listen(200, 4);  // longer than the half second it lasts
    EXPECT_LE(audio_->cachedSoundBytes(), one * 5 / 2 + one) << "one over while it sounds, at most";
  }
  EXPECT_TRUE(audio_->isEffectPlaying(held));
  EXPECT_EQ(listen().lo, 500) << "the looping one was never freed";
  audio_->setCacheBudget(0);
  EXPECT_EQ(audio_->cachedSoundBytes(), one) << "only what sounds is kept";
  audio_->stopEffect(held);
  audio_->setCacheBudget(0);
  EXPECT_EQ(audio_->cachedSoundBytes(), 0u);
  EXPECT_TRUE(logs_.empty());
}

}  // namespace
