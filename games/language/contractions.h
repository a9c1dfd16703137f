#pragma once
// Contractions ("contractions"): four spinning asteroids, each carrying the long form of a
// contraction, fall towards the ground, which shows (and speaks) one contraction. A tap on the
// asteroid it stands for explodes it and a new one takes its lane; nine hits win the round, the
// first asteroid to reach the ground loses it.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/tweens.h"
#include "engine/core/types.h"
#include "engine/display/image.h"
#include "games/base/game_scene.h"
#include "games/base/play_kit.h"
#include "games/language/compound.h"
#include "kit/text.h"

namespace eng {
class Random;
}

namespace pellux::games {

struct ContractionsTable {
  struct Pair {
    std::string contraction, longForm;
  };
  std::vector<Pair> pairs;  // shuffled in place at every round
  std::string instructions = "contractions/instructions";

  static ContractionsTable builtIn();
  // The pairs of content/contractions.json; the built-in list when the file cannot be read.
  static ContractionsTable load(const std::string& contentFolder);
};

// "contractions/" + the text lower-cased without blanks and apostrophes.
std::string contractionClip(const std::string& text);

// The older two-column form (`contractions_old`) is the compound board with contractions on the
// left and their long forms on the right, judged in lower case, each right pairing shown large
// over a veil; no lesson plan, its own background.
CompoundTable olderContractionsBoard(const ContractionsTable& table);
TwoColumnStyle olderContractionsStyle();
std::unique_ptr<GameScene> makeOlderContractionsScene();

struct FallLane {
  float startX, startY, turn, endX, endY, textX, textY;
};
// Far left, near left, near right, far right.
const std::array<FallLane, 4>& contractionLanes();

// Picture number r (1 to 8) -> its explosion colour.
eng::Color asteroidColor(int r);

inline constexpr int kContractionsSlots = 4;
inline constexpr int kContractionsDealt = 12;  // four at the start and one after each of eight hits
inline constexpr float kContractionsNear = 450;

// The next target after a hit: the highest slot (0-based) whose centre lies less than 450 from
// `ground`; none: nullopt (the caller draws one).
std::optional<int> nearestTargetSlot(const std::array<eng::Vec2, kContractionsSlots>& centres, eng::Vec2 ground);

class ContractionsScene : public GameScene {
 public:
  ContractionsScene();  // the pairs of the app's content folder
  explicit ContractionsScene(ContractionsTable table);

  struct Asteroid {
    eng::Ref<eng::Image> image;
    eng::Ref<zarn::StyledText> text;
    ContractionsTable::Pair pair;
    int picture = 1;
    eng::TweenId fall = 0, textFall = 0;
  };

  // State, for scripted sessions.
  const std::array<Asteroid, kContractionsSlots>& asteroids() const { return asteroids_; }
  const std::array<int, kContractionsSlots>& slotLanes() const { return lanes_; }
  int dealt() const { return dealt_; }
  int target() const { return target_; }  // slot, 0-based
  bool lost() const { return lost_; }
  bool won() const { return won_; }
  int streak() const { return streak_ ? streak_->value() : 0; }
  const eng::Ref<zarn::StyledText>& targetText() const { return targetText_; }
  const eng::Ref<eng::Image>& ground() const { return ground_; }
  const ContractionsTable& table() const { return table_; }
  eng::Vec2 groundCentre() const;
  std::vector<ProbeItem> probe() const override;

 protected:
  void onShowWill() override;
  void onShowDid() override;
  void startPlay() override;
  void startRound() override;

 private:
  // The target text back on the ground, shown.
  void targetHome();
  void launch(int slot);
  void setTarget(int slot);
  void tapAsteroid(int slot);
  void rightHit(int slot);
  void arrived(int slot);
  void wrongHit();
  // Cancels every fall and hides the asteroids, their texts and the target text.
  void endFalls();
  void loseRound();
  void winRound();
  void explode(float x, float y, eng::Color color);
  void clearAsteroid(Asteroid& a);

  ContractionsTable table_;
  std::optional<StreakText> streak_;
  eng::Ref<eng::Image> ground_;
  eng::Ref<zarn::StyledText> targetText_;
  std::array<Asteroid, kContractionsSlots> asteroids_;
  std::array<int, kContractionsSlots> lanes_{0, 1, 2, 3};
  int dealt_ = 0;
  int target_ = 0;
  bool lost_ = false;
  bool won_ = false;
};

}  // namespace pellux::games
