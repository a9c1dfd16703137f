/*
 * Drives the boat race as a cycle of timers around one per-frame step. startRound() builds four
 * boats, lineUp() brings them to the left edge, and start() lets step() move them and sets the
 * timer for ask(). A question stops the race until touch() passes the released symbol to judge(),
 * which changes the boats' speeds; resume() then clears the question and sets the next timer. Two
 * flags steer this: paused_ holds the boats still, while roundLocked shuts out answers, new
 * questions and a second finish. raceEnd() closes the cycle by asking for the next game.
 */
#include "games/math/compare.h"

#include <algorithm>

#include "core/content.h"
#include "core/hooks.h"
#include "core/screen_metrics.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/input/input.h"
#include "kit/effects.h"
#include "kit/particles.h"
#include "kit/utilities.h"
#include "kit/voices.h"

namespace pellux::games {
namespace {

// The line-up times depend on each other: the child's boat needs 300 ms, the others wait for it
// and take 300 more, so they stand ready at 600 ms, before the start at 750.
constexpr eng::Ms kFirstStartMs = 1000, kFirstLineUpMs = 2500, kLaterLineUpMs = 1000, kLineUpMs = 300,
                  kStartAfterMs = 750, kQuestionMs = 3600, kResumeMs = 2000, kNextRaceMs = 4000, kBackMs = 200,
                  kShowAnswerDelay = 220, kCaptionMs = 400;
constexpr const char* kWater = "images/bg/water.jpg";
constexpr const char* kRapids = "images/boats/rapids.png";
constexpr const char* kBox = "images/compare/dotted.png";
constexpr const char* kInstructions = "compare/instructions";
constexpr const char* kDrag = "compare/drag";

float waterW() { return bg_sizes.w / 1.25f; }
float waterH() { return bg_sizes.h / 1.25f; }

}  // namespace

namespace compare {

// The ranges for b are never empty: a is at least 5, so a - 1 is at least 4, and at most 50, so a
// + 1 is at most 51. With a = 5 and d = 3, b comes from 1 to 4.
CompareQuestion drawQuestion(eng::Random& random) {
  CompareQuestion q;
  q.a = random.range(5, 50);
  const int d = random.range(1, 5);
  if (d == 1) {
    q.b = q.a;
    q.answer = CompareAnswer::Equal;
  } else if (d <= 3) {
    q.b = random.range(1, q.a - 1);
    q.answer = CompareAnswer::LeftGreater;
  } else {
    q.b = random.range(q.a + 1, 55);
    q.answer = CompareAnswer::RightGreater;
  }
  return q;
}

void applyAnswer(bool right, int streakBefore, float& child, std::vector<float>& others) {
  if (right) {
    // The run counts this answer too: with 2 right before, the new run is 3 and the child gains
    // 0.25; with 3 before it is 4 and the gain drops to 0.1.
    const bool small = streakBefore + 1 > 3;
    child += small ? 0.1f : 0.25f;
    for (auto& s : others) s -= small ? 0.05f : 0.1f;
    return;
  }
  child -= streakBefore > 3 ? 0.4f : 0.3f;
  for (auto& s : others) s += 0.1f;
  // The floor keeps the child's boat moving forward: from speed 1 a wrong answer gives 0.7, which
  // is raised to 0.9.
  child = std::max(child, kChildFloor);
}

}  // namespace compare

using namespace compare;

float CompareScene::laneY(int lane) { return screenMiddleY + 170.f * float(lane) - 425.f; }

CompareScene::CompareScene() : GameScene({"compare", ExitAt::Did, kWater}) {
  for (int n = 1; n <= 5; ++n) boatPictures_.push_back("images/boats/boat" + std::to_string(n) + ".png");
  // The first and last entries share one picture; symbolTurns_ starts with 180 degrees for the
  // first, which makes them differ. A content entry replaces picture and turn together.
  symbolPictures_ = {"images/compare/greater.png", "images/compare/equal.png", "images/compare/greater.png"};
  eng::Engine* e = eng::Engine::currentOrNull();
  try {
    const auto c = core::content::loadCompare(core::content::folderIn(e ? e->resourcesDir() : std::string()));
    // startRound() draws picture numbers 1 to 5, so a shorter list would be indexed past its end;
    // the built-in five stay instead.
    if (c.boats.size() >= 5) boatPictures_ = c.boats;
    const char* meanings[] = {"leftGreater", "equal", "rightGreater"};
    // Matching goes by meaning, not by position in the content. A symbol that is missing or has no
    // picture leaves the built-in one, and of two with the same meaning the later wins.
    for (int i = 0; i < 3; ++i)
      for (const auto& s : c.symbols)
        if (s.meaning == meanings[i] && !s.picture.empty()) {
          symbolPictures_[size_t(i)] = s.picture;
          symbolTurns_[size_t(i)] = float(s.rotation);
        }
  } catch (const std::exception&) {
    // The built-in pictures serve.
  }
}

void CompareScene::onShowWill() {
  // The base laid the first water copy, centred; the second runs directly to its right.
  water_[0] = background();
  if (!water_[0]) {
    water_[0] = eng::newImage(&view(), kWater, waterW(), waterH());
    water_[0]->x = screenMiddleX;
    water_[0]->y = screenMiddleY;
  }
  // The two copies must lie exactly one water width apart, because step() moves a copy that has
  // left the screen by that same width.
  water_[1] = eng::newImage(&view(), kWater, waterW(), waterH());
  water_[1]->x = water_[0]->x + waterW();
  water_[1]->y = water_[0]->y;
  for (int i = 0; i < 2; ++i) {
    rapids_[i] = eng::newImage(&view(), kRapids, waterW(), waterH());
    rapids_[i]->name = "rapids";
    rapids_[i]->x = water_[i]->x;
    rapids_[i]->y = water_[i]->y + 10;
    zarn::rock(rapids_[i], 1, 5000, &scope());
  }
  hint_ = zarn::makeCustomText("Drag the correct symbol", kGameFont, 32, -1);
  hint_->name = "hint";
  hint_->x = screenMiddleX;
  hint_->y = screenBottom - 80;
  hint_->isVisible = false;
  view().insert(hint_);
  streak_ = std::make_unique<StreakText>(&view(), screenMiddleX, screenTop + 50, 44, -1);
  streak_->object()->isVisible = false;
}

// Registers step() once for the whole scene, not per race. It does nothing while paused_ is set,
// which lasts until start() has run.
void CompareScene::startPlay() {
  after(kFirstStartMs, [this] { nextGame(); });
  say({kInstructions});
  paused_ = true;
  onEachFrame([this] { step(); });
}

// ---- The race set-up ---------------------------------------------------------------------------

void CompareScene::startRound() {
  // The delayed calls of lineUp() and start() carry this number and return when it has changed, so
  // a timer left from an earlier race can't move the new boats.
  ++raceNo_;
  // Boats are inserted straight into the view and not into `round`, so round.clear() below would
  // leave them on the water.
  for (auto& b : boats_) b.img->removeSelf();
  boats_.clear();
  paused_ = true;
  symbols_.clear();
  box_.reset();
  round.clear();

  // Five picture numbers are shuffled and the first four used, so no number appears twice in a
  // race and one sits out.
  std::vector<int> order = {1, 2, 3, 4, 5};
  zarn::shuffle(order, random());
  for (int k = 1; k <= 4; ++k) {
    Boat b;
    b.lane = k;
    b.picture = order[size_t(k - 1)];
    b.img = eng::newImage(&view(), boatPictures_[size_t(b.picture - 1)], kBoatW, kBoatH);
    b.img->name = k == 1 ? "childBoat" : "boat";
    if (k == 1) {
      b.speed = 1;
      b.img->x = screenMiddleX;
      b.img->y = screenMiddleY;
      b.img->xScale = b.img->yScale = 2;
    } else {
      // Gives 1.1 to 1.4, so at the start each rival is faster than the child's 1. The scale grows
      // down the screen, 0.7 in lane 2 to 0.8 in lane 4; kChildGoalScale, 0.65, continues the same
      // row for lane 1.
      b.speed = 1 + float(random().range(1, 4)) / 10.f;
      b.img->x = screenLeft - 200;
      b.img->y = laneY(k);
      b.img->xScale = b.img->yScale = 0.6f + 0.05f * float(k);
    }
    boats_.push_back(std::move(b));
  }
  // The child's boat, shown large, stands over the others.
  boats_.front().img->toFront();
  // The hint and the streak text outlive the races, while the boats are new and were inserted
  // after them, so both have to be raised again.
  hint_->toFront();
  streak_->object()->toFront();

  const int race = raceNo_;
  after(race == 1 ? kFirstLineUpMs : kLaterLineUpMs, [this, race] { lineUp(race); });
}

// Moves the child's boat first, shrinking it from its large opening size into lane 1; the others
// slide in from beyond the left edge once it has arrived.
void CompareScene::lineUp(int race) {
  if (!sceneActive() || race != raceNo_ || boats_.empty()) return;
  for (auto& b : boats_) {
    eng::Tween t;
    t.x = screenLeft + 100;
    t.time = kLineUpMs;
    if (b.lane == 1) {
      t.y = laneY(1);
      t.xScale = t.yScale = kChildGoalScale;
    } else {
      t.delay = kLineUpMs;
    }
    tweenTo(b.img, t);
  }
  after(kStartAfterMs, [this, race] { start(race); });
}

void CompareScene::start(int race) {
  if (!sceneActive() || race != raceNo_) return;
  for (auto& b : boats_) zarn::rock(b.img, 4, 2000, &scope());
  paused_ = false;
  // The id is kept so that raceEnd() can cancel a question that is still waiting.
  questionTimer_ = after(kQuestionMs, [this] { ask(); });
}

// ---- The race step -----------------------------------------------------------------------------

void CompareScene::step() {
  if (paused_ || !playing() || !water_[0] || !water_[1]) return;
  const float w = waterW();
  // Both copies move before either is wrapped, so the wrapped one lands flush with its neighbour.
  // With w = 1000 and screenLeft = 0, a copy at -504 goes to 1496 when the other is at 496.
  for (int i = 0; i < 2; ++i) water_[i]->x -= kWaterStep;
  for (int i = 0; i < 2; ++i)
    if (water_[i]->x < screenLeft - w / 2) water_[i]->x = water_[1 - i]->x + w;
  for (int i = 0; i < 2; ++i) rapids_[i]->x = water_[i]->x;

  for (auto& b : boats_) {
    b.img->x += b.speed;
    // The lock lets one boat finish. boats_ starts with lane 1, so if two boats cross in the same
    // frame the lower lane wins, and the child's boat wins any such tie. The loop still gives the
    // remaining boats their last step.
    if (!roundLocked && b.img->x > screenRight - kFinishInset) {
      roundLocked = true;
      raceEnd(b);
      paused_ = true;
    }
  }
}

// ---- Questions ---------------------------------------------------------------------------------

void CompareScene::ask() {
  // A finished race keeps roundLocked set, so no question can open over its caption.
  if (!sceneActive() || roundLocked) return;
  paused_ = true;
  symbols_.clear();
  round.clear();
  say({kDrag});
  question_ = drawQuestion(random());

  hint_->isVisible = true;
  streak_->object()->isVisible = true;
  box_ = round.add(eng::newImage(&view(), kBox, kSymbolSize, kSymbolSize));
  box_->name = "box";
  box_->x = screenMiddleX;
  // On taller screens the lanes keep to the middle: the question keeps its place between lanes
  // 1 and 2 instead of standing on lane 2.
  box_->y = std::min(screenBottom - 530, screenMiddleY - 130);
  const int numbers[] = {question_.a, question_.b};
  for (int i = 0; i < 2; ++i) {
    auto t = zarn::makeCustomText(std::to_string(numbers[i]), kGameFont, 200, -4);
    t->name = i == 0 ? "left" : "right";
    t->x = box_->x + (i == 0 ? -300.f : 300.f);
    t->y = box_->y;
    view().insert(t);
    round.add(t);
  }
  const CompareAnswer meanings[] = {CompareAnswer::LeftGreater, CompareAnswer::Equal, CompareAnswer::RightGreater};
  for (int i = 0; i < 3; ++i) {
    Symbol s;
    s.meaning = meanings[i];
    s.correct = s.meaning == question_.answer;
    s.img = round.add(eng::newImage(&view(), symbolPictures_[size_t(i)], kSymbolSize, kSymbolSize));
    s.img->name = "symbol";
    s.img->rotation = symbolTurns_[size_t(i)];
    s.restX = screenMiddleX + 200.f * float(i - 1);
    s.restY = screenBottom - 230;
    s.img->x = s.restX;
    s.img->y = s.restY;
    s.img->xScale = s.img->yScale = kSymbolRest;
    // The listener holds a weak reference, so it doesn't itself keep the image alive after the
    // question is cleared.
    eng::Weak<eng::DisplayObject> weak = s.img;
    listen(*s.img, [this, weak](const eng::TouchEvent& e) {
      if (auto o = weak.lock()) touch(*o, e);
      return true;  // every touch on a symbol is consumed
    });
    symbols_.push_back(std::move(s));
  }
}

void CompareScene::touch(eng::DisplayObject& o, const eng::TouchEvent& e) {
  // Symbols are looked up by image, so an event that arrives after symbols_ was cleared finds
  // nothing and is dropped.
  auto it = std::find_if(symbols_.begin(), symbols_.end(), [&](const Symbol& s) { return s.img.get() == &o; });
  if (it == symbols_.end()) return;
  Symbol& s = *it;
  auto& input = eng::Engine::current().input();
  if (roundLocked || !playing()) {
    // A second finger still holding a symbol when the first was judged: let go of its focus only.
    if ((e.phase == eng::Phase::Ended || e.phase == eng::Phase::Cancelled) && e.id == s.touch) {
      s.touch = -1;
      input.setFocus(nullptr, e.id);
    }
    return;
  }
  switch (e.phase) {
    case eng::Phase::Began:
      // A symbol belongs to the first finger on it; a second one is ignored until that finger lets
      // go.
      if (s.touch >= 0) return;
      playEffect("pop");
      s.img->xScale = s.img->yScale = 1;
      s.img->toFront();
      input.setFocus(s.img.get(), e.id);
      s.touch = e.id;
      // The offset between finger and picture centre is kept, so the symbol doesn't jump to the
      // finger on the first move.
      s.grab = {e.x - s.img->x, e.y - s.img->y};
      return;
    case eng::Phase::Moved:
      if (e.id != s.touch) return;
      s.img->x = e.x - s.grab.x;
      s.img->y = e.y - s.grab.y;
      return;
    case eng::Phase::Ended:
    case eng::Phase::Cancelled:
      if (e.id != s.touch) return;
      s.touch = -1;
      // Locks before judging, so that a symbol held by another finger can't be judged as a second
      // answer. A cancelled touch is judged like a release.
      roundLocked = true;
      input.setFocus(nullptr, e.id);
      judge(s);
      return;
    default:
      return;
  }
}

// Any release is an answer. Within 10 of its resting place the symbol counts as tapped, within 95
// of the box centre as placed; the right symbol let go elsewhere is still wrong.
void CompareScene::judge(Symbol& s) {
  const bool tapped = zarn::distanceBetween(s.img->x, s.img->y, s.restX, s.restY) <= kTapRadius;
  const bool inBox = box_ && zarn::distanceBetween(s.img->x, s.img->y, box_->x, box_->y) <= kBoxRadius;
  const bool right = s.correct && (tapped || inBox);
  // Read before inc() or reset() below changes it, since applyAnswer() expects the run as it stood
  // before this answer.
  const int before = streak();
  std::vector<float> others;
  for (size_t i = 1; i < boats_.size(); ++i) others.push_back(boats_[i].speed);
  float child = boats_.empty() ? 1.f : boats_.front().speed;
  applyAnswer(right, before, child, others);
  if (!boats_.empty()) boats_.front().speed = child;
  for (size_t i = 1; i < boats_.size(); ++i) boats_[i].speed = others[i - 1];

  if (right) {
    // A tapped symbol never left its place, so it is put into the box here. ask() creates the box
    // together with the symbols, so there is one whenever a symbol is judged.
    s.img->x = box_->x;
    s.img->y = box_->y;
    zarn::playBonusSound();
    zarn::createParticles(&view(), "stars", "", 20, box_->x, box_->y, &scope());
    recordAnswer(true);
    zarn::playShortCongrats();
    streak_->inc();
  } else {
    eng::Tween back;
    back.x = s.restX;
    back.y = s.restY;
    back.xScale = back.yScale = kSymbolRest;
    back.time = kBackMs;
    tweenTo(s.img, back);
    auto shown = std::find_if(symbols_.begin(), symbols_.end(), [](const Symbol& x) { return x.correct; });
    if (shown != symbols_.end() && box_) {
      eng::Tween in;
      in.x = box_->x;
      in.y = box_->y;
      in.xScale = in.yScale = 1;
      in.time = kBackMs;
      // The right symbol sets off at 220 ms, after the return has ended at 200. Both tweens can
      // concern the same picture, when the right symbol was dropped outside the box.
      in.delay = kShowAnswerDelay;
      tweenTo(shown->img, in);
    }
    streak_->reset();
    recordAnswer(false);
    zarn::playTryAgain();
  }
  after(kResumeMs, [this] { resume(); });
}

void CompareScene::resume() {
  if (!sceneActive()) return;
  symbols_.clear();
  box_.reset();
  round.clear();
  hint_->isVisible = false;
  streak_->object()->isVisible = false;
  questionTimer_ = after(kQuestionMs, [this] { ask(); });
  // touch() set this lock for the answer. If it stayed, step() would let boats run past the finish
  // and ask() would return at once.
  roundLocked = false;
  paused_ = false;
}

// ---- The race end ------------------------------------------------------------------------------

void CompareScene::raceEnd(const Boat& b) {
  if (!sceneActive()) return;
  // A question may still be due within the 4000 ms before the next race.
  cancelTimer(questionTimer_);
  questionTimer_ = 0;
  const bool won = b.lane == 1;
  const std::string caption = won ? zarn::playCongrats() : zarn::playTryAgain();
  auto text = slideText(&view(), &scope(), caption, 80, 4, screenMiddleX, screenTop - 200, screenMiddleY, kCaptionMs);
  text->name = "raceCaption";
  round.add(text);
  if (won) award(3);
  after(kNextRaceMs, [this] { nextGame(); });
}

// ---- For scripted sessions ---------------------------------------------------------------------

std::vector<ProbeItem> CompareScene::probe() const {
  std::vector<ProbeItem> out;
  for (const auto& b : boats_) out.push_back({"boat", b.img, double(b.lane), b.lane == 1});
  // The box and the symbols are reported only while an answer would be accepted; the boats are
  // reported at all times.
  if (!roundLocked && box_) {
    out.push_back({"box", box_, 0, true});
    for (const auto& s : symbols_) out.push_back({"symbol", s.img, double(int(s.meaning)), s.correct});
  }
  return out;
}

}  // namespace pellux::games
