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
//
// Clips decode on a loader thread so that loading a batch of them costs the frame nothing: load()
// hands back a handle at once, the decoded chunk is adopted on the main thread, and play() of a
// clip still decoding waits for just that clip.
#include <SDL.h>
#include <SDL_mixer.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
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
    stopLoader();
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
    if (lengthMs) *lengthMs = audio_file::decodedLength(file);  // from the header; 0 unknown
    int h = nextHandle_++;
    pending_.insert(h);
    {
      std::lock_guard<std::mutex> lock(loadMu_);
      jobs_.push_back({h, file});
    }
    if (!loader_.joinable()) loader_ = std::thread([this] { decodeLoop(); });
    loadCv_.notify_all();
    return h;
  }

  void unload(int handle) override {
    adopt();
    if (pending_.count(handle)) {  // still decoding: dropped when it arrives
      cancelled_.insert(handle);
      return;
    }
    auto it = chunks_.find(handle);
    if (it == chunks_.end()) return;
    // Mix_FreeChunk halts any channel still using it; the front only unloads idle clips.
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
  }

  bool play(int handle, int channel, int loops) override {
    waitFor(handle);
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
    adopt();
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

  struct Job {
    int handle;
    std::string file;
  };
  struct Decoded {
    int handle;
    std::string file;
    Mix_Chunk* chunk;
  };

  // The loader thread: decodes jobs in order until told to stop.
  void decodeLoop() {
    std::unique_lock<std::mutex> lock(loadMu_);
    for (;;) {
      loadCv_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      Mix_Chunk* c = Mix_LoadWAV(job.file.c_str());
      std::string err = c ? std::string() : Mix_GetError();
      lock.lock();
      if (!c) SDL_Log("audio: cannot decode %s: %s", job.file.c_str(), err.c_str());
      done_.push_back({job.handle, std::move(job.file), c});
      doneCv_.notify_all();
#if defined(__GLIBC__)
      // The decoders' scratch memory sits in this thread's own malloc arena, which glibc keeps
      // resident; hand it back once the batch is done.
      if (jobs_.empty()) {
        lock.unlock();
        malloc_trim(0);
        lock.lock();
      }
#endif
    }
  }

  // Main thread: takes over what the loader has decoded.
  void adopt() {
    if (pending_.empty()) return;
    std::vector<Decoded> batch;
    {
      std::lock_guard<std::mutex> lock(loadMu_);
      batch.swap(done_);
    }
    for (auto& d : batch) {
      pending_.erase(d.handle);
      if (cancelled_.erase(d.handle) || !d.chunk) {
        if (d.chunk) Mix_FreeChunk(d.chunk);
        continue;
      }
      chunks_[d.handle] = d.chunk;
    }
  }

  void waitFor(int handle) {
    adopt();
    if (!pending_.count(handle)) return;
    {
      std::unique_lock<std::mutex> lock(loadMu_);
      doneCv_.wait(lock, [&] {
        for (auto& d : done_)
          if (d.handle == handle) return true;
        return false;
      });
    }
    adopt();
  }

  void stopLoader() {
    {
      std::lock_guard<std::mutex> lock(loadMu_);
      stopping_ = true;
      jobs_.clear();
    }
    loadCv_.notify_all();
    if (loader_.joinable()) loader_.join();
    for (auto& d : done_)
      if (d.chunk) Mix_FreeChunk(d.chunk);
    done_.clear();
    pending_.clear();
  }

  std::string dir_;
  bool sdlAudio_ = false, mixInit_ = false, opened_ = false;
  std::set<std::string> reportedMissing_;
  int nextHandle_ = 1;
  std::map<int, Mix_Chunk*> chunks_;
  std::mutex mu_;
  std::vector<uint64_t> gen_;
  std::vector<bool> active_;
  std::vector<std::pair<int, uint64_t>> queue_;
  // The loader: jobs_, done_ and stopping_ under loadMu_; pending_ and cancelled_ main thread only.
  std::thread loader_;
  std::mutex loadMu_;
  std::condition_variable loadCv_, doneCv_;
  std::deque<Job> jobs_;
  std::vector<Decoded> done_;
  bool stopping_ = false;
  std::set<int> pending_, cancelled_;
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
