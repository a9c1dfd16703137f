// The audio front against the fake backend and against SDL_mixer on the dummy driver.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/audio/fake_audio.h"
#include "engine/audio/sound_file.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A silent 16-bit stereo 44.1 kHz WAV of `ms` milliseconds.
void writeWav(const fs::path& p, int ms) {
  // One frame is 4 bytes, two channels of two bytes: 1500 ms gives 66150 frames and 264600 bytes.
  // The LL keeps the product from overflowing an int for long sounds.
  uint32_t frames = uint32_t(44100LL * ms / 1000), bytes = frames * 4;
  std::ofstream o(p, std::ios::binary);
  auto u32 = [&](uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
  o << "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
  // the data header make 36, plus the samples.
  u32(36 + bytes);
  o << "WAVEfmt ";
  // The fmt chunk: its size 16, format 1 for PCM, 2 channels, the rate, bytes per second, bytes
  // per frame and bits per sample. The helpers write in the machine's own byte order, which
  // matches WAV on little-endian machines.
  u32(16), u16(1), u16(2), u32(44100), u32(44100 * 4), u16(4), u16(16);
  o << "data";
  u32(bytes);
  std::string zeros(bytes, '\0');
  o.write(zeros.data(), std::streamsize(zeros.size()));
}

// A copy of what a completion callback was told, so that tests can check order and content
// afterwards.
struct Done {
  int channel;
  bool completed;
  int sound;
};

enum class Kind { Fake, Mixer };

// Each TEST_P below runs once per Kind, so the fake and the SDL_mixer backend are held to the same
// behaviour. Where only the fake can show something, the test asks whether fake is set.
class AudioRig : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("pellux_audio_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "sounds");
    writeWav(dir / "sounds/short.wav", 40);
    writeWav(dir / "sounds/long.wav", 1500);
    writeWav(dir / "sounds/tune.wav", 1500);
    writeWav(dir / "voices_hi.wav", 40);  // reached through "voices_hi.mp3"
    if (GetParam() == Kind::Fake) {
      auto f = std::make_unique<FakeAudio>(dir.string());
      // Taken before the move: audio owns the backend from then on, and this pointer is valid only
      // while audio lives. It stays null for the mixer.
      fake = f.get();
      audio = std::make_unique<Audio>(std::move(f));
    } else {
      auto b = makeMixerBackend(dir.string());
      // Without a usable device the factory may hand back a fake, and the test would then only
      // repeat the Fake run. The skip leaves SetUp at once with audio still null, which TearDown
      // copes with.
      if (dynamic_cast<FakeAudio*>(b.get())) GTEST_SKIP() << "no SDL_mixer device on this machine";
      audio = std::make_unique<Audio>(std::move(b));
    }
    // Channels 1 to 3 are kept out of automatic picks, so the first automatic play lands on 4.
    // Many numbers below depend on this.
    audio->reserveChannels(3);
  }

  void TearDown() override {
    // The backend goes first, so that no sound is still open when its file is deleted.
    audio.reset();
    fs::remove_all(dir);
  }

  // Channel 0 asks for an automatic pick and loops -1 means forever. Every play made with these
  // options reports into done.
  PlayOpts opts(int channel = 0, int loops = 0) {
    PlayOpts o;
    o.channel = channel;
    o.loops = loops;
    o.onComplete = [this](const AudioDone& d) { done.push_back({d.channel, d.completed, d.sound.v}); };
    return o;
  }

  // One frame at 30 per second. Completions are handed out by update, so done changes only when
  // this runs.
  void frame() {
    now += 1000.0 / 30;
    audio->update(now);
  }

  // Lets the sound on `ch` run out by itself, then runs one frame.
  void runOut(int ch) {
    if (fake) {
      fake->finishNow(ch);
    } else {
      // The mixer plays in real time, so this waits for it, with a cap of 5 seconds: a sound that
      // doesn't end then fails a later check instead of hanging the run.
      auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (audio->backend().playing(ch) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    frame();
  }

  fs::path dir;
  FakeAudio* fake = nullptr;
  std::unique_ptr<Audio> audio;
  std::vector<Done> done;
  Ms now = 0;
};

TEST_P(AudioRig, StopAndReplaceInOneFrameReportsStoppedThenCompleted) {
  SoundId a = audio->loadSound("sounds/long.wav"), b = audio->loadSound("sounds/short.wav");
  ASSERT_EQ(audio->play(a, opts()), 4);
  // Stops the sound on 4 and frees the channel at once, so the next play gets 4 again before the
  // first has reported.
  audio->stopFrom(2);
  ASSERT_EQ(audio->play(b, opts()), 4);
  EXPECT_TRUE(done.empty()) << "completions wait for update()";
  frame();
  ASSERT_EQ(done.size(), 1u);
  // The report must carry the old sound's id although the channel already belongs to the new one.
  EXPECT_EQ(done[0].sound, a.v);
  EXPECT_FALSE(done[0].completed);
  runOut(4);
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[1].sound, b.v);
  EXPECT_TRUE(done[1].completed);
  frame();
  EXPECT_EQ(done.size(), 2u) << "each play reports exactly once";
}

TEST_P(AudioRig, PlayOnBusyChannelStopsTheOldSoundFirst) {
  SoundId a = audio->loadSound("sounds/long.wav"), b = audio->loadSound("sounds/long.wav");
  ASSERT_EQ(audio->play(a, opts(5)), 5);
  ASSERT_EQ(audio->play(b, opts(5)), 5);
  frame();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].sound, a.v);
  EXPECT_FALSE(done[0].completed);
  // The old sound's end must not mark the channel as free: both the front and the backend still
  // see the second play.
  EXPECT_TRUE(audio->playing(5));
  EXPECT_TRUE(audio->backend().playing(5));
}

