/*
 * Runs a game of counting in steps: numbered bubbles drop into a walled box and are tapped in
 * rising order. CountingTable supplies steps, pictures and clips, and planBubbles() turns the
 * current step into one bubble per multiple. tapBubble() compares a bubble with nextCount_ times
 * countStep_; a right one is removed and its label flies to a row along the top. After the last
 * one endCount() shows buttons for the next step, and choose() stores the choice in countStep_,
 * which startRound() reads.
 */
#include "games/math/counting.h"

#include <algorithm>

#include "core/content.h"
#include "core/hooks.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/display/shapes.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "games/base/play_kit.h"
#include "kit/celebrations.h"
#include "kit/exit_control.h"
#include "kit/voices.h"

namespace pellux::games {
namespace {

constexpr const char* kColors[] = {"blue", "green", "purple", "red", "yellow"};
// The end waits 750 ms, longer than the 400 ms flight, so the last label has reached the row
// before the caption comes.
constexpr eng::Ms kEndDelay = 750, kChooseDelay = 300, kRiseMs = 600, kFlyMs = 400;
constexpr float kButtonSize = 108, kButtonGap = 150;

eng::Engine& engine() { return eng::Engine::current(); }

}  // namespace

// ---- The table ---------------------------------------------------------------------------------

int countGoalFor(int step) { return step >= 6 && step <= 9 ? 10 : 20; }

// Steps 6 to 9 get 10 bubbles and the others 20, so counting by 9 ends at 90 and counting by 10 at
// 200.
CountingTable CountingTable::builtIn() {
  CountingTable t;
  for (int s = 2; s <= 10; ++s)
    t.steps.push_back({s, countGoalFor(s), "images/counting/" + std::to_string(s) + ".png",
                       "counting/voice_countby" + std::to_string(s)});
  for (const char* c : kColors) t.bubbles.emplace_back(c, std::string("images/alphabet/bubble_") + c + ".png");
  return t;
}

CountingTable CountingTable::load(const std::string& contentFolder) {
  CountingTable t;
  try {
    const auto c = core::content::loadCounting(contentFolder);
    for (const auto& s : c.steps) {
      // An entry outside 1 to 100 is dropped alone; the rest of the table still loads.
      if (s.step < 1 || s.step > 100) continue;
      // Rounds of any other size have no layout.
      const int goal = s.goal == 10 || s.goal == 20 ? s.goal : countGoalFor(s.step);
      t.steps.push_back({s.step, goal, s.button, s.clip.name()});
    }
    t.firstSteps = c.firstSteps;
    t.randomButton = c.randomButton;
    for (const auto& b : c.bubbles) t.bubbles.emplace_back(b.color, b.picture);
    for (const auto& n : c.numbers) t.numberClips[n.value] = n.clip.name();
  } catch (const core::content::ContentError& e) {
    core::logWarning(std::string("counting: built-in table, ") + e.what());
    return builtIn();
  }
  // The random draws index steps and bubbles from 1 to their size, so neither list may be empty.
  if (t.steps.empty() || t.bubbles.empty()) return builtIn();
  return t;
}

// Returns a pointer into steps, good only as long as that vector isn't changed, or null for a step
// the table doesn't have.
const CountingTable::Step* CountingTable::find(int step) const {
  for (const auto& s : steps)
    if (s.step == step) return &s;
  return nullptr;
}

int CountingTable::drawFirstStep(eng::Random& random) const {
  std::vector<int> easy;
  // First steps that the table lacks are left out; if none remains, the draw is made from all
  // steps.
  for (int s : firstSteps)
    if (find(s)) easy.push_back(s);
  if (easy.empty())
    for (const auto& s : steps) easy.push_back(s.step);
  return easy[size_t(random.range(1, int(easy.size())) - 1)];
}

std::string CountingTable::numberClip(int value) const {
  auto it = numberClips.find(value);
  // A number without its own clip gets a name built from its value, such as "numbers/42".
  return it != numberClips.end() ? it->second : "numbers/" + std::to_string(value);
}

// Makes one bubble for each multiple, so no number is missing or doubled: step 3 with goal 20
// gives 3, 6 and so on to 60. A goal of zero or less gives an empty list.
std::vector<BubblePlan> planBubbles(const CountingTable& table, int step, int goal, eng::Random& random) {
  std::vector<BubblePlan> out;
  out.reserve(size_t(std::max(goal, 0)));
  for (int k = 1; k <= goal; ++k) {
    const auto& [color, picture] = table.bubbles[size_t(random.range(1, int(table.bubbles.size())) - 1)];
    BubblePlan b{k * step, color, picture};
    b.x = float(random.range(int(screenLeft + 50), int(screenRight - 50)));
    // Starts between 100 and 500 above the top edge, out of sight, at scattered heights.
    b.y = float(random.range(int(screenTop - 500), int(screenTop - 100)));
    out.push_back(std::move(b));
  }
  return out;
}

RowSlot countRowSlot(int slot, int goal) {
  const bool ten = goal == 10;
  const int slots = ten ? 10 : 20;
  // Both rows are centred when unshrunk: nine gaps of 100 span 900, from -450 to 450, and nineteen
  // of 57 span 1083, from -541.5 to 541.5.
  const float first = screenMiddleX + (ten ? -450.f : -541.5f), scale = ten ? 0.35f : 0.31f;
  float spacing = ten ? 100.f : 57.f;
  // On narrow screens the row closes up so that its last label stays clear of the exit control.
  const float last = screenRight - zarn::kExitInset - 60 * zarn::kExitRestScale - kRowClearance;
  // Spacing and label size shrink by the same factor while the first slot stays put. If ten labels
  // have 810 of the 900 they need, fit is 0.9, the spacing 90 and the scale 0.315. The cap at 1
  // keeps wide screens from stretching the row.
  const float fit = std::min(1.f, (last - first) / (spacing * float(slots - 1)));
  spacing *= fit;
  return {first + spacing * float(slot - 1), screenTop + 40, scale * fit};
}

bool BubbleImage::hitLocal(eng::Vec2 p) const {
  // Accepts touches inside the circle and not in the corners of the square picture: with radius
  // 90, a point 80 across and 80 down misses. This matters where bubbles lie packed together.
  const float r = width() / 2;
  return p.x * p.x + p.y * p.y <= r * r;
}

// ---- The scene ---------------------------------------------------------------------------------

CountingScene::CountingScene() : GameScene({"counting", ExitAt::Did, ""}) {
  eng::Engine* e = eng::Engine::currentOrNull();
  table_ = CountingTable::load(core::content::folderIn(e ? e->resourcesDir() : std::string()));
  // Labels have a layer of their own above the bubbles, so no bubble can cover another one's
  // number.
  bubbleLayer_ = eng::newGroup(&view());
  labelLayer_ = eng::newGroup(&view());
}

void CountingScene::onShowDid() {
  buildBox();
  // Registered once for the scene; it walks whatever bubbles_ holds at the time, so new rounds
  // need no registration.
  onEachFrame([this] { followLabels(); });
}

void CountingScene::buildBox() {
  for (auto& b : box_) b->removeSelf();
  box_.clear();
  constexpr float kWall = 50, kFriction = 0.1f, kBounce = 0.3f;
  // The inner faces lie on the screen edges. Three screens of height, centred, reach one screen
  // above the top, to hold the bubbles that start up there.
  box_.push_back(staticBox(&view(), screenLeft - kWall / 2, screenMiddleY, kWall, 3 * screenHeight, kFriction, kBounce));
  box_.push_back(staticBox(&view(), screenRight + kWall / 2, screenMiddleY, kWall, 3 * screenHeight, kFriction, kBounce));
  // The floor is as wide as twice the bottom edge's y; on very wide screens it
  // leaves side gaps narrower than a bubble.
  const float top = screenBottom - (screenWidth / screenHeight <= 1.4f ? 130.f : 85.f);
  box_.push_back(staticBox(&view(), screenMiddleX, top + kWall / 2, 2 * screenBottom, kWall, kFriction, kBounce));
}

void CountingScene::startRound() {
  if (!sceneActive()) return;
  for (auto& b : bubbles_) {
    // Bubbles tapped in the last round have already removed their images, hence the test.
    if (!b.image->removed()) b.image->removeSelf();
    if (!b.label->removed()) b.label->removeSelf();
  }
  bubbles_.clear();
  for (auto& o : endObjects_)
    if (!o->removed()) o->removeSelf();
  endObjects_.clear();
  chooser_.clear();
  chooserLocked_ = false;

  nextCount_ = 1;
  // Empty only before the first round; later rounds keep the step set by choose().
  if (!countStep_) countStep_ = table_.drawFirstStep(random());
  const auto* step = table_.find(*countStep_);
  say({step ? step->clip : "counting/voice_countby" + std::to_string(*countStep_)});
  countGoal_ = step ? step->goal : countGoalFor(*countStep_);

  // Twenty bubbles have to share the box, so they are made smaller than ten, with smaller numbers
  // on them.
  const float r = countGoal_ == 20 ? 90.f : 110.f;
  const float textSize = countGoal_ == 20 ? 92.f : 133.4f, border = countGoal_ == 20 ? 4.f : 5.8f;
  for (auto& plan : planBubbles(table_, *countStep_, countGoal_, random())) {
    Bubble b;
    b.what = plan.what;
    b.color = plan.color;
    b.image = std::make_shared<BubbleImage>(plan.picture, 2 * r, 2 * r);
    b.image->x = plan.x;
    b.image->y = plan.y;
    b.image->name = "bubble";
    b.image->field("what") = double(plan.what);
    b.image->field("color") = plan.color;
    bubbleLayer_->insert(b.image);
    eng::BodyDef d;
    d.type = eng::BodyType::Dynamic;
    d.density = 1;
    d.friction = 0.3f;
    d.bounce = 0.6f;
    d.shape = eng::CircleShape{r};
    engine().physics().addBody(b.image, d);

    b.label = zarn::makeCustomText(std::to_string(plan.what), kGameFont, textSize, border);
    b.label->x = plan.x;
    b.label->y = plan.y;
    b.label->name = "bubbleLabel";
    labelLayer_->insert(b.label);

    // The listener keeps an index because push_back() may move the Bubble entries and leave a
    // reference dangling. The size before the push is the position this bubble will have.
    const size_t index = bubbles_.size();
    listen(*b.image, [this, index](const eng::TouchEvent& e) {
      // Taking the focus ties the finger to this bubble, so its release arrives here even if the
      // bubble has rolled away meanwhile.
      if (e.phase == eng::Phase::Began && index < bubbles_.size())
        engine().input().setFocus(bubbles_[index].image.get(), e.id);
      if (e.phase == eng::Phase::Ended) tapBubble(index);
      return true;
    });
    bubbles_.push_back(std::move(b));
  }
}

// Copies position but not rotation, so the numbers stay upright while the bubbles roll. Popped
// ones are skipped because their label is being moved by the tween to the row.
void CountingScene::followLabels() {
  for (auto& b : bubbles_) {
    if (b.popped) continue;
    b.label->x = b.image->x;
    b.label->y = b.image->y;
  }
}

void CountingScene::tapBubble(size_t index) {
  if (roundLocked || !playing() || index >= bubbles_.size() || !countStep_) return;
  Bubble& b = bubbles_[index];
  if (b.popped) return;
  const float x = b.image->x, y = b.image->y;
  // With step 5 and nextCount_ 3 the bubble wanted is 15. Another one stays in play and can be
  // tapped again when its turn comes.
  if (b.what != nextCount_ * *countStep_) {
    popAt(&view(), &scope(), b.color, x, y, 30, false);
    zarn::playTryAgain();
    recordAnswer(false);
    return;
  }
  // Set before the flight begins, otherwise followLabels() would pull the label back to the bubble
  // in the next frame.
  b.popped = true;
  b.label->field("popped") = true;
  // The slot is taken before nextCount_ goes up, so the first number lands in slot 1.
  const RowSlot slot = countRowSlot(nextCount_, countGoal_);
  b.label->toFront();
  eng::Tween fly;
  fly.x = slot.x;
  fly.y = slot.y;
  fly.xScale = slot.scale;
  fly.yScale = slot.scale;
  fly.time = kFlyMs;
  fly.ease = eng::Ease::OutBack;
  tweenTo(b.label, fly);

  popAt(&view(), &scope(), b.color, x, y, 30, true);
  b.image->isVisible = false;
  engine().physics().removeBody(b.image.get());
  b.image->removeSelf();
  say({table_.numberClip(b.what)});

  ++nextCount_;
  recordAnswer(true);
  // With goal 10 the tenth right tap makes nextCount_ 11. The lock refuses further taps during the
  // wait for endCount().
  if (nextCount_ > countGoal_) {
    roundLocked = true;
    after(kEndDelay, [this] { endCount(); });
  }
}

void CountingScene::endCount() {
  if (!sceneActive()) return;
  const std::string caption = zarn::playCongrats();
  auto c = slideText(&view(), &scope(), caption, 88, 4, screenMiddleX, screenTop - 200, screenTop + 160, kRiseMs);
  c->name = "congratsCaption";
  endObjects_.push_back(c);
  auto label = slideText(&view(), &scope(), "Count by:", 64, 4, screenMiddleX, screenBottom + 200, screenMiddleY - 84,
                         kRiseMs);
  label->name = "countByLabel";
  endObjects_.push_back(label);

  auto rise = [this](const eng::Ref<eng::DisplayObject>& o, float toY) {
    eng::Tween t;
    t.y = toY;
    t.time = kRiseMs;
    t.ease = eng::Ease::OutBack;
    tweenTo(o, t);
  };
  // Buttons start 400 below the screen and rise to y. Step 0 stands for the random button, both in
  // its name and in choose().
  auto addButton = [&](const std::string& picture, float w, float h, float x, float y, int step) {
    auto b = eng::newImage(&view(), picture, w, h);
    b->x = x;
    b->y = screenBottom + 400;
    b->name = step ? "countBy" + std::to_string(step) : "countByRandom";
    b->field("step") = double(step);
    eng::Weak<eng::DisplayObject> weak = b;
    listen(*b, [this, weak, step](const eng::TouchEvent& e) {
      if (e.phase == eng::Phase::Ended)
        if (auto o = weak.lock()) choose(o, step);
      return true;
    });
    rise(b, y);
    endObjects_.push_back(b);
    chooser_.push_back(b);
  };
  // Two centred rows: the first five steps, then the rest.
  const size_t n = table_.steps.size(), firstRow = std::min<size_t>(n, 5);
  for (size_t i = 0; i < n; ++i) {
    const bool top = i < firstRow;
    const size_t inRow = top ? firstRow : n - firstRow, at = top ? i : i - firstRow;
    // Centres a row around zero: five buttons sit at -300, -150, 0, 150 and 300, four at -225,
    // -75, 75 and 225.
    const float off = kButtonGap * (float(at) - float(inRow - 1) / 2.f);
    addButton(table_.steps[i].button, kButtonSize, kButtonSize, screenMiddleX + off,
              screenMiddleY + (top ? 20.f : 140.f), table_.steps[i].step);
  }
  addButton(table_.randomButton, 324, 126, screenMiddleX, screenMiddleY + 270, 0);

  award(1);
  zarn::doWinEffects(&view(), &scope());
}

void CountingScene::choose(const eng::Ref<eng::DisplayObject>& button, int step) {
  if (chooserLocked_ || !playing()) return;
  // The first button released decides; the rest are dead until startRound() frees the lock, so
  // nextGame() isn't scheduled twice.
  chooserLocked_ = true;
  button->xScale = button->yScale = 0.8f;
  eng::Tween t;
  t.xScale = 1;
  t.yScale = 1;
  t.time = 300;
  t.ease = eng::Ease::OutBack;
  tweenTo(button, t);
  // The random pick draws from the whole table and may give the step just played.
  countStep_ = step ? step : table_.steps[size_t(random().range(1, int(table_.steps.size())) - 1)].step;
  after(kChooseDelay, [this] { nextGame(); });
}

std::vector<eng::Ref<eng::DisplayObject>> CountingScene::chooserButtons() const { return chooser_; }

std::vector<ProbeItem> CountingScene::probe() const {
  std::vector<ProbeItem> out;
  // Of the bubbles still afloat, only the next multiple is marked as right; the chooser buttons
  // below are all right, since any choice goes on.
  for (const auto& b : bubbles_)
    if (!b.popped) out.push_back({"bubble", b.image, double(b.what), countStep_ && b.what == nextCount_ * *countStep_});
  if (!chooserLocked_)
    for (const auto& c : chooser_) out.push_back({"chooser", c, c->number("step"), true});
  return out;
}

}  // namespace pellux::games
