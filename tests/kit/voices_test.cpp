/*
 * Drives the zarn voice and sound calls against a fake audio backend and judges them by its log. A
 * test starts clips, lets engine time pass with runFor, runUntil or h->frames, then filters the
 * log for load, play, finish, stop and unload entries. What is read before a frame has run is what
 * the call did at once. The waiting times follow from the clip lengths set in the fixture, and the
 * shared sounds table must be empty again after each test.
 */
#include "kit/voices.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/fake_audio.h"
#include "kit/media.h"
#include "kit_fixture.h"

namespace {

class Voices : public kittest::KitTest {
 protected:
  // With channels 1 to 3 reserved, 4 is the lowest one a clip may be given, which the channel
  // checks below count on. Lengths are in milliseconds.
  Voices() {
    audio().reserveChannels(3);
    fake().lengths["voices/q/one.mp3"] = 300;
    fake().lengths["voices/q/two.mp3"] = 400;
    fake().lengths["voices/q/three.mp3"] = 200;
  }
  // The bonus test fills this shared table with sounds loaded from its own engine. Clearing it
  // keeps them out of later tests, one of which needs the table empty.
  ~Voices() override { sounds.clear(); }

  eng::Audio& audio() { return engine().audio(); }
  eng::FakeAudio& fake() { return h->audio(); }

