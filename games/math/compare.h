#pragma once
// Compare Numbers ("compare"): a boat race on a river. Four boats race left to right, the child's
// the slowest at first. Every few seconds the race stops for "a [] b" and the child drags the
// right comparison symbol into the box; a right answer speeds the child's boat up and slows the
// others, a wrong one does the opposite. The first boat over the right edge ends the race (one
// round); a won race gives three points.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/timers.h"
#include "engine/core/types.h"
#include "engine/display/image.h"
#include "games/base/game_scene.h"
#include "games/base/play_kit.h"
#include "kit/text.h"

namespace eng {
class Random;
}

namespace pellux::games {

enum class CompareAnswer { LeftGreater, Equal, RightGreater };

struct CompareQuestion {
  int a = 0, b = 0;
  CompareAnswer answer = CompareAnswer::Equal;
};

namespace compare {

// a from 5 to 50; then one in five equal, two in five b below a, two in five b from a + 1 to 55.
CompareQuestion drawQuestion(eng::Random& random);

// The speeds after a judged answer. `streakBefore` is the run of right answers before this one.
// Right: the new run above 3 gives +0.1 / -0.05 (child / others), else +0.25 / -0.1. Wrong: the
// child -0.4 when the ended run was above 3, else -0.3, never below 0.9; others +0.1, unbounded.
void applyAnswer(bool right, int streakBefore, float& child, std::vector<float>& others);

inline constexpr float kBoatW = 211.9f, kBoatH = 272.35f, kSymbolSize = 250, kSymbolRest = 0.7f;
inline constexpr float kChildGoalScale = 0.65f, kTapRadius = 10, kBoxRadius = 95, kWaterStep = 4;
inline constexpr float kChildFloor = 0.9f;
// The finish uses half the unscaled boat picture, though the boats are drawn smaller.
inline constexpr float kFinishInset = kBoatW / 2;

}  // namespace compare

class CompareScene : public GameScene {
 public:
  CompareScene();

  struct Boat {
    eng::Ref<eng::Image> img;
    int lane = 1;  // 1: the child's
    int picture = 1;
    float speed = 1;
  };
  struct Symbol {
    eng::Ref<eng::Image> img;
    CompareAnswer meaning = CompareAnswer::Equal;
    bool correct = false;
    float restX = 0, restY = 0;
    int touch = -1;  // the touch holding it; -1: none
    eng::Vec2 grab;
  };

  // State, for scripted sessions.
  bool racePaused() const { return paused_; }
  int streak() const { return streak_ ? streak_->value() : 0; }
  const std::vector<Boat>& boats() const { return boats_; }
  std::vector<Boat>& boats() { return boats_; }
  const std::vector<Symbol>& symbols() const { return symbols_; }
  const eng::Ref<eng::Image>& box() const { return box_; }
  const CompareQuestion& question() const { return question_; }
  const eng::Ref<eng::Image>& water(int i) const { return water_[size_t(i)]; }
  const eng::Ref<zarn::StyledText>& hint() const { return hint_; }
  const StreakText* streakText() const { return streak_.get(); }
  // The lane's y: -255, -85, +85, +255 from the middle for lanes 1 to 4.
  static float laneY(int lane);
  std::vector<ProbeItem> probe() const override;

 protected:
  void onShowWill() override;
  void startPlay() override;
  void startRound() override;

 private:
  void lineUp(int race);
  void start(int race);
  void step();
  void ask();
  void touch(eng::DisplayObject& o, const eng::TouchEvent& e);
  void judge(Symbol& s);
  void resume();
  void raceEnd(const Boat& b);

  std::vector<std::string> boatPictures_;          // boat n at [n - 1]
  std::vector<std::string> symbolPictures_;        // left greater, equal, right greater
  std::vector<float> symbolTurns_ = {180, 0, 0};  // degrees
  bool paused_ = true;
  int raceNo_ = 0;
  eng::Ref<eng::Image> water_[2], rapids_[2];
  eng::Ref<zarn::StyledText> hint_;
  std::unique_ptr<StreakText> streak_;
  std::vector<Boat> boats_;
  std::vector<Symbol> symbols_;
  eng::Ref<eng::Image> box_;
  CompareQuestion question_;
  eng::TimerId questionTimer_ = 0;
};

}  // namespace pellux::games
