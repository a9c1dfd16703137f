/*
 * Runs a spelling game in which shuffled letter cards are tapped or dragged onto the places of a
 * spoken word. startRound draws the word, lays a row of cards above a row of places and gives each
 * card a listener. onCardTouch follows one finger per card and hands the release to
 * judgeSpellRelease, a plain function that knows only positions and letters. Its verdict puts the
 * card in place or sends it home, and when the count of placed cards reaches the word's length,
 * wordComplete locks the round, spells the word aloud and moves on to the next.
 */
#include "games/language/spelling.h"

#include <algorithm>
#include <cmath>

#include "core/content.h"
#include "core/file_handler.h"
#include "core/hooks.h"
#include "core/log.h"
#include "core/profile.h"
#include "core/screen_metrics.h"
#include "engine/anim/tweens.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/input/input.h"
#include "kit/celebrations.h"
#include "kit/effects.h"
#include "kit/particles.h"
#include "kit/utilities.h"
#include "kit/voices.h"

namespace pellux::games {
namespace {

constexpr const char* kLetterFont = "Nunito-ExtraBold";
constexpr const char* kCardPicture = "images/spelling/card.png";
constexpr const char* kPlacePicture = "images/spelling/empty.png";
const eng::Color kPlaceTint = eng::Color::rgb255(60, 120, 200);
constexpr const char* kSpeakerPicture = "images/spelling/play.png";
constexpr float kLetterRaise = 8, kLetterBorder = -3;
constexpr float kSlideIn = 1000;
constexpr eng::Ms kLayMs = 600, kReturnMs = 350, kGatherMs = 600;
constexpr eng::Ms kTapBonusDelay = 100, kSpellOutDelay = 500, kWinBase = 2500, kWinPerLetter = 500,
                  kNextAfterWin = 7000;
constexpr float kButtonRow = 320;
// Draws and shuffles stop after this many tries (the lists are checked when loaded, so this only
// matters for content that slipped past the checks).
constexpr int kMaxTries = 1000;

eng::Engine& engine() { return eng::Engine::current(); }

float dist(eng::Vec2 a, eng::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

void moveTo(eng::DisplayObject& o, float x, float y) {
  o.x = x;
  o.y = y;
}

}  // namespace

// ---- The table ---------------------------------------------------------------------------------

SpellingTable SpellingTable::builtIn() {
  SpellingTable t;
  t.lists[3] = {"cat", "dog", "sun", "hat", "pig"};
  t.lists[4] = {"book", "fish", "frog", "tree", "milk"};
  t.lists[5] = {"apple", "house", "plant", "truck", "bread"};
  t.lists[6] = {"rabbit", "turtle", "flower", "garden", "monkey"};
  return t;
}

SpellingTable SpellingTable::load(const std::string& contentFolder) {
  SpellingTable t;
  try {
    const auto c = core::content::loadSpelling(contentFolder);
    for (const auto& [len, words] : c.lists) {
      if (len < kMinLength || len > kMaxLength) continue;
      auto& list = t.lists[len];
      for (const auto& w : words) {
        list.push_back(w.word);
        t.wordClips[w.word] = w.clip.name();
      }
    }
    // The clips are keyed by a single character, so longer entries cannot be stored and are
    // skipped.
    for (const auto& l : c.letters)
      if (l.letter.size() == 1) t.letterClips[l.letter[0]] = l.clip.name();
    // A missing intro clip keeps the default name, unlike a missing word list, which rejects the
    // whole table below.
    if (auto it = c.clips.find("spelltheword"); it != c.clips.end()) t.intro = it->second.name();
  } catch (const core::content::ContentError& e) {
    core::logWarning(std::string("spelling: built-in words, ") + e.what());
    return builtIn();
  }
  // One empty length is enough to fall back completely, so a loaded table has words for each
  // length button.
  for (int n = kMinLength; n <= kMaxLength; ++n)
    if (t.lists[n].empty()) return builtIn();
  return t;
}

// Words without a clip entry, such as the built-in ones, get a name made from the word: "cat"
// gives "spelling/cat".
std::string SpellingTable::wordClip(const std::string& word) const {
  auto it = wordClips.find(word);
  return it != wordClips.end() ? it->second : "spelling/" + word;
}

std::string SpellingTable::letterClip(char letter) const {
  auto it = letterClips.find(letter);
  return it != letterClips.end() ? it->second : "spelling/" + std::string(1, letter);
}

std::string spellingLengthKey(int learnerId) { return core::profile::key("spelling_length_", learnerId); }

int readSpellingLength(int learnerId) {
  return core::fileHandler::getInt(spellingLengthKey(learnerId), kDefaultLength, kMinLength, kMaxLength,
                                   core::OutOfRange::Default);
}

// All three values shrink as the word grows, to keep longer rows compact. Any length without a
// case of its own takes the default, the largest set.
SpellingMetrics spellingMetrics(int n) {
  switch (n) {
    case 4: return {180, 230, 120};
    case 5: return {160, 200, 110};
    case 6: return {140, 180, 100};
    default: return {200, 250, 140};
  }
}

// Centres n columns on the screen middle, with i counted from 1. For n = 3 the offsets are -pitch,
// 0 and +pitch; for n = 4 they run from -1.5 to +1.5 pitches.
float spellingColumnX(int i, int n) {
  const float pitch = spellingMetrics(n).pitch;
  return screenMiddleX + (float(i) - 0.5f) * pitch - pitch * float(n) / 2;
}

std::string drawSpellingWord(const std::vector<std::string>& list, const std::string& last, eng::Random& random) {
  if (list.empty()) return {};
  std::string w;
  for (int i = 0; i < kMaxTries; ++i) {
    w = list[size_t(random.range(1, int(list.size())) - 1)];
    if (w != last) return w;
  }
  // Only `last` could be drawn: the next different word of the list, if there is one.
  for (const auto& other : list)
    if (other != last) return other;
  // Reached only when every entry equals the last word, so a repeat cannot be avoided.
  return w;
}

std::string shuffleSpellingLetters(const std::string& word, eng::Random& random) {
  std::string s = word;
  // A single letter or a word of equal letters has no other order, so it is returned as it is
  // instead of using up all the tries.
  if (word.size() < 2 || std::all_of(word.begin(), word.end(), [&](char c) { return c == word[0]; })) return s;
  for (int i = 0; i < kMaxTries; ++i) {
    zarn::shuffle(s, random);
    if (s != word) return s;
  }
  // The letters are not all alike, so turning them by one changes the text.
  s = word;
  // For example "cat" becomes "atc".
  std::rotate(s.begin(), s.begin() + 1, s.end());
  return s;
}

// Decides what a release means without changing anything. A tap is a release close to home by a
// card that has not been far away; everything else is a drop, judged by where the card was let go.
SpellVerdict judgeSpellRelease(eng::Vec2 home, eng::Vec2 at, bool movedFar, char letter,
                               const std::vector<SpellPlace>& places) {
  const float d = dist(home, at);
  if (d < kTapRadius && !movedFar) {
    // A tap answers for the leftmost empty place only.
    for (size_t i = 0; i < places.size(); ++i) {
      if (places[i].placed) continue;
      if (places[i].letter == letter) return {SpellRelease::IntoPlace, int(i), true};
      // A letter that is needed later still misses: with "cat" untouched, tapping the t fails
      // because the c is due first.
      return {SpellRelease::Miss, -1, true};
    }
    return {SpellRelease::Miss, -1, true};
  }
  // A drop: the last empty place in word order that wants the letter and lies near enough.
  for (size_t i = places.size(); i-- > 0;) {
    // Going from the end matters when a letter occurs twice. In "book", a drop within reach of
    // both o places fills the right-hand one, even if the other is nearer.
    const auto& p = places[i];
    if (!p.placed && p.letter == letter && dist(p.centre, at) < kPlaceRadius) return {SpellRelease::IntoPlace, int(i), false};
  }
  // A card carried far out and brought back near home counts as a change of mind and costs
  // nothing. A short drag that was never far gets no such pardon and is a miss.
  if (movedFar && d < kQuietReturnRadius) return {SpellRelease::SilentReturn, -1, false};
  return {SpellRelease::Miss, -1, false};
}

// ---- The scene ---------------------------------------------------------------------------------

SpellingScene::SpellingScene() : GameScene({"spelling", ExitAt::Will, ""}) {
  eng::Engine* e = eng::Engine::currentOrNull();
  table_ = SpellingTable::load(core::content::folderIn(e ? e->resourcesDir() : std::string()));
}

SpellingScene::SpellingScene(SpellingTable table) : GameScene({"spelling", ExitAt::Will, ""}), table_(std::move(table)) {
  // Only the lengths without words are filled in; the lists that were passed in stay. Afterwards
  // each selectable length has an entry for startRound to find.
  for (int n = kMinLength; n <= kMaxLength; ++n)
    if (table_.lists[n].empty()) table_.lists[n] = SpellingTable::builtIn().lists[n];
}

void SpellingScene::onCreate() { length_ = readSpellingLength(core::profile::currentId); }

void SpellingScene::onShowWill() {
  if (speaker_) return;  // laid once per visit
  // Places lie in a layer under the cards, so bringing a touched card to the front reorders only
  // the cards, and a dragged card passes over every place.
  placeLayer_ = eng::newGroup(&view());
  cardLayer_ = eng::newGroup(&view());

  streak_ = std::make_unique<StreakText>(&view(), screenLeft + 32, screenTop + 34, 30, -1);
  setStreak(0);

  eng::ButtonOpts sp;
  sp.image = kSpeakerPicture;
  sp.w = sp.h = 100;
  sp.pressedW = sp.pressedH = 98;
  sp.onRelease = [this](const eng::TouchEvent&) {
    if (!playing() || roundLocked || word_.empty()) return;
    zarn::stopSFX();
    say({table_.wordClip(word_)});
  };
  speaker_ = eng::newImageButton(&view(), sp, screenMiddleX, screenMiddleY - kButtonRow);
  speaker_->name = "speaker";

  // One offset for each length button, so this list must grow if the range of lengths does.
  const float offsets[] = {-300, -100, 100, 300};
  for (int n = kMinLength; n <= kMaxLength; ++n) {
    eng::ButtonOpts b;
    b.image = "images/spelling/btn" + std::to_string(n) + ".png";
    b.w = 195.2f;
    b.h = 104;
    b.pressedW = 183;
    b.pressedH = 97.5f;
    b.onRelease = [this, n](const eng::TouchEvent&) { chooseLength(n); };
    auto btn = eng::newImageButton(&view(), b, screenMiddleX + offsets[n - kMinLength], screenMiddleY + kButtonRow);
    btn->name = "length" + std::to_string(n);
    lengthButtons_.push_back(btn);
  }
}

void SpellingScene::setStreak(int n) {
  streak_->set(n);
  // Keep the left end in place as the number grows or shrinks.
  auto& o = *streak_->object();
  // The box is measured after the new text is set. If xMin is -10 at scale 1, x becomes screenLeft
  // + 42 and the left end stays at screenLeft + 32.
  o.x = screenLeft + 32 - o.localBox().xMin * o.xScale;
}

// Tapping the current length does nothing, so it cannot be used to skip a word. The new length is
// set before nextGame, because startRound picks its list by it.
void SpellingScene::chooseLength(int n) {
  if (!playing() || roundLocked || n == length_) return;
  zarn::stopSFX();
  length_ = n;
  core::fileHandler::setValue(spellingLengthKey(core::profile::currentId), n, core::Flush::Soon);
  nextGame(true);
}

void SpellingScene::startRound() {
  if (!sceneActive()) return;
  // Listeners of the previous round's cards hold the old number and let their touches pass, so
  // they cannot act on a new card with the same index.
  ++generation_;
  round.clear();
  cards_.clear();
  places_.clear();
  placed_ = 0;

  const auto it = table_.lists.find(length_);
  const auto& list = it != table_.lists.end() ? it->second : table_.lists.begin()->second;
  word_ = drawSpellingWord(list, lastWord_, random());
  lastWord_ = word_;
  say({table_.intro, table_.wordClip(word_)});
  // Cards take the shuffled letters and places the word in order. Both hold the same letters, so
  // there is a card for every place.
  letters_ = shuffleSpellingLetters(word_, random());

  const int n = int(word_.size());
  const SpellingMetrics m = spellingMetrics(n);
  // The rows lie one pitch apart, half a pitch above and below the middle; wordComplete relies on
  // this to gather the cards on the middle line.
  const float cardY = screenMiddleY - m.pitch / 2, placeY = screenMiddleY + m.pitch / 2;
  cards_.reserve(size_t(n));
  places_.reserve(size_t(n));
  for (int i = 1; i <= n; ++i) {
    const float x = spellingColumnX(i, n);

    Place p;
    p.letter = word_[size_t(i - 1)];
    p.picture = round.add(eng::newImage(placeLayer_.get(), kPlacePicture, m.side, m.side));
    p.picture->name = "place";
    // White dashes vanish on the snow: a blue tint shows them on the snow and on the sky.
    p.picture->setFillColor(kPlaceTint);
    // Places slide in from the right and cards from the left, each starting 1000 away from its
    // column.
    moveTo(*p.picture, x + kSlideIn, placeY);
    eng::Tween pt;
    pt.x = x;
    pt.time = kLayMs;
    pt.ease = eng::Ease::OutBack;
    tweenTo(p.picture, pt);
    places_.push_back(std::move(p));

    Card c;
    c.letter = letters_[size_t(i - 1)];
    // Home is the end of the slide, not the current position, so a card grabbed on its way in is
    // still judged from, and returned to, its proper spot.
    c.home = {x, cardY};
    c.group = round.add(eng::newGroup(cardLayer_.get()));
    c.group->name = "card";
    c.group->field("letter") = std::string(1, c.letter);
    c.picture = eng::newImage(c.group.get(), kCardPicture, m.side, m.side);
    c.text = zarn::makeCustomText(std::string(1, c.letter), kLetterFont, m.letterSize, kLetterBorder);
    c.text->y = -kLetterRaise;
    c.group->insert(c.text);
    moveTo(*c.group, x - kSlideIn, cardY);
    eng::Tween ct;
    ct.x = x;
    ct.time = kLayMs;
    ct.ease = eng::Ease::OutBack;
    tweenTo(c.group, ct);
    // The listener keeps an index because the local card is moved into the vector afterwards, and
    // a reference to it would dangle.
    const size_t index = cards_.size();
    const uint64_t gen = generation_;
    listen(*c.group, [this, index, gen](const eng::TouchEvent& e) {
      if (gen != generation_ || index >= cards_.size()) return false;
      return onCardTouch(index, e);
    });
    cards_.push_back(std::move(c));
  }
}

int SpellingScene::leftmostEmpty() const {
  for (size_t i = 0; i < places_.size(); ++i)
    if (!places_[i].placed) return int(i);
  return -1;
}

// Handles one finger per card: Began takes hold, Moved drags, Ended or Cancelled lets go and
// judges. Returning false lets the touch through to what lies below.
bool SpellingScene::onCardTouch(size_t index, const eng::TouchEvent& e) {
  Card& c = cards_[index];
  auto& input = engine().input();
  switch (e.phase) {
    case eng::Phase::Began:
      // Placed cards take no touches: they pass through.
      if (c.placed) return false;
      if (!playing() || c.held) return true;
      playEffect("pop");
      c.held = true;
      c.touch = e.id;
      c.movedFar = false;
      engine().tweens().cancelAll(c.group.get());  // the finger takes over from a slide
      // Keeps the distance between finger and card centre so the card does not jump: a touch at
      // 110 on a card at 100 stores 10, and a move to 150 puts the card at 140.
      c.grab = {e.x - c.group->x, e.y - c.group->y};
      input.setFocus(c.group.get(), e.id);
      c.group->toFront();
      return true;
    case eng::Phase::Moved:
      // Other fingers on the same card are swallowed without moving it.
      if (!c.held || e.id != c.touch) return true;
      moveTo(*c.group, e.x - c.grab.x, e.y - c.grab.y);
      // Once set, this stays set until the next touch begins, so coming back home cannot turn a
      // long drag into a tap.
      if (dist(c.home, {c.group->x, c.group->y}) > kFarRadius) c.movedFar = true;
      return true;
    case eng::Phase::Ended:
    case eng::Phase::Cancelled:
      if (!c.held || e.id != c.touch) return true;
      c.held = false;
      input.setFocus(nullptr, e.id);
      // Another finger may have completed the word while this card was held; it then goes home
      // without being judged or counted as a mistake.
      if (!playing() || c.placed || roundLocked) {
        slideHome(c);
        return true;
      }
      release(c);
      return true;
  }
  return true;
}

void SpellingScene::release(Card& card) {
  std::vector<SpellPlace> ps;
  ps.reserve(places_.size());
  // Uses where the places are now, so a drop during the slide-in is judged against what the child
  // sees.
  for (const auto& p : places_) ps.push_back({{p.picture->x, p.picture->y}, p.letter, p.placed});
  const SpellVerdict v = judgeSpellRelease(card.home, {card.group->x, card.group->y}, card.movedFar, card.letter, ps);
  // The index comes from pointer distance, so the card passed in must be an element of cards_
  // itself, not a copy.
  const size_t index = size_t(&card - cards_.data());
  switch (v.result) {
    case SpellRelease::IntoPlace:
      intoPlace(index, v.place);
      if (v.tap)
        after(kTapBonusDelay, [] { zarn::playBonusSound(); });
      else if (playing())
        zarn::playBonusSound();
      break;
    case SpellRelease::SilentReturn: slideHome(card); break;
    case SpellRelease::Miss: miss(card); break;
  }
  // Only IntoPlace raises the count, and a placed card takes no new touch, so the word is
  // completed once.
  if (placed_ == int(word_.size())) wordComplete();
}

void SpellingScene::intoPlace(size_t cardIndex, int placeIndex) {
  Card& c = cards_[cardIndex];
  Place& p = places_[size_t(placeIndex)];
  // A slide still running would pull card or place away after they are joined, so both stop where
  // they are.
  engine().tweens().cancelAll(c.group.get());
  engine().tweens().cancelAll(p.picture.get());
  // The group rests at home; its card and letter stand on the place.
  moveTo(*c.group, c.home.x, c.home.y);
  // Offsets are relative to the group at home: with home at y 300 and the place at y 500, picture
  // and letter move down by 200 inside the group.
  const float dx = p.picture->x - c.home.x, dy = p.picture->y - c.home.y;
  moveTo(*c.picture, dx, dy);
  moveTo(*c.text, dx, dy - kLetterRaise);
  c.placed = p.placed = true;
  p.card = int(cardIndex);
  ++placed_;
  recordAnswer(true);
  setStreak(streak_->value() + 1);
  zarn::createParticles(&view(), "star", "", 30, p.picture->x, p.picture->y, &scope());
}

void SpellingScene::slideHome(Card& card) {
  eng::Tween t;
  t.x = card.home.x;
  t.y = card.home.y;
  t.time = kReturnMs;
  t.ease = eng::Ease::OutBack;
  tweenTo(card.group, t);
}

// The group slides home while only the picture inside it shakes, so the two movements do not fight
// over the same position.
void SpellingScene::miss(Card& card) {
  slideHome(card);
  zarn::shake(card.picture, false, &scope());
  playEffect("spring");
  recordAnswer(false);
  setStreak(0);
}

void SpellingScene::wordComplete() {
  if (!sceneActive()) return;
  roundLocked = true;
  for (auto& p : places_) p.picture->isVisible = false;
  for (auto& c : cards_) {
    // Picture and letter are positioned inside a group resting at home, half a pitch above the
    // middle, so this is half a pitch. Only y changes, which keeps the letters in word order.
    const float y = screenMiddleY - c.home.y;
    eng::Tween a;
    a.y = y;
    a.time = kGatherMs;
    a.ease = eng::Ease::OutBack;
    tweenTo(c.picture, a);
    a.y = y - kLetterRaise;
    tweenTo(c.text, a);
  }
  // The letters come in the order of the word, then the whole word: for "cat" the clips are c, a,
  // t, cat.
  std::vector<std::string> spelt;
  for (char ch : word_) spelt.push_back(table_.letterClip(ch));
  spelt.push_back(table_.wordClip(word_));
  after(kSpellOutDelay, [this, spelt] { say(spelt); });
  award(1);
  // Longer words get more time to be spelt out before the celebration: three letters wait 4000 ms,
  // six wait 5500 ms. The next round follows 7000 ms after that.
  const eng::Ms win = kWinBase + kWinPerLetter * eng::Ms(word_.size());
  after(win, [this] {
    zarn::doWinEffects(&view(), &scope());
    after(kNextAfterWin, [this] { nextGame(); });
  });
}

std::vector<ProbeItem> SpellingScene::probe() const {
  std::vector<ProbeItem> out;
  const int empty = leftmostEmpty();
  // With no place empty this is 0, which matches no letter card.
  const char wanted = empty >= 0 ? places_[size_t(empty)].letter : 0;
  // Every unplaced card with the wanted letter is marked right, so both o cards qualify in "book";
  // of the places only the leftmost empty one is marked.
  for (const auto& c : cards_)
    if (!c.placed && !roundLocked) out.push_back({"card", c.group, double(c.letter), c.letter == wanted});
  for (size_t i = 0; i < places_.size(); ++i)
    if (!places_[i].placed) out.push_back({"place", places_[i].picture, double(places_[i].letter), int(i) == empty});
  if (!roundLocked) {
    out.push_back({"speaker", speaker_, 0, true});
    for (size_t i = 0; i < lengthButtons_.size(); ++i)
      out.push_back({"length", lengthButtons_[i], double(kMinLength + int(i)), kMinLength + int(i) != length_});
  }
  return out;
}

}  // namespace pellux::games
