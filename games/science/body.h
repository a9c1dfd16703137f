#pragma once
// Body Parts ("body"): one picture a round (the front of a body, its back or a face) with an empty
// goal box beside each part and a tray of name labels below; the child drags every label into the
// box of its own part. Rounds chain endlessly, never the same picture twice in a row; every
// finished round earns one point.
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/types.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "games/base/drag.h"
#include "games/base/game_scene.h"
#include "kit/text.h"

namespace eng {
class Random;
}

namespace pellux::games {

// What the game reads from content/body.json (or the same values built in).
struct BodyTable {
  struct Part {
    std::string name;  // the label's text
    eng::Vec2 offset;  // the goal box's centre from the picture's centre
    std::string clip;  // "body/knee"
  };
  struct Mode {
    std::string picture;
    float width = 0, height = 0, dy = 0;  // centre at (middle x, middle y + dy)
    std::vector<Part> parts;
  };
  std::vector<Mode> modes;       // mode m at [m - 1]
  std::string labelClip = "body/label";

  static BodyTable builtIn();
  // From <folder>/body.json; the built-in table when the file cannot serve the three modes.
  static BodyTable load(const std::string& contentFolder);
};

// The next round's mode: from 1 to 3, drawn again while it equals `lastMode`.
int drawBodyMode(int lastMode, eng::Random& random);

// Tray place of the k-th label (0-based, in shuffled order) of a round of `count` labels.
eng::Vec2 bodyTrayPlace(int k, int count);

// Where a mode's picture stands: at (middle x, middle y + dy), but never above the screen's top.
eng::Vec2 bodyPictureCentre(const BodyTable::Mode& mode);
// A goal box's centre: the picture's centre plus the part's offset, moved left where the box
// would lie under the exit control.
eng::Vec2 bodyGoalPlace(const BodyTable::Mode& mode, eng::Vec2 offset);

// Drop radii: unjudged near home; right only near the label's own goal box.
inline constexpr float kBodyHomeRadius = 10, kBodyGoalRadius = 45;

class BodyScene : public GameScene {
 public:
  BodyScene();
  ~BodyScene() override;

  struct DragLabel {
    std::string what;  // the part name
    bool placed = false;
    eng::Ref<eng::RoundedRect> goal;
    eng::Ref<eng::Group> label;  // the box and the word, dragged together
    eng::Ref<zarn::StyledText> word;
    float origX = 0, origY = 0;
    bool isFocus = false;
    int touch = 0;
  };

  int lastMode() const { return lastMode_; }
  int placedCount() const { return placedCount_; }
  int needed() const { return needed_; }
  int nameChannel() const { return nameChannel_; }
  const std::vector<DragLabel>& labels() const { return labels_; }
  const eng::Ref<eng::Image>& picture() const { return picture_; }
  const eng::Ref<eng::Rect>& veil() const { return veil_; }
  const BodyTable& table() const { return table_; }
  std::vector<ProbeItem> probe() const override;

 protected:
  void onCreate() override;
  void onShowWill() override;
  void onHideDid() override;
  void startRound() override;

 private:
  void beginDrag(size_t index);
  void dropLabel(size_t index, eng::DisplayObject& label, const DropVerdict& v);
  void playName(const std::string& clip);
  void stopName();
  void endRound();
  void releaseClips();

  BodyTable table_;
  int lastMode_ = 0;
  int placedCount_ = 0;
  int needed_ = 0;
  std::vector<DragLabel> labels_;
  eng::Ref<eng::Image> picture_;
  eng::Ref<eng::Rect> veil_;
  std::vector<std::pair<std::string, eng::SoundId>> nameClips_;  // by clip name
  int nameChannel_ = 0;
  uint64_t nameGen_ = 0;  // tells a late completion of a stopped clip from the current one
};

}  // namespace pellux::games
