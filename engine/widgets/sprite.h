#pragma once
// Sprite sheets and animated sprites. A sheet is a picture cut into frames (rectangles in pixels of
// its 1x file); a sprite shows one frame at a time at the frame's size in content units, tinted by
// its fill colour. Frames advance on the frame clock: the frame shown is worked out from the time
// since play(), so nothing needs to run per frame and a removed sprite costs nothing.
#include <optional>
#include <string>
#include <vector>

#include "engine/display/display_object.h"

namespace eng {

class SpriteSheet {
 public:
  SpriteSheet(std::string image, std::vector<Box> frames);
  // `count` frames of w x h laid out row by row, `columns` to a row.
  static Ref<SpriteSheet> grid(const std::string& image, float frameW, float frameH, int count, int columns);
  // Frame rectangles from a frame-definition text:
  //   {"frames":[{"x":0,"y":0,"width":64,"height":64}, ...], ...}
  // nullopt when it is not of that form or a frame is empty.
  static std::optional<std::vector<Box>> parseFrames(const std::string& text);

  const std::string& image() const { return image_; }
  int frameCount() const { return int(frames_.size()); }
  const Box& frame(int n) const;  // 1-based, clamped

 private:
  std::string image_;
  std::vector<Box> frames_;
};

// The sheet picture and its frame definitions, both relative paths under the resources.
// Null when the definitions cannot be read or parsed.
Ref<SpriteSheet> loadSpriteSheet(const std::string& image, const std::string& framesFile);

struct Sequence {
  std::string name;
  int start = 1;  // first frame of the sheet, 1-based
  int count = 1;
  Ms time = 1000;  // one loop through the frames
  int loops = 0;   // 0: for ever
};

class Sprite : public DisplayObject {
 public:
  Sprite(Ref<SpriteSheet> sheet, std::vector<Sequence> sequences);
  const char* kind() const override { return "sprite"; }
  float width() const override;
  float height() const override;
  std::string describe() const override;

  void setSequence(const std::string& name);  // stops, at the sequence's first frame
  const std::string& sequence() const;
  void play();
  void pause();
  void setFrame(int n);  // 1-based within the sequence; keeps playing from there if it was
  int frame() const;     // 1-based within the sequence
  int sheetFrame() const;
  bool isPlaying() const;
  const SpriteSheet& sheet() const { return *sheet_; }
  void listPictures(std::vector<std::string>& out) const override {
    if (!sheet_->image().empty()) out.push_back(sheet_->image());
  }

 protected:
  void drawSelf(Canvas& c, const Affine& world, float alpha) const override;

 private:
  struct State {
    int index;  // 0-based frames since the sequence's start, loops counted
    bool done;
  };
  State at(Ms now) const;
  const Sequence& seq() const { return seqs_[cur_]; }
  static Ms clock();

  Ref<SpriteSheet> sheet_;
  std::vector<Sequence> seqs_;
  size_t cur_ = 0;
  bool playing_ = false;
  int baseIndex_ = 0;  // frame index when play() (or setFrame) happened
  Ms playStart_ = 0;
};

Ref<Sprite> newSprite(Group* parent, const Ref<SpriteSheet>& sheet, std::vector<Sequence> sequences);

}  // namespace eng
