/*
 * Plays a slide-show intro and then round after round in four modes: find the described animal,
 * find both animals of one diet, drag name labels to pictures, and find the fossil of a shown
 * animal. The table of animals and slides is loaded once in the constructor, and free functions
 * plan each round from it without touching the screen. endIntro and the two win functions move on
 * through nextGame; startRound clears the last round, draws a mode and calls its builder. The
 * builders put the right answers first in the key list and shuffle only the places. Taps and drags
 * both respect roundLocked, which a right answer sets and startRound clears.
 */
#include "games/science/dinosaurs.h"

#include <algorithm>
#include <cmath>

#include "core/content.h"
#include "core/hooks.h"
#include "core/screen_metrics.h"
#include "engine/anim/tweens.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/input/input.h"
#include "games/base/content_table.h"
#include "games/base/label_drag.h"
#include "games/base/play_kit.h"
#include "kit/particles.h"
#include "kit/utilities.h"
#include "kit/voices.h"

namespace pellux::games {
namespace {

// Some of these depend on one another. In mode 2 the move to the centre takes 300 ms and the fade
// starts at 1200, so the first right animal rests there for 900 ms and is gone at 1500.
constexpr eng::Ms kFadeIn = 600, kMoveMs = 300, kFadeOut = 300, kDescStart = 500, kDietFadeAt = 1200,
                  kUnlockMs = 10, kLabelWinWait = 300, kLabelNext = 4500, kQuietNext = 1500, kDescribeWait = 4000,
                  kDietWait = 2500, kFossilWait = 4000, kReturnMs = 300;
// A caption is made at size 84 and shown at half scale, so growing it to scale 1 in the centre
// ends at the size it was made for.
constexpr float kChoiceCaptionSize = 84, kChoiceCaptionScale = 0.5f, kCentreScale = 1.8f;
// The word sits inside a group scaled by 0.8, so it gets 0.75 / 0.8 = 0.9375 to end at 0.75 on the
// screen. A box is then 312 * 0.8 = 249.6 wide, which fits label slots 280 apart.
constexpr float kLabelW = 312, kLabelH = 74, kLabelCorner = 12, kLabelScale = 0.8f, kWordScale = 0.75f;
constexpr float kFossilPicture = 600, kFossilButton = 320;
// The keys in content order; the built-in table derives everything else from them.
constexpr const char* kKeys[] = {"ankylosaurus", "brachiosaurus", "iguanodon", "plesiosaurus", "pterodactyl",
                                 "spinosaurus",  "stegosaurus",   "trex",      "triceratops",  "velociraptor"};

eng::Engine& engine() { return eng::Engine::current(); }

// Sets nothing but alpha and timing, so a fade can be queued behind a move on the same object.
eng::Tween fadeTo(float alpha, eng::Ms ms, eng::Ms delay = 0) {
  eng::Tween t;
  t.alpha = alpha;
  t.time = ms;
  t.delay = delay;
  return t;
}

}  // namespace

// ---- The table ---------------------------------------------------------------------------------

DinosTable DinosTable::builtIn() {
  // Iguanodon and plesiosaurus get no diet and so stay out of mode 2; four carnivores and four
  // herbivores remain. Nine of the ten have a fossil. That is more than the least numbers load
  // asks for.
  DinosTable t;
  for (const char* k : kKeys) {
    const std::string key = k;
    Dino d;
    d.key = key;
    d.caption = d.labelCaption = key == "trex" ? "T. rex" : zarn::firstToUpper(key);
    d.an = key == "iguanodon" || key == "ankylosaurus";
    if (key == "pterodactyl" || key == "spinosaurus" || key == "trex" || key == "velociraptor") d.diet = "carnivore";
    if (key == "ankylosaurus" || key == "triceratops" || key == "stegosaurus" || key == "brachiosaurus")
      d.diet = "herbivore";
    d.picture = "images/dino/" + key + ".png";
    // An empty fossil path is the mark withFossil reads to leave an animal out of mode 4.
    if (key != "ankylosaurus") d.fossil = "images/dino/" + key + "_fossil.png";
    d.nameClip = "dinos/" + key;
    // The description clip of stegosaurus is spelled with a double s, unlike its key, picture and
    // name clip, so it cannot be derived from the key.
    d.descClip = "dinos/" + std::string(key == "stegosaurus" ? "stegosauruss" : key) + "_desc";
    t.dinos.push_back(std::move(d));
  }
  // Show times in milliseconds, 69 seconds in all. The offsets shift a slide vertically and count
  // only on extra wide screens.
  const eng::Ms ms[] = {8000, 12000, 12000, 21000, 5000, 11000};
  const float offsets[] = {-20, -10, -30, 0, -140, -50};
  for (int i = 0; i < 6; ++i)
    t.slides.push_back({"images/dino/slide" + std::to_string(i + 1) + ".jpg", ms[i], offsets[i]});
  return t;
}

DinosTable DinosTable::load(const std::string& contentFolder) {
  // Entries without a key or picture are dropped, a missing label caption falls back to the
  // ordinary caption, and any article other than exactly "an" counts as "a".
  const auto fill = [&](DinosTable& t) {
    const auto c = core::content::loadDinos(contentFolder);
    for (const auto& d : c.dinosaurs) {
      if (d.key.empty() || d.picture.empty()) continue;
      t.dinos.push_back({d.key, d.caption, d.labelCaption.empty() ? d.caption : d.labelCaption, d.article == "an",
                         d.diet, d.picture, d.fossil, d.name.name(), d.description.name()});
    }
    // Times are held between 0 and 60000 ms, so a wrong number in the content can neither be
    // negative nor hold one slide for more than a minute.
    for (const auto& s : c.slides)
      if (!s.picture.empty()) t.slides.push_back({s.picture, eng::Ms(std::clamp(s.ms, 0, 60000)), float(s.offset)});
  };
  // Every mode deals four: two of each diet in mode 2, four fossils in mode 4.
  return contentOrBuiltIn<DinosTable>("dinosaurs", fill, [](const DinosTable& t) {
    return t.dinos.size() >= 4 && t.withDiet("carnivore").size() >= 2 && t.withDiet("herbivore").size() >= 2 &&
           t.withFossil().size() >= 4 && !t.slides.empty();
  });
}

// Returns a pointer into dinos, valid while that vector is unchanged, or null for an unknown key.
// Of two entries with the same key the first wins.
const DinosTable::Dino* DinosTable::byKey(const std::string& key) const {
  for (const auto& d : dinos)
    if (d.key == key) return &d;
  return nullptr;
}

std::vector<std::string> DinosTable::withDiet(const std::string& diet) const {
  std::vector<std::string> out;
  for (const auto& d : dinos)
    if (d.diet == diet) out.push_back(d.key);
  return out;
}

std::vector<std::string> DinosTable::withFossil() const {
  std::vector<std::string> out;
  for (const auto& d : dinos)
    if (!d.fossil.empty()) out.push_back(d.key);
  return out;
}

// ---- The draws -----------------------------------------------------------------------------------

int drawDinosMode(int lastMode, bool& firstRound, eng::Random& random) {
  // The flag belongs to the caller and is cleared here, so just the opening round is fixed to mode
  // 1, and that call draws no random number.
  if (firstRound) {
    firstRound = false;
    return 1;
  }
  return drawOtherMode(lastMode, 4, random);
}

namespace {
// Shuffling comes before the cut, so every key has a chance to be dealt. Order matters in the
// result: modes 1 and 4 take the first key as the answer. A shorter list comes back whole.
std::vector<std::string> firstFour(std::vector<std::string> keys, eng::Random& random) {
  zarn::shuffle(keys, random);
  if (keys.size() > 4) keys.resize(4);
  return keys;
}
}  // namespace

std::vector<std::string> planDescribeRound(const DinosTable& table, eng::Random& random) {
  std::vector<std::string> keys;
  for (const auto& d : table.dinos) keys.push_back(d.key);
  return firstFour(std::move(keys), random);
}

std::vector<std::string> planFossilRound(const DinosTable& table, eng::Random& random) {
  return firstFour(table.withFossil(), random);
}

DietRound planDietRound(const DinosTable& table, eng::Random& random) {
  // The two keys of the asked diet come first and the two of the other diet after them, because
  // buildDiet tells addChoices that the first two are right. With fewer than two asked keys a
  // wrong animal would slide into a right place, so a table needs two of each diet.
  auto carn = table.withDiet("carnivore"), herb = table.withDiet("herbivore");
  zarn::shuffle(carn, random);
  zarn::shuffle(herb, random);
  DietRound r;
  r.carnivores = random.range(1, 2) == 1;
  const auto& asked = r.carnivores ? carn : herb;
  const auto& other = r.carnivores ? herb : carn;
  for (size_t i = 0; i < 2 && i < asked.size(); ++i) r.keys.push_back(asked[i]);
  for (size_t i = 0; i < 2 && i < other.size(); ++i) r.keys.push_back(other[i]);
  return r;
}

LabelRound planLabelRound(const DinosTable& table, eng::Random& random) {
  LabelRound r;
  // The first three keys are the animals shown, and cells[k] is the picture place of key k; the
  // fourth key is the decoy and has no cell. slots[k] is the tray place of label k. With cells {2,
  // 0, 1} the first animal stands in cell 2, whatever its slot.
  r.keys = planDescribeRound(table, random);
  r.cells = {0, 1, 2};
  zarn::shuffle(r.cells, random);
  r.slots = {0, 1, 2, 3};
  zarn::shuffle(r.slots, random);
  r.slots.resize(r.keys.size());
  return r;
}

std::string describesClip(bool an, eng::Random& random) {
  // The article has to agree with the name clip spoken right after it. There is one "an"
  // recording, so that case uses no random number.
  if (an) return "dinos/describes_an1";
  return random.range(1, 2) == 1 ? "dinos/describes_a1" : "dinos/describes_a2";
}

std::string fossilOpening(bool an, bool heads) {
  // The result is an opening that the name clip completes: `an` fixes the article and `heads`, the
  // caller's coin toss, picks one of two wordings.
  if (an) return heads ? "dinos/yes_thatsan" : "dinos/right_thatsan";
  return heads ? "dinos/yes_thatsa" : "dinos/correct_thatsa";
}

// ---- Layout --------------------------------------------------------------------------------------

eng::Vec2 dinoChoiceCell(int q) {
  // Cells run left to right, then down: 0 is top left, 1 top right, 2 bottom left and 3 bottom
  // right, at (+330, +210) from the middle.
  const bool right = q % 2 == 1, bottom = q >= 2;
  return {screenMiddleX + (right ? 330.f : -330.f), screenMiddleY + (bottom ? 210.f : -210.f)};
}

eng::Vec2 dinoPictureCell(int cell) {
  // Two pictures stand side by side and the third above them. Cell 0 lands at (-360, 220 * 0.2 -
  // 40 = +4) from the middle and cell 2 at (0, 220 * -0.9 - 40 = -238). A cell out of range is
  // clamped to the nearest one.
  static const eng::Vec2 cells[] = {{-1, 0.2f}, {1, 0.2f}, {0, -0.9f}};
  const auto c = cells[std::clamp(cell, 0, 2)];
  return {screenMiddleX + 360 * c.x, screenMiddleY + 220 * c.y - 40};
}

eng::Vec2 dinoLabelSlot(int slot) {
  static const float xs[] = {-420, -140, 140, 420};
  return {screenMiddleX + xs[std::clamp(slot, 0, 3)], screenBottom - 110};
}

// The row of four 320-unit fossils at +-165 and +-495 is 1310 wide, and its tilted buttons reach
// 0.62 of their size below their centre: on screens narrower than that, or too low for it, row and
// buttons shrink together so that no fossil is cut off.
float fossilScale() {
  // 990 is the distance between the outer centres, so the row needs 990 + 320 + 40 = 1350 units
  // plus 60 for the margins. A screen 1200 wide gives 1140 / 1350 = 0.84. Below 0.5 the lower
  // limit wins over the fit.
  const float across = (screenWidth - 60) / (990 + kFossilButton + 40);
  // The 0.62 covers the largest tilt: a square turned by 15 degrees reaches 0.5 * (cos 15 + sin
  // 15) = 0.612 of its side from its centre. A wider tilt in buildFossils would need a larger
  // factor here.
  const float down = (screenBottom - (screenMiddleY + 250) - 4) / (0.62f * kFossilButton);
  return std::clamp(std::min(across, down), 0.5f, 1.f);
}

eng::Vec2 fossilSlot(int slot) {
  // Only the distances across shrink with the scale; the row's centre line stays 250 below the
  // middle. At scale 0.8 the outer fossils stand at +-396.
  static const float xs[] = {-495, -165, 165, 495};
  return {screenMiddleX + xs[std::clamp(slot, 0, 3)] * fossilScale(), screenMiddleY + 250};
}

float fossilSize() { return kFossilButton * fossilScale(); }

// The animal of mode 4, as large as 600 while its drawn part (within 93 % of the box) stays above
// the tilted fossils.
float fossilAnswerSize(float centreY) {
  // At full fossil size the row's top is 250 - 198.4 = 51.6 below the middle. A picture centred
  // 100 above the middle then has 151.6 units below its centre and becomes 2 * 151.6 / 0.93 = 326
  // in size. The result is kept between 200 and 600.
  const float rowTop = screenMiddleY + 250 - 0.62f * fossilSize();
  return std::clamp(2 * (rowTop - centreY) / 0.93f, 200.f, kFossilPicture);
}

// ---- The scene -----------------------------------------------------------------------------------

DinosaursScene::DinosaursScene() : GameScene({"dinosaurs", ExitAt::Did, "images/bg/dino.jpg"}) {
  // currentOrNull allows the scene to be constructed when no engine is running; the rest of the
  // scene goes through engine(), which uses the current one.
  eng::Engine* e = eng::Engine::currentOrNull();
  table_ = DinosTable::load(core::content::folderIn(e ? e->resourcesDir() : std::string()));
}

DinosaursScene::~DinosaursScene() { defClips_.release(); }

void DinosaursScene::onCreate() {
  // Clips are stored under "intro" and key + "_desc", not under their file names. buildDescribe
  // builds the same string from the answer's key, so both places must change together.
  defClips_.load("intro", zarn::voiceFile("dinos/intro"));
  for (const auto& d : table_.dinos) defClips_.load(d.key + "_desc", zarn::voiceFile(d.descClip));
}

void DinosaursScene::onShowWill() {
  // A black sheet, larger than the screen, hides the scene until the first slide is laid and
  // slideStep takes it away. One left from an earlier show is removed first, so two never stack.
  if (cover_) cover_->removeSelf();
  cover_ = eng::newRect(&view(), screenMiddleX, screenMiddleY, screenWidth + 100, screenHeight + 200);
  cover_->setFillColor({0, 0, 0, 1});
  cover_->name = "dinosCover";
}

void DinosaursScene::onHideDid() { defClips_.release(); }

// ---- The intro -----------------------------------------------------------------------------------

// The intro lies over the round, but under the exit control, so a child can leave mid-intro.
void DinosaursScene::startPlay() {
  intro_ = eng::newGroup(&view());
  intro_->name = "dinosIntro";
  // The button has to exist before slideStep runs, since every slide step brings skip_ back to the
  // front.
  skip_ = introSkipButton(intro_.get(), [this] { endIntro(); });
  skip_->name = "dinosSkip";
  slide_ = 0;
  slideStep();
  defClips_.play("intro");
}

void DinosaursScene::slideStep() {
  if (!sceneActive() || !intro_) return;
  // slide_ is the index of the next slide to lay. After the last one it equals the slide count,
  // and the timer's next call ends the intro instead of drawing.
  if (slide_ >= int(table_.slides.size())) {
    endIntro();
    return;
  }
  const auto& s = table_.slides[size_t(slide_)];
  const float w = bg_sizes.w / 1.25f, hgt = bg_sizes.h / 1.25f;
  // At the wide size a slide shows only its upper part on a screen this flat: there the wide
  // picture is a dimmed backdrop, and the whole slide stands in front of it at the usual size.
  auto g = extraWideScreen ? eng::newGroup(intro_.get()) : nullptr;
  auto image = eng::newImage(g ? g.get() : intro_.get(), s.picture, w, hgt);
  image->x = screenMiddleX;
  // The slide's top edge lies 50 units above the screen's top, and the offset applies just to the
  // extra wide case: -140 lifts that picture by another 140.
  image->y = screenTop - 50 + hgt / 2 + (extraWideScreen ? s.offset : 0);
  eng::Ref<eng::DisplayObject> pic = image;
  if (g) {
    image->name = "dinosSlideBackdrop";
    auto veil = eng::newRect(g.get(), screenMiddleX, screenMiddleY, screenWidth + 100, screenHeight + 200);
    veil->setFillColor({0, 0, 0, 0.45f});
    const BgSizes usual;
    auto front = eng::newImage(g.get(), s.picture, usual.w / 1.25f, usual.h / 1.25f);
    front->x = screenMiddleX;
    front->y = screenTop - 50 + usual.h / 1.25f / 2;
    front->name = "dinosSlideFront";
    // From here on the group stands for the slide, so backdrop, veil and front picture fade in as
    // one.
    pic = g;
  }
  pic->name = "dinosSlide";
  // The first slide appears at full strength as the black cover goes. Later ones fade in over the
  // slide before, which stays beneath until the whole intro group is removed.
  if (slide_ == 0) {
    if (cover_) cover_->removeSelf();
    cover_.reset();
  } else {
    pic->alpha = 0;
    tweenTo(pic, fadeTo(1, kFadeIn));
  }
  // Each slide is inserted above what is already in the group and would cover the button.
  skip_->toFront();
  ++slide_;
  slideTimer_ = after(s.ms, [this] { slideStep(); });
}

void DinosaursScene::endIntro() {
  // Both the last slide and the Skip button lead here. intro_ is cleared before the group is
  // removed and nextGame is called, so a second call returns at this check and cannot start two
  // rounds.
  if (!intro_) return;
  defClips_.stop();
  if (slideTimer_) cancelTimer(slideTimer_);
  slideTimer_ = 0;
  // The group goes now; the Skip button that may have called us is kept alive by the caller.
  auto group = intro_;
  intro_.reset();
  skip_.reset();
  group->removeSelf();
  nextGame();
}

// ---- Rounds --------------------------------------------------------------------------------------

void DinosaursScene::startRound() {
  if (!sceneActive()) return;
  // The old round's objects go first, then the lists that refer to them. Index-based handlers
  // check against these lists, so one that still fires finds its index out of range and does
  // nothing.
  round.clear();
  choices_.clear();
  labels_.clear();
  fossilPicture_.reset();
  answer_.clear();
  placedCount_ = 0;
  rightFound_ = 0;
  roundLocked = false;

  // The mode must be stored before a builder runs: addChoices reads lastMode_ while building, and
  // tapChoice reads it on each tap.
  lastMode_ = drawDinosMode(lastMode_, firstRound_, random());
  switch (lastMode_) {
    case 1: buildDescribe(); break;
    case 2: buildDiet(); break;
    case 3: buildLabels(); break;
    default: buildFossils(); break;
  }
}

// The first rightCount keys are the right ones, and shuffling the cells hides that order. With
// cells {3, 0, 2, 1} the first key, a right one, appears at the bottom right. Keys beyond four are
// ignored.
void DinosaursScene::addChoices(const std::vector<std::string>& keys, int rightCount) {
  std::vector<int> cells = {0, 1, 2, 3};
  zarn::shuffle(cells, random());
  for (size_t k = 0; k < keys.size() && k < cells.size(); ++k) {
    const auto* d = table_.byKey(keys[k]);
    if (!d) continue;
    Choice c;
    c.what = lastMode_ == 2 ? d->caption : d->key;
    c.name = d->key;
    c.correct = int(k) < rightCount;
    const auto at = dinoChoiceCell(cells[k]);
    eng::ButtonOpts o;
    o.image = "images/circle.png";
    o.w = o.h = o.pressedW = o.pressedH = kDinoChoiceSize;
    // The index comes from the list's size and not from k, because an unknown key is skipped and
    // would leave the two apart. The handler keeps an index since push_back may move the choices
    // in memory.
    const size_t index = choices_.size();
    o.onRelease = [this, index](const eng::TouchEvent&) { tapChoice(index); };
    c.button = round.add(eng::newImageButton(&view(), o, at.x, at.y));
    c.button->name = "dinoChoice";
    c.button->field("what") = d->key;
    c.button->field("correct") = c.correct;
    c.dino = round.add(eng::newImage(&view(), d->picture, kDinoChoicePicture, kDinoChoicePicture));
    c.dino->x = at.x + 10;
    c.dino->y = at.y;
    c.dino->name = "dinoPicture";
    c.text = round.add(zarn::makeCustomText(d->caption, kGameFont, kChoiceCaptionSize, 3));
    c.text->x = at.x;
    c.text->y = at.y + 100;
    c.text->xScale = c.text->yScale = kChoiceCaptionScale;
    c.text->name = "dinoCaption";
    view().insert(c.text);
    for (const auto& obj : {eng::Ref<eng::DisplayObject>(c.button), eng::Ref<eng::DisplayObject>(c.dino),
                            eng::Ref<eng::DisplayObject>(c.text)}) {
      obj->alpha = 0;
      tweenTo(obj, fadeTo(1, kFadeIn));
    }
    choices_.push_back(std::move(c));
  }
}

// A wrong choice is only made invisible and stays in choices_, so the indices held by the other
// buttons remain right. tapChoice and probe test the button's visibility.
void DinosaursScene::hideChoice(Choice& c) {
  for (const auto& obj : {eng::Ref<eng::DisplayObject>(c.button), eng::Ref<eng::DisplayObject>(c.dino),
                          eng::Ref<eng::DisplayObject>(c.text)})
    if (obj) obj->isVisible = false;
}

void DinosaursScene::moveToCentre(const Choice& c) {
  // The circle vanishes at once and just the picture and caption travel. A tap can come within the
  // 600 ms fade-in, so that tween is cancelled and alpha set to 1; otherwise they would move half
  // transparent. Since cancelAll drops every tween, any later fade must be queued after this call.
  c.button->isVisible = false;
  if (c.dino) {
    engine().tweens().cancelAll(c.dino.get());
    c.dino->alpha = 1;
    eng::Tween t;
    t.x = screenMiddleX;
    t.y = screenMiddleY - 50;
    t.xScale = t.yScale = kCentreScale;
    t.rotation = 0;
    t.time = kMoveMs;
    tweenTo(c.dino, t);
  }
  if (c.text) {
    engine().tweens().cancelAll(c.text.get());
    c.text->alpha = 1;
    eng::Tween t;
    t.x = screenMiddleX;
    t.y = screenMiddleY + 170;
    t.xScale = t.yScale = 1;
    t.rotation = 0;
    t.time = kMoveMs;
    tweenTo(c.text, t);
  }
}

void DinosaursScene::fadeOthers(const Choice& keep, bool keepCorrect) {
  for (const auto& c : choices_) {
    // With keepCorrect the other right answer of mode 2 is left alone, as it has already run its
    // own move and fade.
    if (c.button == keep.button || (keepCorrect && c.correct)) continue;
    for (const auto& obj : {eng::Ref<eng::DisplayObject>(c.button), eng::Ref<eng::DisplayObject>(c.dino),
                            eng::Ref<eng::DisplayObject>(c.text)})
      if (obj) {
        engine().tweens().cancelAll(obj.get());
        tweenTo(obj, fadeTo(0, kFadeOut));
      }
  }
}

void DinosaursScene::tapChoice(size_t index) {
  if (roundLocked || !playing() || index >= choices_.size()) return;
  // Fossil choices have no separate picture or caption, so they take their own path. The lock and
  // the index are checked before this branch, and tapFossil relies on that.
  if (lastMode_ == 4) {
    tapFossil(index);
    return;
  }
  auto& c = choices_[index];
  if (!c.button->isVisible) return;
  playEffect("click");
  // A wrong tap leaves the round unlocked, so the child can go on trying with one choice fewer.
  if (!c.correct) {
    hideChoice(c);
    zarn::playTryAgain();
    recordAnswer(false);
    return;
  }
  const auto* d = table_.byKey(c.name);
  // Locking here also silences a description that has not started yet: the delayed start in
  // buildDescribe checks roundLocked.
  roundLocked = true;
  if (lastMode_ == 1) {
    defClips_.stop();
    after(kDescribeWait, [this] { quietWin(); });
    recordAnswer(true);
    say({describesClip(d && d->an, random()), d ? d->nameClip : "dinos/" + c.name});
    moveToCentre(c);
    fadeOthers(c, false);
    return;
  }
  // Mode 2: two right answers finish the round.
  recordAnswer(true);
  ++rightFound_;
  zarn::stopSFX();
  static const char* const kOpenings[] = {"dinos/correct", "dinos/right", "dinos/yes"};
  const std::string opening = kOpenings[random().range(0, 2)];
  say({opening, d ? d->nameClip : "dinos/" + c.name, carnivores_ ? "dinos/is_carn" : "dinos/is_herb"});
  // The round stays locked until the first animal has faded out, 1500 ms after the tap, so the
  // second cannot be tapped while the first covers the centre. The unlock hangs on the caption's
  // fade alone and therefore happens once.
  if (rightFound_ == 1) {
    c.dino->toFront();
    c.text->toFront();
    moveToCentre(c);
    tweenTo(c.dino, fadeTo(0, kFadeOut, kDietFadeAt));
    auto t = fadeTo(0, kFadeOut, kDietFadeAt);
    t.onComplete = [this](eng::DisplayObject&) {
      if (sceneActive()) roundLocked = false;
    };
    tweenTo(c.text, t);
    return;
  }
  moveToCentre(c);
  fadeOthers(c, true);
  after(kDietWait, [this] { quietWin(); });
}

// ---- Mode 1: the description ---------------------------------------------------------------------

void DinosaursScene::buildDescribe() {
  const auto keys = planDescribeRound(table_, random());
  if (keys.empty()) return;
  answer_ = keys.front();
  addChoices(keys, 1);
  const std::string clip = answer_ + "_desc";
  // Not over the answer's own words when the child has already found it.
  after(kDescStart, [this, clip] {
    if (sceneActive() && !roundLocked) defClips_.play(clip);
  });
}

// ---- Mode 2: carnivores or herbivores ------------------------------------------------------------

void DinosaursScene::buildDiet() {
  const auto r = planDietRound(table_, random());
  carnivores_ = r.carnivores;
  say({r.carnivores ? "dinos/tap_carno" : "dinos/tap_herbo"});
  addChoices(r.keys, 2);
}

// ---- Mode 3: labels ------------------------------------------------------------------------------

void DinosaursScene::layBoard(const std::string& picture) {
  // Builders call this first, so that everything they add later lies above the board.
  auto board = round.add(eng::newImage(&view(), picture, bg_sizes.w / 1.25f, bg_sizes.h / 1.25f));
  board->x = screenMiddleX;
  board->y = screenMiddleY;
  board->name = "dinosBoard";
}

void DinosaursScene::buildLabels() {
  layBoard("images/bg/chalkboard.jpg");
  const auto r = planLabelRound(table_, random());
  say({"dinos/label"});
  const eng::Color blue = eng::Color::rgb255(97, 192, 235);
  for (size_t k = 0; k < r.keys.size(); ++k) {
    const auto* d = table_.byKey(r.keys[k]);
    if (!d) continue;
    DragLabel l;
    l.what = l.name = d->key;
    l.goal = round.add(eng::newImage(&view(), d->picture, kDinoLabelPictureSize, kDinoLabelPictureSize));
    // Just three cells are planned, so r.cells may not be read for the fourth key.
    if (k < 3) {
      const auto at = dinoPictureCell(r.cells[k]);
      l.goal->x = at.x;
      l.goal->y = at.y;
    } else {
      // The decoy's picture lies out of sight: its label can never be placed.
      l.goal->x = screenRight + 1500;
      l.goal->y = screenMiddleY;
    }
    l.goal->name = "labelPicture";
    l.goal->field("what") = d->key;
    labels_.push_back(std::move(l));
  }
  // Labels get a loop of their own, run once labels_ has its final size: the loop keeps references
  // into the vector and hands it to the drag rules. It also puts every label above all the
  // pictures.
  for (size_t k = 0; k < labels_.size(); ++k) {
    auto& l = labels_[k];
    const auto* d = table_.byKey(l.what);
    const auto home = dinoLabelSlot(r.slots[k]);
    l.label = round.add(eng::newGroup(&view()));
    l.label->x = l.origX = home.x;
    l.label->y = l.origY = home.y;
    l.label->name = "dinoLabel";
    l.label->field("what") = l.what;
    auto box = eng::newRoundedRect(l.label.get(), 0, 0, kLabelW, kLabelH, kLabelCorner);
    box->setFillColor(blue);
    box->strokeWidth = 6;
    l.word = zarn::makeCustomText(d ? d->labelCaption : l.what, kGameFont, 44, -1);
    l.word->xScale = l.word->yScale = kWordScale / kLabelScale;
    l.label->insert(l.word);
    l.label->xScale = l.label->yScale = 0.01f;
    eng::Tween grow;
    grow.xScale = grow.yScale = kLabelScale;
    grow.time = kFadeIn;
    grow.ease = eng::Ease::OutBack;
    tweenTo(l.label, grow);

    // Sees each touch before the drag controller: the click and the spoken name on "began", and
    // keeps the exit control above a dragged label.
    listen(*l.label, [this, k](const eng::TouchEvent& e) {
      if (k >= labels_.size()) return false;
      auto& lb = labels_[k];
      if (e.phase == eng::Phase::Began) {
        // A non-zero touch means another finger already holds this label; the second one is
        // ignored here and cannot restart the sound or take over the stored id.
        if (lb.touch != 0 || !playing() || roundLocked || lb.placed) return false;
        lb.touch = e.id;
        // The label may still be growing. Stopping its tweens and setting home place and full
        // scale gives the drag a fixed start.
        engine().tweens().cancelAll(lb.label.get());
        lb.label->x = lb.origX;
        lb.label->y = lb.origY;
        lb.label->xScale = lb.label->yScale = kLabelScale;
        playEffect("click");
        say({"dinos/" + lb.what});
      } else if (e.id == lb.touch && e.phase != eng::Phase::Moved) {
        // Any phase but "moved" from the finger that took the label frees it for the next touch;
        // other fingers do not.
        lb.touch = 0;
      }
      // False leaves the touch unclaimed, so the drag controller gets it too.
      return false;
    });
    auto rules = labelRules(*this, labels_, k, kDinoLabelHomeRadius);
    rules.returnMs = kReturnMs;
    // A label's only target is its own picture, so dropping it on another animal does not place
    // it.
    rules.targets = ownGoal(labels_, k, kDinoLabelHitRadius);
    rules.onDrop = [this, k](eng::DisplayObject& o, const DropVerdict& v) { dropLabel(k, o, v); };
    makeDraggable(*this, l.label, std::move(rules));
  }
}

void DinosaursScene::dropLabel(size_t index, eng::DisplayObject& label, const DropVerdict& v) {
  // Past this check the drop counts as right: the label is placed and a right answer recorded.
  if (index >= labels_.size() || !judgedDrop(v, label)) return;
  auto& l = labels_[index];
  roundLocked = true;
  // Snaps the label to a fixed place under its animal, 20 left of and 120 below the picture's
  // centre, wherever within reach it was let go.
  label.x = l.goal->x - 20;
  label.y = l.goal->y + 120;
  l.placed = true;
  recordAnswer(true);
  ++placedCount_;
  // Three of the four labels finish the round, since the decoy's cannot be placed.
  if (placedCount_ >= 3) {
    after(kLabelWinWait, [this] { praiseWin(kLabelNext); });
  } else {
    zarn::playShortCongrats();
    // The lock set above is lifted after 10 ms, so the next label can be dragged while the praise
    // still sounds.
    after(kUnlockMs, [this] { roundLocked = false; });
  }
}

// ---- Mode 4: fossils -----------------------------------------------------------------------------

void DinosaursScene::buildFossils() {
  layBoard("images/bg/fossil.jpg");
  const auto keys = planFossilRound(table_, random());
  if (keys.empty()) return;
  answer_ = keys.front();
  say({"dinos/tap_fossil"});
  const auto* a = table_.byKey(answer_);
  // Raising the pterodactyl by 50 leaves more room above the fossils: at full fossil size
  // fossilAnswerSize gives it 433 instead of 326.
  const float pictureY = screenMiddleY - 100 - (answer_ == "pterodactyl" ? 50 : 0);
  const float pictureSize = fossilAnswerSize(pictureY);
  fossilPicture_ = round.add(eng::newImage(&view(), a->picture, pictureSize, pictureSize));
  fossilPicture_->x = screenMiddleX;
  fossilPicture_->y = pictureY;
  fossilPicture_->name = "fossilAnswer";
  auto caption =
      round.add(slideText(&view(), &scope(), a->caption, 62, 2, screenMiddleX, screenTop - 200, screenTop + 60, kFadeIn));
  caption->name = "fossilCaption";

  std::vector<int> slots = {0, 1, 2, 3};
  zarn::shuffle(slots, random());
  const float size = fossilSize();
  for (size_t k = 0; k < keys.size(); ++k) {
    const auto* d = table_.byKey(keys[k]);
    if (!d) continue;
    Choice c;
    c.what = c.name = d->key;
    // answer_ is the first key, so the first choice is the right one; the shuffled slots decide
    // where it shows.
    c.correct = k == 0;
    eng::ButtonOpts o;
    o.image = d->fossil;
    o.w = o.h = size;
    o.pressedW = o.pressedH = size * 310 / 320;
    const size_t index = choices_.size();
    o.onRelease = [this, index](const eng::TouchEvent&) { tapChoice(index); };
    const auto at = fossilSlot(slots[k]);
    c.button = round.add(eng::newImageButton(&view(), o, at.x, at.y));
    // The tilt stays within 15 degrees, the limit that the 0.62 in fossilScale and
    // fossilAnswerSize is reckoned for.
    c.button->rotation = float(random().range(-15, 15));
    c.button->name = "fossilChoice";
    c.button->field("what") = d->key;
    c.button->field("correct") = c.correct;
    c.button->alpha = 0;
    tweenTo(c.button, fadeTo(1, kFadeIn));
    choices_.push_back(std::move(c));
  }
}

void DinosaursScene::tapFossil(size_t index) {
  auto& c = choices_[index];
  if (!c.button->isVisible) return;
  playEffect("click");
  if (!c.correct) {
    c.button->isVisible = false;
    zarn::playTryAgain();
    recordAnswer(false);
    return;
  }
  roundLocked = true;
  after(kFossilWait, [this] { quietWin(); });
  recordAnswer(true);
  const auto* d = table_.byKey(c.name);
  const bool an = d && d->an;
  say({fossilOpening(an, random().range(1, 2) == 1), d ? d->nameClip : "dinos/" + c.name, "dinos/fossil"});
  // The button may still be fading in; without the cancel that tween would run on beside the move.
  engine().tweens().cancelAll(c.button.get());
  c.button->alpha = 1;
  c.button->toFront();
  // A full-size fossil grown 1.8 times needs 1.8 * 320 / 2 + 4 = 292 units between its centre and
  // the screen's bottom; it rises only if its row lies lower than that.
  eng::Tween t;
  t.x = screenMiddleX;
  // Grown 1.8 times it would run off a low screen: it rises just enough to stay on it.
  t.y = std::min(c.button->y, screenBottom - kCentreScale * fossilSize() / 2 - 4);
  t.xScale = t.yScale = kCentreScale;
  t.rotation = 0;
  t.time = kMoveMs;
  tweenTo(c.button, t);
  for (const auto& o : choices_)
    if (o.button != c.button) {
      engine().tweens().cancelAll(o.button.get());
      tweenTo(o.button, fadeTo(0, kFadeOut));
    }
}

// ---- Round ends ----------------------------------------------------------------------------------

void DinosaursScene::quietWin() {
  // Called from a timer, by which time the child may have left the scene; then no point is given
  // and no round follows. Otherwise the next round comes 1500 ms later, so mode 1 moves on 4000 +
  // 1500 = 5500 ms after the right tap.
  if (!sceneActive()) return;
  roundLocked = true;
  award(1);
  after(kQuietNext, [this] { nextGame(); });
}

void DinosaursScene::praiseWin(eng::Ms delay) {
  if (!sceneActive()) return;
  roundLocked = true;
  award(1);
  const std::string caption = zarn::playCongrats();
  // The caption belongs to the round, so startRound's clear removes it with the rest.
  auto c = round.add(
      slideText(&view(), &scope(), caption, 118, 4, screenMiddleX, screenBottom + 200, screenBottom - 80, kFadeIn));
  c->name = "congratsCaption";
  after(delay, [this] { nextGame(); });
}

std::vector<ProbeItem> DinosaursScene::probe() const {
  std::vector<ProbeItem> out;
  // skip_ is set only during the intro, so its entry disappears once endIntro has run.
  if (skip_) out.push_back({"skip", skip_, 0, false});
  for (const auto& c : choices_)
    if (c.button && c.button->isVisible) out.push_back({"choice", c.button, 0, c.correct});
  for (size_t k = 0; k < labels_.size(); ++k)
    if (!labels_[k].placed) {
      // A label and its goal carry the same number k, which pairs them. The decoy, k = 3, is
      // listed too but marked as not right.
      out.push_back({"label", labels_[k].label, double(k), k < 3});
      out.push_back({"goal", labels_[k].goal, double(k), k < 3});
    }
  return out;
}

}  // namespace pellux::games
