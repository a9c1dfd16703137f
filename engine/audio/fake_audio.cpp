/*
 * Stands in for a sound device: it logs requests and works out from clip lengths when each sound
 * would end. play() stores an end time, update() moves the clock and passes due channels to
 * finishNow(), and finished() hands them over once. Time moves only in update(), so log entries
 * carry the time of the last one.
 */
#include "engine/audio/fake_audio.h"

#include <algorithm>

#include "engine/audio/sound_file.h"

namespace eng {

FakeAudio::FakeAudio(std::string resourcesDir, int channels, Ms defaultLength)
    : defaultLength(defaultLength), dir_(std::move(resourcesDir)), channels_(channels) {}

void FakeAudio::record(const char* op, int channel, const std::string& path, float volume) {
  if (logging) log.push_back({now_, op, channel, path, volume});
}

int FakeAudio::channels() const { return channels_; }

int FakeAudio::load(const std::string& path, bool stream, Ms* lengthMs) {
  if (lengthMs) *lengthMs = 0;
  // Logged before the missing check, so failed loads show up as well.
  record("load", 0, path);
  if (missing.count(path)) return 0;
  Ms len = defaultLength;
  if (auto it = lengths.find(path); it != lengths.end()) {
    len = it->second;
  } else if (!dir_.empty()) {
    std::string file = audio_file::resolve(dir_, path);
    // A decoded length of 0 leaves the default in place.
    if (Ms d = file.empty() ? 0 : audio_file::decodedLength(file); d > 0) len = d;
  }
  // Handles start at 1, since 0 tells the caller the file is missing.
  int h = nextHandle_++;
  clips_[h] = {path, len, true};
  if (lengthMs) *lengthMs = len;
  return h;
}

void FakeAudio::unload(int handle) {
  auto it = clips_.find(handle);
  if (it == clips_.end()) return;
  record("unload", 0, it->second.path);
  // Voices of the clip vanish without a "stop" entry and are not reported as finished.
  for (auto v = voices_.begin(); v != voices_.end();) v = v->second.handle == handle ? voices_.erase(v) : std::next(v);
  clips_.erase(it);
}

bool FakeAudio::play(int handle, int channel, int loops) {
  auto it = clips_.find(handle);
  if (it == clips_.end() || channel < 1 || channel > channels_) return false;
  // An end not yet collected belongs to the previous sound; left in, it would be taken for the end
  // of the new one.
  std::erase(finished_, channel);
  Voice v;
  v.handle = handle;
  v.forever = loops < 0;
  // `loops` counts extra repeats: a 500 ms clip started at 1000 with loops = 2 ends at 2500. For
  // an endless voice update() ignores `end`.
  v.end = now_ + it->second.length * (loops < 0 ? 1 : loops + 1);
  voices_[channel] = v;
  record("play", channel, it->second.path);
  return true;
}

void FakeAudio::stop(int channel) {
  // A stopped sound must not also be reported as run out, even if its end was already waiting.
  std::erase(finished_, channel);
  auto it = voices_.find(channel);
  if (it == voices_.end()) return;
  record("stop", channel, clips_.count(it->second.handle) ? clips_[it->second.handle].path : "");
  voices_.erase(it);
}

bool FakeAudio::playing(int channel) const { return voices_.count(channel) > 0; }

void FakeAudio::setVolume(int channel, float v) { record("volume", channel, "", v); }

std::vector<int> FakeAudio::finished() {
  std::vector<int> out;
  out.swap(finished_);
  return out;
}

// Ends endless voices too, which update() never does.
void FakeAudio::finishNow(int channel) {
  auto it = voices_.find(channel);
  if (it == voices_.end()) return;
  record("finish", channel, clips_[it->second.handle].path);
  voices_.erase(it);
  finished_.push_back(channel);
}

void FakeAudio::update(Ms now) {
  if (paused_) {
    // With 500 ms left at 1000 (end 1500), a paused update to 1200 moves the end to 1700, so 500
    // ms are still left.
    for (auto& [ch, v] : voices_) v.end += now - now_;  // paused sounds keep their remaining time
    now_ = now;
    return;
  }
  now_ = now;
  // Collected first because finishNow() erases from `voices_`. Sorting reports ends in time order,
  // ties by channel, even when one update spans several.
  std::vector<std::pair<Ms, int>> due;
  for (auto& [ch, v] : voices_)
    if (!v.forever && v.end <= now_) due.push_back({v.end, ch});
  std::sort(due.begin(), due.end());
  for (auto [end, ch] : due) finishNow(ch);
}

void FakeAudio::pauseAll(bool paused) { paused_ = paused; }

std::vector<AudioLogEntry> FakeAudio::plays() const {
  std::vector<AudioLogEntry> out;
  for (auto& e : log)
    if (e.op == "play") out.push_back(e);
  return out;
}

std::string FakeAudio::pathOn(int channel) const {
  auto it = voices_.find(channel);
  if (it == voices_.end()) return {};
  auto c = clips_.find(it->second.handle);
  return c == clips_.end() ? std::string() : c->second.path;
}

}  // namespace eng
