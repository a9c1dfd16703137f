#pragma once
// Patterns ("patterns"): a road race. The child picks one of three cars once a visit; in every race
// the road is a row of pattern pieces (numbers, pictures or tinted shapes) with one or two gaps.
// The child's car waits before each open gap while the other car drives on; dragging the right
// piece into a gap fixes the road. The first car over the right edge wins the race (one round).
// A difficulty from 1 to 20 (+2 a win, -1 a loss) sets the other car's time and the gap count.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/tweens.h"
#include "engine/audio/audio.h"
#include "engine/core/types.h"
#include "engine/display/image.h"
#include "games/base/drag.h"
#include "games/base/game_scene.h"
#include "games/base/play_kit.h"
#include "kit/text.h"

namespace eng {
class Random;
}

namespace pellux::games {

// What the game reads from content/patterns.json (or the number and shape tables built in, when
// the file cannot be read).
struct PatternsTable {
  struct Row {
    std::vector<int> values;
    bool twoGaps = true;
  };
  struct Entry {
    std::string name;     // "stickers/cat", "shapes/star"
    std::string picture;  // "images/stickers/cat.png"
  };
  std::vector<Row> numberRows;              // always two gaps allowed
  std::vector<std::string> numberPictures;  // value v at [v - 1]
  std::vector<Row> pictureRows;
  std::vector<Entry> pictures;  // value v at [v - 1] after the race's shuffle
  std::vector<Row> shapeRows;
  std::vector<Entry> shapes;
  std::vector<std::string> colors;  // a shape of value v is tinted with [v - 1]; none: a random tint
  std::string pickClip = "patterns/pickyourcar";
  std::string longIntroClip = "patterns/long_intro";
  std::string shortIntroClip = "patterns/short_intro";

  static PatternsTable builtIn();
  // From <folder>/patterns.json; the built-in table when the file is unusable.
  static PatternsTable load(const std::string& contentFolder);
  // Picture patterns can be drawn (the list covers every value a piece may show).
  bool hasPictures() const;
};

enum class PatternKind { Number = 1, Picture = 2, Shape = 3 };

inline constexpr int kMinDifficulty = 1, kMaxDifficulty = 20;
inline constexpr eng::Ms kPlayerDriveMs = 6500, kCpuBaseDriveMs = 25000;
inline constexpr float kGapWidth = 653.f / 3, kGapHeight = 467.f / 3;  // the slab picture
inline constexpr float kRoadPicture = 142;
inline constexpr float kCarWidth = 418.5f, kCarHeight = 134.5f, kWheelSize = 84.5f;
inline constexpr float kHomeRadius = 8, kGapRadius = 70;

// The gaps of a race at `difficulty` (before a row's own limit).
int gapsFor(int difficulty);
// The other car's drive time at `difficulty`.
eng::Ms cpuDriveMs(int difficulty);
// The difficulty after a race: +2 for a win, -1 for a loss, within 1 to 20.
int nextDifficulty(int difficulty, bool won);
// The road's spacing: 160, 200 on extra-wide screens.
float roadSpacing();
// The x of position p (from 1) of a road of n pieces.
float roadX(int p, int n);
// A piece's home for its slot (-2 to 2).
eng::Vec2 pieceHome(int slot);

// One race as drawn, before anything is made. The draws come in this order: the shape, colour and
// picture lists are shuffled, then the kind, the row, the gaps, the wrong pieces and the slots.
struct RacePlan {
  PatternKind kind = PatternKind::Number;
  int row = 0;              // index into its table
  std::vector<int> values;  // the row
  std::vector<int> gaps;    // positions from 1; one or two
  // Five values: [0] the first gap's, [1] the second gap's (with two gaps), then the wrong ones.
  std::vector<int> pieces;
  std::vector<int> slots;  // piece i sits in slot slots[i], -2 to 2
  eng::Ms cpuMs = kCpuBaseDriveMs;
  // The race's shuffled lists.
  std::vector<PatternsTable::Entry> pictures, shapes;
  std::vector<std::string> colors;
  std::vector<std::string> numberPictures;

