/*
 * Plays reference-counted clips on numbered channels through a backend and reports how each sound
 * ended. Loading maps a fresh SoundId to a shared clip, and play() ties that clip to a channel's
 * voice. Every ending goes through finish(), which frees the voice and queues its completion.
 * Callbacks run only from update(), never inside play() or stop(), so a caller is not re-entered.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <map>
#include <utility>

namespace eng {

namespace {

// Lives while either count is above zero. Disposing the last id of a playing sound leaves refs 0
// and voices 1; the clip is unloaded when that voice ends.
struct Clip {
  std::string path;
  bool stream = false;
  int handle = 0;  // 0: missing file, plays silently
  int refs = 0;    // SoundIds that hold it
  int voices = 0;  // channels that play it
};

struct Voice {
  bool active = false;
  bool silent = false;  // a missing clip: completes at the next update
  SoundId sound;
  // The key and not the id leads back to the clip, because the id may be disposed while the sound
  // plays.
  std::string clipKey;
  std::function<void(const AudioDone&)> onComplete;
};

struct Pending {
  std::function<void(const AudioDone&)> fn;
  AudioDone done;
};

// The prefix keeps the two load modes apart: one path loaded both ways makes two clips, each with
// its own handle and counts.
std::string keyOf(const std::string& path, bool stream) { return (stream ? "s:" : "c:") + path; }

}  // namespace

struct Audio::Impl {
  std::unique_ptr<AudioBackend> backend;
  std::map<std::string, Clip> clips;
  std::map<int, std::string> ids;  // live SoundId -> clip key
  int nextId = 1;
  std::vector<Voice> voices;        // index = channel; 0 unused
  std::vector<float> volumes;       // per channel; [0] is the master
  int reserved = 0;
  std::vector<Pending> pending;

  // Slot 0 is not a channel, so 32 channels make 33 voices and a total of 32.
  int total() const { return int(voices.size()) - 1; }
  bool valid(int ch) const { return ch >= 1 && ch <= total(); }

  SoundId load(const std::string& path, bool stream) {
    std::string key = keyOf(path, stream);
    auto [it, fresh] = clips.try_emplace(key);
    Clip& c = it->second;
    // Only the first load asks the backend. A missing file is kept too, with handle 0, and is not
    // looked up again while the clip lives.
    if (fresh) {
      c.path = path;
      c.stream = stream;
      Ms len = 0;
      c.handle = backend->load(path, stream, &len);
    }
    ++c.refs;
    SoundId id{nextId++};
    ids[id.v] = key;
    return id;
  }

  void releaseIfUnused(const std::string& key) {
    auto it = clips.find(key);
    if (it == clips.end() || it->second.refs > 0 || it->second.voices > 0) return;
    if (it->second.handle) backend->unload(it->second.handle);
    clips.erase(it);
  }

  // The two levels are stored apart and multiplied here, so a channel at 0.5 under a master of 0.5
  // sounds at 0.25 and keeps its own 0.5 when the master changes.
  void applyVolume(int ch) { backend->setVolume(ch, volumes[size_t(ch)] * volumes[0]); }

  // Ends the voice on `ch` and queues its completion.
  void finish(int ch, bool completed) {
    Voice& v = voices[size_t(ch)];
    if (!v.active) return;
    // The slot is emptied first; the rest works on the moved-out voice.
    Voice old = std::move(v);
    v = Voice{};
    // A silent voice never started in the backend and a completed one has already ended there, so
    // neither is stopped.
    if (!old.silent && !completed) backend->stop(ch);
    if (auto it = clips.find(old.clipKey); it != clips.end()) --it->second.voices;
    if (old.onComplete) pending.push_back({std::move(old.onComplete), {completed, ch, old.sound}});
    // Last, because it needs the lowered voice count and unloads only after the channel has
    // stopped.
    releaseIfUnused(old.clipKey);
  }

  // A silent voice still holds its channel until the next update.
  int freeChannel() const {
    for (int ch = reserved + 1; ch <= total(); ++ch)
      if (!voices[size_t(ch)].active) return ch;
    return 0;
  }
};

Audio::Audio(std::unique_ptr<AudioBackend> backend) : impl_(std::make_unique<Impl>()) {
  impl_->backend = std::move(backend);
  int n = std::max(0, impl_->backend->channels());
  impl_->voices.resize(size_t(n) + 1);
  impl_->volumes.assign(size_t(n) + 1, 1.0f);
}

// Stops the channels before unloading their clips. Completions still queued are dropped without
// being called.
Audio::~Audio() {
  auto& m = *impl_;
  for (int ch = 1; ch <= m.total(); ++ch)
    if (m.voices[size_t(ch)].active && !m.voices[size_t(ch)].silent) m.backend->stop(ch);
  for (auto& [key, c] : m.clips)
    if (c.handle) m.backend->unload(c.handle);
}

SoundId Audio::loadSound(const std::string& path) { return impl_->load(path, false); }
SoundId Audio::loadStream(const std::string& path) { return impl_->load(path, true); }

void Audio::dispose(SoundId id) {
  auto it = impl_->ids.find(id.v);
  if (it == impl_->ids.end()) return;  // never loaded or already disposed
  std::string key = it->second;
  // Forgetting the id makes a second dispose() a no-op, so one id cannot give back two references.
  impl_->ids.erase(it);
  if (auto c = impl_->clips.find(key); c != impl_->clips.end()) --c->second.refs;
  impl_->releaseIfUnused(key);  // a clip still playing is freed when its last voice ends
}

int Audio::play(SoundId id, PlayOpts opts) {
  auto& m = *impl_;
  auto it = m.ids.find(id.v);
  // An explicit channel may be reserved or busy; only the automatic pick avoids those.
  int ch = opts.channel == 0 ? m.freeChannel() : opts.channel;
  if (it == m.ids.end() || !m.valid(ch)) {
    // Nothing plays; the caller still hears of it once, as a stop, so that chains end cleanly.
    if (opts.onComplete) m.pending.push_back({std::move(opts.onComplete), {false, 0, id}});
    return 0;
  }
  m.finish(ch, false);  // a busy channel: the old sound reports "stopped"
  // at() finds the clip even if finish() has just released another: a live id holds a reference to
  // its own.
  Clip& c = m.clips.at(it->second);
  Voice& v = m.voices[size_t(ch)];
  v.active = true;
  v.sound = id;
  v.clipKey = it->second;
  v.onComplete = std::move(opts.onComplete);
  ++c.voices;
  // Set before the start, so the sound does not begin at the channel's earlier level.
  m.applyVolume(ch);
  // A backend that refuses to play is treated like a missing file: the channel is still returned,
  // and the next update reports the sound as completed.
  v.silent = c.handle == 0 || !m.backend->play(c.handle, ch, opts.loops);
  return ch;
}

void Audio::stop(int channel) {
  if (channel == 0) return stopFrom(1);
  if (impl_->valid(channel)) impl_->finish(channel, false);
}

void Audio::stopFrom(int firstChannel) {
  for (int ch = std::max(1, firstChannel); ch <= impl_->total(); ++ch) impl_->finish(ch, false);
}

bool Audio::playing(int channel) const {
  return impl_->valid(channel) && impl_->voices[size_t(channel)].active;
}

int Audio::totalChannels() const { return impl_->total(); }
int Audio::freeChannel() const { return impl_->freeChannel(); }

void Audio::setVolume(float v, int channel) {
  auto& m = *impl_;
  v = std::clamp(v, 0.0f, 1.0f);
  if (channel == 0) {
    m.volumes[0] = v;
    for (int ch = 1; ch <= m.total(); ++ch) m.applyVolume(ch);
  } else if (m.valid(channel)) {
    m.volumes[size_t(channel)] = v;
    m.applyVolume(channel);
  }
}

// The channel's own level, without the master's factor; 0 for a channel that does not exist.
float Audio::volume(int channel) const {
  if (channel != 0 && !impl_->valid(channel)) return 0;
  return impl_->volumes[size_t(channel)];
}

void Audio::reserveChannels(int n) { impl_->reserved = std::clamp(n, 0, impl_->total()); }
int Audio::reservedChannels() const { return impl_->reserved; }
void Audio::pauseAll(bool paused) { impl_->backend->pauseAll(paused); }

void Audio::update(Ms now) {
  auto& m = *impl_;
  m.backend->update(now);
  // A reported channel counts only if a real sound is still active on it.
  for (int ch : m.backend->finished())
    if (m.valid(ch) && m.voices[size_t(ch)].active && !m.voices[size_t(ch)].silent) m.finish(ch, true);
  for (int ch = 1; ch <= m.total(); ++ch)
    if (m.voices[size_t(ch)].active && m.voices[size_t(ch)].silent) m.finish(ch, true);
  // Callbacks may play, stop and dispose; what they cause is delivered at the next update.
  std::vector<Pending> batch;
  // Callbacks may add to `pending`; swapping it out keeps the walked list fixed and leaves the
  // additions for the next update.
  batch.swap(m.pending);
  for (auto& p : batch) p.fn(p.done);
}

AudioBackend& Audio::backend() { return *impl_->backend; }

}  // namespace eng
