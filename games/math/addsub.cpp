/*
 * Plays rounds of adding and subtracting in four forms: a sum or difference shown with counters, a
 * mixed one without them, a throw of dice, and rows with missing signs. startRound() picks the
 * form and calls its build method, which clears the old round, plans the numbers, lays out the
 * objects and schedules the timed steps. Card taps and sign drops lead to winStep(), which awards
 * the point, moves roundCycle_ on and calls nextGame() after a wait. A change of serial_ makes
 * delayed steps and card buttons of an earlier round do nothing, while roundLocked closes a round
 * once it is won.
 */
#include "games/math/addsub.h"

#include <algorithm>
#include <cmath>

#include "core/content.h"
#include "core/hooks.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/display/shapes.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "games/base/drag.h"
#include "games/base/play_kit.h"
#include "kit/celebrations.h"
#include "kit/particles.h"
#include "kit/utilities.h"
#include "kit/voices.h"

namespace pellux::games {
namespace {

constexpr int kMaxDraws = 1000;  // a redraw loop never runs longer than this
// Card centres are 280 apart and cards 200 wide, which leaves gaps of 80.
constexpr float kCardSize = 200, kCardPressed = 194, kCardSlot = 280;
constexpr float kBoxRadius = 70, kSignHomeRadius = 5;
constexpr eng::Ms kWinWait = 4000, kPraiseDelay = 1000;
constexpr int kLongestSpokenAnswer = 40;
const eng::Color kCardLabel{0.12f, 0.29f, 0.55f, 1};

eng::Engine& engine() { return eng::Engine::current(); }

// An upper bound below the lower one is raised to it, so the draw then gives lo instead of asking
// for an empty range.
int draw(eng::Random& r, int lo, int hi) { return r.range(lo, std::max(lo, hi)); }

float dist(float x1, float y1, float x2, float y2) { return zarn::distanceBetween(x1, y1, x2, y2); }

}  // namespace

// ---- The table ---------------------------------------------------------------------------------

AddSubTable AddSubTable::builtIn() {
  AddSubTable t;
  for (const char* c : {"star", "heart", "basketball", "soccerball", "acorn", "football"})
    t.counters.push_back(std::string("images/stickers/") + c + ".png");
  for (int v = 1; v <= 6; ++v) t.dice.push_back("images/dice/" + std::to_string(v) + ".png");
  return t;
}

AddSubTable AddSubTable::load(const std::string& contentFolder) {
  AddSubTable t;
  try {
    const auto c = core::content::loadAddSub(contentFolder);
    for (const auto& p : c.counters) t.counters.push_back(p.picture);
    // Entries past the sixth are ignored, because a die's picture is found at its value less one.
    t.dice.assign(c.dice.begin(), c.dice.begin() + std::min<size_t>(c.dice.size(), 6));
    for (const auto& n : c.numbers) t.numberClips[n.value] = n.clip.name();
    // A key that the content lacks leaves the table's own clip name in place.
    auto clip = [&](const char* key, std::string& out) {
      if (auto it = c.clips.find(key); it != c.clips.end()) out = it->second.name();
    };
    clip("dice", t.diceClip);
    clip("drag", t.dragClip);
    clip("plus", t.plusClip);
    clip("minus", t.minusClip);
    clip("equals", t.equalsClip);
  } catch (const core::content::ContentError& e) {
    core::logWarning(std::string("addsub: built-in table, ") + e.what());
    return builtIn();
  }
  // Without a counter picture buildStandard() would have nothing to draw from, and with fewer than
  // six dice pictures a throw could index past the list. Either gap replaces the whole table,
  // clips included.
  if (t.counters.empty() || t.dice.size() < 6) return builtIn();
  return t;
}

std::string AddSubTable::numberClip(int value) const {
  auto it = numberClips.find(value);
  // A value without an entry gets a name built from the number, so 47 becomes "numbers/47".
  return it != numberClips.end() ? it->second : "numbers/" + std::to_string(value);
}

// ---- Rules and draws ---------------------------------------------------------------------------

const char* kindName(AddSubKind k) {
  switch (k) {
    case AddSubKind::Standard: return "standard";
    case AddSubKind::Hard: return "hard";
    case AddSubKind::Dice: return "dice";
    case AddSubKind::Operators: return "operators";
  }
  return "";
}

AddSubKind chooseAddSubKind(int cycle, int streak, bool threeReadsTrue, bool diceOn, bool operatorsOn) {
  // The streak is tested before the cycle: a streak of 6 at cycle 3 gives a hard round, not dice.
  // startRound() then sets the streak to 0, so hard rounds do not follow one another on the same
  // streak.
  if (streak > 5 && threeReadsTrue) return AddSubKind::Hard;
  if (cycle == 3) return diceOn ? AddSubKind::Dice : AddSubKind::Standard;
  if (cycle == 4) return operatorsOn ? AddSubKind::Operators : AddSubKind::Standard;
  return AddSubKind::Standard;
}

std::string AddSubTask::text(bool solved) const {
  std::string s;
  for (size_t i = 0; i < operands.size(); ++i) {
    // signs[i - 1] stands between operands i - 1 and i, so there is one sign fewer than operands.
    // Operands 5, 2, 1 with two minus signs read "5 - 2 - 1 = ?".
    if (i > 0) s += signs[i - 1] == '+' ? " + " : " - ";
    s += std::to_string(operands[i]);
  }
  return s + (solved ? " = " + std::to_string(answer) : " = ?");
}

namespace {

// Works from left to right, as the task is read: 5, 2, 1 with two minus signs goes 5, 3, 2. An
// empty list gives 0.
int evaluate(const std::vector<int>& ops, const std::vector<char>& signs) {
  int v = ops.empty() ? 0 : ops[0];
  for (size_t i = 1; i < ops.size(); ++i) v += signs[i - 1] == '+' ? ops[i] : -ops[i];
  return v;
}

// Draws the operands until the task is above 0; after kMaxDraws tries the smallest such task.
void drawAbove0(AddSubTask& t, size_t n, int maxNumber, eng::Random& r, std::vector<int> fallback) {
  // The signs must be set before this call, since they decide which draws count as above 0. With
  // maxNumber at 1 a difference can only be 1 - 1 = 0, so the loop runs out and the fallback is
  // used.
  for (int tries = 0; tries < kMaxDraws; ++tries) {
    t.operands.clear();
    for (size_t i = 0; i < n; ++i) t.operands.push_back(draw(r, 1, maxNumber));
    if (evaluate(t.operands, t.signs) > 0) return;
  }
  t.operands = std::move(fallback);
}

}  // namespace

AddSubTask planStandardTask(int k, int maxNumber, eng::Random& r) {
  AddSubTask t;
  // Kinds 1 and 2 are sums of two and three numbers, 3 and 4 differences of two and three.
  // dropCounters() and buildStandard() rely on this numbering, and a k outside the range goes to
  // the nearest end.
  t.kind = std::clamp(k, 1, 4);
  switch (t.kind) {
    case 1:
      t.signs = {'+'};
      t.operands = {draw(r, 1, maxNumber), draw(r, 1, maxNumber)};
      break;
    case 2:
      t.signs = {'+', '+'};
      t.operands = {draw(r, 1, maxNumber), draw(r, 1, maxNumber), draw(r, 1, maxNumber)};
      break;
    case 3:
      t.signs = {'-'};
      drawAbove0(t, 2, maxNumber, r, {2, 1});
      break;
    default:
      t.signs = {'-', '-'};
      drawAbove0(t, 3, maxNumber, r, {3, 1, 1});
      break;
  }
  t.answer = evaluate(t.operands, t.signs);
  // Sums show the answer's worth of counters; differences show the first number's.
  t.counters = t.kind <= 2 ? t.answer : t.operands[0];
  return t;
}

AddSubTask planHardTask(int maxNumber, eng::Random& r) {
  // Kind 0 keeps the task apart from the four standard kinds, and its counter total is left unset
  // because a hard round drops none.
  AddSubTask t;
  t.kind = 0;
  t.signs = r.range(1, 2) == 1 ? std::vector<char>{'+', '-'} : std::vector<char>{'-', '+'};
  // Only the final result is held above 0; the steps on the way may go below it, as in 2 - 5 + 4 =
  // 1.
  drawAbove0(t, 3, maxNumber, r, {1, 1, 1});
  t.answer = evaluate(t.operands, t.signs);
  return t;
}

// The more counters a round drops, the smaller each one is, so that the pile has room: 24 counters
// are drawn at 140, 25 at 105. The steps are tested from the largest down, so their order matters.
float counterSizeFor(int n) {
  if (n >= 75) return 75;
  if (n >= 65) return 84;
  if (n >= 55) return 90;
  if (n >= 45) return 95;
  if (n >= 25) return 105;
  return 140;
}

std::vector<int> planCards(int lo, int hi, int answer, eng::Random& random) {
  auto v = zarn::getUniqueNumbers(random, lo, hi, 3, {answer});
  // The answer has to come last, because buildCards() marks the last number as the right card and
  // shuffles the positions instead.
  v.push_back(answer);
  return v;
}

// The clips stop at the equals sign, so 5 - 2 is spoken as five, minus, two, equals; winStep()
// says the answer once it has been found.
std::vector<std::string> taskClips(const AddSubTask& task, const AddSubTable& table) {
  std::vector<std::string> out;
  for (size_t i = 0; i < task.operands.size(); ++i) {
    if (i > 0) out.push_back(task.signs[i - 1] == '+' ? table.plusClip : table.minusClip);
    out.push_back(table.numberClip(task.operands[i]));
  }
  out.push_back(table.equalsClip);
  return out;
}

OperatorRow planOperatorRow(eng::Random& r) {
  OperatorRow row;
  // The sign is drawn before the numbers, which makes both signs equally likely however many
  // number pairs suit each.
  if (r.range(1, 2) == 1) {
    row.sign = '+';
    row.a = r.range(1, 9);
    row.b = r.range(1, 9);
    row.result = row.a + row.b;
    return row;
  }
  row.sign = '-';
  // 2 - 1 stands unless a draw replaces it, so the row is valid even if the loop runs out. Of the
  // 81 pairs, 36 give a result of at least 1. As b is at least 1, a + b and a - b always differ,
  // and one sign alone fits a row.
  row.a = 2;
  row.b = 1;
  for (int tries = 0; tries < kMaxDraws; ++tries) {
    const int a = r.range(1, 9), b = r.range(1, 9);
    if (a - b >= 1) {
      row.a = a;
      row.b = b;
      break;
    }
  }
  row.result = row.a - row.b;
  return row;
}

// ---- The scene ---------------------------------------------------------------------------------

AddSubScene::AddSubScene() : GameScene({"addsub", ExitAt::Will, "images/bg/wood4.jpg"}) {
  eng::Engine* e = eng::Engine::currentOrNull();
  table_ = AddSubTable::load(core::content::folderIn(e ? e->resourcesDir() : std::string()));
}

AddSubScene::~AddSubScene() {
  // onHideDid() empties the handle after disposing of the sound, so it is released here only if
  // the scene goes without having been hidden.
  if (auto* e = eng::Engine::currentOrNull(); e && diceSound_) e->audio().dispose(diceSound_);
}

// Only later plans use the new limit; the task on the screen keeps its numbers.
void AddSubScene::setMaxNumber(int n) { maxNumber_ = std::clamp(n, kAddSubMinNumber, kAddSubMaxNumber); }

void AddSubScene::onCreate() { maxNumber_ = addsubStoredMax(); }

void AddSubScene::onShowWill() {
  // Stands on the bottom edge rather than centred: the counters pile up on the table top.
  if (const auto& bg = background()) bg->y = screenBottom + 1 - bg->height() / 2;
  // The sound is released at each hide and therefore loaded again when the scene comes back.
  if (!diceSound_) diceSound_ = engine().audio().loadSound("sounds/dice.mp3");
}

void AddSubScene::onShowDid() {
  constexpr float kWall = 50, kFriction = 0.1f, kBounce = 0.3f;
  // Each side wall is centred half its width beyond the screen, which puts its inner face on the
  // screen's edge. The walls are five screens high because counters start above the top edge.
  staticBox(&view(), screenRight + kWall / 2, screenMiddleY, kWall, 5 * screenHeight, kFriction, kBounce);
  staticBox(&view(), screenLeft - kWall / 2, screenMiddleY, kWall, 5 * screenHeight, kFriction, kBounce);
  // The floor is 50 thick, so its upper face lies 165 below the middle and the counters come to
  // rest above the answer cards.
  staticBox(&view(), screenMiddleX, screenMiddleY + 190, 2 * screenWidth, kWall, kFriction, kBounce);

  eng::ButtonOpts o;
  o.image = "images/options.png";
  o.w = o.h = 100;
  o.pressedW = o.pressedH = 98;
  o.onRelease = [this](const eng::TouchEvent&) { openOptions(); };
  optionsButton_ = eng::newImageButton(&view(), o, screenLeft + 60, screenTop + 74);
  optionsButton_->name = "addsubOptionsButton";
  optionsButton_->isVisible = false;

  // The build methods put their objects into this group, so it has to exist before the first round
  // starts.
  layer_ = eng::newGroup(&view());
  layer_->name = "addsubRound";

  // A cross rolls with its counter's body and would read as a plus: it stays upright.
  onEachFrame([this] {
    for (auto& c : counters_)
      if (c.cross && !c.gone) c.cross->rotation = -c.group->rotation;
  });
}

void AddSubScene::onHideDid() {
  if (diceSound_) engine().audio().dispose(diceSound_);
  diceSound_ = {};
}

// Runs fn after ms if the same round is still on. The serial is copied when the step is scheduled:
// one set up under serial 4 does nothing once clearRound() has made it 5. A build method must
// therefore clear the round before it schedules anything.
void AddSubScene::inRound(eng::Ms ms, std::function<void()> fn) {
  after(ms, [this, serial = serial_, fn = std::move(fn)] {
    if (serial == serial_) fn();
  });
}

void AddSubScene::clearRound() {
  // The serial moves first, which cuts off pending steps and card buttons before the objects they
  // refer to are dropped.
  ++serial_;
  round.clear();
  cards_.clear();
  counters_.clear();
  boxes_.clear();
  signs_.clear();
  rows_.clear();
  taskText_.reset();
  diceValues_.clear();
  diceSum_ = 0;
  placedSigns_ = 0;
  if (optionsButton_) optionsButton_->isVisible = false;
}

void AddSubScene::startRound() {
  if (!sceneActive()) return;
  const AddSubKind k = chooseAddSubKind(roundCycle_, streak_, addsubSwitchReadsTrue(1), addsubSwitchOn(2),
                                        addsubSwitchOn(3));
  kind_ = k;
  switch (k) {
    case AddSubKind::Hard:
      // Reaching a hard round uses the streak up; winning it does not add to the new one.
      streak_ = 0;
      buildHard();
      break;
    case AddSubKind::Dice: buildDice(); break;
    case AddSubKind::Operators: buildOperators(); break;
    case AddSubKind::Standard: buildStandard(); break;
  }
}

void AddSubScene::showOptionsAt(eng::Ms ms) {
  inRound(ms, [this] {
    // A round already won by this time keeps the button hidden.
    if (!roundLocked && optionsButton_) optionsButton_->isVisible = true;
  });
}

// ---- Standard and hard rounds --------------------------------------------------------------------

void AddSubScene::buildStandard() {
  clearRound();
  const std::string picture = table_.counters[size_t(random().range(1, int(table_.counters.size())) - 1)];
  int k = random().range(1, 4);
  // With the switch off, the kinds with three numbers fall back to their two-number forms: 2
  // becomes 1 and 4 becomes 3.
  if (!addsubSwitchOn(1)) k = k == 2 ? 1 : k == 4 ? 3 : k;
  task_ = planStandardTask(k, maxNumber_, random());
  // The size follows the total of the round, so counters from separate drops match.
  const float size = counterSizeFor(task_.counters);
  const auto& ops = task_.operands;

  taskText_ = round.add(slideText(layer_.get(), &scope(), task_.text(false), 150, 7, screenMiddleX, screenTop - 100,
                                  screenTop + 100, 300));
  taskText_->name = "addsubTask";

  eng::Ms cardDelay = 2500;
  switch (task_.kind) {
    case 1:
      // The [=] capture copies the list that ops refers to, so each delayed step owns its numbers.
      inRound(0, [=, this] { dropCounters(ops[0], 0, picture, size); });
      inRound(2000, [=, this] { dropCounters(ops[1], ops[0], picture, size); });
      break;
    case 2:
      inRound(0, [=, this] { dropCounters(ops[0], 0, picture, size); });
      inRound(2000, [=, this] { dropCounters(ops[1], ops[0], picture, size); });
      inRound(4000, [=, this] { dropCounters(ops[2], ops[0] + ops[1], picture, size); });
      cardDelay = 4000;
      break;
    case 3:
      inRound(0, [=, this] { dropCounters(ops[0], 0, picture, size); });
      inRound(2200, [=, this] { crossCounters(0, ops[1]); });
      break;
    default:
      // For 7 - 2 - 1, seven counters fall at once, numbers 0 and 1 get their crosses after 2200
      // ms and number 2 after 4000 ms. The cards wait for that last step.
      inRound(0, [=, this] { dropCounters(ops[0], 0, picture, size); });
      inRound(2200, [=, this] { crossCounters(0, ops[1]); });
      inRound(4000, [=, this] { crossCounters(ops[1], ops[1] + ops[2]); });
      cardDelay = 4000;
      break;
  }
  // Wrong cards are drawn from kLowestWrongCard up to ten above the answer.
  buildCards(planCards(kLowestWrongCard, task_.answer + 10, task_.answer, random()), cardDelay, screenBottom - 140);
  say(taskClips(task_, table_));
  showOptionsAt(cardDelay + 100);
}

void AddSubScene::buildHard() {
  clearRound();
  task_ = planHardTask(maxNumber_, random());
  // No counters fall in this round, so the task can stand near the middle of the screen.
  taskText_ = round.add(slideText(layer_.get(), &scope(), task_.text(false), 150, 7, screenMiddleX, screenTop - 100,
                                  screenMiddleY - 100, 300));
  taskText_->name = "addsubTask";
  buildCards(planCards(kLowestWrongCard, task_.answer + 10, task_.answer, random()), 2500, screenBottom - 150);
  say(taskClips(task_, table_));
  showOptionsAt(2600);
}

void AddSubScene::dropCounters(int count, int firstIndex, const std::string& picture, float size) {
  // The counters that will get a cross: the first b (and c) of a difference.
  int crossed = 0;
  if (task_.kind == 3) crossed = task_.operands[1];
  if (task_.kind == 4) crossed = task_.operands[1] + task_.operands[2];
  for (int i = 0; i < count; ++i) {
    Counter c;
    c.group = round.add(eng::newGroup(layer_.get()));
    c.group->name = "counter";
    c.group->x = float(random().range(int(screenLeft + 50), int(screenRight - 50)));
    // Counters start 50 to 100 units above the screen and fall onto the floor made in onShowDid().
    c.group->y = screenTop - float(random().range(50, 100));
    c.picture = eng::newImage(c.group.get(), picture, size, size);
    // firstIndex + i is the counter's position in counters_, the same count that crossCounters()
    // uses. In 7 - 2 - 1 the first three of the seven are marked.
    c.removeable = firstIndex + i < crossed;
    c.group->field("removeable") = c.removeable;
    if (c.removeable) {
      c.cross = eng::newImage(c.group.get(), "images/x2.png", size - 30, size - 30);
      c.cross->name = "counterCross";
      c.cross->alpha = 0;
    }
    eng::BodyDef d;
    d.type = eng::BodyType::Dynamic;
    d.density = 1;
    d.friction = 0.3f;
    d.bounce = 0.1f;
    d.shape = eng::CircleShape{size / 2};
    engine().physics().addBody(c.group, d);

    const size_t index = counters_.size();
    // The listener keeps an index rather than a reference, because counters_ may move its elements
    // as it grows. For the same reason entries are not erased when a counter is taken away; they
    // are flagged as gone.
    listen(*c.group, [this, index](const eng::TouchEvent& e) { return tapCounter(index, e); });
    counters_.push_back(std::move(c));
  }
  if (taskText_) taskText_->toFront();
}

// Covers from up to but not including to, so neighbouring calls such as (0, 2) and (2, 3) do not
// overlap. A range beyond the counters present is cut short.
void AddSubScene::crossCounters(int from, int to) {
  for (int i = std::max(from, 0); i < to && i < int(counters_.size()); ++i) {
    Counter& c = counters_[size_t(i)];
    if (!c.removeable || !c.cross) continue;
    // Set as the fade begins, so the counter can be tapped before its cross is fully visible.
    c.crossShown = true;
    eng::Tween t;
    t.alpha = 1;
    t.time = 300;
    t.ease = eng::Ease::OutBack;
    tweenTo(c.cross, t);
  }
}

// Tapping counters is an aid to counting: it changes neither the streak nor the recorded answers.
// A crossed counter disappears, while a plain one gives off dots and stays.
bool AddSubScene::tapCounter(size_t index, const eng::TouchEvent& e) {
  if (index >= counters_.size()) return false;
  Counter& c = counters_[index];
  // A counter to take away takes no taps before its cross shows.
  const bool takes = !c.gone && (!c.removeable || c.crossShown);
  if (e.phase == eng::Phase::Began) {
    if (!takes) return false;
    // The focus ties the touch to this counter, which may roll from under the finger before the
    // release.
    engine().input().setFocus(c.group.get(), e.id);
    return true;
  }
  if (e.phase != eng::Phase::Ended || !takes || !playing()) return true;
  const float x = c.group->x, y = c.group->y;
  playEffect("pop");
  if (c.removeable) {
    c.gone = true;
    c.group->isVisible = false;
    // Removing the body as well lets the counters above fall into the space.
    engine().physics().removeBody(c.group.get());
    zarn::createParticles(&view(), "butterfly", "", 8, x, y, &scope());
  } else {
    zarn::createParticles(&view(), "dots", "", 6, x, y, &scope());
  }
  return true;
}

// ---- Answer cards --------------------------------------------------------------------------------

void AddSubScene::buildCards(const std::vector<int>& numbers, eng::Ms delay, float toY) {
  std::vector<float> slots{-1.5f, -0.5f, 0.5f, 1.5f};
  // The numbers keep their order and the positions are shuffled, so the right card can stand in
  // each of the four places.
  zarn::shuffle(slots, random());
  for (size_t i = 0; i < numbers.size() && i < slots.size(); ++i) {
    Card c;
    c.what = numbers[i];
    c.correct = i + 1 == numbers.size();
    eng::ButtonOpts o;
    o.image = "images/card.png";
    o.w = o.h = kCardSize;
    o.pressedW = o.pressedH = kCardPressed;
    o.label = std::to_string(c.what);
    o.font = zarn::fontFile(kGameFont);
    o.fontSize = 132;
    o.emboss = true;
    o.labelColor = kCardLabel;
    const size_t index = i;
    // The serial check stops a late release on an old card from choosing the card with the same
    // index in the next round.
    o.onRelease = [this, index, serial = serial_](const eng::TouchEvent&) {
      if (serial == serial_) tapCard(index);
    };
    c.button = round.add(eng::newImageButton(layer_.get(), o, screenMiddleX + kCardSlot * slots[i], screenBottom + 100));
    c.button->name = "addsubCard";
    c.button->field("what") = double(c.what);
    c.button->field("correct") = c.correct;
    eng::Tween t;
    t.y = toY;
    t.delay = delay;
    t.time = 600;
    t.ease = eng::Ease::OutBack;
    tweenTo(c.button, t);
    cards_.push_back(std::move(c));
  }
}

void AddSubScene::tapCard(size_t index) {
  if (roundLocked || !playing() || index >= cards_.size() || cards_[index].gone) return;
  Card& card = cards_[index];
  // A wrong card is hidden and the round goes on with the rest, so a round can record several
  // wrong answers before the right one.
  if (!card.correct) {
    playEffect("click");
    recordAnswer(false);
    streak_ = 0;
    card.gone = true;
    card.button->isVisible = false;
    zarn::playTryAgain();
    return;
  }
  roundLocked = true;
  for (auto& c : cards_)
    if (&c != &card) {
      c.gone = true;
      c.button->isVisible = false;
    }
  eng::Tween t;
  t.x = screenMiddleX;
  t.time = 300;
  t.ease = eng::Ease::OutBack;
  tweenTo(card.button, t);
  recordAnswer(true);
  // A dice round has its answer in diceSum_; task_ may still hold an earlier round's task and is
  // not read here.
  if (kind_ == AddSubKind::Dice) {
    ++streak_;
    winStep(false, diceSum_);
    return;
  }
  if (kind_ != AddSubKind::Hard) ++streak_;
  if (taskText_) zarn::setCustomText(taskText_, task_.text(true));
  winStep(true, task_.answer);
}

// ---- Dice round ----------------------------------------------------------------------------------

void AddSubScene::buildDice() {
  clearRound();
  const int n = random().range(3, 5);
  struct Spot {
    float dx, dy;
  };
  // There are five places for at most five dice, and each die takes its own from the shuffled
  // list, so no two aim at the same one.
  std::vector<Spot> spots{{-2, 0.5f}, {2, 0.5f}, {0, -0.5f}, {0, 1.3f}, {0, 0.5f}};
  zarn::shuffle(spots, random());
  for (int i = 0; i < n; ++i) {
    const int value = random().range(1, 6);
    diceValues_.push_back(value);
    diceSum_ += value;
    auto die = round.add(eng::newImage(layer_.get(), table_.dice[size_t(value - 1)], 100, 100));
    die->name = "addsubDie";
    die->field("value") = double(value);
    die->xScale = die->yScale = 2;
    die->x = screenMiddleX + float(random().range(-200, 200));
    die->y = screenBottom + 200;
    eng::Tween t;
    t.delay = random().range(0, 50);
    t.time = random().range(400, 1000);
    t.ease = eng::Ease::InQuad;
    // The place (2, 0.5) puts a die 400 right of the middle and 100 - 185 = -85 from it
    // vertically, before the random shift.
    t.x = screenMiddleX + 200 * spots[size_t(i)].dx + float(random().range(-50, 50));
    t.y = screenMiddleY + 200 * spots[size_t(i)].dy - 185 + float(random().range(-20, 10));
    t.xScale = t.yScale = 1;
    t.rotation = float(random().range(0, 1200));
    tweenTo(die, t);
  }
  inRound(500, [this] {
    if (diceSound_) engine().audio().play(diceSound_);
    say({table_.diceClip});
  });
  // The lowest wrong card is the number of dice, as n dice cannot show less than n. Dice of 2, 5
  // and 3 give a sum of 10 and wrong cards from 3 to 16.
  buildCards(planCards(n, diceSum_ + 6, diceSum_, random()), 1200, screenBottom - 140);
  showOptionsAt(1300);
}

// ---- Operator round ------------------------------------------------------------------------------

void AddSubScene::buildOperators() {
  clearRound();
  say({table_.dragClip});
  auto text = [this](const std::string& s, float size, float x, float y) {
    auto t = round.add(zarn::makeCustomText(s, kGameFont, size, 7));
    t->x = x;
    t->y = y;
    layer_->insert(t);
    return t;
  };
  for (int i = 1; i <= 3; ++i) {
    const OperatorRow row = planOperatorRow(random());
    rows_.push_back(row);
    // The three rows stand at -300, -100 and 100 from the middle of the screen.
    const float y = screenMiddleY + 200.f * float(i) - 500;
    text(std::to_string(row.a), 150, screenMiddleX - 310, y)->name = "rowA";
    text(std::to_string(row.b), 150, screenMiddleX + 50, y)->name = "rowB";
    text("=", 150, screenMiddleX + 200, y);
    text(std::to_string(row.result), 150, screenMiddleX + 360, y)->name = "rowResult";
    Box b;
    b.what = row.sign;
    b.image = round.add(eng::newImage(layer_.get(), "images/dotted_bg.png", 160, 160));
    b.image->x = screenMiddleX - 140;
    b.image->y = y + 10;
    b.image->name = "operatorBox";
    b.image->field("what") = std::string(1, row.sign);
    boxes_.push_back(std::move(b));
  }

  // Three of each sign are enough for whatever mix the rows need, even three of a kind; three
  // signs are left over.
  std::vector<char> order{'+', '+', '+', '-', '-', '-'};
  zarn::shuffle(order, random());
  for (int j = 1; j <= 6; ++j) {
    Sign s;
    s.what = order[size_t(j - 1)];
    s.origX = screenMiddleX + 200.f * float(j) - 700;
    s.origY = screenBottom - 140;
    s.text = text(std::string(1, s.what), 160, s.origX, s.origY);
    s.text->name = "operatorSign";
    s.text->field("what") = std::string(1, s.what);
    s.text->field("origX") = double(s.origX);
    s.text->field("origY") = double(s.origY);
    const size_t index = signs_.size();
    const eng::DisplayObject* self = s.text.get();
    // An index alone could mean a sign of a later round, so the text object is compared too. The
    // pointer serves for the comparison only and is not followed.
    auto enabled = [this, index, self](const eng::DisplayObject&) {
      return index < signs_.size() && signs_[index].text.get() == self && !signs_[index].placed && !roundLocked;
    };
    // Before the drag itself: the click, and an interrupted slide home stops under the finger.
    listen(*s.text, [this, enabled](const eng::TouchEvent& e) {
      if (e.phase == eng::Phase::Began && e.target && playing() && enabled(*e.target)) {
        engine().tweens().cancelAll(e.target);
        playEffect("click");
      }
      // Returning false leaves the touch to the drag's own listener, which is added below.
      return false;
    });
    DragRules rules;
    rules.homeRadius = kSignHomeRadius;
    rules.enabled = enabled;
    rules.onDrop = [this, index, self](eng::DisplayObject&, const DropVerdict&) {
      if (index < signs_.size() && signs_[index].text.get() == self) dropSign(index);
    };
    makeDraggable(*this, s.text, std::move(rules));
    signs_.push_back(std::move(s));
  }
  showOptionsAt(500);
}

void AddSubScene::dropSign(size_t index) {
  Sign& s = signs_[index];
  const auto& obj = s.text;
  // A free box of the sign's own kind first; then the sign's own home.
  Box* target = nullptr;
  // A box of the other kind is passed over: a plus released on a minus box counts as a miss unless
  // a free plus box is also within 70 units.
  for (auto& b : boxes_)
    if (!b.placed && b.what == s.what && dist(obj->x, obj->y, b.image->x, b.image->y) < kBoxRadius) {
      target = &b;
      break;
    }
  auto goHome = [this, &s] {
    // A slide still running is stopped first, or two tweens would pull the sign to different
    // places.
    engine().tweens().cancelAll(s.text.get());
    eng::Tween t;
    t.x = s.origX;
    t.y = s.origY;
    t.time = 300;
    t.ease = eng::Ease::OutBack;
    tweenTo(s.text, t);
  };
  if (target) {
    engine().tweens().cancelAll(obj.get());
    obj->x = target->image->x;
    obj->y = target->image->y - 15;
    s.placed = true;
    obj->field("placed") = true;
    target->placed = true;
    target->image->field("placed") = true;
    target->image->isVisible = false;
    recordAnswer(true);
    // Each placed sign records a right answer, but the streak grows once, when the third fills the
    // last box.
    if (++placedSigns_ >= 3) {
      ++streak_;
      roundLocked = true;
      winStep(false, std::nullopt);
    } else {
      playEffect("click");
      zarn::playShortCongrats();
    }
    return;
  }
  // Letting go within 5 units of home is treated as a tap, so it costs neither the streak nor a
  // wrong answer.
  if (dist(obj->x, obj->y, s.origX, s.origY) < kSignHomeRadius) {
    goHome();
    return;
  }
  playEffect("spring");
  recordAnswer(false);
  streak_ = 0;
  goHome();
  zarn::playTryAgain();
}

// ---- Winning -------------------------------------------------------------------------------------

void AddSubScene::winStep(bool caption, std::optional<int> answer) {
  if (!playing()) return;
  if (optionsButton_) optionsButton_->isVisible = false;
  roundLocked = true;
  // Earlier sounds are stopped before the new ones start; in the other order the click and the
  // spoken answer could be cut off.
  zarn::stopSFX();
  playEffect("click");
  // Answers up to 40 are spoken, and the praise waits a second for them. A larger answer, or an
  // operator round with none, goes straight to the praise.
  if (answer && *answer <= kLongestSpokenAnswer) {
    say({table_.numberClip(*answer)});
    after(kPraiseDelay, [this, caption] { praise(caption); });
  } else {
    praise(caption);
  }
  // The cycle runs 1, 2, 3, 4 and back to 1, since 4 % 4 + 1 = 1. Hard rounds move it on too, so
  // one played at cycle 3 takes the place of the dice round.
  roundCycle_ = roundCycle_ % 4 + 1;
  award(1);
  after(kWinWait, [this] { nextGame(); });
}

void AddSubScene::praise(bool caption) {
  // The caption shows the text returned for the praise being played, so the written and spoken
  // words agree.
  const std::string text = zarn::playShortCongrats();
  zarn::doOwlEffects(layer_.get(), &scope());
  if (!caption) return;
  // A hard round's task stands at screenMiddleY - 100; its praise comes above it instead.
  const float y = kind_ == AddSubKind::Hard ? screenTop + 100 : screenMiddleY - 100;
  // Adding the caption to round lets clearRound() take it away with the rest.
  auto c = round.add(slideText(layer_.get(), &scope(), text, 122, -3, screenMiddleX, screenTop - 200, y, 600));
  c->name = "addsubPraise";
}

// ---- Options -------------------------------------------------------------------------------------

void AddSubScene::openOptions() {
  // The button's visibility is checked as well, because a release can arrive after the round has
  // hidden it.
  if (!playing() || roundLocked || options() || !optionsButton_ || !optionsButton_->isVisible) return;
  options_ = AddSubOptions::open(view(), [this](int n) { setMaxNumber(n); });
}

std::vector<ProbeItem> AddSubScene::probe() const {
  std::vector<ProbeItem> out;
  for (const auto& c : cards_)
    if (!c.gone) out.push_back({"card", c.button, double(c.what), c.correct});
  for (const auto& c : counters_)
    if (!c.gone) out.push_back({"counter", c.group, c.removeable ? 1.0 : 0.0, c.removeable && c.crossShown});
  for (const auto& s : signs_)
    if (!s.placed) out.push_back({"sign", s.text, s.what == '+' ? 1.0 : -1.0, true});
  for (const auto& b : boxes_)
    if (!b.placed) out.push_back({"box", b.image, b.what == '+' ? 1.0 : -1.0, true});
  if (optionsButton_ && optionsButton_->isVisible) out.push_back({"options", optionsButton_, 0, true});
  return out;
}

}  // namespace pellux::games