TEST_P(AudioRig, DisposingOneOfTwoLoadsKeepsTheOtherPlaying) {
  SoundId a = audio->loadSound("sounds/long.wav"), b = audio->loadSound("sounds/long.wav");
  ASSERT_NE(a, b);
  int cha = audio->play(a, opts()), chb = audio->play(b, opts());
  ASSERT_EQ(cha, 4);
  ASSERT_EQ(chb, 5);
  audio->stop(cha);
  audio->dispose(a);
  frame();
  EXPECT_TRUE(audio->playing(chb));
  EXPECT_TRUE(audio->backend().playing(chb)) << "freeing one holder must not halt the other";
  // A disposed clip that is still playing is freed once it stops.
  audio->dispose(b);
  EXPECT_TRUE(audio->backend().playing(chb));
  runOut(chb);
  ASSERT_EQ(done.size(), 2u);
  EXPECT_TRUE(done[1].completed);
  if (fake) {
    auto unloads = std::count_if(fake->log.begin(), fake->log.end(), [](auto& e) { return e.op == "unload"; });
    // Two loads of one path give two ids but a single unload, made only after both were disposed
    // and the last play had ended.
    EXPECT_EQ(unloads, 1);
  }
}

TEST_P(AudioRig, ChannelVolumeSurvivesNewPlays) {
  SoundId music = audio->loadStream("sounds/tune.wav");
  audio->setVolume(0.35f, 1);
  audio->play(music, opts(1, -1));
  audio->play(music, opts(1, -1));
  EXPECT_FLOAT_EQ(audio->volume(1), 0.35f);
  if (fake) {
    float last = -1;
    for (auto& e : fake->log)
      if (e.op == "volume" && e.channel == 1) last = e.volume;
    EXPECT_FLOAT_EQ(last, 0.35f);
  } else {
    // SDL_mixer counts channels from 0, so channel 1 here is its 0, and -1 asks without setting.
    // 0.35 x 128 is 44.8, rounded to 45.
    EXPECT_EQ(Mix_Volume(0, -1), 45);  // 0.35 of 128
  }
  audio->setVolume(0.5f);  // the master scales every channel
  EXPECT_FLOAT_EQ(audio->volume(1), 0.35f);
  EXPECT_FLOAT_EQ(audio->volume(0), 0.5f);
  // Master 0.5 x 0.35 x 128 is 22.4, which becomes 22. The channel's own volume still reads 0.35
  // above.
  if (!fake) EXPECT_EQ(Mix_Volume(0, -1), 22);
}

