#pragma once
// Voice clips and praise. A clip path is a path under voices/ without its extension
// ("numbers/7"); each clip is loaded when it plays, on a free unreserved channel, and released
// 50 ms after it has finished or been stopped.
#include <string>
#include <vector>

#include "engine/anim/scope.h"

namespace zarn {

// Plays the clips one after another; a stopped clip ends the chain. Returns at once. Each call
// runs its own chain. With a scope, no further clip starts once the scope has died.
void sayWords(const std::vector<std::string>& paths, const eng::Scope* scope = nullptr);

struct Praise {
  const char* key;      // voices/general/<key>.mp3
  const char* caption;  // what the caller shows beside it
};
const std::vector<Praise>& congratsSet();
const std::vector<Praise>& shortCongratsSet();
const std::vector<Praise>& tryAgainSet();

// Each plays one clip of its set, picked with equal chance, and returns that clip's caption.
std::string playCongrats();
std::string playShortCongrats();
std::string playTryAgain();

// One of sounds.bonus1 to sounds.bonus7 on a free channel.
void playBonusSound();

// Stops channels 2 to the last; channel 1 (the music) plays on.
void stopSFX();

// "voices/<path>.mp3", or "" when the path could leave voices/ (absolute, "..", backslash).
std::string voiceFile(const std::string& path);

}  // namespace zarn
