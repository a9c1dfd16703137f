/*
 * Builds the five-senses scene from a table of senses and questions: a timed intro, then rounds of
 * dragging or tapping. Each call of startRound empties the last round's state, draws a mode into
 * lastMode_ and runs the matching builder, which fills icons_ or choices_. Touch handlers hold
 * only an index into those vectors, so the vectors must keep their order until the next round.
 * roundLocked shuts out input while an answer is shown. A finished round ends in praiseWin or
 * quietWin, which gives the point and calls nextGame after a pause.
 */
#include "games/science/senses.h"

#include <algorithm>

#include "core/content.h"
#include "core/hooks.h"
#include "core/screen_metrics.h"
#include "engine/anim/tweens.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/display/shapes.h"
#include "engine/input/input.h"
#include "games/base/content_table.h"
#include "games/base/play_kit.h"
#include "kit/effects.h"
#include "kit/particles.h"
#include "kit/utilities.h"
#include "kit/voices.h"

namespace pellux::games {
namespace {

// kDropUnlock is how long the round stays locked after a match, kAnswerWin the gap between a right
// tap and its point, and kNext the pause between the point and nextGame.
constexpr eng::Ms kGrowMs = 600, kSlideMs = 600, kIntroFirst = 3700, kIntroStep = 750, kDropUnlock = 1000,
                  kAnswerWin = 400, kNext = 3500;
// Pictures are created at these sizes and shown at kRoundScale, so an icon measures 260 * 0.75 =
// 195, a body part 255 and a sense answer 240. Icon homes lie 220 apart and answers in a row 300
// apart, which leaves gaps of 25, 45 and 60; larger sizes soon overlap.
constexpr float kIconSize = 260, kRoundScale = 0.75f, kBodySize = 340, kSenseChoiceSize = 320;
// Particles thrown when an icon lands on its picture.
constexpr int kStars = 15;
// The senses in the table's order, and the order the intro brings them in.
const std::vector<std::string> kSenseOrder = {"sight", "taste", "smell", "hearing", "touch"};
// Holds the same five names as kSenseOrder. Each name also forms a clip name and a picture name,
// and introPlace picks the spot by it, so a changed spelling has to change in all of them.
const std::vector<std::string> kIntroOrder = {"taste", "smell", "hearing", "sight", "touch"};

// Needs a running engine, unlike the scene's constructor, which copes with having none.
eng::Engine& engine() { return eng::Engine::current(); }

// Sets only scale, time and easing; callers add x and y when the object has to travel too. OutBack
// overshoots the target a little before it settles, which gives the springy look.
eng::Tween grow(float scale, eng::Ms ms = kGrowMs) {
  eng::Tween t;
  t.xScale = scale;
  t.yScale = scale;
  t.time = ms;
  t.ease = eng::Ease::OutBack;
  return t;
}

// Serves body parts as well as senses: "eyes" and "sight" both name a file in the same folder.
std::string sensePicture(const std::string& name) { return "images/senses/" + name + ".png"; }

}  // namespace

// ---- The table ---------------------------------------------------------------------------------

SensesTable SensesTable::builtIn() {
  // The position of a question matters here: its 1-based number names its voice clip, so "listen
  // to music?", the seventh, is spoken by "senses/7". Inserting or moving a question shifts the
  // clips of those after it. Each sense also needs a pool that is not empty, since buildDrag draws
  // one picture from it.
  SensesTable t;
  t.senses = {{"sight", "eyes", {"rainbow", "book", "star", "glasses", "moon"}},
              {"taste", "mouth", {"lollipop", "icecream", "lemon", "cupcake", "watermelon"}},
              {"smell", "nose", {"flower", "rose", "skunk", "tulip", "lavender"}},
              {"hearing", "ears", {"drum", "bell", "guitar", "trumpet", "headphones"}},
              {"touch", "hands", {"teddy", "cactus", "feather", "icecube", "hedgehog"}}};
  t.questions = {{"see a rainbow in the sky?", "sight"},
                 {"read a book?", "sight"},
                 {"see what color a flower is?", "sight"},
                 {"find out if a lemon is sour?", "taste"},
                 {"tell if your soup is too salty?", "taste"},
                 {"know that honey is sweet?", "taste"},
                 {"listen to music?", "hearing"},
                 {"hear a dog bark?", "hearing"},
                 {"notice a knock at the door?", "hearing"},
                 {"know cookies are baking downstairs?", "smell"},
                 {"know that a skunk has sprayed?", "smell"},
                 {"feel if a kitten's fur is soft?", "touch"},
                 {"check if your bath water is too hot?", "touch"}};
  return t;
}

// Fills a fresh table from the file and then tests it as a whole, so a file with one bad part is
// not mixed with the built-in names.
SensesTable SensesTable::load(const std::string& contentFolder) {
  const auto fill = [&](SensesTable& t) {
    const auto s = core::content::loadSenses(contentFolder);
    // The rules branch on the five senses: keep them in their fixed order, each with its pool.
    for (const auto& name : kSenseOrder) {
      // Looked up by name, so the file may list the senses in another order.
      auto it = std::find_if(s.senses.begin(), s.senses.end(), [&](const auto& x) { return x.sense == name; });
      // Stopping at the first sense that is absent or has no pictures leaves fewer than five
      // entries, and the size test below then turns the table down.
      if (it == s.senses.end() || it->pool.empty()) break;
      Sense x{it->sense, it->bodyPart, {}};
      // Only the picture's name is kept from a pool entry.
      for (const auto& p : it->pool) x.pool.push_back(p.name);
      t.senses.push_back(std::move(x));
    }
    // A question whose sense is unknown empties the list, but later good ones are pushed again.
    // The count after the loop settles it: with 13 questions and a bad fifth, 8 are left, 8
    // differs from 13, and the list is emptied for good. Dropping just the bad one would shift the
    // numbers that name the clips.
    for (const auto& q : s.questions)
      if (std::find(kSenseOrder.begin(), kSenseOrder.end(), q.sense) != kSenseOrder.end())
        t.questions.push_back({q.text, q.sense});
      else
        t.questions.clear();
    if (t.questions.size() != s.questions.size()) t.questions.clear();
  };
  return contentOrBuiltIn<SensesTable>("senses", fill, [](const SensesTable& t) {
    // Accepts the table only with all five senses and at least one question, which is what the
    // builders rely on when they index it without checks.
    return t.senses.size() == kSenseOrder.size() && !t.questions.empty();
  });
}

// Returns a pointer into the table's own vector, valid while that vector is unchanged, or null for
// an unknown name. Callers that use the result unchecked pass names taken from the same table.
const SensesTable::Sense* SensesTable::bySense(const std::string& sense) const {
  for (const auto& s : senses)
    if (s.sense == sense) return &s;
  return nullptr;
}

int drawSensesMode(int lastMode, eng::Random& random) {
  // A lastMode of 0, the scene's starting value, equals none of the three modes, so the first draw
  // is free.
  return drawOtherMode(lastMode, 3, random);
}

// ---- Layout --------------------------------------------------------------------------------------

eng::Vec2 introPlace(const std::string& sense) {
  // y grows downward, so the larger value is the lower place. With the middle at 384 and the top
  // at 0, 384 - 230 = 154 would run into the title, and 300 is taken instead.
  const float mx = screenMiddleX, my = screenMiddleY;
  // Taste stands under the title "The 5 Senses" even where the middle is close to the top.
  if (sense == "taste") return {mx, std::max(my - 230, screenTop + 300)};
  if (sense == "smell") return {mx - 330, my - 60};
  if (sense == "hearing") return {mx + 330, my - 60};
  if (sense == "sight") return {mx - 200, my + 200};
  // Touch has no test of its own: any name not matched above lands here too.
  return {mx + 200, my + 200};
}

eng::Vec2 sensePicturePlace(int i) {
  // Three places above and two below, the lower pair set between the upper ones: x offsets are
  // -300, 0 and 300 for i = 1 to 3, then -150 and 150.
  if (i <= 3) return {screenMiddleX + 300.f * float(i - 2), screenMiddleY - 250};
  return {screenMiddleX + (i == 4 ? -150.f : 150.f), screenMiddleY - 40};
}

// One row along the bottom, with x offsets -440, -220, 0, 220 and 440 for i = 1 to 5.
eng::Vec2 senseIconHome(int i) { return {screenMiddleX + 220.f * float(i - 3), screenBottom - 120}; }

eng::Vec2 senseChoicePlace(int i) {
  // The same three-and-two pattern as sensePicturePlace, but lower on the screen to leave room for
  // the question lines.
  if (i <= 3) return {screenMiddleX + 300.f * float(i - 2), screenMiddleY - 60};
  return {screenMiddleX + (i == 4 ? -150.f : 150.f), screenMiddleY + 200};
}

// ---- The scene -----------------------------------------------------------------------------------

SensesScene::SensesScene() : GameScene({"senses", ExitAt::Did, ""}) {
  // The scene can be built without an engine; the resource folder is then passed as an empty
  // string.
  eng::Engine* e = eng::Engine::currentOrNull();
  table_ = SensesTable::load(core::content::folderIn(e ? e->resourcesDir() : std::string()));
}

// Hiding the scene releases the clips as well, so release can run twice on the same set.
SensesScene::~SensesScene() { releaseClips(); }

void SensesScene::onCreate() {
  // Keyed by sense, which is the key that playDef passes when an intro button is tapped.
  for (const auto& s : table_.senses) defClips_.load(s.sense, zarn::voiceFile("senses/" + s.sense + "_def"));
}

void SensesScene::onShowWill() {
  // The veil dims the background to the same size.
  auto veil = eng::newRect(&view(), screenMiddleX, screenMiddleY, bg_sizes.w / 1.25f, bg_sizes.h / 1.25f);
  // Not added to round, so the veil stays when startRound clears the round's objects. Black at
  // alpha 0.2 darkens what lies behind it by a fifth.
  veil->setFillColor({0, 0, 0, 1});
  veil->alpha = 0.2f;
  veil->name = "sensesVeil";
}

void SensesScene::onHideDid() { releaseClips(); }

void SensesScene::releaseClips() { defClips_.release(); }

void SensesScene::playDef(const std::string& sense) { defClips_.play(sense); }

void SensesScene::stopDef() { defClips_.stop(); }

// ---- The intro -----------------------------------------------------------------------------------

void SensesScene::startPlay() { startIntro(); }

// Everything shown hangs under intro_, so leaveIntro can take it all away by removing one group.
// The senses come in on timers set here at once, timed against the spoken intro, not against each
// other.
void SensesScene::startIntro() {
  intro_ = eng::newGroup(&view());
  intro_->name = "sensesIntro";
  say({"senses/intro"});
  auto title = zarn::makeCustomText("The 5 Senses", kGameFont, 118, 4);
  title->name = "sensesTitle";
  title->x = screenMiddleX;
  title->y = screenTop + 90;
  // Starts at almost nothing and grows to full size; the buttons, pictures and answers below come
  // in the same way.
  title->xScale = title->yScale = 0.01f;
  intro_->insert(title);
  tweenTo(title, grow(1, 300));

  for (size_t k = 0; k < kIntroOrder.size(); ++k) {
    // The first sense appears at 3700 ms and the fifth at 3700 + 4 * 750 = 6700.
    after(kIntroFirst + kIntroStep * eng::Ms(k), [this, k] {
      // The timer may fire when the scene is no longer active or the intro has been dropped; a
      // button must not be made then.
      if (!sceneActive() || !intro_) return;
      const std::string sense = kIntroOrder[k];
      say({"senses/" + sense});
      eng::ButtonOpts o;
      o.image = sensePicture(sense);
      o.w = o.h = 260;
      o.pressedW = o.pressedH = 250;
      // The name is captured by value, because the local string is gone long before the button is
      // tapped.
      o.onRelease = [this, sense](const eng::TouchEvent&) { playDef(sense); };
      const auto at = introPlace(sense);
      auto b = eng::newImageButton(intro_.get(), o, at.x, at.y);
      b->name = "senseButton";
      b->field("what") = sense;
      b->xScale = b->yScale = 0.01f;
      tweenTo(b, grow(1));
    });
  }
  // Uses the slot after the last sense, 3700 + 5 * 750 = 7450 ms, so the intro cannot be left
  // before all the senses have been shown.
  after(kIntroFirst + kIntroStep * eng::Ms(kIntroOrder.size()), [this] {
    if (!sceneActive() || !intro_) return;
    eng::ButtonOpts o;
    o.image = "images/play.png";
    o.w = o.h = 150;
    o.pressedW = o.pressedH = 142;
    o.onRelease = [this](const eng::TouchEvent&) { leaveIntro(); };
    play_ = eng::newImageButton(intro_.get(), o, screenRight - 100, screenBottom - 100);
    play_->name = "sensesPlay";
    // Faded in by alpha, because the pulse below works on the button while it appears.
    play_->alpha = 0;
    eng::Tween fade;
    fade.alpha = 1;
    fade.time = 300;
    tweenTo(play_, fade);
    zarn::pulse(play_, 0.1f, 2000, &scope());
  });
}

void SensesScene::leaveIntro() {
  // The empty reference marks the intro as over, so a second release does not call nextGame again.
  if (!intro_) return;
  // A definition still being spoken would otherwise talk over the first round's instructions.
  stopDef();
  // The group goes at the next step: the button that called us is one of its children.
  auto group = intro_;
  intro_.reset();
  play_.reset();
  group->removeSelf();
  nextGame();
}

// ---- Rounds --------------------------------------------------------------------------------------

void SensesScene::startRound() {
  if (!sceneActive()) return;
  // Takes the last round's objects off the screen before the references to them are dropped below.
  round.clear();
  icons_.clear();
  choices_.clear();
  lines_.clear();
  asked_.clear();
  question_ = 0;
  placedCount_ = 0;
  roundLocked = false;
  // Stored before a builder runs, because addChoices and tapChoice read the mode from lastMode_.
  lastMode_ = drawSensesMode(lastMode_, random());
  switch (lastMode_) {
    case 1: buildDrag(); break;
    case 2: buildBodyPart(); break;
    default: buildWhichSense(); break;
  }
}

// Senses and picture places are shuffled separately, so the order of the icons along the bottom
// gives no hint of where the matching pictures are. Entry k of icons_ holds both an icon and its
// own picture, and that pairing is the answer.
void SensesScene::buildDrag() {
  say({"senses/drag_senses"});
  auto prompt = round.add(slideText(&view(), &scope(), "Drag the senses to the pictures that best match", 38, 2,
                                    screenMiddleX, screenTop - 100, screenTop + 30, kSlideMs));
  prompt->name = "sensesPrompt";
  std::vector<int> places = {1, 2, 3, 4, 5};
  zarn::shuffle(places, random());
  std::vector<std::string> senses;
  for (const auto& s : table_.senses) senses.push_back(s.sense);
  zarn::shuffle(senses, random());
  // Pictures first, so that every icon lies above all of them.
  for (size_t k = 0; k < senses.size(); ++k) {
    Icon ic;
    ic.sense = senses[k];
    const auto* s = table_.bySense(ic.sense);
    const auto& pool = s->pool;
    // range includes both ends, so 1 to size, less one, covers the whole pool. An empty pool would
    // break this, which is why load refuses one.
    const std::string name = pool[size_t(random().range(1, int(pool.size())) - 1)];
    const auto at = sensePicturePlace(places[k]);
    ic.pic = round.add(eng::newImage(&view(), "images/stickers/" + name + ".png", kIconSize, kIconSize));
    ic.pic->x = at.x;
    ic.pic->y = at.y;
    ic.pic->name = "sensePicture";
    ic.pic->field("sense") = ic.sense;
    ic.pic->field("what") = name;
    icons_.push_back(std::move(ic));
  }
  // A second pass, run once icons_ has its final size; a push_back after this could move the
  // entries that ic refers to.
  for (size_t k = 0; k < icons_.size(); ++k) {
    auto& ic = icons_[k];
    // Homes count from 1 while icons_ counts from 0.
    const auto home = senseIconHome(int(k) + 1);
    ic.icon = round.add(eng::newImage(&view(), sensePicture(ic.sense), kIconSize, kIconSize));
    ic.icon->x = ic.origX = home.x;
    ic.icon->y = ic.origY = home.y;
    ic.icon->name = "senseIcon";
    ic.icon->field("sense") = ic.sense;
    ic.icon->field("origX") = double(home.x);
    ic.icon->field("origY") = double(home.y);
    for (const auto& o : {ic.pic, ic.icon}) {
      o->xScale = o->yScale = 0.01f;
      tweenTo(o, grow(kRoundScale));
    }
    listen(*ic.icon, [this, k](const eng::TouchEvent& e) { return iconTouch(k, e); });
  }
}

// Follows one finger per icon: touch holds the id of the finger that took it, or 0 when it is
// free. Each path returns true, so the event counts as handled even when it is ignored.
bool SensesScene::iconTouch(size_t k, const eng::TouchEvent& e) {
  if (k >= icons_.size()) return true;
  auto& ic = icons_[k];
  auto& input = engine().input();
  const bool release = e.phase == eng::Phase::Ended || e.phase == eng::Phase::Cancelled;
  // A finger lifted while the round is locked still lets go and sends the icon home.
  if (release && ic.touch == e.id) {
    ic.touch = 0;
    input.releaseFocusOf(ic.icon.get());
    // This happens when two icons are held and one of them is dropped on its picture: the lock
    // closes, the other icon stops following its finger, and lifting that finger sends it home
    // without counting as a try.
    if (roundLocked || !playing()) {
      eng::Tween home = grow(kRoundScale, 300);
      home.x = ic.origX;
      home.y = ic.origY;
      tweenTo(ic.icon, home);
      return true;
    }
    dropIcon(k);
    return true;
  }
  if (roundLocked || !playing() || ic.placed) return true;
  if (e.phase == eng::Phase::Began && ic.touch == 0) {
    ic.touch = e.id;
    input.setFocus(ic.icon.get(), e.id);
    // A growing or springing icon is taken where it is at its round size.
    engine().tweens().cancelAll(ic.icon.get());
    ic.icon->xScale = ic.icon->yScale = kRoundScale;
    say({"senses/" + ic.sense});
    ic.icon->toFront();
    // Keeps the distance between finger and icon centre, so the icon does not jump to the finger
    // when taken off centre.
    ic.offX = e.x - ic.icon->x;
    ic.offY = e.y - ic.icon->y;
  } else if (e.phase == eng::Phase::Moved && ic.touch == e.id) {
    ic.icon->x = e.x - ic.offX;
    ic.icon->y = e.y - ic.offY;
  }
  return true;
}

// Measures only against the icon's own picture, so landing on another picture counts like landing
// on bare background.
void SensesScene::dropIcon(size_t k) {
  auto& ic = icons_[k];
  const float d = zarn::distanceBetween(ic.icon->x, ic.icon->y, ic.pic->x, ic.pic->y);
  const float fromHome = zarn::distanceBetween(ic.icon->x, ic.icon->y, ic.origX, ic.origY);
  eng::Tween home;
  home.x = ic.origX;
  home.y = ic.origY;
  home.time = 300;
  home.ease = eng::Ease::OutBack;
  // Centre to centre, strictly below 100: a drop 60 across and 70 down is about 92 away and
  // matches, while 80 across and 70 down is about 106 and does not.
  if (d < kSenseDropRadius) {
    zarn::playBonusSound();
    zarn::createParticles(nullptr, "star", "", kStars, ic.icon->x, ic.icon->y);
    roundLocked = true;
    // A placed icon takes no new touch and is left out of probe.
    ic.placed = true;
    ic.pic->toFront();
    ic.icon->toFront();
    // Icon and picture meet side by side at the middle, 400 apart and 1.2 * 260 = 312 wide each,
    // so they do not overlap.
    eng::Tween toLeft = grow(1.2f, 300), toRight = grow(1.2f, 300);
    toLeft.x = screenMiddleX - 200;
    toLeft.y = screenMiddleY;
    toRight.x = screenMiddleX + 200;
    toRight.y = screenMiddleY;
    // The picture is captured by its own reference, not through ic, since icons_ may have been
    // cleared by the time the tween ends.
    auto pic = ic.pic;
    toLeft.onComplete = [this, pic](eng::DisplayObject& icon) {
      eng::Tween fade;
      fade.alpha = 0;
      fade.time = 300;
      fade.delay = 500;
      tweenTo(eng::Ref<eng::DisplayObject>(icon.shared_from_this()), fade);
      tweenTo(pic, fade);
    };
    tweenTo(ic.icon, toLeft);
    tweenTo(ic.pic, toRight);
    recordAnswer(true);
    ++placedCount_;
    // After the last match the lock is not opened again: praiseWin follows, and startRound unlocks
    // the next round.
    if (placedCount_ >= int(icons_.size()))
      after(kDropUnlock, [this] { praiseWin(); });
    else
      after(kDropUnlock, [this] { roundLocked = false; });
    return;
  }
  // A release within 10 of home is a tap or a change of mind: the icon springs back, with no "try
  // again" and no wrong answer recorded.
  if (fromHome >= kSenseHomeRadius) {
    zarn::playTryAgain();
    recordAnswer(false);
  }
  tweenTo(ic.icon, home);
}

void SensesScene::addLines(const std::string& a, const std::string& b, float size, float y1, float y2) {
  auto first = round.add(slideText(&view(), &scope(), a, size, 2, screenMiddleX, screenTop - 150, y1, kSlideMs));
  auto second = round.add(slideText(&view(), &scope(), b, size, 2, screenMiddleX, screenTop - 80, y2, kSlideMs));
  first->name = "sensesLine1";
  second->name = "sensesLine2";
  // Replaces the whole list, so anything else that should vanish with the lines, such as the
  // speaker, has to be added after this call.
  lines_ = {first, second};
}

// Needs lastMode_ and asked_ set and choices_ empty: the first two decide which answer is right,
// and the handler's k has to match the position in choices_. Goes as far as the shorter of the
// names and places, and reads pictures at the same index.
void SensesScene::addChoices(const std::vector<std::string>& what, const std::vector<std::string>& pictures,
                             const std::vector<int>& places, float size, float dy) {
  for (size_t k = 0; k < what.size() && k < places.size(); ++k) {
    // Mode 2 offers body parts, so the asked sense is first turned into its part: for "smell" the
    // right answer is "nose". Mode 3 offers the senses and compares them directly.
    Choice c{what[k], what[k] == (lastMode_ == 2 ? table_.bySense(asked_)->bodyPart : asked_), nullptr};
    const auto at = senseChoicePlace(places[k]);
    c.image = round.add(eng::newImage(&view(), pictures[k], size, size));
    c.image->x = at.x;
    c.image->y = at.y + dy;
    c.image->name = "Choice";
    c.image->field(lastMode_ == 2 ? "part" : "sense") = c.what;
    c.image->xScale = c.image->yScale = 0.01f;
    tweenTo(c.image, grow(kRoundScale));
    listen(*c.image, [this, k](const eng::TouchEvent& e) {
      // Only a lifted finger answers; a cancelled touch does not.
      if (e.phase == eng::Phase::Ended) tapChoice(k);
      return true;
    });
    choices_.push_back(std::move(c));
  }
}

// The shuffled parts go to the fixed places 1 to 5, so no second shuffle of places is needed.
// buildWhichSense does it the other way round.
void SensesScene::buildBodyPart() {
  std::vector<std::string> senses, parts;
  for (const auto& s : table_.senses) {
    senses.push_back(s.sense);
    parts.push_back(s.bodyPart);
  }
  zarn::shuffle(senses, random());
  zarn::shuffle(parts, random());
  asked_ = senses.front();
  say({"senses/which_" + asked_});
  addLines("Which body part would you", "use for your sense of " + asked_ + "?", 68, screenTop + 50,
           screenTop + 125);
  std::vector<std::string> pictures;
  for (const auto& p : parts) pictures.push_back(sensePicture(p));
  addChoices(parts, pictures, {1, 2, 3, 4, 5}, kBodySize, 0);
}

void SensesScene::buildWhichSense() {
  question_ = random().range(1, int(table_.questions.size()));
  const auto& q = table_.questions[size_t(question_ - 1)];
  asked_ = q.sense;
  // The general question first, then the clip with the question's own number.
  const std::vector<std::string> clips = {"senses/which_sense", "senses/" + std::to_string(question_)};
  say(clips);
  addLines("Which sense would you use to", q.text, 54, screenTop + 40, screenTop + 100);
  eng::ButtonOpts o;
  o.image = "images/speak.png";
  o.w = o.h = 80;
  o.pressedW = o.pressedH = 78;
  o.onRelease = [this, clips](const eng::TouchEvent&) {
    if (!playing()) return;
    // Stops what is still being spoken, so repeated taps start the question over and do not stack
    // voices.
    zarn::stopSFX();
    say(clips);
  };
  auto speaker = round.add(eng::newImageButton(&view(), o, screenMiddleX, screenTop - 60));
  speaker->name = "sensesSpeaker";
  eng::Tween slide;
  slide.y = screenTop + 185;  // clear of the question's second line
  slide.time = kSlideMs;
  slide.ease = eng::Ease::OutBack;
  tweenTo(speaker, slide);
  // Joined to the lines so that a right answer hides the speaker with them.
  lines_.push_back(speaker);

  std::vector<int> places = {1, 2, 3, 4, 5};
  zarn::shuffle(places, random());
  std::vector<std::string> pictures;
  for (const auto& s : kSenseOrder) pictures.push_back(sensePicture(s));
  addChoices(kSenseOrder, pictures, places, kSenseChoiceSize, 30);
}

void SensesScene::tapChoice(size_t k) {
  if (roundLocked || !playing() || k >= choices_.size()) return;
  // Cuts off the question in mode 3, so the reply is not spoken over it.
  if (lastMode_ == 3) zarn::stopSFX();
  const Choice& c = choices_[k];
  // A wrong tap leaves the round open: the answer shakes and stays, and the child may try again.
  if (!c.correct) {
    zarn::playTryAgain();
    zarn::shake(c.image, false, &scope());
    recordAnswer(false);
    return;
  }
  roundLocked = true;
  // The right picture grows to its full size in the middle, so the rest is hidden at once to clear
  // the space.
  for (const auto& o : choices_)
    if (o.image != c.image) o.image->isVisible = false;
  for (const auto& l : lines_) l->isVisible = false;
  c.image->toFront();
  eng::Tween g = grow(1, 400);
  g.x = screenMiddleX;
  g.y = screenMiddleY;
  tweenTo(c.image, g);
  // Named by the answer itself, which is a body part in mode 2 and a sense in mode 3.
  say({"senses/correct_" + c.what});
  recordAnswer(true);
  after(kAnswerWin, [this] { quietWin(); });
}

// ---- Round ends ----------------------------------------------------------------------------------

void SensesScene::praiseWin() {
  // Reached by timer, so the scene may have stopped being active; no point is given then.
  if (!sceneActive()) return;
  roundLocked = true;
  award(1);
  const std::string caption = zarn::playCongrats();
  auto c = round.add(
      slideText(&view(), &scope(), caption, 118, 4, screenMiddleX, screenBottom + 120, screenMiddleY, kSlideMs));
  c->name = "congratsCaption";
  after(kNext, [this] { nextGame(); });
}

// Ends a tapped round. The "correct" clip has already spoken for the answer, so there is no praise
// or caption here.
void SensesScene::quietWin() {
  if (!sceneActive()) return;
  roundLocked = true;
  award(1);
  after(kNext, [this] { nextGame(); });
}

// Lists what can be acted on now. Icons carry their home number from 1 to 5, placed pairs and
// hidden answers are left out, and each answer carries its correct flag.
std::vector<ProbeItem> SensesScene::probe() const {
  std::vector<ProbeItem> out;
  if (play_) out.push_back({"play", play_, 0, true});
  for (size_t k = 0; k < icons_.size(); ++k)
    if (!icons_[k].placed) out.push_back({"icon", icons_[k].icon, double(k + 1), true});
  for (const auto& ic : icons_)
    if (!ic.placed) out.push_back({"picture", ic.pic, 0, true});
  for (const auto& c : choices_)
    if (c.image->isVisible) out.push_back({"choice", c.image, 0, c.correct});
  return out;
}

}  // namespace pellux::games