TEST_P(AudioRig, AutomaticPicksSkipReservedChannels) {
  SoundId s = audio->loadSound("sounds/long.wav");
  int total = audio->totalChannels();
  ASSERT_EQ(total, 32);
  // Channels 4 to 32 take 29 plays. The 1500 ms sound keeps the early ones busy until the last has
  // started.
  for (int want = 4; want <= total; ++want) ASSERT_EQ(audio->play(s, opts()), want);
  EXPECT_EQ(audio->freeChannel(), 0);
  EXPECT_EQ(audio->play(s, opts()), 0) << "no free channel";
  EXPECT_FALSE(audio->playing(1));
  frame();
  // The 29 running sounds have nothing to report yet, so the single entry belongs to the refused
  // play, with channel 0.
  ASSERT_EQ(done.size(), 1u) << "a play that could not start still ends its chain";
  EXPECT_FALSE(done[0].completed);
  EXPECT_EQ(done[0].channel, 0);
}

TEST_P(AudioRig, StopFromTwoLeavesChannelOnePlaying) {
  SoundId music = audio->loadStream("sounds/tune.wav"), fx = audio->loadSound("sounds/long.wav");
  audio->play(music, opts(1, -1));
  audio->play(fx, opts(2));
  audio->play(fx, opts());
  audio->stopFrom(2);
  frame();
  EXPECT_TRUE(audio->playing(1));
  EXPECT_TRUE(audio->backend().playing(1));
  EXPECT_FALSE(audio->playing(2));
  EXPECT_FALSE(audio->playing(4));
  // Two effects were stopped, on 2 and on the automatic 4. The looping music on 1 lies below the
  // range and has not reported.
  EXPECT_EQ(done.size(), 2u);
  // Channel 0 means all channels here, so the music ends too and brings the count to 3.
  audio->stop(0);
  frame();
  EXPECT_FALSE(audio->playing(1));
  EXPECT_EQ(done.size(), 3u);
}

TEST_P(AudioRig, MissingFilePlaysSilentlyAndCompletesNextUpdate) {
  // The fake must be told which path is missing. For the mixer the file really isn't there.
  if (fake) fake->missing.insert("sounds/nothing.wav");
  SoundId s = audio->loadSound("sounds/nothing.wav");
  ASSERT_TRUE(s);
  int ch = audio->play(s, opts());
  // The silent play still takes a channel until the next update, so callers that chain on
  // completion work the same without the file.
  EXPECT_EQ(ch, 4);
  EXPECT_FALSE(audio->backend().playing(ch));
  frame();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_TRUE(done[0].completed);
  EXPECT_FALSE(audio->playing(ch));
  audio->dispose(s);
  audio->dispose(s);  // twice is harmless
}

// A batch loaded in one go (as the splash loads its effects): the ones disposed before they are
// ever played are freed, and the others play on the channels asked for.
TEST_P(AudioRig, BatchLoadedTogetherPlaysAndDisposedClipsAreFreed) {
  std::vector<SoundId> ids;
  for (int i = 0; i < 12; ++i) {
    std::string name = "sounds/batch" + std::to_string(i) + ".wav";
    writeWav(dir / name, 400);
    ids.push_back(audio->loadSound(name));
  }
  // Every second clip, the odd indexes, goes before it is played.
  for (size_t i = 1; i < ids.size(); i += 2) audio->dispose(ids[i]);
  for (size_t i = 0; i < ids.size(); i += 2) {
    // Indexes 0, 2 ... 10 map to channels 4 to 9, so index 10 gives 4 + 5 = 9. The 400 ms length
    // leaves time for the check that follows.
    int ch = 4 + int(i / 2);
    ASSERT_EQ(audio->play(ids[i], opts(ch)), ch);
    EXPECT_TRUE(audio->backend().playing(ch)) << "clip " << i;
  }
  audio->stop();
  frame();
  // Six plays stopped, six reports. The disposed clips were not played and add none.
  EXPECT_EQ(done.size(), 6u);
}

TEST_P(AudioRig, Mp3PathFindsItsSibling) {
  SoundId s = audio->loadSound("voices_hi.mp3");
  int ch = audio->play(s, opts());
  EXPECT_TRUE(audio->backend().playing(ch));
  runOut(ch);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_TRUE(done[0].completed);
}

TEST_P(AudioRig, CompletionCallbackMayChainTheNextClip) {
  SoundId s = audio->loadSound("sounds/short.wav");
  int chained = 0;
  PlayOpts o = opts();
  o.onComplete = [&](const AudioDone& d) {
    ASSERT_TRUE(d.completed);
    // The channel is already free when the callback runs, so the automatic pick finds the same
    // one. This play uses the rig's callback, so done counts only the second clip.
    chained = audio->play(s, opts());  // the same free channel again
    // Disposed while its second play is running: the clip must last until that play ends, which
    // the completed report below shows.
    audio->dispose(s);
  };
  int ch = audio->play(s, o);
  runOut(ch);
  EXPECT_EQ(chained, ch);
  EXPECT_TRUE(audio->playing(ch));
  runOut(ch);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_TRUE(done[0].completed);
}

