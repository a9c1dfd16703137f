/*
 * Loads the pattern tables, draws each race as plain data and then plays that plan out as a scene.
 * planRace turns a PatternsTable and the difficulty into a RacePlan that holds no display objects,
 * and buildRace makes the road, the cars and the pieces from it. From then on two drive tweens and
 * a polling timer carry the race: drop marks gaps as placed, stopTest reads those marks to hold or
 * release the child's car, and the first drive to complete calls finish. finish adjusts the
 * difficulty that the next plan is drawn with. racing_, roundLocked and raceNo_ decide which
 * touches and late timers still count.
 */
#include "games/math/patterns.h"

#include <algorithm>
#include <array>

#include "core/content.h"
#include "core/hooks.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/input/input.h"
#include "kit/colors.h"
#include "kit/effects.h"
#include "kit/utilities.h"
#include "kit/voices.h"

namespace pellux::games {
namespace {

eng::Engine& engine() { return eng::Engine::current(); }

// Wheel offsets from the body's centre, model n at [n - 1]: left, right.
constexpr std::array<std::array<eng::Vec2, 2>, 3> kWheels = {{
    {{{-119, 34}, {95, 34}}},
    {{{-112, 24}, {108, 24}}},
    {{{-123, 25}, {97, 25}}},
}};

// The order of some of these matters. The stop test starts 5 ms after the drive, so that
// playerDrive_ exists before stopTest pauses it. kPickToRace outlasts kPickMs, so the chosen car
// has reached its place before the first race is asked for. The drive back ends at 500 + 1500 =
// 2000 ms, inside the 3500 ms before the next race.
constexpr eng::Ms kDriveDelay = 1000, kStopTestDelay = 1005, kStopTestEvery = 25, kRoadGrowMs = 500,
                  kPieceGrowMs = 350, kSlideMs = 350, kNextRaceMs = 3500, kFirstRaceMs = 1800, kLaterRaceMs = 200,
                  kDriveBackDelay = 500, kDriveBackMs = 1500, kPickMs = 500, kPickToRace = 1000;
// kPieces matches the five slots from -2 to 2 in planRace. kWrongValueMax is also the least length
// of a list that wrong pieces draw from, since a wrong piece may show any value from 1 to 8.
constexpr int kPieces = 5, kWrongValueMax = 8;
// Bounds the random search for a second gap; after this many misses planRace scans the row in
// order instead.
constexpr int kMaxRedraws = 1000;
const eng::Color kSlabGrey = eng::Color::rgb255(113, 121, 124);
const eng::Color kGapBlack{0, 0, 0, 1};
const eng::Color kFireworkTints[] = {{1, 0, 0, 1}, {1, 0, 1, 1}, {1, 200.f / 255, 0, 1}, {0, 0, 200.f / 255, 1}, {0, 0.8f, 0, 1}};

// One slab picture serves twice: filled black it is a gap in the road, filled grey it is the back
// of a piece.
constexpr const char* kChunk = "images/patterns/chunk.png";
constexpr const char* kWheel = "images/patterns/wheel.png";

// A row the race can lay out: neither end is a gap, so it needs three pieces at least.
bool usableRow(const PatternsTable::Row& r, size_t entries) {
  if (r.values.size() < 3) return false;
  // A value v is looked up at [v - 1], so 0 or a value past the list's end would have no picture.
  // One such value rejects the whole row, because leaving out a single piece would break the
  // pattern.
  return std::all_of(r.values.begin(), r.values.end(), [&](int v) { return v >= 1 && size_t(v) <= entries; });
}

std::vector<PatternsTable::Row> usableRows(std::vector<PatternsTable::Row> rows, size_t entries) {
  std::erase_if(rows, [&](const PatternsTable::Row& r) { return !usableRow(r, entries); });
  return rows;
}

}  // namespace

// ---- The table ---------------------------------------------------------------------------------

PatternsTable PatternsTable::builtIn() {
  PatternsTable t;
  // The values run from 1 to 10, which is why ten number pictures follow. Each of these rows
  // allows two gaps.
  for (auto r : std::vector<std::vector<int>>{{1, 3, 5, 7, 9}, {2, 4, 6, 8, 10}, {3, 4, 5, 6, 7},
                                              {10, 9, 8, 7, 6}, {5, 4, 3, 2, 1}, {7, 6, 5, 4, 3}})
    t.numberRows.push_back({r, true});
  for (int v = 1; v <= 10; ++v) t.numberPictures.push_back("images/numbers/" + std::to_string(v) + ".png");
  t.pictureRows = {{{1, 2, 1, 2, 1, 2, 1, 2}, true}, {{1, 2, 3, 1, 2, 3, 1, 2}, true},
                   {{1, 2, 2, 1, 2, 2, 1, 2}, false}, {{1, 2, 3, 4, 1, 2, 3, 4}, true},
                   {{1, 1, 2, 1, 1, 2, 1, 1}, false}, {{1, 2, 2, 3, 1, 2, 2, 3}, false}};
  // The picture list lives only in the content file; without it picture rows are not drawn.
  t.shapeRows = {{{1, 2, 3, 1, 2, 3, 1}, true}, {{1, 2, 1, 2, 1, 2, 1}, true}, {{1, 2, 2, 1, 2, 2, 1}, false}};
  for (const char* s : {"circle", "crescent", "diamond", "heart", "octagon", "oval", "star", "rectangle", "square",
                        "triangle"})
    t.shapes.push_back({std::string("shapes/") + s, std::string("images/shapes/") + s + ".png"});
  t.colors = {"red", "green", "blue", "purple", "yellow", "pink", "purple"};
  return t;
}

// Fills a table from the content file, then checks it. A ContentError gives the built-in table
// with its default clips, while lists that are merely too short give the built-in table with the
// clips that were read. Callers can therefore count on at least one number row and one shape row,
// and on eight entries in both lists behind them.
PatternsTable PatternsTable::load(const std::string& contentFolder) {
  PatternsTable t;
  try {
    const auto c = core::content::loadPatterns(contentFolder);
    for (const auto& r : c.numberRows) t.numberRows.push_back({r, true});
    t.numberPictures = c.numberPictures;
    for (const auto& r : c.pictureRows) t.pictureRows.push_back({r.values, r.twoGaps});
    for (const auto& p : c.pictures) t.pictures.push_back({p.name, p.picture});
    for (const auto& r : c.shapeRows) t.shapeRows.push_back({r.values, r.twoGaps});
    for (const auto& s : c.shapes) t.shapes.push_back({s.name, s.picture});
    t.colors = c.colors;
    // A key missing from the content leaves the default clip name of PatternsTable in place.
    auto clip = [&](const char* key, std::string& out) {
      if (auto it = c.clips.find(key); it != c.clips.end()) out = it->second.name();
    };
    clip("pickyourcar", t.pickClip);
    clip("long_intro", t.longIntroClip);
    clip("short_intro", t.shortIntroClip);
  } catch (const core::content::ContentError& e) {
    core::logWarning(std::string("patterns: built-in table, ") + e.what());
    return builtIn();
  }
  // Wrong pieces show values up to 8: every list they draw from must reach that far.
  t.numberRows = usableRows(std::move(t.numberRows), t.numberPictures.size());
  t.shapeRows = usableRows(std::move(t.shapeRows), t.shapes.size());
  t.pictureRows = usableRows(std::move(t.pictureRows), t.pictures.size());
  // Picture rows are left out of this test on purpose of the fallback in planRace: when they are
  // missing or their list is short, hasPictures() is false and shapes are drawn instead. Numbers
  // and shapes have no such substitute.
  if (t.numberRows.empty() || t.numberPictures.size() < size_t(kWrongValueMax) || t.shapeRows.empty() ||
      t.shapes.size() < size_t(kWrongValueMax)) {
    core::logWarning("patterns: built-in table, the content's lists are too short");
    auto b = builtIn();
    b.pickClip = t.pickClip;
    b.longIntroClip = t.longIntroClip;
    b.shortIntroClip = t.shortIntroClip;
    return b;
  }
  return t;
}

// Both halves are needed: planRace picks a row from pictureRows, and its wrong pieces may ask for
// any value up to 8.
bool PatternsTable::hasPictures() const { return !pictureRows.empty() && pictures.size() >= size_t(kWrongValueMax); }

int gapsFor(int difficulty) { return difficulty <= 1 ? 1 : 2; }

// Falls in steps from 25000 ms at difficulty 1 to 21500, 17000, 14000, 12000 and finally 9000 ms
// from 16 up. Even the last is longer than kPlayerDriveMs, 6500, so at top difficulty the child
// has about 2500 ms to spend waiting at gaps.
eng::Ms cpuDriveMs(int difficulty) {
  if (difficulty <= 1) return kCpuBaseDriveMs;
  if (difficulty <= 5) return kCpuBaseDriveMs - 3500;
  if (difficulty <= 7) return kCpuBaseDriveMs - 8000;
  if (difficulty <= 11) return kCpuBaseDriveMs - 11000;
  if (difficulty <= 15) return kCpuBaseDriveMs - 13000;
  return kCpuBaseDriveMs - 16000;
}

// The clamp holds at both ends: a loss at 1 stays at 1, and a win at 19 gives 20, not 21.
int nextDifficulty(int difficulty, bool won) {
  return std::clamp(difficulty + (won ? 2 : -1), kMinDifficulty, kMaxDifficulty);
}

float roadSpacing() { return extraWideScreen ? 200.f : 160.f; }

eng::Vec2 pieceHome(int slot) {
  // 250 apart unless the outer slabs would leave the screen; the row moves down when its right
  // end would reach under the exit control.
  constexpr float kSpacing = 250, kEdge = 10, kBelowExit = 200;
  // Five slabs span four spacings plus one slab width, and 10 is kept free at each side. A width
  // of 1280 would allow about 260, so 250 is used; a width of 1024 gives about 196.
  const float spacing = std::min(kSpacing, (screenWidth - kGapWidth - 2 * kEdge) / 4);
  const float exitLeft = screenRight - zarn::kExitInset - 60 * zarn::kExitRestScale;
  // Compares the right edge of the slab in slot 2 with the left edge of the exit control. The
  // answer does not depend on `slot`, so the whole row moves down together and stays level.
  const bool underExit = screenMiddleX + 2 * spacing + kGapWidth / 2 > exitLeft;
  return {screenMiddleX + spacing * float(slot), screenTop + (underExit ? kBelowExit : 150.f)};
}

// Centres the row on the screen. With n = 5 and a spacing of 160, position 1 lies at the middle -
// 480 + 160 = -320, position 3 at the middle and position 5 at +320. With an even n the middle
// falls between two pieces.
float roadX(int p, int n) {
  const float s = roadSpacing();
  return screenMiddleX - s * (float(n) / 2.f + 0.5f) + s * float(p);
}

std::string RacePlan::picture(int value) const {
  // A value of 0 becomes -1 and wraps to a huge size_t, so the bounds tests below turn it away
  // along with values that are too large.
  const size_t i = size_t(value - 1);
  switch (kind) {
    case PatternKind::Number: return i < numberPictures.size() ? numberPictures[i] : std::string();
    case PatternKind::Picture: return i < pictures.size() ? pictures[i].picture : std::string();
    case PatternKind::Shape: return i < shapes.size() ? shapes[i].picture : std::string();
  }
  return {};
}

// The colour list may be shorter than the shape list. With the seven built-in colours, a wrong
// piece of value 8 gets the empty word.
std::string RacePlan::colorWord(int value) const {
  return value >= 1 && size_t(value) <= colors.size() ? colors[size_t(value - 1)] : std::string();
}

// Draws a whole race from the table and the random source. It makes no display objects and leaves
// the table unchanged, shuffling copies. It relies on the table having passed load() or builtIn():
// a chosen row list must not be empty, and each row needs three values or more.
RacePlan planRace(const PatternsTable& table, int difficulty, eng::Random& random) {
  RacePlan p;
  // Shuffling the list rather than the row gives each value another shape while the rhythm stays:
  // 1, 2, 1, 2 may be star, oval, star, oval in one race and heart, square, heart, square in the
  // next.
  p.shapes = table.shapes;
  zarn::shuffle(p.shapes, random);
  p.colors = table.colors;
  zarn::shuffle(p.colors, random);
  p.pictures = table.pictures;
  zarn::shuffle(p.pictures, random);
  // Copied without a shuffle: in a number row the value is the numeral itself, and 2, 4, 6 would
  // lose its rule if the pictures changed places.
  p.numberPictures = table.numberPictures;

  int gaps = gapsFor(difficulty);
  p.cpuMs = cpuDriveMs(difficulty);

  // Numbers come up one time in five, pictures and shapes two in five each. Without usable
  // pictures, shapes take over their share and come up four times in five.
  const int kind = random.range(1, 5);
  const std::vector<PatternsTable::Row>* rows = &table.numberRows;
  p.kind = PatternKind::Number;
  if (kind == 2 || kind == 3) {
    p.kind = table.hasPictures() ? PatternKind::Picture : PatternKind::Shape;
  } else if (kind >= 4) {
    p.kind = PatternKind::Shape;
  }
  if (p.kind == PatternKind::Picture) rows = &table.pictureRows;
  if (p.kind == PatternKind::Shape) rows = &table.shapeRows;
  p.row = random.range(1, int(rows->size())) - 1;
  const auto& row = (*rows)[size_t(p.row)];
  p.values = row.values;
  // The row can lower the gap count but not raise it: a row marked for two gaps still gets one at
  // difficulty 1.
  if (!row.twoGaps) gaps = 1;

  const int n = int(p.values.size());
  const int hi = n - 1;
  // Positions 1 and n stay filled, so the gap lies in 2 to n - 1. Below difficulty 3 it starts at
  // 4, which leaves three pieces to read the pattern from. A row of 5 then has its gap at 4
  // exactly; a row of 3 has hi = 2, and the min pulls lo down to 2 so that the range is not
  // reversed.
  const int lo = std::min(difficulty < 3 ? 4 : 2, hi);
  const int g1 = random.range(lo, hi);
  p.gaps = {g1};
  if (gaps == 2) {
    // The second gap must show another picture; a row without one keeps a single gap.
    auto fits = [&](int g) { return g != g1 && p.valueAt(g) != p.valueAt(g1); };
    bool any = false;
    for (int g = 2; g <= hi; ++g) any = any || fits(g);
    // Knowing that some position fits is what makes both searches below end. In 1, 2, 1, 2, 1, 2,
    // 1 with the first gap at 4, value 2, only positions 3 and 5 fit. The second gap may lie left
    // of the first, so p.gaps is not sorted.
    if (any) {
      int g2 = random.range(2, hi);
      for (int tries = 1; !fits(g2); ++tries) {
        if (tries >= kMaxRedraws) {
          for (g2 = 2; !fits(g2); ++g2) {
          }
          break;
        }
        g2 = random.range(2, hi);
      }
      p.gaps.push_back(g2);
    }
  }

  std::vector<int> gapValues;
  for (int g : p.gaps) gapValues.push_back(p.valueAt(g));
  // The gaps' own values go first and in the order of p.gaps. goalOf() depends on this, as it
  // takes a piece's index as its gap's index.
  p.pieces = gapValues;
  // Fills up to five pieces: four more numbers with one gap, three with two. The gaps' values are
  // handed over so that a wrong piece does not show a right answer.
  for (int v : zarn::getUniqueNumbers(random, 1, kWrongValueMax, kPieces - int(p.gaps.size()), gapValues))
    p.pieces.push_back(v);
  // The pieces start with the right answers, so the slots are shuffled to keep these from always
  // standing at the left.
  p.slots = {-2, -1, 0, 1, 2};
  zarn::shuffle(p.slots, random);
  p.slots.resize(p.pieces.size());
  return p;
}

// ---- The scene ---------------------------------------------------------------------------------

PatternsScene::PatternsScene() : GameScene({"patterns", ExitAt::Did, "images/bg/highway.jpg"}) {
  // The scene can be constructed while no engine is current, hence currentOrNull() instead of the
  // engine() helper.
  eng::Engine* e = eng::Engine::currentOrNull();
  table_ = PatternsTable::load(core::content::folderIn(e ? e->resourcesDir() : std::string()));
}

// Changes the next race only: one already built keeps the gaps and the drive time in its plan.
void PatternsScene::setDifficulty(int d) { difficulty_ = std::clamp(d, kMinDifficulty, kMaxDifficulty); }

void PatternsScene::onShowWill() {
  // The road runs along the picture's bottom: it stands on the screen's bottom edge.
  if (const auto& bg = background()) {
    bg->x = screenMiddleX;
    bg->y = screenBottom + 10 - bg->height() / 2;
  }
  streak_ = std::make_unique<StreakText>(&view(), screenMiddleX, screenTop + 32, 44, -1);
  accel_ = engine().audio().loadSound("sounds/accel.mp3");
  brake_ = engine().audio().loadSound("sounds/brake.mp3");
}

// Clearing the handles after disposal matters, because playSound and startEngine test them and
// then stay silent. onShowWill loads both sounds again.
void PatternsScene::onHideDid() {
  auto& audio = engine().audio();
  if (accel_) audio.dispose(accel_);
  if (brake_) audio.dispose(brake_);
  accel_ = {};
  brake_ = {};
  engineChannel_->channel = 0;
}

// Builds a car around its group's origin, so moving, flipping or hiding the group takes the body
// and both wheels along. `model` must be 1 to 3, as it indexes kWheels and names the picture.
PatternsScene::Car PatternsScene::makeCar(int model) {
  Car c;
  c.model = model;
  c.group = eng::newGroup(&view());
  c.group->name = "car" + std::to_string(model);
  c.group->field("i") = double(model);
  c.body = eng::newImage(c.group.get(), "images/patterns/car" + std::to_string(model) + ".png", kCarWidth, kCarHeight);
  const auto& w = kWheels[size_t(model - 1)];
  c.wheelL = eng::newImage(c.group.get(), kWheel, kWheelSize, kWheelSize);
  c.wheelL->x = w[0].x;
  c.wheelL->y = w[0].y;
  c.wheelR = eng::newImage(c.group.get(), kWheel, kWheelSize, kWheelSize);
  c.wheelR->x = w[1].x;
  c.wheelR->y = w[1].y;
  c.wheelL->name = c.wheelR->name = "wheel";
  return c;
}

void PatternsScene::placeCar(Car& car, float x, float y) {
  car.group->x = x;
  car.group->y = y;
}

void PatternsScene::spin(Car& car) {
  zarn::spinWheel(car.wheelL, 600, &scope());
  zarn::spinWheel(car.wheelR, 600, &scope());
}

// Cancelling the wheels' tweens before each stop keeps spins from piling up, since spin() starts
// new ones when the car drives on.
void PatternsScene::stopWheels(Car& car) {
  for (auto* w : {car.wheelL.get(), car.wheelR.get()}) {
    engine().tweens().cancelAll(w);
    w->rotation = 0;
  }
}

void PatternsScene::playSound(eng::SoundId id) {
  if (playing() && id) engine().audio().play(id);
}

void PatternsScene::startEngine() {
  if (!playing() || !accel_) return;
  // The callback holds the shared channel record rather than the scene, so it may fire after the
  // scene is gone. The start number sorts out late endings: if start 1 reports its end after start
  // 2 has begun, 1 no longer equals ch->start and the newer channel is kept.
  auto ch = engineChannel_;
  const int start = ++ch->start;
  eng::PlayOpts o;
  o.onComplete = [ch, start](const eng::AudioDone&) {
    if (ch->start == start) ch->channel = 0;
  };
  ch->channel = engine().audio().play(accel_, std::move(o));
}

void PatternsScene::stopEngine() {
  // Channel 0 would stop every channel, the music included.
  if (engineChannel_->channel > 0) engine().audio().stop(engineChannel_->channel);
  engineChannel_->channel = 0;
}

void PatternsScene::growIn(const eng::Ref<eng::DisplayObject>& o, float from, eng::Ms ms) {
  o->xScale = o->yScale = from;
  eng::Tween t;
  t.xScale = 1;
  t.yScale = 1;
  t.time = ms;
  t.ease = eng::Ease::OutBack;
  tweenTo(o, t);
}

// ---- The car screen ----------------------------------------------------------------------------

void PatternsScene::startPlay() {
  streak_->object()->alpha = 0;
  say({table_.pickClip});
  title_ = zarn::makeCustomText("Pick your car!", kGameFont, 96, 4);
  title_->x = screenMiddleX;
  title_->y = screenTop + 80;
  title_->name = "pickTitle";
  view().insert(title_);
  const float ys[] = {screenMiddleY - 120, screenMiddleY + 80, screenMiddleY + 280};
  for (int m = 1; m <= 3; ++m) {
    Car c = makeCar(m);
    placeCar(c, screenMiddleX, ys[m - 1]);
    // The listener keeps an index, not a reference to the car, because choices_ may move its
    // elements as it grows and is emptied by pickCar.
    const int index = m - 1;
    listen(*c.group, [this, index](const eng::TouchEvent& e) {
      if (e.phase == eng::Phase::Ended) pickCar(index);
      return true;
    });
    choices_.push_back(std::move(c));
  }
}

void PatternsScene::pickCar(int index) {
  // picked_ lets the first tap win; a second finger or a later tap on another car changes nothing.
  if (picked_ || !playing() || index < 0 || index >= int(choices_.size())) return;
  picked_ = true;
  // Copied before choices_ is cleared, so player_ keeps the chosen car's objects. This same car is
  // used in every race of the visit.
  player_ = choices_[size_t(index)];
  for (int i = 0; i < int(choices_.size()); ++i)
    if (i != index) choices_[size_t(i)].group->isVisible = false;
  choices_.clear();
  player_->group->name = "playerCar";
  player_->group->field("what") = std::string("player");
  player_->group->field("paused") = false;
  player_->group->removeAllListeners();
  playEffect("pop");
  eng::Tween move;
  move.x = screenLeft + kCarWidth / 2;
  move.y = screenBottom - 240;
  move.time = kPickMs;
  move.ease = eng::Ease::OutBack;
  tweenTo(player_->group, move);
  eng::Tween up;
  up.y = screenTop - 400;
  up.time = kPickMs;
  tweenTo(title_, up);
  after(kPickToRace, [this] { nextGame(); });
}

// ---- A race ------------------------------------------------------------------------------------

void PatternsScene::startRound() {
  // Closes the old race during the wait: with racing_ false, pieces cannot be dragged and a
  // pending stopTest ends itself.
  racing_ = false;
  eng::Ms wait = kLaterRaceMs;
  if (!introSpoken_) {
    say({table_.longIntroClip});
    introSpoken_ = true;
    wait = kFirstRaceMs;
  } else {
    say({table_.shortIntroClip});
  }
  after(wait, [this] { buildRace(); });
}

PatternsScene::Piece* PatternsScene::pieceOf(const eng::DisplayObject& o) {
  for (auto& p : pieces_)
    if (p.group.get() == &o) return &p;
  return nullptr;
}

// Replaces the last race with a new one. Objects added to `round` last for one race; the child's
// car is not among them, and so it has to be reset by hand below.
void PatternsScene::buildRace() {
  if (!sceneActive() || !player_) return;
  round.clear();
  gaps_.clear();
  pieces_.clear();
  cpu_.reset();
  // Timers remember the number of the race they were set for, so one left from an earlier race
  // finds a mismatch and does nothing.
  ++raceNo_;
  race_ = planRace(table_, difficulty_, random());
  const RacePlan& r = *race_;

  // The road.
  const int n = int(r.values.size());
  const float roadY = screenBottom - 130;
  gaps_.resize(r.gaps.size());
  for (int p = 1; p <= n; ++p) {
    const auto g = std::find(r.gaps.begin(), r.gaps.end(), p);
    eng::Ref<eng::Image> img;
    if (g != r.gaps.end()) {
      img = eng::newImage(&view(), kChunk, kGapWidth, kGapHeight);
      img->setFillColor(kGapBlack);
      img->name = "gap";
      img->field("placed") = false;
      // Stored by its index in the plan, not by its place on the road. With r.gaps = {6, 3}, the
      // slab at position 6 becomes gaps_[0] and the one at 3 becomes gaps_[1], matching the goals
      // of pieces 0 and 1.
      gaps_[size_t(g - r.gaps.begin())] = {img, p, false};
    } else {
      const int v = r.valueAt(p);
      img = eng::newImage(&view(), r.picture(v), kRoadPicture, kRoadPicture);
      if (r.tinted()) zarn::fillColor(img.get(), r.colorWord(v));
      img->name = "road";
      img->field("value") = double(v);
    }
    img->x = roadX(p, n);
    img->y = roadY;
    round.add(img);
    growIn(img, 0.001f, kRoadGrowMs);
  }

  // The other car: one of the two models the child did not pick.
  std::vector<int> others;
  for (int m = 1; m <= 3; ++m)
    if (m != player_->model) others.push_back(m);
  cpu_ = makeCar(others[size_t(random().range(1, int(others.size())) - 1)]);
  cpu_->group->name = "cpuCar";
  cpu_->group->field("what") = std::string("cpu");
  placeCar(*cpu_, screenLeft + kCarWidth / 2, screenBottom - 400 - (extraWideScreen ? 75.f : 0.f));
  round.add(cpu_->group);

  // The child's car, back at the start.
  Car& me = *player_;
  // Undoes what finish may have left: a running drive back, a hidden car after a loss, and the
  // mirrored xScale of -1 after a win.
  engine().tweens().cancelAll(me.group.get());
  me.group->isVisible = true;
  me.group->alpha = 1;
  me.group->xScale = 1;
  me.group->field("paused") = false;
  paused_ = false;
  stopWheels(me);
  placeCar(me, screenLeft + kCarWidth / 2, screenBottom - 240);
  me.group->toFront();

  // The pieces.
  for (size_t i = 0; i < r.pieces.size(); ++i) {
    Piece pc;
    pc.value = r.pieces[i];
    pc.goal = r.goalOf(int(i));
    pc.group = eng::newGroup(&view());
    pc.group->name = "piece";
    pc.chunk = eng::newImage(pc.group.get(), kChunk, kGapWidth, kGapHeight);
    pc.chunk->setFillColor(kSlabGrey);
    pc.obj = eng::newImage(pc.group.get(), r.picture(pc.value), kRoadPicture, kRoadPicture);
    if (r.tinted()) zarn::fillColor(pc.obj.get(), r.colorWord(pc.value));
    const auto home = pieceHome(r.slots[i]);
    pc.origX = home.x;
    pc.origY = home.y;
    pc.group->x = pc.origX;
    pc.group->y = pc.origY;
    auto& f = *pc.group;
    f.field("value") = double(pc.value);
    // Shifted by one against Piece::goal: the first gap is 1, the second 2, and a wrong piece 0.
    f.field("goal") = double(pc.goal + 1);  // 0: none
    f.field("placed") = false;
    f.field("origX") = double(pc.origX);
    f.field("origY") = double(pc.origY);
    f.field("origScale") = 1.0;
    round.add(pc.group);
    growIn(pc.group, 0.01f, kPieceGrowMs);

    // The group owns this listener; a strong reference inside it would keep the group alive for
    // good.
    eng::Weak<eng::DisplayObject> weak = pc.group;
    // Runs before the drag controller: the pop, and a piece still springing home is taken where it is.
    listen(*pc.group, [this, weak](const eng::TouchEvent& e) {
      auto g = weak.lock();
      Piece* p = g ? pieceOf(*g) : nullptr;
      if (!p) return false;
      // The first touch to land takes the piece, and only the end of that same touch frees it. A
      // second finger cannot restart the pop or let go of the piece.
      if (e.phase == eng::Phase::Began && p->heldBy < 0 && playing() && racing_ && !roundLocked && !p->placed) {
        p->heldBy = e.id;
        engine().tweens().cancelAll(g.get());
        g->rotation = 0;
        g->xScale = g->yScale = p->origScale;
        playEffect("pop");
      } else if ((e.phase == eng::Phase::Ended || e.phase == eng::Phase::Cancelled) && e.id == p->heldBy) {
        p->heldBy = -1;
      }
      return false;
    });
    DragRules rules;
    rules.homeRadius = kHomeRadius;
    rules.returnMs = kSlideMs;
    // Asked with the display object and looked up in pieces_ each time, as `pc` is moved into the
    // vector after these rules are made.
    rules.enabled = [this](const eng::DisplayObject& o) {
      const Piece* p = pieceOf(o);
      return p && racing_ && !roundLocked && !p->placed;
    };
    // A piece is offered its own gap alone, and a wrong piece gets an empty list. The goal is
    // passed along as the target's number, which drop reads back as an index into gaps_.
    rules.targets = [this](const eng::DisplayObject& o) {
      std::vector<DropTarget> out;
      const Piece* p = pieceOf(o);
      if (!p || p->goal < 0 || size_t(p->goal) >= gaps_.size()) return out;
      const Gap& g = gaps_[size_t(p->goal)];
      out.push_back({{g.slab->x, g.slab->y}, kGapRadius, !g.placed, p->goal});
      return out;
    };
    rules.onDrop = [this](eng::DisplayObject& o, const DropVerdict& v) {
      for (size_t k = 0; k < pieces_.size(); ++k)
        if (pieces_[k].group.get() == &o) drop(k, v);
    };
    makeDraggable(*this, pc.group, std::move(rules));
    pieces_.push_back(std::move(pc));
  }

  // Dragging is open from here, a second before the cars leave, so a quick child can close a gap
  // before the car ever has to stop.
  racing_ = true;
  streak_->object()->alpha = 1;
  streak_->object()->toFront();

  const int race = raceNo_;
  after(kDriveDelay, [this, race] {
    if (race != raceNo_ || !racing_ || !cpu_ || !player_) return;
    // Half a car past the edge, so the car is fully out of sight when its tween completes. Both
    // cars start half a car inside the left edge and thus cover the same distance.
    const float end = screenRight + kCarWidth / 2;
    eng::Tween c;
    c.x = end;
    c.time = race_->cpuMs;
    c.onComplete = [this](eng::DisplayObject&) { finish(false); };
    cpuDrive_ = tweenTo(cpu_->group, c);
    eng::Tween p;
    p.x = end;
    p.time = kPlayerDriveMs;
    p.onComplete = [this](eng::DisplayObject&) { finish(true); };
    playerDrive_ = tweenTo(player_->group, p);
    spin(*cpu_);
    if (paused_) {
      engine().tweens().pause(playerDrive_);
    } else {
      spin(*player_);
      startEngine();
    }
  });
  after(kStopTestDelay, [this, race] { stopTest(race); });
}

// Polls the gaps and sets itself up again until the race ends. The early return schedules nothing,
// which is how the chain stops; the race number keeps an old chain from running on beside the new
// one.
void PatternsScene::stopTest(int race) {
  if (!sceneActive() || roundLocked || !racing_ || race != raceNo_ || !player_) return;
  Car& me = *player_;
  bool beforeGap = false;
  // The car must halt one slab width before an open gap's centre. With eight pieces 160 apart on a
  // 1280-wide screen, a gap at position 2 lies 400 left of the middle; the car starts about 431
  // left of it, already past the limit of 618, and stops at the first test. Filling the farther of
  // two gaps first does not release it.
  for (const auto& g : gaps_)
    if (!g.placed && me.group->x > g.slab->x - kGapWidth) beforeGap = true;
  if (beforeGap && !paused_) {
    // Paused, not cancelled, so the drive later goes on with the time it had left: the child's
    // total is 6500 ms plus the waits.
    engine().tweens().pause(playerDrive_);
    paused_ = true;
    me.group->field("paused") = true;
    stopWheels(me);
    stopEngine();
    playSound(brake_);
  } else if (!beforeGap && paused_) {
    engine().tweens().resume(playerDrive_);
    spin(me);
    startEngine();
    paused_ = false;
    me.group->field("paused") = false;
  }
  after(kStopTestEvery, [this, race] { stopTest(race); });
}

// Settles a judged drop. An unjudged one counts neither as right nor as wrong and leaves the
// streak alone.
void PatternsScene::drop(size_t index, const DropVerdict& v) {
  Piece& p = pieces_[index];
  if (v.result == DropResult::Unjudged) return;
  if (v.result == DropResult::Correct && v.target >= 0 && size_t(v.target) < gaps_.size()) {
    Gap& g = gaps_[size_t(v.target)];
    p.group->x = g.slab->x;
    p.group->y = g.slab->y;
    zarn::playBonusSound();
    eng::Tween fade;
    fade.alpha = 0;
    fade.time = kSlideMs;
    fade.ease = eng::Ease::OutQuad;
    // Only the grey slab fades; the picture on top of it stays and becomes part of the road, in
    // place of the black gap hidden next.
    tweenTo(p.chunk, fade);
    g.slab->isVisible = false;
    // stopTest sees this at its next poll, at most about 25 ms later, and lets the car go if no
    // other open gap holds it.
    g.placed = true;
    g.slab->field("placed") = true;
    p.placed = true;
    p.group->field("placed") = true;
    recordAnswer(true);
    streak_->inc();
    return;
  }
  zarn::shake(p.group, false, &scope());
  playEffect("spring");
  recordAnswer(false);
  streak_->reset();
}

// ---- The end of a race -------------------------------------------------------------------------

void PatternsScene::finish(bool playerWon) {
  // Both drives end here, and racing_ lets only the first through, so a race cannot be won and
  // lost at once.
  if (!sceneActive() || roundLocked || !racing_ || !player_ || !cpu_) return;
  racing_ = false;
  difficulty_ = nextDifficulty(difficulty_, playerWon);
  // The drives must be cancelled before the winner is placed for its way back, or a running tween
  // would keep moving the car to the right.
  engine().tweens().cancel(cpuDrive_);
  engine().tweens().cancel(playerDrive_);
  roundLocked = true;
  if (!playerWon) player_->group->isVisible = false;

  award(2);
  after(kNextRaceMs, [this] { nextGame(); });

  // Hides the other car too, as it belongs to `round`; that is why the winner is made visible
  // again just after. The caption and the flags are added later and so stay in view.
  for (const auto& o : round.all()) o->isVisible = false;
  Car& winner = playerWon ? *player_ : *cpu_;
  winner.group->isVisible = true;
  // Mirrors the car, which now crosses from right to left.
  winner.group->xScale = -1;
  placeCar(winner, screenRight + kCarWidth / 2, screenBottom - 300);
  winner.group->toFront();
  // The other car may be removed with its round before the timer fires, so the callback checks
  // that it still exists.
  eng::Weak<eng::DisplayObject> weakWinner = winner.group;
  after(kDriveBackDelay, [this, weakWinner] {
    auto w = weakWinner.lock();
    if (!w || w->removed()) return;
    eng::Tween back;
    back.x = screenLeft - kCarWidth / 2;
    back.time = kDriveBackMs;
    tweenTo(w, back);
  });

  std::string caption = "Try Again!";
  if (playerWon) {
    caption = playing() ? zarn::playCongrats() : zarn::congratsSet().front().caption;
    playEffect("cheer");
  } else {
    streak_->reset();
    say({"general/tryagain"});
  }
  auto text = slideText(&view(), &scope(), caption, 122, 4, screenMiddleX, screenBottom + 200, screenBottom - 120);
  text->name = "raceCaption";
  round.add(text);

  auto flags = eng::newImage(&view(), "images/patterns/flags.png", 600, 303);
  flags->name = "flags";
  flags->x = screenMiddleX;
  flags->y = screenTop + 200;
  round.add(flags);
  growIn(flags, 0.001f, kRoadGrowMs);
  zarn::rock(flags, 12, 300, &scope());

  if (playerWon) launchFireworks();
}

// Spreads seven fireworks 200 apart, from 600 left to 600 right of the middle, each shifted by up
// to 50. They are not added to `round`: each one waits, grows, fades and then removes itself, at
// the latest 2000 + 1000 + 600 = 3600 ms after the win.
void PatternsScene::launchFireworks() {
  auto& rnd = random();
  for (int k = -3; k <= 3; ++k) {
    auto fw = eng::newImage(&view(), "images/fireworks.png", 600, 600);
    fw->name = "firework";
    fw->x = screenMiddleX + 200.f * float(k) + float(rnd.range(-50, 50));
    fw->y = float(rnd.range(int(screenTop + 75), int(screenMiddleY)));
    fw->rotation = float(rnd.range(1, 360));
    fw->xScale = fw->yScale = 0.01f;
    fw->setFillColor(kFireworkTints[rnd.range(1, 5) - 1]);
    eng::Weak<eng::DisplayObject> weak = fw;
    after(rnd.range(750, 2000), [this, weak] {
      auto o = weak.lock();
      if (!o || o->removed()) return;
      playEffect("fw" + std::to_string(random().range(1, 3)));
      eng::Tween grow;
      grow.xScale = 1;
      grow.yScale = 1;
      grow.time = 1000;
      grow.onComplete = [this](eng::DisplayObject& d) {
        eng::Tween fade;
        fade.alpha = 0;
        fade.time = 600;
        fade.onComplete = [](eng::DisplayObject& x) { x.removeSelf(); };
        tweenTo(d.shared_from_this(), fade);
      };
      tweenTo(o, grow);
    });
  }
}

// ---- For scripted sessions ---------------------------------------------------------------------

std::vector<ProbeItem> PatternsScene::probe() const {
  std::vector<ProbeItem> out;
  if (!picked_)
    for (const auto& c : choices_) out.push_back({"car", c.group, double(c.model), true});
  if (racing_ && !roundLocked) {
    for (const auto& p : pieces_)
      if (!p.placed) out.push_back({"piece", p.group, double(p.value), p.goal >= 0});
    for (const auto& g : gaps_)
      if (!g.placed) out.push_back({"gap", g.slab, double(g.position), true});
  }
  return out;
}

}  // namespace pellux::games