  // An empty path matches entries for every clip. The result is a copy, so it stays unchanged
  // while later frames add to the log.
  std::vector<eng::AudioLogEntry> entries(const std::string& op, const std::string& path = "") {
    std::vector<eng::AudioLogEntry> out;
    for (const auto& e : fake().log)
      if (e.op == op && (path.empty() || e.path == path)) out.push_back(e);
    return out;
  }
  std::vector<std::string> playedPaths() {
    std::vector<std::string> out;
    for (const auto& e : fake().plays()) out.push_back(e.path);
    return out;
  }
};

const std::vector<std::string> kThree{"q/one", "q/two", "q/three"};
const std::vector<std::string> kThreeFiles{"voices/q/one.mp3", "voices/q/two.mp3", "voices/q/three.mp3"};

TEST_F(Voices, SayWordsPlaysInOrderEachAfterTheOneBefore) {
  zarn::sayWords(kThree);
  EXPECT_EQ(playedPaths(), std::vector<std::string>{"voices/q/one.mp3"}) << "the first at once, alone";
  runFor(2000);
  EXPECT_EQ(playedPaths(), kThreeFiles);
  const auto plays = fake().plays();
  const auto ends = entries("finish");
  ASSERT_EQ(ends.size(), 3u);
  // Play i is paired with finish i - 1, since a chain plays one clip at a time. The 70 ms limit is
  // just over two frames of 33.3 ms.
  for (size_t i = 1; i < plays.size(); ++i) {
    EXPECT_GE(plays[i].time, ends[i - 1].time) << "clip " << i << " waits for the one before";
    EXPECT_LE(plays[i].time - ends[i - 1].time, 70) << "and follows it promptly";
  }
  for (const auto& p : plays) EXPECT_GE(p.channel, 4) << "never a reserved channel";
}

TEST_F(Voices, EveryClipIsReleasedOnce50msAfterItsEnd) {
  zarn::sayWords(kThree);
  // The engine time at which each clip's release shows in the log.
  std::map<std::string, double> releasedAt;
  // Steps single frames, so that now() at the first sighting is the frame of the release.
  while (now() < 2000) {
    h->frames(1);
    for (const std::string& f : kThreeFiles)
      if (!releasedAt.count(f) && !entries("unload", f).empty()) releasedAt[f] = now();
  }
  for (const std::string& f : kThreeFiles) {
    const auto ends = entries("finish", f);
    ASSERT_EQ(ends.size(), 1u) << f;
    ASSERT_EQ(entries("unload", f).size(), 1u) << f << " released exactly once";
    ASSERT_TRUE(releasedAt.count(f));
    // A clip that ended at 300 ms has to be released between 350 and 384: 34 is one frame rounded
    // up, and 1e-6 absorbs floating-point error.
    EXPECT_GE(releasedAt[f] - ends[0].time, 50 - 1e-6) << f;
    EXPECT_LE(releasedAt[f] - ends[0].time, 50 + 34) << f << ": on the first frame after 50 ms";
  }
}

TEST_F(Voices, StoppingAClipEndsTheChainAndStillReleasesIt) {
  zarn::sayWords(kThree);
  // The first clip lasts 300 ms and the second follows within 70, then runs for 400, so a stop at
  // 400 falls inside the second.
  runUntil(400);  // the second is playing
  ASSERT_EQ(playedPaths().size(), 2u);
  zarn::stopSFX();
  h->frames(1);
  EXPECT_TRUE(entries("unload", "voices/q/two.mp3").empty()) << "not before 50 ms";
  runFor(3000);
  EXPECT_EQ(playedPaths().size(), 2u) << "the third never plays";
  EXPECT_EQ(entries("unload", "voices/q/two.mp3").size(), 1u) << "the stopped clip is released too";
  EXPECT_EQ(entries("load", "voices/q/three.mp3").size(), 0u) << "never loaded either";
}

TEST_F(Voices, TwoCallsPlayTogetherOnDifferentChannels) {
  zarn::sayWords({"q/one", "q/two"});
  zarn::sayWords({"q/one", "q/three"});
  auto plays = fake().plays();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_NE(plays[0].channel, plays[1].channel);
  runFor(2000);
  plays = fake().plays();
  std::multiset<std::string> heard;
  for (const auto& p : plays) heard.insert(p.path);
  EXPECT_EQ(heard, (std::multiset<std::string>{"voices/q/one.mp3", "voices/q/one.mp3", "voices/q/two.mp3",
                                               "voices/q/three.mp3"}));
}

TEST_F(Voices, OneChainsReleaseDoesNotCutAnotherPlayingTheSameClip) {
  fake().lengths["voices/q/long.mp3"] = 1000;
  zarn::sayWords({"q/three"});
  // The first chain's q/three lasts 200 ms and is released near 250. The second chain starts the
  // same clip at 150 and plays it until about 350, so that release lands in the middle of it.
  // Silencing the clip would show as a stop entry or keep q/long from following.
  runUntil(150);
  zarn::sayWords({"q/three", "q/long"});
  runFor(2500);
  EXPECT_EQ(entries("stop").size(), 0u) << "nothing was cut";
  EXPECT_EQ(entries("play", "voices/q/long.mp3").size(), 1u) << "the second chain ran to its end";
}

TEST_F(Voices, EmptyListDoesNothing) {
  const size_t before = fake().log.size();
  zarn::sayWords({});
  runFor(500);
  EXPECT_EQ(fake().log.size(), before);
}

TEST_F(Voices, ADeadScopeStartsNoFurtherClipButStillReleases) {
  auto scope = std::make_unique<eng::Scope>();
  zarn::sayWords(kThree, scope.get());
  runUntil(100);
  // The scope dies while the 300 ms clip is still playing. Its end must start nothing, yet its
  // release may not depend on the scope.
  scope.reset();
  runFor(2000);
  EXPECT_EQ(playedPaths(), std::vector<std::string>{"voices/q/one.mp3"});
  EXPECT_EQ(entries("unload", "voices/q/one.mp3").size(), 1u);
}

TEST_F(Voices, MissingAndUnsafeClipsAreSkipped) {
  fake().missing.insert("voices/q/gone.mp3");
  // Good names stand at both ends, so the chain has to step over every bad one to reach q/two.
  zarn::sayWords({"q/one", "q/gone", "../../secret", "/etc/passwd", "q\\x", "q/two"});
  runFor(3000);
  EXPECT_EQ(playedPaths(), (std::vector<std::string>{"voices/q/one.mp3", "voices/q/two.mp3"}))
      << "a missing clip counts as finished; a path outside voices/ is never loaded";
  for (const auto& e : fake().log) EXPECT_EQ(e.path.find(".."), std::string::npos) << e.path;
}

TEST(VoiceFile, PathsStayUnderVoices) {
  EXPECT_EQ(zarn::voiceFile("numbers/7"), "voices/numbers/7.mp3");
  EXPECT_EQ(zarn::voiceFile("stickers/pickanewsticker"), "voices/stickers/pickanewsticker.mp3");
  for (const char* bad : {"", "../x", "a/../../b", "/abs", "a\\b"}) EXPECT_EQ(zarn::voiceFile(bad), "") << bad;
}

TEST_F(Voices, NoFreeChannelEndsTheChainCleanly) {
  for (int ch = 4; ch <= audio().totalChannels(); ++ch) {
    fake().lengths["voices/busy.mp3"] = 100000;
    audio().play(audio().loadSound("voices/busy.mp3"), {ch, 0, nullptr});
  }
  ASSERT_EQ(audio().freeChannel(), 0);
  zarn::sayWords(kThree);
  runFor(500);
  // Unlike a missing clip, a lack of channels does not pass on to the next word: q/one is loaded
  // and released, and q/two is never loaded.
  EXPECT_EQ(entries("play", "voices/q/one.mp3").size(), 0u);
  EXPECT_EQ(entries("load", "voices/q/two.mp3").size(), 0u);
  EXPECT_EQ(entries("unload", "voices/q/one.mp3").size(), 1u) << "the clip that could not play is released";
}

struct PraiseCase {
  const char* picker;
  std::string (*play)();
  std::map<std::string, std::string> set;  // key -> caption
};

class Praise : public Voices, public ::testing::WithParamInterface<PraiseCase> {};

TEST_P(Praise, CaptionMatchesTheClipAndAllAppear) {
  const PraiseCase& c = GetParam();
  std::set<std::string> seen;
  // Enough draws to make a miss negligible: if ten clips are equally likely, a given one stays out
  // of all 300 with chance 0.9^300, about 2e-14.
  for (int i = 0; i < 300; ++i) {
    const size_t before = fake().plays().size();
    const std::string caption = c.play();
    const auto plays = fake().plays();
    ASSERT_EQ(plays.size(), before + 1);
    const std::string& path = plays.back().path;
    const std::string prefix = "voices/general/";
    ASSERT_EQ(path.rfind(prefix, 0), 0u) << path;
    // Cuts the folder and the four characters of .mp3: for voices/general/nice.mp3, 23 - 15 - 4
    // leaves the 4 of nice.
    const std::string key = path.substr(prefix.size(), path.size() - prefix.size() - 4);
    ASSERT_TRUE(c.set.count(key)) << key << " is not in the set of " << c.picker;
    EXPECT_EQ(caption, c.set.at(key));
    seen.insert(key);
    // Frees the channel for the next draw; three frames, about 100 ms, then outlast the 50 ms
    // release delay, so clips do not pile up.
    zarn::stopSFX();
    h->frames(3);
  }
  EXPECT_EQ(seen.size(), c.set.size());
}

INSTANTIATE_TEST_SUITE_P(
    Sets, Praise,
    ::testing::Values(
        PraiseCase{"congrats", zarn::playCongrats,
                   {{"awesome", "Awesome!"}, {"correct", "Correct!"}, {"correctgoodjob", "Correct, good job!"},
                    {"goodjob", "Good job!"}, {"nice", "Nice!"}, {"right", "Right!"}, {"waytogo", "Way to go!"},
                    {"welldone", "Well done!"}, {"yeswaytogo", "Yes, way to go!"}, {"youreright", "You're right!"}}},
        PraiseCase{"shortCongrats", zarn::playShortCongrats,
                   {{"awesome", "Awesome!"}, {"correct", "Correct!"}, {"nice", "Nice!"}, {"right", "Right!"}}},
        PraiseCase{"tryAgain", zarn::playTryAgain,
                   {{"almost", "Almost!"}, {"keeptrying", "Keep Trying!"}, {"notquite", "Not quite!"},
                    {"soclose", "So close!"}, {"tryagain", "Try Again!"}}}),
    [](const auto& info) { return std::string(info.param.picker); });

TEST_F(Voices, PraiseClipsAreReleasedAfterPlaying) {
  zarn::playCongrats();
  runFor(1000);
  EXPECT_EQ(entries("load").size(), 1u);
  EXPECT_EQ(entries("unload").size(), 1u);
}

TEST_F(Voices, BonusSoundIsOneOfTheSeven) {
  std::set<std::string> bonus;
  for (int k = 1; k <= 7; ++k) {
    const std::string name = "bonus" + std::to_string(k);
    sounds[name] = audio().loadSound("sounds/" + name + ".mp3");
    bonus.insert("sounds/" + name + ".mp3");
  }
  // A decoy: it is in the same table but is no bonus sound, so a pick from the whole table would
  // fail.
  sounds["click"] = audio().loadSound("sounds/click.mp3");
  std::set<std::string> heard;
  for (int i = 0; i < 200; ++i) {
    zarn::playBonusSound();
    const auto plays = fake().plays();
    ASSERT_EQ(plays.size(), size_t(i + 1));
    EXPECT_TRUE(bonus.count(plays.back().path)) << plays.back().path;
    EXPECT_GE(plays.back().channel, 4);
    heard.insert(plays.back().path);
    zarn::stopSFX();
  }
  EXPECT_EQ(heard, bonus);
}

TEST_F(Voices, BonusSoundBeforeTheTableIsLoadedDoesNothing) {
  zarn::playBonusSound();
  EXPECT_TRUE(fake().plays().empty());
}

TEST_F(Voices, StopSfxSparesTheMusicOnChannelOne) {
  fake().lengths["sounds/music.mp3"] = 60000;
  fake().lengths["sounds/click.mp3"] = 5000;
  std::vector<bool> completed;
  audio().play(audio().loadStream("sounds/music.mp3"), {1, -1, nullptr});
  // Channel 3 is reserved like the music's channel 1, yet it must be stopped: only channel 1 is
  // spared. The single false expected below also shows that the callback ran once.
  audio().play(audio().loadSound("sounds/click.mp3"), {3, 0, [&](const eng::AudioDone& d) { completed.push_back(d.completed); }});
  zarn::sayWords({"q/one"});
  ASSERT_TRUE(audio().playing(1));
  ASSERT_TRUE(audio().playing(3));
  ASSERT_TRUE(audio().playing(4));
  zarn::stopSFX();
  h->frames(1);
  EXPECT_TRUE(audio().playing(1)) << "the music plays on";
  EXPECT_EQ(fake().pathOn(1), "sounds/music.mp3");
  for (int ch = 2; ch <= audio().totalChannels(); ++ch) EXPECT_FALSE(audio().playing(ch)) << "channel " << ch;
  EXPECT_EQ(completed, std::vector<bool>{false}) << "the click reports it was stopped";
  for (const auto& e : entries("stop")) EXPECT_NE(e.channel, 1);
}

}  // namespace
