/*
 * Runs the photosynthesis game: a narrated slide intro that can be skipped, then a five-step cycle
 * of grow, label, question, missing-part and question rounds. PhotoTable turns the content folder
 * into plain lists, and the scene picks clips, pictures and right answers from them. startRound
 * clears the last round, builds the next and leaves the rest to touch handlers and timers, which
 * end in quietWin or praiseWin; both award a point and later call nextGame. roundLocked is the
 * shared gate: handlers ignore play while it is set, a win sets it, and clearRound opens it again.
 */
#include "games/science/photosynth.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/content.h"
#include "core/hooks.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "engine/anim/tweens.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/input/input.h"
#include "games/base/label_drag.h"
#include "games/base/play_kit.h"
#include "games/science/geography.h"
#include "kit/effects.h"
#include "kit/particles.h"
#include "kit/utilities.h"
#include "kit/voices.h"

namespace pellux::games {
namespace {

constexpr eng::Ms kFadeMs = 600, kItemFadeMs = 300, kGrowMs = 600, kDriftMs = 9000, kSpawnEvery = 3000,
                  kStepMs = 2500, kStartedDelay = 700, kBigWinDelay = 3000, kBubbleMs = 3500, kDefDelay = 200,
                  kUnlockMs = 10, kMissingWait = 7500, kQuietNext = 1500, kLabelNext = 2500, kMoveMs = 300;
constexpr int kStars = 15, kBubbles = 10;
constexpr float kItemSize = 220, kDiagramSize = 700, kLabelW = 244, kLabelH = 74, kLabelScale = 0.85f;
constexpr float kTextButtonW = 480 / 1.75f, kTextButtonH = 155 / 1.75f;
const eng::Color kSky = eng::Color::rgb255(136, 223, 255);

eng::Engine& engine() { return eng::Engine::current(); }

// The caller fills in the target fields. The default OutBack runs a little past its target before
// it settles, which suits moves and growth; the alpha fades in the scene pass another ease so that
// alpha stays between 0 and 1.
eng::Tween tween(eng::Ms ms, eng::Ease ease = eng::Ease::OutBack) {
  eng::Tween t;
  t.time = ms;
  t.ease = ease;
  return t;
}

}  // namespace

// ---- The table -----------------------------------------------------------------------------------

PhotoTable PhotoTable::load(const std::string& contentFolder) {
  PhotoTable t;
  try {
    const auto p = core::content::loadPhoto(contentFolder);
    for (const auto& x : p.parts)
      t.parts.push_back({x.key, x.caption, x.label, {float(x.dx), float(x.dy)}, x.name.name(), x.definition.name(),
                         x.missing.name(), x.missingPicture});
    for (const auto& x : p.items) t.items.push_back({x.item, x.picture, x.feeds});
    for (const auto& q : p.questions) {
      Question v{q.id, q.kind == "img", q.text, q.question.name(), q.answer.name(), {}};
      for (const auto& a : q.answers) v.answers.push_back({a.text, a.picture});
      t.questions.push_back(std::move(v));
    }
    // A slide's time is held between 0 and 60000 ms: 75000 becomes 60000 and -5 becomes 0.
    for (const auto& s : p.slides) t.slides.push_back({s.picture, eng::Ms(std::clamp(s.ms, 0, 60000)), float(s.offset)});
    for (const auto& [k, c] : p.clips) t.clips_.push_back({k, c.name()});
    // Has to follow the loop above, because clip() searches the clips_ that it fills.
    t.introClip = t.clip("intro");
  } catch (const core::content::ContentError& e) {
    core::logWarning(std::string("photosynth: no content, ") + e.what());
    return {};
  }
  if (!t.usable()) core::logWarning("photosynth: the content cannot fill every round");
  return t;
}

// A key without an entry still yields a name: "short" would give "photo/short". If a key is listed
// twice, the first entry wins.
std::string PhotoTable::clip(const std::string& key) const {
  for (const auto& [k, name] : clips_)
    if (k == key) return name;
  return "photo/" + key;
}

const PhotoTable::Part* PhotoTable::part(const std::string& key) const {
  for (const auto& p : parts)
    if (p.key == key) return &p;
  return nullptr;
}

const PhotoTable::Part* PhotoTable::byLabel(const std::string& label) const {
  for (const auto& p : parts)
    if (p.label == label) return &p;
  return nullptr;
}

// Five parts give the label round its five labels and the missing-part round four different
// captions. Without a feeding item a grow round could never be won, and without a question
// buildQuestion would have nothing to show.
bool PhotoTable::usable() const {
  const bool feeds = std::any_of(items.begin(), items.end(), [](const Item& i) { return i.feeds; });
  return parts.size() >= 5 && !questions.empty() && !items.empty() && feeds;
}

// Positions run from 1 to 5; 3 and 5 fall to the default, so a question follows the label round
// and another follows the missing-part round.
PhotoRound photoRoundAt(int cyclePosition) {
  switch (cyclePosition) {
    case 1: return PhotoRound::Grow;
    case 2: return PhotoRound::Label;
    case 4: return PhotoRound::Missing;
    default: return PhotoRound::Question;
  }
}

// Counted from the drop of the last label, not from the start of its definition, which comes
// kDefDelay later. For "Sunlight" the definition starts at 200 ms, praise comes at 4000 and
// nextGame is called at 4000 + 2500 = 6500. The match is on the label's exact text.
eng::Ms lastLabelWait(const std::string& label) {
  if (label == "Sunlight") return 4000;
  if (label == "Water") return 5000;
  return 6000;
}

// Counted from the start of the answer clip; tapChoice starts that clip 200 ms after the tap, so
// question 1 is won 7200 ms after it and question 2 after 6200.
eng::Ms answerWait(int id) { return id == 1 || id == 6 ? 7000 : 6000; }

// buildGrow draws the picture 628 / 3 high, so half of that, 628 / 6 or about 105 units, puts its
// lower edge on the bottom of the screen. The two numbers must change together.
eng::Vec2 chloroplastPlace() { return {screenMiddleX, screenBottom - 628 / 6.f}; }
eng::Vec2 diagramCentre() { return {screenMiddleX, screenMiddleY - 100}; }
// The lanes lie 160 units apart, at 300 and 140 above the middle and 20 below it, while the items
// are 220 high, so pictures in neighbouring lanes can overlap.
float growLaneY(int lane) { return screenMiddleY + (lane == 0 ? -300.f : lane == 1 ? -140.f : 20.f); }
// The height must match the one slideStep draws with: the upper edge then lies 50 units above the
// top of the screen. The slide's own offset counts on extra-wide screens only.
eng::Vec2 slidePlace(float offset) {
  const float h = bg_sizes.h / 1.25f;
  return {screenMiddleX, screenTop - 50 + h / 2 + (extraWideScreen ? offset : 0)};
}

// ---- The scene -----------------------------------------------------------------------------------

PhotosynthScene::PhotosynthScene() : GameScene({"photosynth", ExitAt::Did, "images/bg/vines.jpg"}) {
  // The table is loaded here, so onCreate already has the clip names and the number of questions.
  eng::Engine* e = eng::Engine::currentOrNull();
  table_ = PhotoTable::load(core::content::folderIn(e ? e->resourcesDir() : std::string()));
}

PhotosynthScene::~PhotosynthScene() { defClips_.release(); }

// Counts since the last growth step, not for the whole round, as growStep sets them back to 0. An
// unknown kind gives 0.
int PhotosynthScene::fed(const std::string& kind) const {
  return kind == "sunlight" ? fedSun_ : kind == "water" ? fedWater_ : kind == "co" ? fedCo_ : 0;
}

// questionIndex_ counts from 1 through questionOrder_, whose entries are positions in
// table_.questions. With the order {2, 0, 1}, index 1 gives questions[2]. An index outside the
// order gives null.
const PhotoTable::Question* PhotosynthScene::asked() const {
  if (questionIndex_ < 1 || questionIndex_ > int(questionOrder_.size())) return nullptr;
  return &table_.questions[size_t(questionOrder_[size_t(questionIndex_ - 1)])];
}

// Each part has two clips, one under its key for the label round and one under key + "_missing"
// for the missing-part round; dropLabel and tapChoice rebuild these same names. The questions are
// shuffled once here, and buildQuestion then walks that order.
void PhotosynthScene::onCreate() {
  defClips_.load("intro", zarn::voiceFile(table_.introClip));
  for (const auto& p : table_.parts) {
    defClips_.load(p.key, zarn::voiceFile(p.defClip));
    defClips_.load(p.key + "_missing", zarn::voiceFile(p.missingClip));
  }
  questionOrder_.resize(table_.questions.size());
  std::iota(questionOrder_.begin(), questionOrder_.end(), 0);
  zarn::shuffle(questionOrder_, random());
}

// Keeps the screen black until the first slide stands in place; slideStep removes it then, or
// endIntro if it is still there.
void PhotosynthScene::onShowWill() {
  cover_ = eng::newRect(&view(), screenMiddleX, screenMiddleY, screenWidth + 100, screenHeight + 200);
  cover_->setFillColor({0, 0, 0, 1});
  cover_->name = "blackCover";
}

void PhotosynthScene::onShowDid() { firstGrow_ = true; }

void PhotosynthScene::onHideDid() { defClips_.release(); }

// ---- The intro -----------------------------------------------------------------------------------

void PhotosynthScene::startPlay() {
  intro_ = eng::newGroup(&view());
  intro_->name = "photoIntro";
  skip_ = introSkipButton(intro_.get(), [this] { endIntro(); });
  skip_->name = "skipButton";
  slide_ = 0;
  slideStep();
  defClips_.play("intro");
}

// Shows one slide and sets a timer for the next. With three slides, the calls at slide_ 0, 1 and 2
// show pictures and the fourth, at 3, ends the intro. Earlier slides stay in the group, so each
// new one fades in over the last and not over an empty screen.
void PhotosynthScene::slideStep() {
  if (!sceneActive() || !intro_) return;
  if (slide_ >= table_.slides.size()) {
    endIntro();
    return;
  }
  const auto& s = table_.slides[slide_];
  auto pic = eng::newImage(intro_.get(), s.picture, bg_sizes.w / 1.25f, bg_sizes.h / 1.25f);
  const auto at = slidePlace(s.offset);
  pic->x = at.x;
  pic->y = at.y;
  pic->name = "introSlide";
  if (slide_ == 0) {
    if (cover_) cover_->removeSelf();
    cover_.reset();
  } else {
    pic->alpha = 0;
    auto fade = tween(kFadeMs, eng::Ease::Linear);
    fade.alpha = 1;
    tweenTo(pic, fade);
  }
  // The new slide was added above the Skip button and would otherwise cover it.
  skip_->toFront();
  ++slide_;
  slideTimer_ = after(s.ms, [this] { slideStep(); });
}

// Reached both from the Skip button and from the last slide's timer. The check on intro_ lets only
// the first call through, so nextGame is not called twice.
void PhotosynthScene::endIntro() {
  if (!intro_) return;
  defClips_.stop();
  cancelTimer(slideTimer_);
  slideTimer_ = 0;
  // The group goes at the next step: the Skip button that called us is one of its children.
  auto group = intro_;
  intro_.reset();
  skip_.reset();
  group->removeSelf();
  if (cover_) cover_->removeSelf();
  cover_.reset();
  nextGame();
}

// ---- Rounds --------------------------------------------------------------------------------------

void PhotosynthScene::clearRound() {
  if (spawnTimer_) cancelTimer(spawnTimer_);
  spawnTimer_ = 0;
  // A finger may still hold an item when the round ends. Its focus has to be given back while
  // items_ still knows the touch id, before the lists are emptied.
  for (const auto& i : items_)
    if (i.touch) engine().input().setFocus(nullptr, i.touch);
  round.clear();
  items_.clear();
  labels_.clear();
  choices_.clear();
  roundBg_.reset();
  chloroplast_.reset();
  diagram_.reset();
  // tapChoice tells a missing-part round from a question round by this string, so a leftover key
  // would send the next question down the wrong path.
  missing_.clear();
  placedCount_ = 0;
  roundLocked = false;
}

void PhotosynthScene::startRound() {
  if (!sceneActive() || !table_.usable()) return;
  clearRound();
  // Steps 1, 2, 3, 4, 5 and back to 1: 5 % 5 + 1 = 1.
  cyclePosition_ = cyclePosition_ % 5 + 1;
  switch (photoRoundAt(cyclePosition_)) {
    case PhotoRound::Grow: buildGrow(); break;
    case PhotoRound::Label: buildLabels(); break;
    case PhotoRound::Question: buildQuestion(); break;
    case PhotoRound::Missing: buildMissing(); break;
  }
}

// Larger than the screen by 50 units on each side and 100 above and below, so no edge shows. It
// has to be made before the round's other objects, which are drawn over it.
eng::Ref<eng::Rect> PhotosynthScene::skyPanel() {
  auto r = round.add(eng::newRect(&view(), screenMiddleX, screenMiddleY, screenWidth + 100, screenHeight + 200));
  r->setFillColor(kSky);
  r->name = "skyPanel";
  return r;
}

// ---- Grow round ----------------------------------------------------------------------------------

void PhotosynthScene::buildGrow() {
  // The long instructions are spoken in the first grow round after the scene is shown, the short
  // ones from then on.
  say({table_.clip(firstGrow_ ? "long" : "short")});
  firstGrow_ = false;
  fedSun_ = fedWater_ = fedCo_ = 0;
  growSteps_ = 0;
  roundBg_ = round.add(eng::newImage(&view(), "images/bg/leaf.jpg", bg_sizes.w / 1.25f, bg_sizes.h / 1.25f));
  roundBg_->x = screenMiddleX;
  roundBg_->y = screenMiddleY;
  roundBg_->setFillColor(kSky);
  roundBg_->name = "leafBackground";
  const auto at = chloroplastPlace();
  chloroplast_ = round.add(eng::newImage(&view(), "images/photo/chloroplast.png", 1094 / 3.f, 628 / 3.f));
  chloroplast_->x = at.x;
  chloroplast_->y = at.y;
  chloroplast_->name = "chloroplast";
  // Comes last because the first three items enter at once, and should be drawn over the
  // background and the chloroplast.
  spawnTick();
}

// Sends one item into each lane and sets itself up again. The timer that called it has fired, so
// its id is dropped first. Once the round is locked it returns without a new timer, and the chain
// ends.
void PhotosynthScene::spawnTick() {
  spawnTimer_ = 0;
  if (!sceneActive() || roundLocked) return;
  for (int lane = 0; lane < 3; ++lane) spawnItem(lane);
  spawnTimer_ = after(kSpawnEvery, [this] { spawnTick(); });
}

// Kinds are drawn independently, so the same one may come several times running. Items start and
// finish 200 units beyond the edge, where a 220-wide picture, reaching 110 from its centre, is out
// of sight. A crossing takes 9000 ms and a new item comes every 3000, so a lane holds about three
// at a time.
void PhotosynthScene::spawnItem(int lane) {
  const auto& kind = table_.items[size_t(random().range(1, int(table_.items.size())) - 1)];
  const bool rightward = lane != 1;
  GrowItem it;
  it.what = kind.item;
  it.image = round.add(eng::newImage(&view(), kind.picture, kItemSize, kItemSize));
  it.image->x = rightward ? screenLeft - 200 : screenRight + 200;
  it.image->y = growLaneY(lane);
  it.image->name = "growItem";
  it.image->field("what") = kind.item;
  auto drift = tween(kDriftMs, eng::Ease::Linear);
  drift.x = rightward ? screenRight + 200 : screenLeft - 200;
  // Only the picture goes. The entry stays in items_ so that the positions held by the other
  // items' handlers keep their meaning.
  drift.onComplete = [](eng::DisplayObject& o) { o.removeSelf(); };
  tweenTo(it.image, drift);
  zarn::rock(it.image, 5, 1000, &scope());
  const size_t k = items_.size();
  items_.push_back(std::move(it));
  // The handler keeps a position and not a reference, since later push_back calls may move the
  // entries of items_ in memory.
  listen(*items_[k].image, [this, k](const eng::TouchEvent& e) {
    if (k >= items_.size()) return true;
    auto& i = items_[k];
    auto& input = engine().input();
    const bool release = (e.phase == eng::Phase::Ended || e.phase == eng::Phase::Cancelled) && e.id == i.touch;
    if (roundLocked || !playing() || i.placed) {
      // A drag that the win overtook lets go of its touch, unjudged.
      if (release) {
        input.setFocus(nullptr, e.id);
        i.touch = 0;
      }
      return true;
    }
    switch (e.phase) {
      case eng::Phase::Began:
        // The first finger owns the item; a second one is swallowed and cannot take it over.
        if (i.touch) return true;
        // Otherwise the drift would go on pulling against the finger and take the picture away at
        // its end.
        engine().tweens().cancelAll(i.image.get());
        i.touch = e.id;
        // Remembers where the picture was gripped, so it does not jump to the finger: gripped at
        // 510 with its centre at 500, it keeps 10, and a move to 600 puts the centre at 590.
        i.grab = {e.x - i.image->x, e.y - i.image->y};
        input.setFocus(i.image.get(), e.id);
        playEffect("click");
        i.image->toFront();
        return true;
      case eng::Phase::Moved:
        if (e.id != i.touch) return true;
        i.image->x = e.x - i.grab.x;
        i.image->y = e.y - i.grab.y;
        return true;
      case eng::Phase::Ended:
      // A touch that the system cancels is judged where the item lies, just like a lifted finger.
      case eng::Phase::Cancelled:
        if (e.id != i.touch) return true;
        input.setFocus(nullptr, e.id);
        i.touch = 0;
        dropItem(k);
        return true;
    }
    return true;
  });
}

// Judges an item once, since placed makes the handler ignore it from here on. A feeding item
// counts when its centre is nearer than kFeedRadius to the chloroplast's. Outside that it springs
// and is recorded as wrong; an item that does not feed is wrong wherever it is dropped. In each
// case the picture fades away.
void PhotosynthScene::dropItem(size_t index) {
  auto& i = items_[index];
  i.placed = true;
  const auto* kind = [&]() -> const PhotoTable::Item* {
    for (const auto& x : table_.items)
      if (x.item == i.what) return &x;
    return nullptr;
  }();
  const bool feeds = kind && kind->feeds;
  const float d = zarn::distanceBetween(i.image->x, i.image->y, chloroplast_->x, chloroplast_->y);
  const bool caught = feeds && d < kFeedRadius;
  if (caught) {
    say({table_.clip(i.what == "co" ? "co2_fun" : i.what + "_fun")});
    if (i.what == "sunlight") ++fedSun_;
    else if (i.what == "water") ++fedWater_;
    else ++fedCo_;
  } else if (feeds) {
    playEffect("spring");
  } else {
    say({table_.clip(random().range(1, 2) == 1 ? "oops1" : "oops2")});
  }
  recordAnswer(caught);
  auto fade = tween(kItemFadeMs, eng::Ease::Linear);
  fade.alpha = 0;
  fade.onComplete = [](eng::DisplayObject& o) { o.removeSelf(); };
  tweenTo(i.image, fade);
  // The third step grows the plant for good; later full sets change nothing more.
  if (caught && fedSun_ > 0 && fedWater_ > 0 && fedCo_ > 0 && growSteps_ < 3) {
    // The limit of three also matters for the win: play stays open for 3000 ms after the third
    // step, and another full set in that time would otherwise start a second win.
    ++growSteps_;
    growStep(growSteps_ == 3);
  }
}

void PhotosynthScene::growStep(bool big) {
  if (!sceneActive()) return;
  // Surplus is not carried over: after sunlight, sunlight, water and co, the second sunlight is
  // lost and the next step needs all three again.
  fedSun_ = fedWater_ = fedCo_ = 0;
  auto grow = [this](const eng::Ref<eng::Image>& o, float by) {
    auto t = tween(kStepMs, eng::Ease::InQuad);
    // The growth is added to the scale of the moment. From 1, with each step run to its end, the
    // background reaches 1.05, 1.1 and 1.35 and the chloroplast 1.1, 1.2 and 1.7.
    t.xScale = t.yScale = o->xScale + by;
    tweenTo(o, t);
  };
  grow(roundBg_, big ? 0.25f : 0.05f);
  grow(chloroplast_, big ? 0.5f : 0.1f);
  if (big) {
    after(kStartedDelay, [this] { say({table_.clip("started")}); });
    after(kBigWinDelay, [this] { quietWin(); });
  }
  const eng::Vec2 c{chloroplast_->x, chloroplast_->y};
  for (int b = 0; b < kBubbles; ++b) {
    auto bubble = round.add(eng::newImage(&view(), "images/photo/o2.png", 75, 75));
    bubble->x = c.x + float(random().range(-120, 120));
    bubble->y = c.y + float(random().range(-50, 50));
    bubble->name = "oxygenBubble";
    zarn::rock(bubble, 5, 1000, &scope());
    auto rise = tween(kBubbleMs, eng::Ease::InQuad);
    rise.y = screenTop;
    rise.alpha = 0;
    // Staggers the bubbles; the slowest is gone after at most 1000 + 3500 = 4500 ms.
    rise.delay = random().range(0, 1000);
    rise.onComplete = [](eng::DisplayObject& o) { o.removeSelf(); };
    tweenTo(bubble, rise);
  }
  // The bubbles were added later and lie above the chloroplast; this makes them rise from behind
  // it.
  chloroplast_->toFront();
  zarn::playBonusSound();
  zarn::createParticles(nullptr, "star", "", kStars, c.x, c.y);
}

// ---- Label round ---------------------------------------------------------------------------------

void PhotosynthScene::buildLabels() {
  skyPanel();
  const auto c = diagramCentre();
  diagram_ = round.add(eng::newImage(&view(), "images/photo/label.png", kDiagramSize, kDiagramSize));
  diagram_->x = c.x;
  diagram_->y = c.y;
  diagram_->name = "diagram";
  say({table_.clip("draglabels")});
  std::vector<std::string> names;
  for (const auto& p : table_.parts) names.push_back(p.label);
  zarn::shuffle(names, random());
  // Five places, so at most five labels take part even if the table has more parts. At scale 0.85
  // a label is about 207 wide, which leaves some 33 units between neighbours 240 apart. Names and
  // places are shuffled separately.
  std::vector<float> xs = {-480, -240, 0, 240, 480};
  zarn::shuffle(xs, random());
  for (size_t k = 0; k < names.size() && k < xs.size(); ++k) {
    const auto* part = table_.byLabel(names[k]);
    DragLabel d;
    d.what = names[k];
    // The part's goal is an offset from the centre of the diagram, so the boxes follow if
    // diagramCentre changes. All goal boxes are made in this loop, before any label, so the labels
    // are drawn above them.
    d.goal = round.add(makeGoalBox(&view(), c.x + (part ? part->goal.x : 0), c.y + (part ? part->goal.y : 0), kLabelW, kLabelH));
    d.goal->field("what") = d.what;
    d.origX = screenMiddleX + xs[k];
    d.origY = screenBottom - 90;
    labels_.push_back(std::move(d));
  }
  for (size_t k = 0; k < labels_.size(); ++k) {
    auto& l = labels_[k];
    l.label = round.add(makeLabelBox(&view(), l.what, kLabelW, kLabelH, l.what == "Carbon Dioxide" ? 31 : 36, &l.word));
    l.label->x = l.origX;
    l.label->y = l.origY;
    l.label->name = "photoLabel";
    l.label->field("what") = l.what;
    for (const eng::Ref<eng::DisplayObject>& o : {eng::Ref<eng::DisplayObject>(l.label), eng::Ref<eng::DisplayObject>(l.goal)}) {
      o->xScale = o->yScale = 0.01f;
      auto g = tween(kGrowMs);
      g.xScale = g.yScale = kLabelScale;
      tweenTo(o, g);
    }
    // Speaks the name when a label is touched and returns false, leaving the touch itself to the
    // drag set up below.
    listen(*l.label, [this, k](const eng::TouchEvent& e) {
      if (e.phase != eng::Phase::Began || k >= labels_.size() || roundLocked || !playing() || labels_[k].placed)
        return false;
      auto& x = labels_[k];
      defClips_.stop();
      // The touch may come while the label is still growing. Stopping the tween freezes it
      // half-way, so its home place and full scale have to be set by hand.
      engine().tweens().cancelAll(x.label.get());
      x.label->x = x.origX;
      x.label->y = x.origY;
      x.label->xScale = x.label->yScale = kLabelScale;
      const auto* part = table_.byLabel(x.what);
      say({part ? part->nameClip : "photo/" + lowerKey(x.what)});
      return false;
    });
    auto rules = labelRules(*this, labels_, k, kPhotoHomeRadius);
    // Narrows the drop targets to the label's own goal box.
    rules.targets = ownGoal(labels_, k, kPhotoGoalRadius);
    rules.onDrop = [this, k](eng::DisplayObject& o, const DropVerdict& v) { dropLabel(k, o, v); };
    makeDraggable(*this, l.label, std::move(rules));
  }
}

// Goes on only for a drop that judgedDrop accepts. The label is then fixed on its goal, and its
// definition follows. The lock lasts 10 ms after an ordinary label but stays on after the last
// one, until clearRound.
void PhotosynthScene::dropLabel(size_t index, eng::DisplayObject& label, const DropVerdict& v) {
  if (index >= labels_.size() || !judgedDrop(v, label)) return;
  auto& l = labels_[index];
  const auto* part = table_.byLabel(l.what);
  const std::string key = part ? part->key : lowerKey(l.what);
  after(kDefDelay, [this, key] { playDef(key); });
  roundLocked = true;
  label.x = l.goal->x;
  label.y = l.goal->y;
  label.toFront();
  l.placed = true;
  recordAnswer(true);
  ++placedCount_;
  if (placedCount_ < int(labels_.size())) {
    after(kUnlockMs, [this] { roundLocked = false; });
    return;
  }
  // The whole picture sinks 60 units together. The last label already stands exactly on its goal,
  // so the two stay aligned.
  for (const auto& o : round.all()) {
    auto down = tween(kMoveMs);
    down.y = o->y + 60;
    tweenTo(o, down);
  }
  after(lastLabelWait(l.what), [this] { praiseWin(kLabelNext); });
}

// ---- Question and missing-part rounds ------------------------------------------------------------

void PhotosynthScene::buildQuestion() {
  if (questionOrder_.empty()) return;
  // Each question is asked once before the first returns: with six questions the index runs 1 to
  // 6, then 6 % 6 + 1 = 1. The result always lies within the order, so asked() is not null below.
  questionIndex_ = questionIndex_ % int(questionOrder_.size()) + 1;
  const auto* q = asked();
  say({q->clip.empty() ? "photo/question_" + std::to_string(q->id) : q->clip});
  auto text = round.add(makePlainPrompt(&view(), q->text, screenWidth - 200, 42));
  text->x = screenMiddleX;
  text->y = screenMiddleY - 120;
  text->name = "photoQuestion";
  if (!q->pictures) {
    std::vector<std::string> captions;
    for (const auto& a : q->answers) captions.push_back(a.text);
    addTextChoices(captions, 28);
    return;
  }
  std::vector<float> xs = {-450, -150, 150, 450};
  zarn::shuffle(xs, random());
  for (size_t k = 0; k < q->answers.size() && k < xs.size(); ++k) {
    eng::ButtonOpts o;
    o.image = "images/button_square.png";
    o.w = o.h = 260;
    o.pressedW = o.pressedH = 250;
    o.onRelease = [this, k](const eng::TouchEvent&) { tapChoice(k); };
    // The first answer in the content is the right one; only the shuffled places hide this. k is
    // also the entry's position in choices_, which tapChoice relies on.
    Choice c{q->answers[k].text, k == 0, nullptr, nullptr};
    c.button = round.add(eng::newImageButton(&view(), o, screenMiddleX + xs[k], screenBottom - 160));
    c.button->name = "photoChoice";
    c.button->field("what") = c.what;
    c.button->field("correct") = c.correct;
    c.text = round.add(eng::newImage(&view(), q->answers[k].picture, 240, 240));
    c.text->x = c.button->x;
    c.text->y = c.button->y;
    choices_.push_back(std::move(c));
  }
  for (const auto& c : choices_)
    for (const eng::Ref<eng::DisplayObject>& o : {eng::Ref<eng::DisplayObject>(c.button), c.text}) {
      o->alpha = 0;
      auto f = tween(kFadeMs, eng::Ease::Linear);
      f.alpha = 1;
      tweenTo(o, f);
    }
}

// The caller must put the right caption first, and choices_ must be empty, because the buttons
// pass their caption's position to tapChoice. Captions beyond four are left out, and fewer leave
// some places free.
void PhotosynthScene::addTextChoices(const std::vector<std::string>& captions, float size) {
  std::vector<float> xs = {-450, -150, 150, 450};
  zarn::shuffle(xs, random());
  for (size_t k = 0; k < captions.size() && k < xs.size(); ++k) {
    eng::ButtonOpts o;
    o.image = "images/button_blue.png";
    o.w = kTextButtonW;
    o.h = kTextButtonH;
    o.pressedW = 288 / 1.1f;
    o.pressedH = 93 / 1.1f;
    o.onRelease = [this, k](const eng::TouchEvent&) { tapChoice(k); };
    Choice c{captions[k], k == 0, nullptr, nullptr};
    c.button = round.add(eng::newImageButton(&view(), o, screenMiddleX + xs[k], screenBottom - 100));
    c.button->name = "photoChoice";
    c.button->field("what") = c.what;
    c.button->field("correct") = c.correct;
    auto t = round.add(zarn::makeCustomText(captions[k], kGameFont, size, -1));
    t->x = c.button->x;
    t->y = c.button->y;
    // makeCustomText was given no parent, so the text is put into the view here, after its button
    // and therefore above it.
    view().insert(t);
    c.text = t;
    for (const eng::Ref<eng::DisplayObject>& x : {eng::Ref<eng::DisplayObject>(c.button), c.text}) {
      x->alpha = 0;
      auto f = tween(kFadeMs, eng::Ease::Linear);
      f.alpha = 1;
      tweenTo(x, f);
    }
    choices_.push_back(std::move(c));
  }
}

void PhotosynthScene::buildMissing() {
  skyPanel();
  std::vector<size_t> order(table_.parts.size());
  std::iota(order.begin(), order.end(), size_t(0));
  zarn::shuffle(order, random());
  // The front of the shuffled order is the missing part and so also the first caption, the right
  // one. With the order {3, 0, 4, 1, 2}, part 3 is missing and the choices are 3, 0, 4 and 1.
  const auto& gone = table_.parts[order.front()];
  missing_ = gone.key;
  const auto c = diagramCentre();
  diagram_ = round.add(eng::newImage(&view(), gone.missingPicture, kDiagramSize, kDiagramSize));
  diagram_->x = c.x;
  diagram_->y = c.y;
  diagram_->name = "missingDiagram";
  say({table_.clip("whatmissing")});
  std::vector<std::string> captions;
  for (size_t k = 0; k < order.size() && k < 4; ++k) captions.push_back(table_.parts[order[k]].caption);
  addTextChoices(captions, 32);
}

void PhotosynthScene::tapChoice(size_t index) {
  if (roundLocked || !playing() || index >= choices_.size()) return;
  playEffect("click");
  auto& c = choices_[index];
  // A wrong choice disappears and the round stays open, so one round can record several wrong
  // answers before the right one.
  if (!c.correct) {
    c.button->isVisible = false;
    c.text->isVisible = false;
    zarn::playTryAgain();
    recordAnswer(false);
    return;
  }
  roundLocked = true;
  recordAnswer(true);
  zarn::stopSFX();
  if (!missing_.empty()) {
    // Copied for the timer, so the clip's name does not depend on missing_, which clearRound
    // empties. The win comes at 200 + 7500 = 7700 ms after the tap.
    const std::string key = missing_;
    after(kDefDelay, [this, key] {
      playDef(key + "_missing");
      after(kMissingWait, [this] { quietWin(); });
    });
    auto full = round.add(eng::newImage(&view(), "images/photo/missing_final.png", kDiagramSize, kDiagramSize));
    full->x = diagram_->x;
    full->y = diagram_->y;
    full->alpha = 0;
    full->name = "fullDiagram";
    auto in = tween(kMoveMs, eng::Ease::Linear);
    in.alpha = 1;
    tweenTo(full, in);
    // Both pictures share size, start and movement, so the full diagram fades in exactly over the
    // one with the gap while they grow to 1.2.
    for (const auto& pic : {diagram_, full}) {
      auto zoom = tween(kMoveMs, eng::Ease::Linear);
      zoom.xScale = zoom.yScale = 1.2f;
      zoom.y = screenMiddleY - 40;
      tweenTo(pic, zoom);
    }
    for (const auto& x : choices_)
      for (const eng::Ref<eng::DisplayObject>& o : {eng::Ref<eng::DisplayObject>(x.button), x.text}) {
        auto out = tween(kMoveMs, eng::Ease::Linear);
        out.alpha = 0;
        tweenTo(o, out);
      }
    return;
  }
  const auto* q = asked();
  const int id = q ? q->id : 0;
  const std::string clip = q && !q->answerClip.empty() ? q->answerClip : "photo/answer_" + std::to_string(id);
  after(kDefDelay, [this, clip, id] {
    say({clip});
    after(answerWait(id), [this] { quietWin(); });
  });
  // Leaves the right answer alone on the screen; its button and its caption or picture then glide
  // to the middle together.
  for (const auto& x : choices_) {
    if (x.button == c.button) continue;
    x.button->isVisible = false;
    x.text->isVisible = false;
  }
  for (const eng::Ref<eng::DisplayObject>& o : {eng::Ref<eng::DisplayObject>(c.button), c.text}) {
    auto move = tween(kMoveMs);
    move.x = screenMiddleX;
    tweenTo(o, move);
  }
}

// ---- Wins ----------------------------------------------------------------------------------------

void PhotosynthScene::quietWin() {
  if (!sceneActive()) return;
  roundLocked = true;
  // No item of a won grow round comes into sight.
  if (spawnTimer_) cancelTimer(spawnTimer_);
  spawnTimer_ = 0;
  award(1);
  after(kQuietNext, [this] { nextGame(); });
}

// The label round's win: the spoken praise returns its caption, which slides up from below the
// screen and belongs to the round, so clearRound removes it.
void PhotosynthScene::praiseWin(eng::Ms pause) {
  if (!sceneActive()) return;
  roundLocked = true;
  award(1);
  const std::string caption = zarn::playCongrats();
  auto c = round.add(slideText(&view(), &scope(), caption, 118, 4, screenMiddleX, screenBottom + 200, screenBottom - 80, kGrowMs));
  c->name = "congratsCaption";
  after(pause, [this] { nextGame(); });
}

// Reports what can be acted on now, with a flag for whether it is a right move. Items that drifted
// off are still in items_, hence the test for removed pictures; placed labels and hidden choices
// are left out.
std::vector<ProbeItem> PhotosynthScene::probe() const {
  std::vector<ProbeItem> out;
  if (skip_) out.push_back({"skip", skip_, 0, true});
  for (const auto& i : items_)
    if (!i.placed && !i.image->removed()) {
      bool feeds = false;
      for (const auto& x : table_.items) feeds |= x.item == i.what && x.feeds;
      out.push_back({"item", i.image, 0, feeds});
    }
  if (chloroplast_) out.push_back({"chloroplast", chloroplast_, 0, true});
  for (const auto& l : labels_)
    if (!l.placed) {
      out.push_back({"label", l.label, 0, true});
      out.push_back({"goal", l.goal, 0, true});
    }
  for (const auto& c : choices_)
    if (c.button->isVisible) out.push_back({"choice", c.button, 0, c.correct});
  return out;
}

}  // namespace pellux::games
