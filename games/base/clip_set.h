#pragma once
// Named clips that a scene loads once and plays one at a time (the science games' definition
// clips): playing one stops the last, and a late "stopped" completion of an old clip never clears
// the channel of the clip now playing.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio.h"

namespace pellux::games {

class ClipSet {
 public:
  ClipSet() = default;
  ~ClipSet() { release(); }
  ClipSet(const ClipSet&) = delete;
  ClipSet& operator=(const ClipSet&) = delete;

  void load(const std::string& key, const std::string& file);  // an empty file loads nothing
  void play(const std::string& key);
  void stop();
  void release();  // stops and disposes of every clip
  int channel() const { return channel_; }  // 0 when none is playing
  bool empty() const { return clips_.empty(); }

 private:
  std::map<std::string, eng::SoundId> clips_;
  int channel_ = 0;
  uint64_t gen_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace pellux::games