  int valueAt(int position) const { return values[size_t(position - 1)]; }
  // The goal of piece i: 0 or 1 (a gap's index), -1 for a wrong piece.
  int goalOf(int piece) const { return piece < int(gaps.size()) ? piece : -1; }
  // The picture of a value and, for shapes, its colour word ("" gives a random tint).
  std::string picture(int value) const;
  bool tinted() const { return kind == PatternKind::Shape; }
  std::string colorWord(int value) const;
};

RacePlan planRace(const PatternsTable& table, int difficulty, eng::Random& random);

class PatternsScene : public GameScene {
 public:
  PatternsScene();

  struct Car {
    eng::Ref<eng::Group> group;
    eng::Ref<eng::Image> body, wheelL, wheelR;
    int model = 1;
  };
  struct Gap {
    eng::Ref<eng::Image> slab;
    int position = 0;
    bool placed = false;
  };
  struct Piece {
    eng::Ref<eng::Group> group;
    eng::Ref<eng::Image> chunk, obj;
    int value = 0;
    int goal = -1;  // index into gaps(); -1: none
    bool placed = false;
    float origX = 0, origY = 0, origScale = 1;
    int heldBy = -1;  // the touch that grabbed it
  };

  // State, for scripted sessions.
  int difficulty() const { return difficulty_; }
  void setDifficulty(int d);
  int streak() const { return streak_ ? streak_->value() : 0; }
  bool introSpoken() const { return introSpoken_; }
  bool racing() const { return racing_; }
  bool paused() const { return paused_; }
  const std::optional<RacePlan>& race() const { return race_; }
  const std::vector<Gap>& gaps() const { return gaps_; }
  const std::vector<Piece>& pieces() const { return pieces_; }
  // The three cars of the car screen (empty once one is picked).
  const std::vector<Car>& carChoices() const { return choices_; }
  const std::optional<Car>& playerCar() const { return player_; }
  const std::optional<Car>& cpuCar() const { return cpu_; }
  const PatternsTable& table() const { return table_; }
  const StreakText* streakText() const { return streak_.get(); }
  std::vector<ProbeItem> probe() const override;

 protected:
  void onShowWill() override;
  void startPlay() override;  // the car screen
  void startRound() override;
  void onHideDid() override;

 private:
  Car makeCar(int model);
  void pickCar(int index);
  void buildRace();
  void placeCar(Car& car, float x, float y);
  void spin(Car& car);
  void stopWheels(Car& car);
  void stopTest(int race);
  Piece* pieceOf(const eng::DisplayObject& o);
  void growIn(const eng::Ref<eng::DisplayObject>& o, float from, eng::Ms ms);
  void drop(size_t index, const DropVerdict& v);
  void finish(bool playerWon);
  void launchFireworks();
  void startEngine();
  void stopEngine();
  void playSound(eng::SoundId id);

  PatternsTable table_;
  int difficulty_ = kMinDifficulty;
  bool introSpoken_ = false;
  bool racing_ = false;  // from the build to the first arrival
  bool paused_ = false;
  bool picked_ = false;
  int raceNo_ = 0;
  std::unique_ptr<StreakText> streak_;
  std::vector<Car> choices_;
  eng::Ref<zarn::StyledText> title_;
  std::optional<Car> player_, cpu_;
  std::optional<RacePlan> race_;
  std::vector<Gap> gaps_;
  std::vector<Piece> pieces_;
  eng::TweenId playerDrive_ = 0, cpuDrive_ = 0;
  eng::SoundId accel_, brake_;
  // The channel the engine sound last started on; 0 once it ended or was stopped.
  struct EngineChannel {
    int channel = 0;
    int start = 0;
  };
  std::shared_ptr<EngineChannel> engineChannel_ = std::make_shared<EngineChannel>();
};

}  // namespace pellux::games
