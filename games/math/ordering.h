#pragma once
// Ordering ("ordering"): five balloons drift over a sky; a spoken instruction says in which order
// to pop them (by size, by the numbers they carry or by their letters). Five right pops win the
// round. A difficulty (Easy, Medium, Hard) sets the drift speed and how far apart the values lie.
// The game awards no points.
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

// 1 smallest to largest, 2 largest to smallest, 3 least to greatest, 4 greatest to least,
// 5 alphabetical order.
inline constexpr int kOrderKinds = 5, kBalloons = 5;
inline constexpr float kBalloonW = 185.f / 1.2f, kBalloonH = 260.f / 1.2f;
inline constexpr float kLabelRise = 20;

// The drift speed in units per millisecond at a difficulty (1 Easy, 2 Medium, 3 Hard).
double driftSpeedFor(int difficulty);
const char* difficultyLabel(int difficulty);
// The balloon's scale for its order index (1 to 5).
float balloonScale(int kind, int index);
// The smallest and largest step between two values of kind 3 to 5 at a difficulty.
std::pair<int, int> valueStep(int kind, int difficulty);
// The labels of balloons 1 to 5 for kinds 3 to 5 (empty for 1 and 2): running sums of steps.
std::vector<std::string> planLabels(int kind, int difficulty, eng::Random& random);
// The instruction clip of a kind.
std::string orderClip(int kind);

struct DriftTarget {
  float x, y;
};
// A drift leg's end for a side ("top", "left", "right", "bottom").
DriftTarget driftTarget(const std::string& side, eng::Random& random);

class OrderingScene : public GameScene {
 public:
  OrderingScene();

  struct Balloon {
    eng::Ref<eng::Image> image;
    eng::Ref<zarn::StyledText> label;  // kinds 3 to 5
    std::string color;
    int index = 0;  // the pop order
    float origX = 0, origY = 0, scale = 1;
    std::string direction;
    bool popped = false;
    eng::TimerId driftTimer = 0;
  };

  // State, for scripted sessions.
  int orderKind() const { return orderKind_; }
  int nextBalloon() const { return nextBalloon_; }
  int streak() const { return streak_ ? streak_->value() : 0; }
  int difficulty() const { return difficulty_; }
  double driftSpeed() const { return driftSpeed_; }
  int celebrationCounter() const { return celebrationCounter_; }
  bool firstRound() const { return firstRound_; }
  const std::vector<Balloon>& balloons() const { return balloons_; }
  const eng::Ref<zarn::StyledText>& difficultyText() const { return difficultyText_; }
  const eng::Ref<eng::ImageButton>& minusButton() const { return minus_; }
  const eng::Ref<eng::ImageButton>& plusButton() const { return plus_; }
  const eng::Ref<eng::ImageButton>& speakButton() const { return speak_; }
  const StreakText* streakText() const { return streak_.get(); }
  // The instruction clip of the current round.
  std::string currentClip() const { return orderClips_[size_t(orderKind_ - 1)]; }
  // Changes the difficulty by `step`, as the minus and plus buttons do.
  void stepDifficulty(int step);
  std::vector<ProbeItem> probe() const override;

 protected:
  void onShowWill() override;
  void startRound() override;
  void onHideWill() override;

 private:
  void tap(size_t index);
  void won();
  void drift(size_t index);
  void alignBar();

  std::vector<std::string> colors_;
  std::vector<std::string> pictures_;  // by colour, in colors_ order at load
  std::string popClip_ = "ordering/poptheballoons";
  std::vector<std::string> orderClips_;
  int orderKind_ = 1;
  int nextBalloon_ = 1;
  int difficulty_ = 2;
  double driftSpeed_ = 0.1;
  int celebrationCounter_ = 2;
  bool firstRound_ = true;
  int roundNo_ = 0;
  std::vector<Balloon> balloons_;
  std::unique_ptr<StreakText> streak_;
  eng::Ref<zarn::StyledText> difficultyText_, repeatText_;
  eng::Ref<eng::ImageButton> minus_, plus_, speak_;
};

}  // namespace pellux::games
