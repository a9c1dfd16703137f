/*
 * Builds and runs each round of the animals game from a table of classes, picture pools and clip
 * names. Free functions draw the mode, plan its contents and place things on the screen, while
 * AnimalsScene turns those plans into images, labels and touch handlers. startRound() empties the
 * old round, draws a mode and calls one of three build methods; a right drop or tap then leads
 * through a delayed call to praiseWin() or quietWin(), which award the point and ask for the next
 * game. The round's state is shared through labels_, choices_, asked_ and roundLocked, and the
 * timers rely on roundLocked to keep input out while a finished round plays itself out.
 */
#include "games/science/animals.h"

#include <algorithm>

#include "core/content.h"
#include "core/hooks.h"
#include "core/screen_metrics.h"
#include "engine/anim/tweens.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/input/input.h"
#include "games/base/content_table.h"
#include "games/base/label_drag.h"
#include "games/base/play_kit.h"
#include "kit/effects.h"
#include "kit/particles.h"
#include "kit/utilities.h"
#include "kit/voices.h"

namespace pellux::games {
namespace {

constexpr eng::Ms kGrowMs = 600, kSlideMs = 600, kDefDelay = 200, kUnlockMs = 10, kClassWinDelay = 250,
                  kBloodWinDelay = 6500, kPraiseNext = 2500, kQuietNext = 1500;
// Labels and goal boxes share both size and scale, so a dropped label covers its box: 284 x 74 at
// 0.85 is about 241 x 63 on the screen.
constexpr float kLabelW = 284, kLabelH = 74, kLabelCorner = 12, kLabelScale = 0.85f;
constexpr float kClassPictureSize = 400, kClassPictureScale = 0.65f;
// 325 at 0.75 shows each picture about 244 wide. choicePlace() sets centres 340 apart across and
// 265 down, so the four pictures do not overlap; check both when changing either.
constexpr float kChoiceSize = 325, kChoiceScale = 0.75f;
constexpr int kStars = 15;
// The mode-3 key list in the order it is shuffled from.
constexpr const char* kKeyOrder[] = {"fish", "mammal", "reptile", "bird", "amphibian"};

eng::Engine& engine() { return eng::Engine::current(); }

// Sets only scale, time and easing, so a caller can add a position to the same tween, as
// showAnswer() does.
eng::Tween growTo(float scale) {
  eng::Tween t;
  t.xScale = scale;
  t.yScale = scale;
  t.time = kGrowMs;
  t.ease = eng::Ease::OutBack;
  return t;
}

}  // namespace

// ---- The table ---------------------------------------------------------------------------------

AnimalsTable AnimalsTable::builtIn() {
  AnimalsTable t;
  struct Row {
    const char *key, *label;
    eng::Ms wait;
    std::vector<std::string> pool;
  };
  const Row rows[] = {{"mammal", "mammals", 4500, {"dog", "cow", "elephant", "whale", "monkey"}},
                      {"reptile", "reptiles", 5500, {"snake", "turtle", "lizard"}},
                      {"bird", "birds", 4000, {"penguin", "parrot"}},
                      {"fish", "fish", 4500, {"blowfish", "tropicalfish"}},
                      {"amphibian", "amphibians", 6500, {"frog", "toad"}}};
  for (const auto& r : rows) {
    // Paths and clip names come from the singular key or the plural label: "mammal" and "mammals"
    // give images/animals/mammals.png, animals/mammals, animals/which_mammal and
    // animals/mammal_def.
    const std::string key = r.key, label = r.label;
    t.classes.push_back({key, label, "images/animals/" + label + ".png", r.wait, "animals/" + label,
                         "animals/which_" + key, "animals/" + key + "_def", r.pool});
  }
  t.warmPool = {"dog", "cow", "elephant", "whale", "monkey", "penguin", "parrot"};
  // The last two names are in no class pool above, so with this table they turn up in mode 2 but
  // not in mode 3.
  t.coldPool = {"snake", "turtle", "lizard", "blowfish", "tropicalfish", "frog", "toad", "crocodile", "octopus"};
  for (const char* k : {"draglabels", "which_cold", "which_warm", "cold_win1", "cold_win2", "warm_win1", "warm_win2"})
    t.clips[k] = std::string("animals/") + k;
  return t;
}

AnimalsTable AnimalsTable::load(const std::string& contentFolder) {
  const auto fill = [&](AnimalsTable& t) {
    const auto a = core::content::loadAnimals(contentFolder);
    for (const auto& c : a.classes) {
      // Every class needs a key, a label and something to show in mode 3.
      if (c.key.empty() || c.label.empty() || c.pool.empty()) continue;
      // The wait is held between 0 and a minute: 90000 becomes 60000 and -5 becomes 0, so a bad
      // value cannot stall the end of a round or give a negative delay.
      t.classes.push_back({c.key, c.label, c.picture, eng::Ms(std::clamp(c.wait, 0, 60000)), c.labelClip.name(),
                           c.which.name(), c.definition.name(), c.pool});
    }
    t.warmPool = a.warmPool;
    t.coldPool = a.coldPool;
    for (const auto& an : a.animals) t.pictures[an.name] = an.picture;
    for (const auto& [k, clip] : a.clips) t.clips[k] = clip.name();
  };
  // Modes 1 and 3 take four classes; mode 2 three pictures of either pool.
  return contentOrBuiltIn<AnimalsTable>("animals", fill, [](const AnimalsTable& t) {
    // planBloodRound() may use either pool as the wrong answers, which takes three pictures, so
    // both need three even though the asked pool gives just one. Classes skipped by the loader do
    // not count towards the four.
    return t.classes.size() >= 4 && t.warmPool.size() >= 3 && t.coldPool.size() >= 3;
  });
}

// Returns a pointer into `classes`, valid only while that vector is unchanged, or null for an
// unknown label. Callers handle null by building a default name or wait.
const AnimalsTable::Class* AnimalsTable::byLabel(const std::string& label) const {
  for (const auto& c : classes)
    if (c.label == label) return &c;
  return nullptr;
}

const AnimalsTable::Class* AnimalsTable::byKey(const std::string& key) const {
  for (const auto& c : classes)
    if (c.key == key) return &c;
  return nullptr;
}

std::string AnimalsTable::picture(const std::string& name) const {
  // An entry with an empty path counts as no entry, so the default path is used for it too.
  auto it = pictures.find(name);
  return it != pictures.end() && !it->second.empty() ? it->second : "images/animals/" + name + ".png";
}

std::string AnimalsTable::clip(const std::string& key) const {
  auto it = clips.find(key);
  return it != clips.end() ? it->second : "animals/" + key;
}

// ---- The draws -----------------------------------------------------------------------------------

int drawAnimalsMode(int lastMode, bool& firstRound, eng::Random& random) {
  // The first round draws as well (and then shows mode 1), so later draws keep their order.
  int mode = drawOtherMode(lastMode, 3, random);
  if (firstRound) {
    // If the first draw gives 3, the result is still 1. The caller stores that 1 as its last mode,
    // so the second round is 2 or 3.
    firstRound = false;
    mode = 1;
  }
  return mode;
}

std::vector<std::string> planLabelRound(const AnimalsTable& table, eng::Random& random) {
  std::vector<std::string> names;
  for (const auto& c : table.classes) names.push_back(c.label);
  zarn::shuffle(names, random);
  // Cutting after the shuffle lets any class be the one left out, and the order that remains also
  // decides which picture place each class gets.
  if (names.size() > 4) names.resize(4);
  return names;
}

std::vector<int> planLabelRows(size_t n, eng::Random& random) {
  std::vector<int> rows;
  for (size_t i = 1; i <= n; ++i) rows.push_back(int(i));
  zarn::shuffle(rows, random);
  return rows;
}

ClassRound planClassRound(const AnimalsTable& table, eng::Random& random) {
  // Known keys go in by the fixed order and other classes follow in table order. The starting
  // order decides what a given random sequence yields, so reordering the known classes in the
  // table does not change their place here.
  std::vector<std::string> keys;
  for (const char* k : kKeyOrder)
    if (table.byKey(k)) keys.push_back(k);
  for (const auto& c : table.classes)
    if (std::find(keys.begin(), keys.end(), c.key) == keys.end()) keys.push_back(c.key);
  zarn::shuffle(keys, random);
  std::map<std::string, std::vector<std::string>> pools;
  // Shuffles the pool of each class, including those that will not be shown, so the draws made
  // here do not depend on which keys came first.
  for (const auto& c : table.classes) {
    auto pool = c.pool;
    zarn::shuffle(pool, random);
    pools[c.key] = std::move(pool);
  }
  ClassRound r;
  for (size_t i = 0; i < keys.size() && i < 4; ++i) {
    const auto& pool = pools[keys[i]];
    // Skipping before either push keeps `pictures` and `classes` in step, index for index.
    if (pool.empty()) continue;
    r.pictures.push_back(pool.front());
    r.classes.push_back(keys[i]);
  }
  // The keys are already shuffled, so taking the first gives a random question, and its picture is
  // the first in `pictures`. With no classes the key stays empty.
  if (!r.classes.empty()) r.key = r.classes.front();
  return r;
}

BloodRound planBloodRound(const AnimalsTable& table, eng::Random& random) {
  auto warm = table.warmPool, cold = table.coldPool;
  zarn::shuffle(warm, random);
  zarn::shuffle(cold, random);
  BloodRound r;
  r.warm = random.range(1, 2) == 1;
  // Both pools are shuffled before the side is drawn. A cold question might give frog, then dog,
  // whale and parrot: the answer first, then three from the other pool.
  const auto& asked = r.warm ? warm : cold;
  const auto& other = r.warm ? cold : warm;
  if (!asked.empty()) r.pictures.push_back(asked.front());
  for (size_t i = 0; i < other.size() && i < 3; ++i) r.pictures.push_back(other[i]);
  return r;
}

std::string classPrompt(const std::string& key) {
  // Tests for an empty key before front(), which is undefined on an empty string. Only the first
  // letter counts: "amphibian" gets "an", "mammal" gets "a".
  const bool vowel = !key.empty() && std::string("aeiou").find(key.front()) != std::string::npos;
  return std::string(vowel ? "Which animal is an " : "Which animal is a ") + key + "?";
}

std::string bloodPrompt(bool warm) { return warm ? "Which animal is warm-blooded?" : "Which animal is cold-blooded?"; }

std::string bloodCaption(bool warm) { return zarn::firstToUpper(warm ? "warm" : "cold") + "-blooded"; }

// ---- Layout --------------------------------------------------------------------------------------

eng::Vec2 labelHome(int i) { return {screenMiddleX, screenMiddleY + 125.f * float(i) - 312.5f}; }

eng::Vec2 classPicturePlace(int i) {
  // Places count from 1, left to right and then down: 1 is top left, 2 top right, 3 bottom left, 4
  // bottom right.
  const bool right = i == 2 || i == 4, bottom = i >= 3;
  return {screenMiddleX + (right ? 400.f : -400.f), screenMiddleY + (bottom ? 165.f : -195.f)};
}

eng::Vec2 goalPlace(int i) {
  const auto p = classPicturePlace(i);
  // At their scales the picture reaches 130 below its centre and the goal box about 31 above its
  // own, so 160 puts the box right at the picture's lower edge.
  return {p.x, p.y + 160};
}

eng::Vec2 choicePlace(int q) {
  const bool right = q == 2 || q == 4, bottom = q >= 3;
  return {screenMiddleX + (right ? 170.f : -170.f), screenMiddleY + (bottom ? 175.f : -90.f)};
}

// ---- The scene -----------------------------------------------------------------------------------

AnimalsScene::AnimalsScene() : GameScene({"animals", ExitAt::Did, ""}) {
  eng::Engine* e = eng::Engine::currentOrNull();
  table_ = AnimalsTable::load(core::content::folderIn(e ? e->resourcesDir() : std::string()));
}

AnimalsScene::~AnimalsScene() { releaseClips(); }

void AnimalsScene::onCreate() {
  // Filed under the label rather than the key, because playDef() is given the label name of the
  // dropped item.
  for (const auto& c : table_.classes) defClips_.load(c.label, zarn::voiceFile(c.defClip));
}

void AnimalsScene::onHideDid() { releaseClips(); }

void AnimalsScene::releaseClips() { defClips_.release(); }

void AnimalsScene::startRound() {
  if (!sceneActive()) return;
  // Labels and choices are both emptied whatever mode comes next, so at most one of them is filled
  // and probe() can walk both without asking for the mode.
  round.clear();
  labels_.clear();
  choices_.clear();
  prompt_.reset();
  asked_.clear();
  placedCount_ = 0;
  roundLocked = false;

  lastMode_ = drawAnimalsMode(lastMode_, firstRound_, random());
  switch (lastMode_) {
    case 1: buildLabels(); break;
    case 2: buildBloodQuestion(); break;
    default: buildClassQuestion(); break;
  }
}

void AnimalsScene::addPrompt(const std::string& text, float size, float toY) {
  // Starts 100 above the top edge and slides down to toY. Being added to `round`, the text goes
  // away with the next round.clear().
  prompt_ = round.add(slideText(&view(), &scope(), text, size, 3, screenMiddleX, screenTop - 100, toY, kSlideMs));
  prompt_->name = "animalsPrompt";
}

// ---- Mode 1: label the classes -------------------------------------------------------------------

void AnimalsScene::buildLabels() {
  say({table_.clip("draglabels")});
  addPrompt("Drag the labels to classify each group of animals", 40, screenTop + 32);

  const auto names = planLabelRound(table_, random());
  const eng::Color blue = eng::Color::rgb255(97, 192, 235), red = eng::Color::rgb255(255, 0, 0);
  // Pictures and goal boxes first, so that every label lies above all of them.
  for (size_t k = 0; k < names.size(); ++k) {
    const int i = int(k) + 1;
    const auto* cls = table_.byLabel(names[k]);
    DragLabel d;
    d.what = names[k];
    const auto pic = classPicturePlace(i);
    d.animal = round.add(eng::newImage(&view(), cls ? cls->picture : "images/animals/" + d.what + ".png",
                                       kClassPictureSize, kClassPictureSize));
    d.animal->x = pic.x;
    d.animal->y = pic.y;
    d.animal->name = "classPicture";
    d.animal->field("what") = d.what;

    const auto goal = goalPlace(i);
    d.goal = round.add(eng::newRoundedRect(&view(), goal.x, goal.y, kLabelW, kLabelH, kLabelCorner));
    d.goal->setFillColor({1, 1, 1, 0});
    d.goal->strokeWidth = 4;
    d.goal->setStrokeColor(red);
    d.goal->name = "goalBox";
    d.goal->field("what") = d.what;
    labels_.push_back(std::move(d));
  }
  const auto rows = planLabelRows(labels_.size(), random());
  for (size_t k = 0; k < labels_.size(); ++k) {
    auto& d = labels_[k];
    d.row = rows[k];
    // The row is independent of the picture: the class at top left may draw row 3, which puts its
    // label at 125 * 3 - 312.5 = 62.5 below the middle.
    const auto home = labelHome(d.row);
    d.label = round.add(eng::newGroup(&view()));
    d.label->x = d.origX = home.x;
    d.label->y = d.origY = home.y;
    d.label->name = "animalLabel";
    d.label->field("what") = d.what;
    d.label->field("origX") = double(home.x);
    d.label->field("origY") = double(home.y);
    auto box = eng::newRoundedRect(d.label.get(), 0, 0, kLabelW, kLabelH, kLabelCorner);
    box->setFillColor(blue);
    box->strokeWidth = 6;
    box->name = "labelBox";
    d.word = zarn::makeCustomText(d.what, kGameFont, 44, -1);
    d.word->name = "labelWord";
    d.label->insert(d.word);

    for (const auto& o : {eng::Ref<eng::DisplayObject>(d.animal), eng::Ref<eng::DisplayObject>(d.goal),
                          eng::Ref<eng::DisplayObject>(d.label)}) {
      o->xScale = o->yScale = 0.01f;
      tweenTo(o, growTo(o == d.animal ? kClassPictureScale : kLabelScale));
    }

    // Sees the touch before the drag controller does: the spoken name on the first "began".
    listen(*d.label, [this, k](const eng::TouchEvent& e) {
      // The handler holds an index, not a reference, because labels_ is emptied and refilled
      // between rounds; the bound check covers a late event.
      if (k >= labels_.size()) return false;
      auto& l = labels_[k];
      if (e.phase == eng::Phase::Began) {
        // A second finger is ignored while `touch` holds the first one's id, so the name is not
        // spoken again in the middle of a drag.
        if (l.touch == 0 && playing() && !roundLocked && !l.placed) {
          l.touch = e.id;
          beginDrag(k);
        }
      } else if ((e.phase == eng::Phase::Ended || e.phase == eng::Phase::Cancelled) && e.id == l.touch) {
        l.touch = 0;
      }
      // False leaves the event unconsumed, so the drag controller still gets it and can move the
      // label.
      return false;
    });
    auto rules = labelRules(*this, labels_, k, kLabelHomeRadius);
    // Only the label's own goal box and own picture take it.
    rules.targets = [this, k](const eng::DisplayObject&) {
      std::vector<DropTarget> t;
      if (k >= labels_.size()) return t;
      const auto& l = labels_[k];
      // The circles overlap, since their centres are 160 apart and the radii add up to 220. That
      // does no harm, as dropLabel() moves the label to the goal box whichever one it hit.
      t.push_back({{l.goal->x, l.goal->y}, kGoalRadius, true, 0});
      t.push_back({{l.animal->x, l.animal->y}, kPictureRadius, true, 1});
      return t;
    };
    rules.onDrop = [this, k](eng::DisplayObject& o, const DropVerdict& v) { dropLabel(k, o, v); };
    makeDraggable(*this, d.label, std::move(rules));
  }
}

void AnimalsScene::beginDrag(size_t index) {
  // Cuts off the definition of the previous label, which would otherwise talk over the name spoken
  // below.
  stopDef();
  // A label still growing or springing home is taken where it is at full size (the drag keeps
  // the finger's offset from there); a running tween would pull it away from the finger.
  auto& l = labels_[index];
  engine().tweens().cancelAll(l.label.get());
  l.label->xScale = l.label->yScale = kLabelScale;
  const auto* cls = table_.byLabel(labels_[index].what);
  say({cls ? cls->labelClip : "animals/" + labels_[index].what});
}

void AnimalsScene::dropLabel(size_t index, eng::DisplayObject& label, const DropVerdict& v) {
  // Everything past this line treats the drop as right.
  if (index >= labels_.size() || !judgedDrop(v, label)) return;
  auto& l = labels_[index];
  const std::string what = l.what;
  // Captures the name by value, because labels_ may have been emptied by the time the timer fires.
  after(kDefDelay, [this, what] { playDef(what); });
  roundLocked = true;
  label.x = l.goal->x;
  label.y = l.goal->y;
  label.toFront();
  l.placed = true;
  recordAnswer(true);
  ++placedCount_;
  // On the last label the lock stays on until startRound() clears it. With "birds" from the
  // built-in table, the definition starts at 200 ms and the praise at 4000 ms, leaving 3800 ms
  // between them.
  if (placedCount_ >= int(labels_.size())) {
    const auto* cls = table_.byLabel(what);
    after(cls ? cls->wait : 4500, [this] { praiseWin(); });
  } else {
    // Between labels the lock lasts just 10 ms, enough to refuse a touch that arrives together
    // with the drop.
    after(kUnlockMs, [this] { roundLocked = false; });
  }
}

void AnimalsScene::playDef(const std::string& label) { defClips_.play(label); }

void AnimalsScene::stopDef() { defClips_.stop(); }

// ---- Modes 2 and 3: tap the answer ---------------------------------------------------------------

void AnimalsScene::buildClassQuestion() {
  const auto r = planClassRound(table_, random());
  asked_ = r.key;
  addPrompt(classPrompt(r.key), 54, screenTop + 45);
  const auto* cls = table_.byKey(r.key);
  say({cls ? cls->whichClip : "animals/which_" + r.key});
  addChoices(r.pictures);
}

void AnimalsScene::buildBloodQuestion() {
  const auto r = planBloodRound(table_, random());
  asked_ = r.warm ? "warm" : "cold";
  say({table_.clip(r.warm ? "which_warm" : "which_cold")});
  addPrompt(bloodPrompt(r.warm), 54, screenTop + 45);
  addChoices(r.pictures);
}

void AnimalsScene::addChoices(const std::vector<std::string>& pictures) {
  std::vector<int> places = {1, 2, 3, 4};
  // The answer is at index 0, so only this shuffle hides it: places {3, 1, 4, 2} put it at the
  // bottom left.
  zarn::shuffle(places, random());
  for (size_t k = 0; k < pictures.size() && k < places.size(); ++k) {
    Choice c{pictures[k], k == 0, nullptr};
    const auto at = choicePlace(places[k]);
    c.image = round.add(eng::newImage(&view(), table_.picture(c.what), kChoiceSize, kChoiceSize));
    c.image->x = at.x;
    c.image->y = at.y;
    c.image->name = "animalChoice";
    c.image->field("what") = c.what;
    c.image->field("correct") = c.correct;
    c.image->xScale = c.image->yScale = 0.01f;
    tweenTo(c.image, growTo(kChoiceScale));
    listen(*c.image, [this, k](const eng::TouchEvent& e) {
      // Answers when the finger lifts, not when it lands, and a cancelled touch does not count.
      if (e.phase == eng::Phase::Ended) tapChoice(k);
      return true;
    });
    choices_.push_back(std::move(c));
  }
}

void AnimalsScene::tapChoice(size_t index) {
  if (roundLocked || !playing() || index >= choices_.size()) return;
  const Choice& c = choices_[index];
  if (!c.correct) {
    // A wrong tap leaves the round unlocked, so the child can try again at once; each miss is
    // recorded.
    zarn::playTryAgain();
    recordAnswer(false);
    zarn::shake(c.image, false, &scope());
    return;
  }
  zarn::createParticles(nullptr, "star", "", kStars, c.image->x, c.image->y);
  // Set before any delayed call, so further taps during the wait cannot start a second win and
  // award another point.
  roundLocked = true;
  if (lastMode_ == 2) {
    const bool warm = asked_ == "warm";
    showAnswer(c, bloodCaption(warm));
    // Picks one of two spoken endings, giving a key such as "warm_win2" that the table turns into
    // a clip name.
    const std::string clip = std::string(warm ? "warm_win" : "cold_win") + (random().range(1, 2) == 1 ? "1" : "2");
    say({table_.clip(clip)});
    recordAnswer(true);
    after(kBloodWinDelay, [this] { quietWin(); });
    return;
  }
  zarn::playBonusSound();
  showAnswer(c, zarn::firstToUpper(asked_));
  recordAnswer(true);
  after(kClassWinDelay, [this] { praiseWin(); });
}

void AnimalsScene::showAnswer(const Choice& answer, const std::string& caption) {
  for (const auto& o : choices_)
    if (o.image != answer.image) o.image->isVisible = false;
  if (prompt_) prompt_->isVisible = false;
  answer.image->toFront();
  // One tween both moves the picture to the centre and grows it from 0.75 to full size.
  eng::Tween grow = growTo(1);
  grow.x = screenMiddleX;
  grow.y = screenMiddleY - 70;
  tweenTo(answer.image, grow);

  auto text = round.add(zarn::makeCustomText(caption, kGameFont, 88, 3));
  text->x = screenLeft - 400;
  text->y = screenMiddleY + 150;
  text->name = "answerCaption";
  view().insert(text);
  eng::Tween slide;
  slide.x = screenMiddleX;
  slide.time = kSlideMs;
  slide.ease = eng::Ease::OutBack;
  tweenTo(text, slide);
}

// ---- Round ends ----------------------------------------------------------------------------------

void AnimalsScene::praiseWin() {
  // Reached through a timer, so the scene may no longer be active; leaving here then avoids an
  // award and a new round.
  if (!sceneActive()) return;
  roundLocked = true;
  award(1);
  const std::string caption = zarn::playCongrats();
  auto c = round.add(
      slideText(&view(), &scope(), caption, 118, 4, screenMiddleX, screenBottom + 120, screenBottom - 75, kSlideMs));
  c->name = "congratsCaption";
  after(kPraiseNext, [this] { nextGame(); });
}

// Ends mode 2 without praise or a caption, as the spoken ending has already played, and so moves
// on after 1500 ms instead of 2500.
void AnimalsScene::quietWin() {
  if (!sceneActive()) return;
  roundLocked = true;
  award(1);
  after(kQuietNext, [this] { nextGame(); });
}

std::vector<ProbeItem> AnimalsScene::probe() const {
  std::vector<ProbeItem> out;
  // Lists what can still be acted on: open labels numbered from 1, then their goals, then visible
  // choices with their right or wrong flag.
  for (size_t k = 0; k < labels_.size(); ++k)
    if (!labels_[k].placed) out.push_back({"label", labels_[k].label, double(k + 1), true});
  for (const auto& l : labels_)
    if (!l.placed) out.push_back({"goal", l.goal, 0, true});
  for (const auto& c : choices_)
    if (c.image->isVisible) out.push_back({"choice", c.image, 0, c.correct});
  return out;
}

}  // namespace pellux::games
