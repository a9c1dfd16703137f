// SDL_mixer behind AudioBackend.
//
// Every clip, streams included, is a Mix_Chunk on a mixer channel (channel n is mixer channel
// n - 1). Music therefore keeps the channel semantics the app relies on: per-channel volume, stop
// by channel, completion through the same callback. The price is a fully decoded music track in
// memory (a few tens of MB for several minutes), acceptable on the desktop.
//
// Mix_ChannelFinished runs on the audio thread for a natural end and synchronously inside
// Mix_HaltChannel, with the audio lock held. The callback only queues the channel number with the
// play's generation under our mutex; we never call into SDL_mixer while holding that mutex, so the
// two locks are never taken in opposite orders.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "engine/audio/fake_audio.h"
#include "engine/audio/sound_file.h"

namespace eng {

namespace {

constexpr int kChannels = 32;
constexpr int kRate = 44100;

class MixerBackend;
MixerBackend* gActive = nullptr;  // the C callback has no user pointer; one mixer device at a time

class MixerBackend : public AudioBackend {
 public:
  explicit MixerBackend(std::string dir) : dir_(std::move(dir)), gen_(kChannels + 1, 0), active_(kChannels + 1, false) {}

  bool open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    sdlAudio_ = true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    mixInit_ = true;
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) return false;
    opened_ = true;
    Mix_AllocateChannels(kChannels);
    gActive = this;
    Mix_ChannelFinished(&MixerBackend::onFinished);
    return true;
  }

  ~MixerBackend() override {
    if (opened_) {
      Mix_ChannelFinished(nullptr);
      Mix_HaltChannel(-1);
      for (auto& [h, c] : chunks_) Mix_FreeChunk(c);
      Mix_CloseAudio();
    }
    if (mixInit_) Mix_Quit();
    if (gActive == this) gActive = nullptr;
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int channels() const override { return kChannels; }

  int load(const std::string& path, bool stream, Ms* lengthMs) override {
    if (lengthMs) *lengthMs = 0;
    std::string file = audio_file::resolve(dir_, path);
    if (file.empty()) {
      if (reportedMissing_.insert(path).second) SDL_Log("audio: missing %s (plays as silence)", path.c_str());
      return 0;
    }
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (!c) {
      SDL_Log("audio: cannot decode %s: %s", file.c_str(), Mix_GetError());
      return 0;
    }
    // Chunks hold 16-bit stereo at the rate asked for when the device opened.
    if (lengthMs) *lengthMs = Ms(c->alen) * 1000.0 / (4.0 * kRate);
    int h = nextHandle_++;
    chunks_[h] = c;
    return h;
  }

  void unload(int handle) override {
    auto it = chunks_.find(handle);
    if (it == chunks_.end()) return;
    // Mix_FreeChunk halts any channel still using it; the front only unloads idle clips.
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
  }

  bool play(int handle, int channel, int loops) override {
    auto it = chunks_.find(handle);
    if (it == chunks_.end() || !valid(channel)) return false;
    stop(channel);
    {
      std::lock_guard<std::mutex> lock(mu_);
      ++gen_[size_t(channel)];
      active_[size_t(channel)] = true;
    }
    if (Mix_PlayChannel(channel - 1, it->second, loops < 0 ? -1 : loops) < 0) {
      std::lock_guard<std::mutex> lock(mu_);
      active_[size_t(channel)] = false;
      return false;
    }
    return true;
  }

  void stop(int channel) override {
    if (!valid(channel)) return;
    {
      std::lock_guard<std::mutex> lock(mu_);
      ++gen_[size_t(channel)];  // a finish already queued for the old play is now stale
      active_[size_t(channel)] = false;
    }
    Mix_HaltChannel(channel - 1);
  }

  bool playing(int channel) const override { return valid(channel) && Mix_Playing(channel - 1) != 0; }

  void setVolume(int channel, float v) override {
    if (valid(channel)) Mix_Volume(channel - 1, int(v * MIX_MAX_VOLUME + 0.5f));
  }

  std::vector<int> finished() override {
    std::vector<int> out;
    std::lock_guard<std::mutex> lock(mu_);
    for (auto [ch, gen] : queue_)
      if (gen == gen_[size_t(ch)]) out.push_back(ch);
    queue_.clear();
    return out;
  }

  void pauseAll(bool paused) override {
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
  }

 private:
  static void onFinished(int mixerChannel) {
    MixerBackend* self = gActive;
    if (!self) return;
    int ch = mixerChannel + 1;
    if (!self->valid(ch)) return;
    std::lock_guard<std::mutex> lock(self->mu_);
    if (!self->active_[size_t(ch)]) return;  // stopped by us
    self->active_[size_t(ch)] = false;
    self->queue_.push_back({ch, self->gen_[size_t(ch)]});
  }

  bool valid(int ch) const { return ch >= 1 && ch <= kChannels; }

  std::string dir_;
  bool sdlAudio_ = false, mixInit_ = false, opened_ = false;
  std::set<std::string> reportedMissing_;
  int nextHandle_ = 1;
  std::map<int, Mix_Chunk*> chunks_;
  std::mutex mu_;
  std::vector<uint64_t> gen_;
  std::vector<bool> active_;
  std::vector<std::pair<int, uint64_t>> queue_;
};

// No sound device: clips keep their lengths and complete on the frame clock, silently.
class SilentBackend : public FakeAudio {
 public:
  explicit SilentBackend(std::string dir) : FakeAudio(std::move(dir)) { logging = false; }
};

}  // namespace

std::unique_ptr<AudioBackend> makeMixerBackend(const std::string& resourcesDir) {
  auto m = std::make_unique<MixerBackend>(resourcesDir);
  if (m->open()) return m;
  SDL_Log("audio: no sound device (%s); running silent", Mix_GetError());
  m.reset();
  return std::make_unique<SilentBackend>(resourcesDir);
}

}  // namespace eng
