#pragma once
// A logging audio backend on the virtual clock, for tests and headless runs.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace eng {

struct AudioLogEntry {
  Ms time = 0;
  std::string op;  // "load", "unload", "play", "stop", "volume", "finish"
  int channel = 0;
  std::string path;
  float volume = 0;
};

class FakeAudio : public AudioBackend {
 public:
  // Clip lengths: from `lengths` when listed, else the decoded length of the file under
  // resourcesDir when it exists, else `defaultLength`.
  explicit FakeAudio(std::string resourcesDir = {}, int channels = 32, Ms defaultLength = 500);

  std::map<std::string, Ms> lengths;
  std::set<std::string> missing;  // paths that load as missing files
  std::vector<AudioLogEntry> log;
  Ms defaultLength;
  bool logging = true;  // off for the silent stand-in of a real device

  void finishNow(int channel);  // the sound on `channel` runs out at once
  std::vector<AudioLogEntry> plays() const;  // the "play" entries
  std::string pathOn(int channel) const;     // what is playing on a channel ("" when idle)

  int channels() const override;
  int load(const std::string& path, bool stream, Ms* lengthMs) override;
  void unload(int handle) override;
  bool play(int handle, int channel, int loops) override;
  void stop(int channel) override;
  bool playing(int channel) const override;
  void setVolume(int channel, float v) override;
  std::vector<int> finished() override;
  void update(Ms now) override;
  void pauseAll(bool paused) override;

 private:
  struct Clip { std::string path; Ms length = 0; bool loaded = true; };
  struct Voice { int handle = 0; Ms end = 0; bool forever = false; };
  void record(const char* op, int channel, const std::string& path, float volume = 0);
  std::string dir_;
  int channels_;
  Ms now_ = 0;
  int nextHandle_ = 1;
  std::map<int, Clip> clips_;
  std::map<int, Voice> voices_;
  std::vector<int> finished_;
  bool paused_ = false;
};

}  // namespace eng
