#pragma once
// Sight Words ("sight"): five balloons with a sight word each float up and down in a row. A word
// is spoken and the child pops the balloon that carries it; the popped balloon is replaced and the
// next word is spoken. Ten words found end the round with a caption and every balloon bursting.
// The game gives no points.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/display/image.h"
#include "engine/widgets/image_button.h"
#include "games/base/game_scene.h"
#include "games/base/play_kit.h"
#include "kit/text.h"

namespace eng {
class Random;
}

namespace pellux::games {

// What the game reads from content/sight.json (or a small built-in list when the file cannot be
// read).
struct SightTable {
  struct Word {
    std::string word;
    std::string clip;  // "sight/<word>"
  };
  std::vector<Word> words;
  std::string intro = "sight/tapontheword";

  static SightTable builtIn();
  // From <folder>/sight.json; the built-in table when the file is unusable.
  static SightTable load(const std::string& contentFolder);
};

inline constexpr int kSightColumns = 5;
inline constexpr int kSightWordsPerRound = 10;
inline constexpr float kSightBalloonW = 144.f * 10 / 7, kSightBalloonH = 202.f * 10 / 7;
inline constexpr float kSightFloat = 160, kSightWordRaise = 20;
inline constexpr eng::Ms kSightRiseMs = 7000, kSightLegMs = 5000;
inline constexpr eng::Ms kSightRefillMs = 1200, kSightBurstMs = 1200, kSightNextMs = 4200;

// The centre x of column c (1 to 5).
float sightColumnX(int c);
// An index into `words` drawn uniformly and redrawn while its word is one of `taken`; after a
// bounded number of draws the first word not taken (or 0 when every word is taken).
size_t drawSightWord(const std::vector<SightTable::Word>& words, const std::vector<std::string>& taken,
                     eng::Random& random);

class SightScene : public GameScene {
 public:
  SightScene();  // the words of the app's content folder
  explicit SightScene(SightTable table);

  struct Balloon {
    eng::Ref<eng::Image> image;
    eng::Ref<zarn::StyledText> text;
    std::string word, clip;
    std::string color;  // "balloon_red" ...
    bool burst = false;
  };

  // State, for scripted sessions.
  // Column c (1 to 5) at [c - 1]; a popped balloon leaves its column empty until the refill.
  const std::vector<Balloon>& balloons() const { return balloons_; }
  const std::string& target() const { return target_; }
  const std::string& lastFound() const { return lastFound_; }
  int found() const { return found_; }
  int streak() const { return streak_ ? streak_->value() : 0; }
  const StreakText* streakText() const { return streak_.get(); }
  const eng::Ref<eng::ImageButton>& speaker() const { return speaker_; }
  const eng::Ref<zarn::StyledText>& caption() const { return caption_; }
  const SightTable& table() const { return table_; }
  std::vector<ProbeItem> probe() const override;

 protected:
  void onShowWill() override;
  void startRound() override;

 private:
  void launch(int column);
  void floatLeg(int column, uint64_t serial, bool up, eng::Ms ms);
  void drawTarget();
  void sayTarget();
  void tapBalloon(int column, uint64_t serial);
  void endRound();
  void clearBalloons();

  SightTable table_;
  std::vector<Balloon> balloons_;
  std::vector<uint64_t> serials_;  // which launch a column's balloon came from
  uint64_t nextSerial_ = 0;
  uint64_t roundNo_ = 0;
  std::string target_, targetClip_, lastFound_;
  int found_ = 0;
  bool firstTargetPending_ = true;
  std::unique_ptr<StreakText> streak_;
  eng::Ref<eng::ImageButton> speaker_;
  eng::Ref<zarn::StyledText> caption_;
  eng::Ref<eng::Group> balloonLayer_;
};

}  // namespace pellux::games
