/*
 * Plays voice clips one after another and picks random praise, returning its caption for display.
 * sayWords puts the paths in a shared Chain; step starts one clip, and its completion callback
 * calls finished, which releases the sound and steps on to the next. Callbacks hold the Chain by
 * shared pointer, so it lives as long as a clip may still report back.
 */
#include "kit/voices.h"

#include <memory>

#include "engine/anim/timers.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "kit/media.h"

namespace zarn {
namespace {

constexpr double kReleaseDelay = 50;

struct Chain {
  std::vector<std::string> paths;
  size_t next = 0;
  eng::ScopeRef owner;
};

// Disposal is delayed because finished may be running inside the clip's own completion callback.
// The timer has no scope, so the sound is released even when the chain's owner has gone.
void release(eng::SoundId id) {
  eng::Engine::current().timers().after(kReleaseDelay, [id](const eng::TimerEvent&) {
    if (auto* e = eng::Engine::currentOrNull()) e->audio().dispose(id);
  });
}

void step(const std::shared_ptr<Chain>& chain);

// One playing clip: its sound is released exactly once, whatever reports its end.
struct Playing {
  eng::SoundId sound;
  bool ended = false;
};

// A clip that was stopped or never started ends the whole chain; only a completed one leads to the
// next.
void finished(const std::shared_ptr<Chain>& chain, const std::shared_ptr<Playing>& p, bool completed) {
  if (p->ended) return;
  p->ended = true;
  release(p->sound);
  if (completed) step(chain);
}

void step(const std::shared_ptr<Chain>& chain) {
  // The owner is checked between clips, so once it is gone no further clip starts.
  if (chain->next >= chain->paths.size() || !chain->owner.alive()) return;
  auto& audio = eng::Engine::current().audio();
  // The index advances before the clip is tried, so a skipped path cannot be tried again and the
  // recursion ends.
  const std::string file = voiceFile(chain->paths[chain->next++]);
  if (file.empty()) return step(chain);  // a path outside voices/ is skipped like a missing clip
  auto p = std::make_shared<Playing>();
  p->sound = audio.loadSound(file);
  eng::PlayOpts opts;
  opts.onComplete = [chain, p](const eng::AudioDone& d) { finished(chain, p, d.completed); };
  // If the callback reports this clip as well, the `ended` flag prevents a second release.
  if (audio.play(p->sound, std::move(opts)) == 0) finished(chain, p, false);  // no free channel
}

std::string playFrom(const std::vector<Praise>& set) {
  // Draws from 1 to the set's size and subtracts 1 for the index, so the set must not be empty.
  const Praise& pick = set[size_t(eng::Engine::current().random().range(1, int(set.size())) - 1)];
  sayWords({std::string("general/") + pick.key});
  return pick.caption;
}

}  // namespace

// "general/nice" becomes "voices/general/nice.mp3". Two dots in a row are refused anywhere, even
// inside a name.
std::string voiceFile(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
      path.find("..") != std::string::npos || path.find('\0') != std::string::npos)
    return {};
  return "voices/" + path + ".mp3";
}

void sayWords(const std::vector<std::string>& paths, const eng::Scope* scope) {
  if (paths.empty()) return;
  auto chain = std::make_shared<Chain>();
  chain->paths = paths;
  chain->owner = eng::ScopeRef(scope);
  step(chain);
}

const std::vector<Praise>& congratsSet() {
  static const std::vector<Praise> set{
      {"awesome", "Awesome!"},     {"correct", "Correct!"},         {"correctgoodjob", "Correct, good job!"},
      {"goodjob", "Good job!"},    {"nice", "Nice!"},               {"right", "Right!"},
      {"waytogo", "Way to go!"},   {"welldone", "Well done!"},      {"yeswaytogo", "Yes, way to go!"},
      {"youreright", "You're right!"},
  };
  return set;
}

const std::vector<Praise>& shortCongratsSet() {
  static const std::vector<Praise> set{
      {"awesome", "Awesome!"}, {"correct", "Correct!"}, {"nice", "Nice!"}, {"right", "Right!"}};
  return set;
}

const std::vector<Praise>& tryAgainSet() {
  static const std::vector<Praise> set{{"almost", "Almost!"},
                                       {"keeptrying", "Keep Trying!"},
                                       {"notquite", "Not quite!"},
                                       {"soclose", "So close!"},
                                       {"tryagain", "Try Again!"}};
  return set;
}

std::string playCongrats() { return playFrom(congratsSet()); }
std::string playShortCongrats() { return playFrom(shortCongratsSet()); }
std::string playTryAgain() { return playFrom(tryAgainSet()); }

void playBonusSound() {
  // One of seven sounds, bonus1 to bonus7; if the one drawn is not loaded, nothing plays and no
  // other is tried.
  const int k = eng::Engine::current().random().range(1, 7);
  const auto it = sounds.find("bonus" + std::to_string(k));
  if (it == sounds.end() || !it->second) return;
  eng::Engine::current().audio().play(it->second);
}

void stopSFX() { eng::Engine::current().audio().stopFrom(2); }

}  // namespace zarn
