/*
 * Keeps loaded sounds by key and one playing channel; play and stop both raise gen_, so the
 * completion of an earlier clip finds its number out of date and leaves channel_ alone.
 */
#include "games/base/clip_set.h"

#include "engine/core/engine.h"

namespace pellux::games {

void ClipSet::load(const std::string& key, const std::string& file) {
  if (file.empty()) return;
  if (auto* e = eng::Engine::currentOrNull()) clips_[key] = e->audio().loadSound(file);
}

void ClipSet::play(const std::string& key) {
  stop();
  auto it = clips_.find(key);
  auto* e = eng::Engine::currentOrNull();
  if (it == clips_.end() || !it->second || !e) return;
  const uint64_t gen = ++gen_;
  eng::PlayOpts o;
  // The callback can outlive this object, so it tests alive before reading any member through
  // this.
  o.onComplete = [this, alive = std::weak_ptr<int>(alive_), gen](const eng::AudioDone&) {
    if (!alive.expired() && gen == gen_) channel_ = 0;
  };
  channel_ = e->audio().play(it->second, std::move(o));
}

void ClipSet::stop() {
  ++gen_;
  if (channel_ != 0)
    if (auto* e = eng::Engine::currentOrNull()) e->audio().stop(channel_);
  channel_ = 0;
}

void ClipSet::release() {
  if (clips_.empty()) return;
  if (auto* e = eng::Engine::currentOrNull()) {
    stop();
    for (auto& [key, id] : clips_) e->audio().dispose(id);
  }
  clips_.clear();
}

}  // namespace pellux::games
