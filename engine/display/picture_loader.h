#pragma once
// Picture files decoded on threads of their own (up to four), ahead of their first drawing: a
// scene names its pictures when it builds itself, a frame or more before it shows them, and
// decoding a full-screen picture costs 5-90 ms that the frame showing it would otherwise pay.
// Only surfaces are made here; textures stay with the renderer on the main thread.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/types.h"

struct SDL_Surface;

namespace eng {

struct DecodedPicture {
  SDL_Surface* surface = nullptr;  // ARGB8888, kept at `keep` of the file's size
  std::string file;                // the file chosen ("@2x" or not); empty: none found
  bool hi = false;                 // the "@2x" file
  bool opaque = false;             // the file has no alpha
  int fileW = 0, fileH = 0;
  Box alpha{0, 0, 1, 1};           // the part with any alpha, and a texel around it (texture coordinates)
};

// What is asked for: the picture at `path` for screens of `pxPerUnit` (high resolution or not).
struct PictureRequest {
  std::string resources, path;
  bool hiRes = false;
  float pxPerUnit = 1;
  bool operator<(const PictureRequest& o) const;
  bool operator==(const PictureRequest& o) const = default;
};

// Decodes one picture, on any thread.
DecodedPicture decodePicture(const PictureRequest& r);

class PictureLoader {
 public:
  PictureLoader() = default;
  ~PictureLoader();  // waits for the threads; frees what nobody took
  PictureLoader(const PictureLoader&) = delete;
  PictureLoader& operator=(const PictureLoader&) = delete;

  // Starts decoding unless it is already asked for, or the pictures decoded and not yet taken
  // pass the budget.
  void request(const PictureRequest& r);
  // The picture asked for: waits while a thread decodes it and decodes it here if no thread has
  // started on it. False when it was never asked for (or was dropped).
  bool take(const PictureRequest& r, DecodedPicture* out);
  // Frees what was decoded and not taken, unless `keep` holds for it (the scene that asked went
  // before drawing it).
  void dropUntaken(const std::function<bool(const PictureRequest&)>& keep);
  // False while it is asked for and its thread is not done with it after waiting up to `ms`.
  bool ready(const PictureRequest& r, double ms);
  // Tests: while held, no thread starts on a picture.
  void hold(bool on);
  int pending() const;  // for tests: asked for and not taken

 private:
  enum class State { Queued, Running, Done };
  struct Job {
    State state = State::Queued;
    DecodedPicture result;
  };
  void work();

  mutable std::mutex mu_;
  std::condition_variable wake_, done_;
  std::map<PictureRequest, Job> jobs_;
  std::vector<PictureRequest> queue_;  // oldest first
  std::vector<std::thread> threads_;
  int64_t heldBytes_ = 0;  // decoded and not taken
  bool quit_ = false, held_ = false;
};

}  // namespace eng
