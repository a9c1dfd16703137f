/*
 * Deals a board of word halves in two columns, judges one tapped half from each side against the
 * other, and plays out the result until five right pairings win the round. The table supplies
 * words and clip names, the free functions plan and judge without touching the display, and the
 * scene turns the plan into texts, tweens and timers. A tap runs from tapHalf to judge and on to
 * rightPairing or wrongPairing; both set roundLocked, and a tween at the end of that branch opens
 * the board again unless the round is won. Halves are addressed by their index in halves_, so that
 * vector must keep its order within a round.
 */
#include "games/language/compound.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/content.h"
#include "core/hooks.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/display/shapes.h"
#include "engine/input/input.h"
#include "kit/celebrations.h"
#include "kit/utilities.h"
#include "kit/voices.h"

namespace pellux::games {
namespace {

constexpr float kHalfSize = 92, kHalfBorder = -3;  // an outline
constexpr float kWordSize = 122, kWordBorder = -4;
constexpr float kStreakSize = 48, kStreakBorder = -2, kStreakDrop = 30;
constexpr float kCaptionSize = 122, kCaptionBorder = 4;  // a drop shadow
constexpr float kGap = 60, kRowPitch = 135, kRowShift = 20, kOffstage = 200, kJoinScale = 1.3f;
constexpr float kCoveredAlpha = 0.15f;  // a half under the joined word
// kWordInDelay, kWordClipAt, kFishAt and kWordOutAt count from the right pairing: the word starts
// to show at 100, is spoken at 700, the fish jumps at 1400 and the word starts to fade at 2200.
// kNextRoundMs counts from the win, which comes at 2200, so the next round follows the last
// pairing by 9200.
constexpr eng::Ms kSlideMs = 600, kJoinMs = 300, kWordInDelay = 100, kWordClipAt = 700, kFishAt = 1400,
                  kWordOutAt = 2200, kFadeMs = 300, kReturnMs = 300, kNextRoundMs = 7000, kCaptionMs = 600;
constexpr float kFishStartX = 280, kFishStartDrop = 65, kRippleDrop = 50, kLegAcross = 140;
constexpr eng::Ms kLegMs = 325, kRippleMs = 500;
constexpr float kVeilAlpha = 0.7f, kLargeApart = 100;

// Works byte by byte. The cast matters because std::tolower is undefined for a negative value,
// which a plain char can hold for bytes above 127.
std::string lowered(std::string s) {
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Needs a running engine. Code that may run without one asks currentOrNull instead.
eng::Engine& engine() { return eng::Engine::current(); }

// The words as the board has always had them, for a content folder that cannot be read.
constexpr std::array<std::pair<const char*, const char*>, 39> kBuiltInPairs{{
    {"sun", "flower"},   {"sun", "shine"},    {"sun", "set"},      {"snow", "man"},    {"snow", "ball"},
    {"snow", "flake"},   {"rain", "bow"},     {"rain", "coat"},    {"rain", "drop"},   {"foot", "ball"},
    {"foot", "print"},   {"base", "ball"},    {"basket", "ball"},  {"butter", "fly"},  {"tooth", "pick"},
    {"dragon", "fly"},   {"star", "fish"},    {"jelly", "fish"},   {"gold", "fish"},   {"bed", "room"},
    {"bath", "room"},    {"class", "room"},   {"cup", "cake"},     {"pan", "cake"},    {"tooth", "brush"},
    {"tooth", "paste"},  {"pop", "corn"},     {"sea", "shell"},    {"sea", "horse"},   {"cow", "boy"},
    {"rattle", "snake"}, {"water", "melon"},  {"egg", "shell"},   {"lady", "bug"},    {"air", "plane"},
    {"tool", "box"},     {"note", "book"},    {"bath", "tub"},     {"pine", "apple"},
}};

}  // namespace

// ---- The table ---------------------------------------------------------------------------------

CompoundTable CompoundTable::builtIn() {
  CompoundTable t;
  for (const auto& [first, second] : kBuiltInPairs) {
    // The clip name is the two halves run together: "sun" and "flower" give "compound/sunflower".
    t.pairs.push_back({first, second, std::string("compound/") + first + second});
    // A half that stands in several pairs, such as "sun", writes the same key and value again, so
    // repeats do no harm. crossWords stays empty here; planCompoundRound adds the pairs' own words
    // itself.
    t.halfClips[first] = std::string("compound/") + first;
    t.halfClips[second] = std::string("compound/") + second;
  }
  return t;
}

CompoundTable CompoundTable::load(const std::string& contentFolder) {
  CompoundTable t;
  try {
    const auto c = core::content::loadCompound(contentFolder);
    for (const auto& p : c.pairs) {
      // A half without text could never be tapped on the board.
      if (p.first.empty() || p.second.empty()) continue;
      t.pairs.push_back({p.first, p.second, p.clip.name()});
    }
    // An empty clip name may get in here; halfClip treats it as missing.
    for (const auto& h : c.halves) t.halfClips[h.half] = h.clip.name();
    t.crossWords.insert(c.crossWords.begin(), c.crossWords.end());
    // Without this entry the default name from the struct stays.
    if (auto it = c.clips.find("instructions"); it != c.clips.end()) t.instructions = it->second.name();
  } catch (const core::content::ContentError& e) {
    core::logWarning(std::string("compound: built-in words, ") + e.what());
    // Whatever was read before the error is dropped, so file words and built-in words never mix.
    return builtIn();
  }
  // Counts the pairs left after the skipping above, so a long list with too many empty halves also
  // falls back.
  if (int(t.pairs.size()) < kCompoundPairsPerRound) return builtIn();
  return t;
}

// Falls back to the name built from the half both when the half is not listed and when its clip is
// empty.
std::string CompoundTable::halfClip(const std::string& half) const {
  auto it = halfClips.find(half);
  return it != halfClips.end() && !it->second.empty() ? it->second : "compound/" + half;
}

// The first listed pair with both halves and a clip wins. Two halves from different pairs can be
// asked for as well, since judging goes by text.
std::string CompoundTable::wordClip(const std::string& first, const std::string& second) const {
  for (const auto& p : pairs)
    if (p.first == first && p.second == second && !p.clip.empty()) return p.clip;
  return "compound/" + first + second;
}

bool compoundCanShare(const CompoundTable::Pair& a, const CompoundTable::Pair& b, const std::set<std::string>& words) {
  // With snow+man and foot+ball on one board, "snow" and "ball" would make "snowball", a real word
  // that compoundPairs calls wrong, so the two pairs must not meet.
  auto crosses = [&](const CompoundTable::Pair& x, const CompoundTable::Pair& y) {
    // When the first halves are equal, x.first + y.second is simply y's own word, and when the
    // second halves are equal it is x's own. Both are accepted as right, so neither counts as a
    // cross.
    return x.first != y.first && x.second != y.second && words.count(x.first + y.second);
  };
  // Either order can make a word, so both are tried.
  return !crosses(a, b) && !crosses(b, a);
}

namespace {

// Depth-first over the list's order: the first board of `want` pairs that can all share, as
// indices; fewer when no such board exists.
bool pickBoard(const std::vector<CompoundTable::Pair>& pairs, const std::set<std::string>& words, size_t from,
               size_t want, std::vector<size_t>& picked) {
  if (picked.size() == want) return true;
  // Starting at `from` keeps the picked indices rising, so no set of pairs is tried twice.
  for (size_t i = from; i < pairs.size(); ++i) {
    bool fits = true;
    // A new pair must fit each pair already picked, because fitting one says nothing about the
    // others.
    for (size_t j : picked) fits = fits && compoundCanShare(pairs[i], pairs[j], words);
    if (!fits) continue;
    picked.push_back(i);
    // On success the recursion returns at once and leaves `picked` filled for the caller.
    if (pickBoard(pairs, words, i + 1, want, picked)) return true;
    // Takes the pair back before the next is tried. A search that fails therefore leaves `picked`
    // as it found it.
    picked.pop_back();
  }
  return false;
}

}  // namespace

std::vector<HalfPlan> planCompoundRound(std::vector<CompoundTable::Pair>& pairs, const std::set<std::string>& crossWords,
                                        eng::Random& random) {
  zarn::shuffle(pairs, random);
  std::set<std::string> words = crossWords;
  // The words of the whole table count, not just those of the five pairs dealt: a cross that makes
  // the word of an undealt pair would still look right to the child.
  for (const auto& p : pairs) words.insert(p.first + p.second);
  // With three pairs the board has three; an empty table gives an empty plan.
  const size_t want = std::min<size_t>(pairs.size(), kCompoundPairsPerRound);
  std::vector<size_t> picked;
  if (!pickBoard(pairs, words, 0, want, picked)) {
    picked.clear();  // no clean board: deal the first pairs as they come
    for (size_t i = 0; i < want; ++i) picked.push_back(i);
  }
  std::vector<CompoundTable::Pair> front, rest;
  std::vector<bool> taken(pairs.size(), false);
  for (size_t i : picked) taken[i] = true;
  // Splits the list while keeping the shuffled order in both parts. The picked indices rise, so
  // the dealt pairs end up at 0 to want - 1 in the order they were picked, which the loop below
  // relies on.
  for (size_t i = 0; i < pairs.size(); ++i) (taken[i] ? front : rest).push_back(pairs[i]);
  front.insert(front.end(), rest.begin(), rest.end());
  pairs = std::move(front);
  const size_t n = want;
  // There are five rows per column, and n is at most kCompoundPairsPerRound, so the row index
  // stays in range. A larger round would need more rows here.
  std::vector<int> leftRows{-2, -1, 0, 1, 2}, rightRows{-2, -1, 0, 1, 2};
  zarn::shuffle(leftRows, random);
  zarn::shuffle(rightRows, random);
  std::vector<HalfPlan> out;
  out.reserve(2 * n);
  for (size_t k = 0; k < n; ++k) {
    // The columns draw their rows separately, so the two halves of a pair share a height only by
    // chance.
    out.push_back({pairs[k].first, pairs[k].second, true, leftRows[k]});
    out.push_back({pairs[k].second, pairs[k].first, false, rightRows[k]});
  }
  return out;
}

// Row -2 lies 250 above the middle and row 2 lies 290 below it, because the shift of 20 moves the
// whole column down.
float compoundRowY(int row) { return screenMiddleY + kRowPitch * float(row) + kRowShift; }

// The inner edges line up, not the centres: a left half 200 wide has its centre 160 left of the
// middle and its right end 60 left of it.
float compoundHomeX(bool left, float width) {
  return left ? screenMiddleX - kGap - width / 2 : screenMiddleX + kGap + width / 2;
}

// Either match is enough, which lets equal halves stand in for each other. With snow+man and
// snow+ball dealt, the "snow" planned for "man" also takes "ball": "ball" is not its partner, but
// the partner of "ball" reads "snow". The remaining "snow" and "man" then still pair.
bool compoundPairs(const std::string& leftText, const std::string& leftPartner, const std::string& rightText,
                   const std::string& rightPartner, bool foldCase) {
  if (foldCase) return lowered(rightText) == lowered(leftPartner) || lowered(leftText) == lowered(rightPartner);
  return rightText == leftPartner || leftText == rightPartner;
}

// veil and foldCase keep their defaults, so a right pairing still joins into one word.
TwoColumnStyle olderCompoundStyle() {
  TwoColumnStyle s;
  s.id = "compound_old";
  s.background = "images/bg/chalkboard.jpg";
  s.fish = false;
  s.lessonStep = false;
  return s;
}

// The clamp keeps the file name within fish1 to fish6 whatever sticker is passed. Any n outside 1
// to 3 takes the sticker branch.
FishLook compoundFish(int n, int sticker) {
  switch (n) {
    case 1: return {"images/ocean/clown.png", 150, 150};
    case 2: return {"images/ocean/dolphin.png", 300, 193};
    case 3: return {"images/ocean/shark.png", 300, 134.5f};
    default: return {"images/stickers/fish" + std::to_string(std::clamp(sticker, 1, 6)) + ".png", 150, 150};
  }
}

// ---- The scene ---------------------------------------------------------------------------------

CompoundScene::CompoundScene() : CompoundScene(CompoundTable::load(core::content::folderIn([] {
                                    // The folder is worked out inside the initializer, since the
                                    // table must exist before the other constructor runs. Without
                                    // an engine the path is empty.
                                    eng::Engine* e = eng::Engine::currentOrNull();
                                    return e ? e->resourcesDir() : std::string();
                                  }()))) {}

std::unique_ptr<GameScene> makeOlderCompoundScene() {
  auto* e = eng::Engine::currentOrNull();
  return std::make_unique<CompoundScene>(
      CompoundTable::load(core::content::folderIn(e ? e->resourcesDir() : std::string())), olderCompoundStyle());
}

// The base is initialised before the members, so it reads `style` before the style is moved into
// style_. Moving the style any earlier would hand the base emptied strings.
CompoundScene::CompoundScene(CompoundTable table, TwoColumnStyle style)
    : GameScene({style.id, ExitAt::Will, style.background, style.lessonStep}),
      table_(std::move(table)),
      style_(std::move(style)) {
  // A board needs five pairs.
  if (int(table_.pairs.size()) < kCompoundPairsPerRound) table_ = CompoundTable::builtIn();
}

void CompoundScene::onShowWill() {
  // The scene can be shown again; without this the old streak text would stay under the new one.
  // The streak starts afresh at each show and is kept across rounds.
  if (streak_) streak_->object()->removeSelf();
  streak_.emplace(&view(), screenMiddleX, screenTop + kStreakDrop, kStreakSize, kStreakBorder);
  // The scene is not active yet, so the base's `say` would hold this back; the clip is tied to
  // the scene's scope all the same.
  zarn::sayWords({table_.instructions}, &scope());
}

void CompoundScene::startRound() {
  // Guards against a call that comes after the scene has stopped being active.
  if (!sceneActive()) return;
  round.clear();
  // The chosen indices and the veil and word references belong to the old board, so they are
  // cleared together with halves_. An index left over would point at a half of the new round.
  halves_.clear();
  joinedWord_.reset();
  veil_.reset();
  chosenLeft_.reset();
  chosenRight_.reset();
  rightCount_ = 0;
  won_ = false;

  // Reorders table_.pairs itself, so the next round shuffles on from this order.
  for (const auto& plan : planCompoundRound(table_.pairs, table_.crossWords, random())) {
    Half h;
    h.word = plan.text;
    h.partner = plan.partner;
    h.left = plan.left;
    h.text = round.add(zarn::makeCustomText(plan.text, kGameFont, kHalfSize, kHalfBorder));
    h.text->name = plan.left ? "firstHalf" : "secondHalf";
    h.text->field("word") = plan.text;
    // The home position depends on the measured width, so the text has to be made first.
    h.home = {compoundHomeX(plan.left, h.text->textWidth), compoundRowY(plan.row)};
    // Starts beyond the edge of its own side at its final height, so the slide is purely sideways.
    h.text->x = plan.left ? screenLeft - kOffstage : screenRight + kOffstage;
    h.text->y = h.home.y;
    view().insert(h.text);
    eng::Tween slide;
    slide.x = h.home.x;
    slide.time = kSlideMs;
    slide.ease = eng::Ease::OutBack;
    // The id is kept so that judge can stop the slide when the half is paired before it has
    // arrived.
    h.slide = tweenTo(h.text, slide);

    // The listener captures the index, not a reference: halves_ grows in this loop and may move
    // its elements. The index is taken before the push, so it equals the place this half is about
    // to get.
    const size_t index = halves_.size();
    listen(*h.text, [this, index](const eng::TouchEvent& e) {
      if (e.phase == eng::Phase::Ended) tapHalf(index);
      // Takes every phase of the touch, though only its end counts as a tap.
      return true;
    });
    halves_.push_back(std::move(h));
  }
}

void CompoundScene::tapHalf(size_t index) {
  if (roundLocked || !playing() || index >= halves_.size()) return;
  Half& h = halves_[index];
  if (h.joined) return;
  h.text->toFront();
  auto& chosen = h.left ? chosenLeft_ : chosenRight_;
  // One choice per side: tapping another half in the same column replaces the earlier choice and
  // turns it white again. Tapping the chosen half again leaves it chosen and repeats its clip.
  if (chosen && *chosen != index) zarn::fillCustomText(halves_[*chosen].text, "white");
  chosen = index;
  zarn::fillCustomText(h.text, "yellow");
  // Spoken before judging, so the second half is heard whether the pairing is right or wrong.
  say({table_.halfClip(h.word)});
  if (chosenLeft_ && chosenRight_) judge();
}

void CompoundScene::judge() {
  // The indices are copied out before the choices are reset. Clearing them here lets both outcomes
  // start the next try with nothing chosen.
  const size_t l = *chosenLeft_, r = *chosenRight_;
  chosenLeft_.reset();
  chosenRight_.reset();
  // A half still sliding in would be pulled back by its slide.
  engine().tweens().cancel(halves_[l].slide);
  engine().tweens().cancel(halves_[r].slide);
  if (pairs(halves_[l], halves_[r]))
    rightPairing(l, r);
  else
    wrongPairing(l, r);
}

bool CompoundScene::pairs(const Half& left, const Half& right) const {
  return compoundPairs(left.word, left.partner, right.word, right.partner, style_.foldCase);
}

void CompoundScene::rightPairing(size_t l, size_t r) {
  roundLocked = true;
  // Must come before joinInMiddle, which leaves joined halves out when it looks for texts covered
  // by the word. It also makes tapHalf and probe pass these two over from now on.
  halves_[l].joined = halves_[r].joined = true;
  if (style_.veil)
    showLarge(l, r);
  else
    joinInMiddle(l, r);
  streak_->inc();
  recordAnswer(true);
  ++rightCount_;
  if (style_.fish) after(kFishAt, [this] { fishJump(); });

  after(kWordOutAt, [this, l, r] {
    // The timer holds indices, so it checks that the board still has them.
    if (l >= halves_.size() || r >= halves_.size()) return;
    // `unlocks` is set for exactly one fading object per pairing, so the completion below runs
    // once even when two halves fade.
    auto fadeOut = [this](const eng::Ref<eng::DisplayObject>& o, bool unlocks) {
      eng::Tween out;
      out.alpha = 0;
      out.time = kFadeMs;
      // A won round stays locked until the next one is built.
      if (unlocks)
        out.onComplete = [this](eng::DisplayObject&) {
          if (!won_) roundLocked = false;
          if (veil_ && !veil_->removed()) veil_->removeSelf();
          veil_.reset();
        };
      tweenTo(o, out);
    };
    if (style_.veil) {
      fadeOut(halves_[l].text, true);
      fadeOut(halves_[r].text, false);
    } else if (joinedWord_) {
      fadeOut(joinedWord_, true);
    }
    // Runs in the same callback that starts the fade, so won_ is already true when the fade
    // completes 300 later and the lock stays on. Counting here and not at the tap lets the last
    // word be seen and heard first.
    if (rightCount_ >= kCompoundPairsPerRound && !won_) winRound();
  });
}

// The veiled form of a right pairing: the two texts stay separate and no joined word is made. The
// timer in rightPairing fades them, and the veil goes when that fade is done.
void CompoundScene::showLarge(size_t l, size_t r) {
  auto veil = round.add(eng::newRect(&view(), screenMiddleX, screenMiddleY, screenWidth, screenHeight));
  veil->setFillColor({0, 0, 0, 1});
  veil->alpha = kVeilAlpha;
  veil->name = "veil";
  // Kept in the member so that the fade's completion can find and remove it.
  veil_ = veil;
  for (auto [i, dy] : {std::pair{l, -kLargeApart}, std::pair{r, kLargeApart}}) {
    Half& h = halves_[i];
    // The veil was created after the halves and would lie over them. The left text ends 100 above
    // the middle and the right one 100 below.
    h.text->toFront();
    eng::Tween move;
    move.x = screenMiddleX;
    move.y = screenMiddleY + dy;
    move.xScale = move.yScale = kJoinScale;
    move.alpha = 1;
    move.time = kJoinMs;
    move.ease = eng::Ease::OutBack;
    tweenTo(h.text, move);
  }
}

void CompoundScene::joinInMiddle(size_t l, size_t r) {
  Half& a = halves_[l];
  Half& b = halves_[r];
  auto join = [this](Half& h, float x) {
    eng::Tween move;
    move.x = x;
    move.y = screenMiddleY;
    move.xScale = kJoinScale;
    move.yScale = kJoinScale;
    move.time = kJoinMs;
    move.ease = eng::Ease::OutBack;
    tweenTo(h.text, move);
    // The fade is a tween of its own so that it does not share OutBack, which overshoots its goal
    // before settling.
    eng::Tween fade;
    fade.alpha = 0;
    fade.time = kJoinMs;
    tweenTo(h.text, fade);
  };
  // Puts the enlarged inner edges together at the middle: a left half 200 wide is 260 wide at
  // scale 1.3, so its centre goes 130 left of the middle.
  join(a, screenMiddleX - kJoinScale * a.text->textWidth / 2);
  join(b, screenMiddleX + kJoinScale * b.text->textWidth / 2);

  // Copied, because the clip timer below runs later and halves_ may have been rebuilt by then. The
  // word is made of the halves tapped, so swapped equal halves still read correctly.
  const std::string first = a.word, second = b.word;
  auto word = round.add(zarn::makeCustomText(first + second, kGameFont, kWordSize, kWordBorder));
  zarn::fillCustomText(word, "yellow");
  word->name = "compoundWord";
  word->x = screenMiddleX;
  word->y = screenMiddleY;
  word->alpha = 0;
  view().insert(word);
  eng::Tween in;
  in.alpha = 1;
  in.time = kFadeMs;
  in.delay = kWordInDelay;
  tweenTo(word, in);
  joinedWord_ = word;

  // The word at the middle height lies over row 0: the halves it covers step back while it shows.
  const float hw = word->width() / 2, hh = word->height() / 2;
  // The list is handed to the timer below, so exactly the halves dimmed here are brought back.
  std::vector<eng::Ref<zarn::StyledText>> covered;
  for (const auto& h : halves_) {
    if (h.joined) continue;
    const auto b = h.text->bounds();
    // The boxes must overlap in both directions; edges that just touch do not count.
    if (b.xMax > word->x - hw && b.xMin < word->x + hw && b.yMax > word->y - hh && b.yMin < word->y + hh)
      covered.push_back(h.text);
  }
  for (const auto& t : covered) {
    eng::Tween back;
    back.alpha = kCoveredAlpha;
    back.time = kFadeMs;
    back.delay = kWordInDelay;
    tweenTo(t, back);
  }

  after(kWordClipAt, [this, first, second] { say({table_.wordClip(first, second)}); });
  // Starts together with the fade of the joined word, so the halves return as it leaves.
  after(kWordOutAt, [this, covered] {
    for (const auto& t : covered) {
      eng::Tween again;
      again.alpha = 1;
      again.time = kFadeMs;
      tweenTo(t, again);
    }
  });
}

void CompoundScene::wrongPairing(size_t l, size_t r) {
  roundLocked = true;
  streak_->reset();
  recordAnswer(false);
  playEffect("spring");
  // Also brings a half home that judge stopped in mid-slide, since its own slide no longer does
  // so.
  for (size_t i : {l, r}) {
    Half& h = halves_[i];
    zarn::fillCustomText(h.text, "white");
    eng::Tween home;
    home.x = h.home.x;
    home.y = h.home.y;
    home.time = kReturnMs;
    home.ease = eng::Ease::OutBack;
    // Both tweens last 300, so one completion is enough to open the board; the left half carries
    // it.
    if (i == l) home.onComplete = [this](eng::DisplayObject&) { roundLocked = false; };
    tweenTo(h.text, home);
  }
}

void CompoundScene::winRound() {
  won_ = true;
  roundLocked = true;
  // The caption returned belongs to the praise being played, so the text shown has to come from
  // this call.
  const std::string caption = zarn::playCongrats();
  auto c = round.add(slideText(&view(), &scope(), caption, kCaptionSize, kCaptionBorder, screenMiddleX,
                               screenTop - kOffstage, screenMiddleY, kCaptionMs));
  c->name = "congratsCaption";
  award(1);
  zarn::doWinEffects(&view(), &scope());
  after(kNextRoundMs, [this] { nextGame(); });
}

void CompoundScene::fishJump() {
  auto& rnd = random();
  // d = 1 starts the fish right of the middle and sends it left; d = -1 mirrors the start, the
  // legs and the turns.
  const float d = rnd.range(1, 2) == 1 ? 1.f : -1.f;
  // The first jump of the scene draws from fish 1 to 3. Later jumps draw from 12, of which 4 to 12
  // use sticker pictures.
  const int n = rnd.range(1, firstFish_ ? 3 : 12);
  firstFish_ = false;
  const FishLook look = compoundFish(n, n >= 4 ? rnd.range(1, 6) : 1);

  auto fish = eng::newImage(&view(), look.picture, look.w, look.h);
  fish->name = "fish";
  fish->x = screenMiddleX + kFishStartX * d;
  fish->y = screenMiddleY + kFishStartDrop;
  fish->rotation = 90 * d;
  if (d < 0) fish->xScale = -1;  // jumps rightwards, facing its way

  auto ripple = eng::newImage(&view(), "images/ripple.png", 128, 60);
  ripple->name = "ripple";
  // Resets position, width, alpha and visibility each time, because the same ripple serves the
  // take-off and the landing. It is removed after the second use.
  auto widen = [this](const eng::Ref<eng::Image>& rip, float x, float y, bool removeAfter) {
    rip->x = x;
    rip->y = y;
    rip->xScale = 0.5f;
    rip->alpha = 1;
    rip->isVisible = true;
    eng::Tween t;
    t.xScale = 1;
    t.alpha = 0;
    t.time = kRippleMs;
    if (removeAfter) t.onComplete = [](eng::DisplayObject& o) { o.removeSelf(); };
    tweenTo(rip, t);
  };
  widen(ripple, fish->x, fish->y + kRippleDrop, false);
  splash();

  // Up 200, up 60, down 60, down 220, each leg 140 across; rising legs slow down, falling ones
  // speed up, so the four make one arc.
  struct Leg {
    float dy, turn;
    eng::Ease ease;
  };
  // Across, four legs of 140 carry the fish from 280 on one side to 280 on the other. The heights
  // add up to +20, so it lands slightly lower than it started.
  static constexpr std::array<Leg, 4> kLegs{{{-200, 60, eng::Ease::OutQuad},
                                             {-60, 35, eng::Ease::OutQuad},
                                             {60, 0, eng::Ease::InQuad},
                                             {220, -50, eng::Ease::InQuad}}};
  // The tweens may outlive the pictures, so the chain holds both weakly and stops once the fish is
  // gone.
  eng::Weak<eng::Image> weakFish = fish;
  eng::Weak<eng::Image> weakRipple = ripple;
  auto leg = std::make_shared<std::function<void(size_t)>>();
  // The chain holds itself only weakly: each completion keeps the next step alive.
  std::weak_ptr<std::function<void(size_t)>> weakLeg = leg;
  *leg = [this, d, weakFish, weakRipple, widen, weakLeg](size_t i) {
    auto f = weakFish.lock();
    if (!f) return;
    if (i == kLegs.size()) {
      if (auto rip = weakRipple.lock()) widen(rip, f->x - 10, f->y + kRippleDrop, true);
      f->removeSelf();
      return;
    }
    eng::Tween t;
    // Each leg counts from where the fish is now, so a leg must not start before the previous one
    // has ended.
    t.x = f->x - kLegAcross * d;
    t.y = f->y + kLegs[i].dy;
    t.rotation = kLegs[i].turn * d;
    t.time = kLegMs;
    t.ease = kLegs[i].ease;
    // This strong reference, stored in the tween, keeps the function alive after fishJump returns;
    // it goes when the last completion does.
    auto next = weakLeg.lock();
    t.onComplete = [next, i](eng::DisplayObject&) {
      if (next) (*next)(i + 1);
    };
    tweenTo(f, t);
  };
  (*leg)(0);

  // The words stay readable over the fish.
  for (const auto& o : round.all())
    if (o && !o->removed()) o->toFront();
}

void CompoundScene::splash() {
  // Loaded for this one play and let go when it ends or is stopped.
  auto& audio = engine().audio();
  const eng::SoundId id = audio.loadSound("sounds/splash.mp3");
  eng::PlayOpts o;
  // The engine may already be gone when the sound ends, so it is looked up again here and the
  // outer `audio` reference is not captured.
  o.onComplete = [id](const eng::AudioDone&) {
    if (auto* e = eng::Engine::currentOrNull()) e->audio().dispose(id);
  };
  // A result of 0 is taken as not started. The completion is not relied on in that case, so the
  // sound is let go here.
  if (audio.play(id, o) == 0) audio.dispose(id);
}

std::vector<ProbeItem> CompoundScene::probe() const {
  std::vector<ProbeItem> out;
  // Nothing can be tapped while the board is locked, so there is nothing to offer.
  if (roundLocked) return out;
  for (size_t i = 0; i < halves_.size(); ++i) {
    const Half& h = halves_[i];
    if (h.joined) continue;
    // Right now: any half when the other side has no choice, else one that pairs with it.
    const auto& other = h.left ? chosenRight_ : chosenLeft_;
    bool right = true;
    if (other) {
      const Half& o = halves_[*other];
      // The left half must be passed first, as the pairing rule tells the two sides apart.
      right = h.left ? pairs(h, o) : pairs(o, h);
    }
    out.push_back({h.left ? "firstHalf" : "secondHalf", h.text, double(i), right});
  }
  return out;
}

}  // namespace pellux::games