// The lambda names the runs Fake and Mixer instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Backends, AudioRig, ::testing::Values(Kind::Fake, Kind::Mixer),
                         [](const auto& info) { return info.param == Kind::Fake ? "Fake" : "Mixer"; });

// ---- the fake's own clock --------------------------------------------------------------------

TEST(FakeAudio, CompletesAtStartPlusLengthOnTheVirtualClock) {
  struct Row {
    const char* path;
    int loops;
    Ms startAt, doneAt;
  };
  const Row rows[] = {
      {"listed", 0, 100, 400},                   // the lengths table: 300 ms
      {"listed", 2, 0, 900},                     // three times through
      {"unlisted", 0, 50, 550},                  // defaultLength
      {"tone_100ms.wav", 0, 0, 100},             // decoded WAV header
      {"tone_250ms.ogg", 0, 0, 250},             // decoded Ogg granule
      {"tone_100ms.mp3", 0, 0, 100},             // sibling of a missing .mp3
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.path) + " loops " + std::to_string(r.loops));
    auto f = std::make_unique<FakeAudio>(PELLUX_FIXTURES "/audio");
    f->lengths["listed"] = 300;
    FakeAudio* fa = f.get();
    Audio audio(std::move(f));
    Ms doneTime = -1;
    // Sets the clock before the play, so that the sound starts at startAt and not at 0.
    audio.update(r.startAt);
    PlayOpts o;
    o.loops = r.loops;
    // Declared outside the loop because the callback reads it by reference to note when it was
    // called.
    Ms t = r.startAt;
    o.onComplete = [&](const AudioDone& d) { doneTime = t; EXPECT_TRUE(d.completed); };
    audio.play(audio.loadSound(r.path), o);
    // Steps of 1 ms, ending soon after the expected time, so a missing completion leaves doneTime
    // at -1 and fails the check.
    for (t = r.startAt + 1; t <= r.doneAt + 50 && doneTime < 0; t += 1) audio.update(t);
    // The tolerance allows for one step of the loop.
    EXPECT_NEAR(doneTime, r.doneAt, 1.01);
    ASSERT_FALSE(fa->plays().empty());
    EXPECT_EQ(fa->plays()[0].time, r.startAt);
    EXPECT_EQ(fa->pathOn(1), "");
  }
}

TEST(FakeAudio, ForeverLoopsUntilStoppedAndLogsTheStop) {
  auto f = std::make_unique<FakeAudio>();
  FakeAudio* fa = f.get();
  Audio audio(std::move(f));
  int calls = 0;
  PlayOpts o{1, -1, [&](const AudioDone& d) { ++calls; EXPECT_FALSE(d.completed); }};
  audio.play(audio.loadStream("music.mp3"), o);
  // A whole minute in one jump brings no completion, since a loop count of -1 has no end.
  audio.update(60000);
  EXPECT_EQ(fa->pathOn(1), "music.mp3");
  EXPECT_EQ(calls, 0);
  audio.stop(1);
  audio.update(60033);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(fa->log.back().op, "stop");
  // The stop came between two updates, so it carries the time of the last one, 60000. The callback
  // waits for the update at 60033.
  EXPECT_EQ(fa->log.back().time, 60000);
}

TEST(AudioFile, LengthsFromHeaders) {
  EXPECT_NEAR(audio_file::decodedLength(PELLUX_FIXTURES "/audio/tone_100ms.wav"), 100, 0.5);
  EXPECT_NEAR(audio_file::decodedLength(PELLUX_FIXTURES "/audio/tone_250ms.ogg"), 250, 0.5);
  // A missing file gives length 0 rather than an error, and resolve gives an empty path when
  // neither the .mp3 nor a sibling is found.
  EXPECT_EQ(audio_file::decodedLength(PELLUX_FIXTURES "/audio/none.wav"), 0);
  EXPECT_EQ(audio_file::resolve(PELLUX_FIXTURES "/audio", "none.mp3"), "");
}

}  // namespace
}  // namespace eng
