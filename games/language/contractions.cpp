/*
 * Lets asteroids with long forms fall toward the ground, where one contraction stands as the
 * target, and judges a tap by whether the asteroid's pair holds that contraction. startRound
 * shuffles pairs and lanes, fills each slot through launch and picks a target. A right tap goes
 * through rightHit and arrived, which pause the falls, blow up the asteroid, refill its slot from
 * the next pair and choose a new target. A completed fall loses the round, and a right hit after
 * the last deal wins it. The slots in asteroids_, target_, dealt_ and roundLocked are shared by
 * these steps. The pair table can also be turned into a board for CompoundScene.
 */
#include "games/language/contractions.h"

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
#include "kit/celebrations.h"
#include "kit/effects.h"
#include "kit/utilities.h"
#include "kit/voices.h"

namespace pellux::games {
namespace {

constexpr float kStreakSize = 48, kStreakBorder = -2, kStreakDrop = 30;
constexpr float kTargetSize = 78, kTargetBorder = -2;
constexpr float kLongSize = 48, kLongBorder = -1;
constexpr float kCaptionSize = 122, kCaptionBorder = 4;  // a drop shadow
constexpr float kGroundW = 552, kGroundH = 260, kGroundLift = 70, kAsteroidSide = 200, kExplodeSide = 450;
constexpr float kTargetAbove = 80;
// kLongClipAt, kFadeAt and kNextAt count from the target's arrival. The fade ends at 1300, before
// the slot is cleared at 1700, so kNextAt must stay above kFadeAt + kFadeMs.
constexpr eng::Ms kFirstRoundMs = 4600, kFallMs = 20000, kFlyMs = 400, kLongClipAt = 500, kFadeAt = 1000,
                  kFadeMs = 300, kNextAt = 1700, kWonNextMs = 7000, kLostNextMs = 2100, kTryAgainAt = 400,
                  kTryAgainMs = 500, kCongratsMs = 600;
constexpr int kDebris = 16;

eng::Engine& engine() { return eng::Engine::current(); }

constexpr std::array<std::pair<const char*, const char*>, 47> kBuiltInPairs{{
    {"I'm", "I am"},          {"you're", "you are"},    {"we're", "we are"},      {"they're", "they are"},
    {"he's", "he is"},        {"she's", "she is"},      {"it's", "it is"},        {"what's", "what is"},
    {"where's", "where is"},  {"who's", "who is"},      {"how's", "how is"},      {"that's", "that is"},
    {"I'll", "I will"},       {"you'll", "you will"},   {"he'll", "he will"},     {"she'll", "she will"},
    {"it'll", "it will"},     {"we'll", "we will"},     {"they'll", "they will"}, {"I've", "I have"},
    {"you've", "you have"},   {"we've", "we have"},     {"they've", "they have"}, {"that'll", "that will"},
    {"who'll", "who will"},     {"what'll", "what will"},       {"who've", "who have"},     {"what're", "what are"},
    {"mustn't", "must not"},   {"how'd", "how did"},     {"where'd", "where did"}, {"why'd", "why did"},
    {"isn't", "is not"},      {"aren't", "are not"},    {"wasn't", "was not"},    {"weren't", "were not"},
    {"don't", "do not"},      {"doesn't", "does not"},  {"didn't", "did not"},    {"can't", "cannot"},
    {"couldn't", "could not"}, {"won't", "will not"},   {"wouldn't", "would not"}, {"shouldn't", "should not"},
    {"haven't", "have not"},  {"hasn't", "has not"},    {"hadn't", "had not"},
}};

constexpr float kLongGap = 6;  // half the least gap between two long forms

// Starts are offsets from the screen's middle, ends from the ground's centre and text places from
// the asteroid's centre. The last two lanes mirror the first two, with the sideways values and
// turns negated.
constexpr std::array<FallLane, 4> kLanes{{
    {-500, -250, -35, -260, -150, 30, 140},
    {-175, -300, -15, -100, -225, 12, 146},
    {175, -300, 15, 100, -225, -12, 146},
    {500, -250, 35, 260, -150, -30, 140},
}};

}  // namespace

// ---- The table ---------------------------------------------------------------------------------

ContractionsTable ContractionsTable::builtIn() {
  ContractionsTable t;
  for (const auto& [c, l] : kBuiltInPairs) t.pairs.push_back({c, l});
  return t;
}

ContractionsTable ContractionsTable::load(const std::string& contentFolder) {
  ContractionsTable t;
  try {
    const auto c = core::content::loadContractions(contentFolder);
    for (const auto& p : c.pairs) {
      if (p.contraction.text.empty() || p.longForm.text.empty()) continue;
      // A second pair of the same contraction would make two asteroids right at once.
      const bool twin = std::any_of(t.pairs.begin(), t.pairs.end(), [&](const Pair& q) {
        // Equal long forms are refused too: two asteroids would read the same and just one of them
        // would be right. If "he's" comes first as "he is" and again as "he has", the first pair
        // stays and the second is dropped.
        return q.contraction == p.contraction.text || q.longForm == p.longForm.text;
      });
      if (!twin) t.pairs.push_back({p.contraction.text, p.longForm.text});
    }
    if (auto it = c.clips.find("instructions"); it != c.clips.end()) t.instructions = it->second.name();
  } catch (const core::content::ContentError& e) {
    core::logWarning(std::string("contractions: built-in pairs, ") + e.what());
    // Pairs read before the error are dropped; the built-in list replaces them whole.
    return builtIn();
  }
  // A round deals twelve distinct pairs.
  if (int(t.pairs.size()) < kContractionsDealt) return builtIn();
  return t;
}

// Serves contractions and long forms alike, so both sides of a pair get their clip names by the
// same rule.
std::string contractionClip(const std::string& text) {
  return "contractions/" + core::content::contractionClipName(text);
}

// The contraction becomes the left half and the long form the right one. It has to be used with a
// veiled style: joinInMiddle would show both texts run together as one word.
CompoundTable olderContractionsBoard(const ContractionsTable& table) {
  CompoundTable t;
  for (const auto& p : table.pairs) {
    // No joined word is spoken; each side speaks its own clip.
    t.pairs.push_back({p.contraction, p.longForm, ""});
    t.halfClips[p.contraction] = contractionClip(p.contraction);
    t.halfClips[p.longForm] = contractionClip(p.longForm);
  }
  t.instructions = table.instructions;
  return t;
}

TwoColumnStyle olderContractionsStyle() {
  TwoColumnStyle s;
  s.id = "contractions_old";
  s.background = "images/bg/chalkboard.jpg";
  s.fish = false;
  s.lessonStep = false;
  // A right pairing shows the contraction above its long form, as the two do not join into a word.
  s.veil = true;
  s.foldCase = true;
  return s;
}

// Without an engine the resources path is empty, and load falls back to the built-in pairs if
// nothing can be read there.
std::unique_ptr<GameScene> makeOlderContractionsScene() {
  auto* e = eng::Engine::currentOrNull();
  return std::make_unique<CompoundScene>(
      olderContractionsBoard(ContractionsTable::load(core::content::folderIn(e ? e->resourcesDir() : std::string()))),
      olderContractionsStyle());
}

const std::array<FallLane, 4>& contractionLanes() { return kLanes; }

eng::Color asteroidColor(int r) {
  static constexpr std::array<std::array<float, 3>, 8> kColors{{{145, 84, 61},
                                                                {255, 203, 145},
                                                                {175, 64, 23},
                                                                {214, 88, 55},
                                                                {230, 212, 84},
                                                                {220, 29, 100},
                                                                {143, 199, 221},
                                                                {190, 198, 22}}};
  // Color r belongs to asteroid picture r, so the debris matches the rock that broke. Numbers
  // outside 1 to 8 take the nearest end of the list.
  const auto& c = kColors[size_t(std::clamp(r, 1, 8) - 1)];
  return eng::Color::rgb255(c[0], c[1], c[2]);
}

std::optional<int> nearestTargetSlot(const std::array<eng::Vec2, kContractionsSlots>& centres, eng::Vec2 ground) {
  // Scans from the last slot down and stops at the first centre within reach. If slots 1 and 3 are
  // both near enough, the answer is 3, whatever their exact distances. A centre exactly
  // kContractionsNear away does not count.
  for (int k = kContractionsSlots - 1; k >= 0; --k)
    if (std::hypot(centres[size_t(k)].x - ground.x, centres[size_t(k)].y - ground.y) < kContractionsNear) return k;
  return std::nullopt;
}

// ---- The scene ---------------------------------------------------------------------------------

ContractionsScene::ContractionsScene()
    : ContractionsScene(ContractionsTable::load(core::content::folderIn([] {
        eng::Engine* e = eng::Engine::currentOrNull();
        return e ? e->resourcesDir() : std::string();
      }()))) {}

ContractionsScene::ContractionsScene(ContractionsTable table)
    : GameScene({"contractions", ExitAt::Will, ""}), table_(std::move(table)) {
  // The table may be passed in by a caller, so the minimum that load keeps is checked here as
  // well.
  if (int(table_.pairs.size()) < kContractionsDealt) table_ = ContractionsTable::builtIn();
}

eng::Vec2 ContractionsScene::groundCentre() const { return {screenMiddleX, screenBottom - kGroundLift}; }

void ContractionsScene::onShowWill() {
  // A second show would otherwise leave the old streak text on the view.
  if (streak_) streak_->object()->removeSelf();
  streak_.emplace(&view(), screenMiddleX, screenTop + kStreakDrop, kStreakSize, kStreakBorder);
}

void ContractionsScene::onShowDid() {
  // Ground and target text are made once per show and kept across rounds, so those of an earlier
  // show are removed first.
  if (ground_) ground_->removeSelf();
  if (targetText_) targetText_->removeSelf();
  const auto g = groundCentre();
  ground_ = eng::newImage(&view(), "images/contractions/ground.png", kGroundW, kGroundH);
  ground_->name = "ground";
  ground_->x = g.x;
  ground_->y = g.y;
  // Starts empty; setTarget fills it once a round has asteroids to choose from.
  targetText_ = zarn::makeCustomText("", kGameFont, kTargetSize, kTargetBorder);
  targetText_->name = "targetText";
  targetText_->x = g.x;
  targetText_->y = g.y;
  view().insert(targetText_);
  say({table_.instructions});
}

// The instructions start in onShowDid, and the first round waits 4600 so that it does not begin on
// top of them.
void ContractionsScene::startPlay() {
  after(kFirstRoundMs, [this] { nextGame(); });
}

void ContractionsScene::clearAsteroid(Asteroid& a) {
  auto& tw = engine().tweens();
  // The falls are stopped before their objects are removed, because a fall that completes would
  // lose the round. Image and text have separate tweens, and both must go.
  tw.cancel(a.fall);
  tw.cancel(a.textFall);
  if (a.image) a.image->removeSelf();
  if (a.text) a.text->removeSelf();
  // Leaves the slot empty, so probe and tapAsteroid pass it over until launch fills it again.
  // Clearing an empty slot is allowed, and startRound does so in the first round.
  a = Asteroid{};
}

void ContractionsScene::targetHome() {
  const auto g = groundCentre();
  // A flight or fade still running would go on changing the position or alpha set below.
  engine().tweens().cancelAll(targetText_.get());
  targetText_->x = g.x;
  targetText_->y = g.y;
  targetText_->alpha = 1;
  // endFalls hides the target at the end of a round, so it has to be shown again here.
  targetText_->isVisible = true;
  targetText_->toFront();
}

void ContractionsScene::startRound() {
  if (!sceneActive()) return;
  round.clear();
  for (auto& a : asteroids_) clearAsteroid(a);
  // launch uses dealt_ as its index into the shuffled pairs, so it must be zero before the first
  // slot is filled.
  dealt_ = 0;
  lost_ = false;
  won_ = false;
  roundLocked = false;
  targetHome();

  zarn::shuffle(table_.pairs, random());
  // A slot keeps its lane for the whole round: a replacement falls where the asteroid before it
  // did.
  zarn::shuffle(lanes_, random());
  for (int k = 0; k < kContractionsSlots; ++k) launch(k);
  // The target is chosen after all launches, since it takes its contraction from a filled slot.
  // The range counts from 1 and the slots from 0.
  setTarget(random().range(1, kContractionsSlots) - 1);
}

void ContractionsScene::launch(int slot) {
  // Also stops when the table runs out, which leaves the slot as it was.
  if (!sceneActive() || dealt_ >= int(table_.pairs.size())) return;
  Asteroid& a = asteroids_[size_t(slot)];
  const FallLane& lane = kLanes[size_t(lanes_[size_t(slot)])];
  a.pair = table_.pairs[size_t(dealt_)];
  // Kept in the slot because the explosion later needs the same number for its debris color.
  a.picture = random().range(1, 8);
  a.image = eng::newImage(&view(), "images/contractions/asteroid" + std::to_string(a.picture) + ".png",
                          kAsteroidSide, kAsteroidSide);
  a.image->name = "asteroid";
  a.image->field("longForm") = a.pair.longForm;
  a.image->x = screenMiddleX + lane.startX;
  a.image->y = screenMiddleY + lane.startY;
  a.image->rotation = lane.turn;
  // Just the picture spins. The long form is a separate object that moves beside it and stays
  // upright.
  zarn::keepSpinning(a.image, &scope());

  a.text = zarn::makeCustomText(a.pair.longForm, kGameFont, kLongSize, kLongBorder);
  a.text->name = "longForm";
  a.text->x = a.image->x + lane.textX;
  a.text->y = a.image->y + lane.textY;
  // At the end of its fall a long form keeps to its own side of the ground's centre, so the two
  // near lanes' texts never run together.
  const float room = 2 * (std::abs(lane.endX + lane.textX) - kLongGap);
  if (a.text->width() > room) a.text->xScale = a.text->yScale = room / a.text->width();
  view().insert(a.text);

  const auto g = groundCentre();
  eng::Tween fall;
  fall.x = g.x + lane.endX;
  fall.y = g.y + lane.endY;
  fall.time = kFallMs;
  // Just the asteroid's own tween reports the landing; the text falls beside it without a
  // completion, so one landing is reported once.
  fall.onComplete = [this](eng::DisplayObject&) {
    if (sceneActive()) loseRound();
  };
  a.fall = tweenTo(a.image, fall);
  eng::Tween textFall;
  // The same offset at start and end and the same duration keep the text at a fixed distance from
  // its asteroid all the way down.
  textFall.x = *fall.x + lane.textX;
  textFall.y = *fall.y + lane.textY;
  textFall.time = kFallMs;
  a.textFall = tweenTo(a.text, textFall);

  // Used for comparison and never dereferenced. A slot is refilled during the round, so a late
  // touch on the old picture must not count as a tap on the new asteroid.
  const eng::DisplayObject* mine = a.image.get();
  listen(*a.image, [this, slot, mine](const eng::TouchEvent& e) {
    if (e.phase == eng::Phase::Ended && asteroids_[size_t(slot)].image.get() == mine) tapAsteroid(slot);
    return true;
  });
  // Raised last, because the pair above was read at the old value.
  ++dealt_;
}

// The slot must hold a launched asteroid, or the target would be an empty text.
void ContractionsScene::setTarget(int slot) {
  target_ = slot;
  const auto& c = asteroids_[size_t(slot)].pair.contraction;
  zarn::setCustomText(targetText_, c);
  say({contractionClip(c)});
}

void ContractionsScene::tapAsteroid(int slot) {
  if (roundLocked || !playing() || lost_ || won_) return;
  Asteroid& a = asteroids_[size_t(slot)];
  // A hit asteroid is hidden before its slot is cleared, so a filled slot alone does not mean it
  // can be tapped.
  if (!a.image || !a.image->isVisible) return;
  a.image->toFront();
  a.text->toFront();
  // Compares the contractions, not the slot numbers; load lets no contraction in twice, so for its
  // tables the two come to the same.
  if (a.pair.contraction == asteroids_[size_t(target_)].pair.contraction)
    rightHit(slot);
  else
    wrongHit();
}

void ContractionsScene::rightHit(int slot) {
  roundLocked = true;
  auto& tw = engine().tweens();
  // All falls stop, the tapped one included, so the goal of the flight stands still and no
  // asteroid can land while the answer plays.
  for (auto& a : asteroids_) {
    tw.pause(a.fall);
    tw.pause(a.textFall);
  }
  const Asteroid& a = asteroids_[size_t(slot)];
  targetText_->toFront();
  eng::Tween fly;
  fly.x = a.text->x;
  fly.y = a.text->y - kTargetAbove;
  fly.time = kFlyMs;
  fly.ease = eng::Ease::OutQuad;
  // The lock set above stays on through the flight and through arrived, until the next target is
  // set.
  fly.onComplete = [this, slot](eng::DisplayObject&) {
    if (sceneActive()) arrived(slot);
  };
  tweenTo(targetText_, fly);
}

void ContractionsScene::arrived(int slot) {
  Asteroid& a = asteroids_[size_t(slot)];
  streak_->inc();
  recordAnswer(true);
  // Worked out now, while the slot still holds this pair.
  const std::string longClip = contractionClip(a.pair.longForm);
  after(kLongClipAt, [this, longClip] { say({longClip}); });
  explode(a.image->x, a.image->y, asteroidColor(a.picture));
  playEffect("explode");
  // The picture goes at once, but its text stays up to be read and heard. The slot itself is
  // cleared later.
  a.image->isVisible = false;
  // Held weakly, since the text may have been removed before the fade starts.
  eng::Weak<zarn::StyledText> text = a.text;
  after(kFadeAt, [this, text] {
    eng::Tween out;
    out.alpha = 0;
    out.time = kFadeMs;
    if (auto t = text.lock()) tweenTo(t, out);
    tweenTo(targetText_, out);
  });
  after(kNextAt, [this, slot] {
    // The win comes at the first right hit after the last deal, not when the board is empty.
    // Starting with four asteroids, eight refills bring dealt_ to twelve, and the ninth right hit
    // wins.
    if (dealt_ >= kContractionsDealt) {
      winRound();
      return;
    }
    clearAsteroid(asteroids_[size_t(slot)]);
    launch(slot);
    auto& tw = engine().tweens();
    for (int k = 0; k < kContractionsSlots; ++k) {
      // The refilled slot has fresh tweens that are already running; the other slots are still
      // paused from rightHit.
      if (k == slot) continue;
      tw.resume(asteroids_[size_t(k)].fall);
      tw.resume(asteroids_[size_t(k)].textFall);
    }
    // Must come before setTarget, because the target text has faded to nothing beside the long
    // form.
    targetHome();
    const auto g = groundCentre();
    std::array<eng::Vec2, kContractionsSlots> centres{};
    for (size_t k = 0; k < centres.size(); ++k)
      if (const auto& im = asteroids_[k].image) centres[k] = {im->x, im->y};
    // An asteroid close to the ground becomes the target, so the child gets a chance to stop it
    // before it lands; otherwise any slot may be drawn. The argument of value_or is evaluated
    // either way, so a random number is used up even when a near slot is found.
    setTarget(nearestTargetSlot(centres, g).value_or(random().range(1, kContractionsSlots) - 1));
    roundLocked = false;
  });
}

// Sets no lock and pauses nothing: the asteroids keep falling and another tap is possible at once.
void ContractionsScene::wrongHit() {
  streak_->reset();
  recordAnswer(false);
  playEffect("spring");
  zarn::playTryAgain();
}

// Hides the objects and keeps them in their slots; clearAsteroid removes them when the next round
// starts.
void ContractionsScene::endFalls() {
  auto& tw = engine().tweens();
  for (auto& a : asteroids_) {
    tw.cancel(a.fall);
    tw.cancel(a.textFall);
    if (a.image) a.image->isVisible = false;
    if (a.text) a.text->isVisible = false;
  }
  targetText_->isVisible = false;
}

void ContractionsScene::loseRound() {
  // Several asteroids can land almost together, and just the first landing may lose the round.
  if (lost_ || won_) return;
  lost_ = true;
  roundLocked = true;
  // Has to run before endFalls, which hides the pictures that this test looks at.
  for (auto& a : asteroids_)
    if (a.image && a.image->isVisible) explode(a.image->x, a.image->y, asteroidColor(a.picture));
  endFalls();
  playEffect("explode");
  streak_->reset();
  after(kTryAgainAt, [this] {
    say({"general/tryagain"});
    auto c = round.add(slideText(&view(), &scope(), "Try Again!", kCaptionSize, kCaptionBorder, screenMiddleX,
                                 screenTop - 120, screenMiddleY - 60, kTryAgainMs));
    c->name = "tryAgainCaption";
  });
  after(kLostNextMs, [this] { nextGame(); });
}

void ContractionsScene::winRound() {
  won_ = true;
  roundLocked = true;
  // Asteroids are still falling at a win, and a landing must not follow it.
  endFalls();
  const std::string caption = zarn::playCongrats();
  auto c = round.add(slideText(&view(), &scope(), caption, kCaptionSize, kCaptionBorder, screenMiddleX,
                               screenTop - 200, screenMiddleY, kCongratsMs));
  c->name = "congratsCaption";
  award(2);
  zarn::doWinEffects(&view(), &scope());
  after(kWonNextMs, [this] { nextGame(); });
}

void ContractionsScene::explode(float x, float y, eng::Color color) {
  auto burst = eng::newImage(&view(), "images/contractions/explode.png", kExplodeSide, kExplodeSide);
  burst->name = "explosion";
  burst->x = x;
  burst->y = y;
  // The burst is drawn at 450 and grows from 45 to about 293 before it shrinks away.
  burst->xScale = burst->yScale = 0.1f;
  eng::Tween grow;
  grow.xScale = grow.yScale = 0.65f;
  grow.time = 300;
  grow.ease = eng::Ease::OutBack;
  eng::Weak<eng::Image> weak = burst;
  grow.onComplete = [this, weak](eng::DisplayObject&) {
    auto b = weak.lock();
    // The grow tween may end after the picture or the scene has gone, and then no second tween is
    // started.
    if (!b || !sceneActive()) return;
    eng::Tween out;
    out.alpha = 0;
    out.xScale = out.yScale = 0.01f;
    out.time = 200;
    out.onComplete = [](eng::DisplayObject& o) { o.removeSelf(); };
    tweenTo(b, out);
  };
  tweenTo(burst, grow);

  auto& rnd = random();
  for (int i = 0; i < kDebris; ++i) {
    const float r = float(rnd.range(8, 16));
    auto bit = eng::newCircle(&view(), x, y, r);
    bit->name = "debris";
    bit->setFillColor(color);
    eng::BodyDef d;
    d.density = 1;
    d.friction = 0.3f;
    d.bounce = 0.2f;
    d.shape = eng::CircleShape{r};
    d.category = 4;
    // By the usual filter rule the bits pass through one another, since their own category 4 is
    // not in the mask.
    d.mask = 8;
    // A bit that gets no body stays where it is and still shrinks away below.
    if (auto* body = engine().physics().addBody(bit, d))
      body->setVelocity(float(rnd.range(-400, 400)), float(rnd.range(-400, 400)));
    eng::Tween shrink;
    shrink.xScale = shrink.yScale = 0.01f;
    shrink.delay = 500;
    shrink.time = 1800;
    // Bits are not added to `round`, so this completion is what removes them, 2300 after the
    // explosion.
    shrink.onComplete = [](eng::DisplayObject& o) { o.removeSelf(); };
    tweenTo(bit, shrink);
  }
}

std::vector<ProbeItem> ContractionsScene::probe() const {
  std::vector<ProbeItem> out;
  // The same conditions under which tapAsteroid ignores a tap, so nothing is offered that could
  // not be tapped.
  if (roundLocked || lost_ || won_) return out;
  for (int k = 0; k < kContractionsSlots; ++k) {
    const Asteroid& a = asteroids_[size_t(k)];
    if (a.image && a.image->isVisible)
      out.push_back({"asteroid", a.image, double(k), a.pair.contraction == asteroids_[size_t(target_)].pair.contraction});
  }
  return out;
}

}  // namespace pellux::games
