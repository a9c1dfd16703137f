#pragma once
// Audio on numbered channels (1-based). Automatic picks skip reserved channels; completions are
// reported on the main thread at the start of a frame: completed = true when the sound ran out,
// false when it was stopped or replaced. Sounds are reference-counted per path; a missing file
// loads as a silent sound that "completes" at once, never an error.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/types.h"

namespace eng {

struct SoundId {
  int v = 0;
  explicit operator bool() const { return v != 0; }
  bool operator==(const SoundId&) const = default;
};

struct AudioDone {
  bool completed = false;
  int channel = 0;
  SoundId sound;
};

struct PlayOpts {
  int channel = 0;  // 0: the first free unreserved channel
  int loops = 0;    // extra repeats; -1 forever
  std::function<void(const AudioDone&)> onComplete;
};

// What the front talks to: SDL_mixer on a real machine, a logging fake in tests.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual int channels() const = 0;  // total channels, numbered 1..channels()
  // Loads a clip; returns an opaque handle (0 when missing) and its length in ms (0 unknown).
  virtual int load(const std::string& path, bool stream, Ms* lengthMs) = 0;
  virtual void unload(int handle) = 0;
  virtual bool play(int handle, int channel, int loops) = 0;
  virtual void stop(int channel) = 0;
  virtual bool playing(int channel) const = 0;
  virtual void setVolume(int channel, float v) = 0;
  // Channels whose sound ran out since the last call (without being stopped).
  virtual std::vector<int> finished() = 0;
  virtual void update(Ms now) {}  // the fake's virtual clock
  virtual void pauseAll(bool paused) {}
};

class Audio {
 public:
  explicit Audio(std::unique_ptr<AudioBackend> backend);
  ~Audio();

  SoundId loadSound(const std::string& path);
  SoundId loadStream(const std::string& path);
  void dispose(SoundId id);  // one reference; the clip is freed with the last one

  int play(SoundId id, PlayOpts opts = {});  // the channel, or 0 when none was free
  void stop(int channel = 0);                // 0: every channel
  void stopFrom(int firstChannel);           // channels firstChannel..total
  bool playing(int channel) const;
  int totalChannels() const;
  int freeChannel() const;  // first free unreserved channel, or 0
  void setVolume(float v, int channel = 0);  // 0: master
  float volume(int channel = 0) const;
  void reserveChannels(int n);  // channels 1..n are never picked automatically
  int reservedChannels() const;
  void pauseAll(bool paused);

  // Engine step 1: delivers completions of sounds that ran out or were stopped.
  void update(Ms now);

  AudioBackend& backend();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The SDL_mixer backend; paths are relative to resourcesDir.
std::unique_ptr<AudioBackend> makeMixerBackend(const std::string& resourcesDir);

}  // namespace eng
