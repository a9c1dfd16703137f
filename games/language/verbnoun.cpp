/*
 * Runs a board of eight drifting word bubbles and one target word class. addBubble() draws a
 * class, a word and colours for a slot, and ask() then takes its target from the slots, so the
 * board has to be filled first. A right tap() locks the round, pops the bubble and, after
 * kRefillMs, refills that slot, asks again and unlocks. Touch listeners and the delayed refill
 * carry the slot number and look the bubble up in slots_, where a removed bubble's word stays
 * until the slot is refilled.
 */
#include "games/language/verbnoun.h"

#include <algorithm>
#include <cctype>

#include "core/content.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "games/base/play_kit.h"
#include "kit/particles.h"
#include "kit/voices.h"

namespace pellux::games {
namespace {

constexpr const char* kColors[] = {"blue", "green", "purple", "red", "yellow"};
constexpr const char* kCategories[] = {"adjectives", "nouns", "verbs"};
constexpr float kBubbleSide = 200, kRadius = 90, kWordBorder = -4, kWordScale = 0.5f, kPopScale = 1.2f;
constexpr float kPush = 225, kPushOffset = 40, kQuestionRight = 175, kQuestionSide = 85.45f;
constexpr eng::Ms kPopMs = 300, kRefillMs = 1500;
constexpr int kDots = 15;
// Eight on the board and the word just popped: a shorter list could not refill a slot.
constexpr size_t kMinWords = kVerbNounSlots + 1;

eng::Engine& engine() { return eng::Engine::current(); }

}  // namespace

// ---- The table ---------------------------------------------------------------------------------

VerbNounTable VerbNounTable::load(const std::string& contentFolder) {
  VerbNounTable t;
  try {
    const auto v = core::content::loadVerbNoun(contentFolder);
    for (const char* name : kCategories) {
      const auto* c = v.category(name);
      if (!c) continue;
      Category out{name, c->find.name(), c->explain.name(), {}, {}};
      for (const auto& w : c->words) {
        // Repeats are dropped so that kMinWords counts distinct words: nine entries with one
        // repeat give eight, and the class is left out. Words and clips are pushed in pairs, since
        // wordClip() reads both lists at one index.
        if (w.word.empty() || std::find(out.words.begin(), out.words.end(), w.word) != out.words.end()) continue;
        out.words.push_back(w.word);
        out.clips.push_back(w.clip.name().empty() ? "spelling/" + w.word : w.clip.name());
      }
      if (out.words.size() >= kMinWords) t.categories.push_back(std::move(out));
    }
  } catch (const core::content::ContentError& e) {
    // A failed load leaves the table without categories; addBubble() then adds nothing and the
    // board stays empty.
    core::logWarning(std::string("verbnoun: no word lists, ") + e.what());
  }
  return t;
}

const VerbNounTable::Category* VerbNounTable::category(const std::string& name) const {
  for (const auto& c : categories)
    if (c.name == name) return &c;
  return nullptr;
}

std::string VerbNounTable::wordClip(const std::string& name, const std::string& word) const {
  if (const auto* c = category(name))
    for (size_t k = 0; k < c->words.size(); ++k)
      if (c->words[k] == word) return c->clips[k];
  return "spelling/" + word;
}

std::string verbNounPrompt(const std::string& category) {
  // A name shorter than two letters comes back unchanged, which covers the empty target of an
  // empty board.
  if (category.size() < 2) return category;
  std::string s = category.substr(0, category.size() - 1);
  s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

float verbNounWordSize(const std::string& word) { return word.size() >= size_t(kVerbNounLongWord) ? 120.f : 140.f; }

eng::Vec2 verbNounSlot(int slot) {
  static constexpr float kX[] = {-345, -115, 115, 345};
  // Slots run left to right in two rows of four: slot 6 gives k = 5 and column 5 % 4 = 1, so its
  // offset is (-115, 140). A slot outside 1 to 8 is taken as the nearest end.
  const int k = std::clamp(slot, 1, kVerbNounSlots) - 1;
  return {kX[k % 4], k < 4 ? -220.f : 140.f};
}

// ---- The scene ---------------------------------------------------------------------------------

VerbNounScene::VerbNounScene()
    : VerbNounScene(VerbNounTable::load(core::content::folderIn([] {
        // The scene can be constructed with no engine running; the folder is then looked up from
        // an empty path.
        eng::Engine* e = eng::Engine::currentOrNull();
        return e ? e->resourcesDir() : std::string();
      }()))) {}

VerbNounScene::VerbNounScene(VerbNounTable table)
    : DriftGame({"verbnoun", ExitAt::Did, ""},
                BarLook{"verbnounPrompt", 100, -2, "images/button_blue_long.png", 258.57f, 85.45f}),
      table_(std::move(table)) {}

void VerbNounScene::layExtras() {
  question_ = eng::newImage(&view(), "images/button_blue_question.png", kQuestionSide, kQuestionSide);
  question_->name = "questionButton";
  question_->x = modeButton()->x + kQuestionRight;
  question_->y = modeButton()->y;
  listen(*question_, [this](const eng::TouchEvent& e) {
    if (e.phase == eng::Phase::Ended) askQuestion();
    return true;
  });
}

std::vector<eng::Ref<eng::DisplayObject>> VerbNounScene::extraBar() const {
  if (!question_) return {};
  return {question_};
}

std::vector<eng::DisplayObject*> VerbNounScene::drifters() const {
  std::vector<eng::DisplayObject*> out;
  for (const auto& b : slots_)
    if (b.group && !b.popped && !b.group->removed()) out.push_back(b.group.get());
  return out;
}

// The body and the tweens go before the group itself, so that neither is left driving an object
// that has gone. The word and class stay in the slot, and a slot without a group is left
// untouched.
void VerbNounScene::removeBubble(Bubble& b) {
  if (!b.group) return;
  engine().physics().removeBody(b.group.get());
  engine().tweens().cancelAll(b.group.get());
  if (!b.group->removed()) b.group->removeSelf();
  b.group = nullptr;
  b.bubble = nullptr;
  b.text = nullptr;
}

void VerbNounScene::clearBoard() {
  // The words stay in the slot table: a slot's next word is drawn against them.
  for (auto& b : slots_) removeBubble(b);
}

void VerbNounScene::fillBoard() {
  for (int s = 1; s <= kVerbNounSlots; ++s) addBubble(s);
}

void VerbNounScene::addBubble(int slot) {
  if (table_.categories.empty()) return;
  auto& rnd = random();
  auto pick = [&rnd](int n) { return size_t(rnd.range(0, n - 1)); };
  const std::string wordColor = kColors[pick(5)];
  const auto& cat = table_.categories[pick(int(table_.categories.size()))];
  std::string word;
  auto held = [this](const std::string& w) {
    return std::any_of(slots_.begin(), slots_.end(), [&](const Bubble& b) { return b.word == w; });
  };
  // The draw is compared with all eight slots, the one being refilled included, so a popped word
  // does not come straight back. The loop ends because a class has at least kMinWords distinct
  // words while the slots hold eight; a table passed to the constructor has to keep that rule too.
  do {
    word = cat.words[pick(int(cat.words.size()))];
  } while (held(word));
  const std::string color = kColors[pick(5)];

  Bubble& b = slots_[size_t(slot - 1)];
  // The slot is emptied after the draw, because held() still needed its old word.
  removeBubble(b);
  b = Bubble{};
  b.what = cat.name;
  b.word = word;
  b.wordColor = wordColor;
  b.color = color == "blue" ? "bubble_blue" : color;
  b.i = slot;

  const eng::Vec2 at = verbNounSlot(slot);
  const float x = screenMiddleX + at.x, y = screenMiddleY + at.y;
  b.group = eng::newGroup(&view());
  b.group->name = "bubble";
  b.group->field("word") = word;
  b.group->field("what") = cat.name;
  b.group->field("slot") = double(slot);
  b.bubble = eng::newImage(b.group.get(), "images/bubble_" + color + ".png", kBubbleSide, kBubbleSide);
  b.text = zarn::makeCustomText(word, kGameFont, verbNounWordSize(word), kWordBorder);
  b.text->xScale = b.text->yScale = kWordScale;
  zarn::fillCustomText(b.text, wordColor);
  b.group->insert(b.text);
  b.group->x = x;
  b.group->y = y;

  eng::BodyDef d;
  d.type = eng::BodyType::Dynamic;
  d.density = 1;
  d.friction = 0;
  d.bounce = 1;
  d.fixedRotation = true;
  d.angularDamping = 1;
  d.shape = eng::CircleShape{kRadius};
  if (auto* body = engine().physics().addBody(b.group, d)) {
    // Each part of the force is -225, 0 or 225, and it acts at a point up to 40 units from the
    // centre on each axis.
    const float fa = float(rnd.range(-1, 1)), fb = float(rnd.range(-1, 1));
    const float ox = float(rnd.range(-int(kPushOffset), int(kPushOffset)));
    const float oy = float(rnd.range(-int(kPushOffset), int(kPushOffset)));
    body->applyForce(kPush * fa, kPush * fb, x + ox, y + oy);
  }
  listen(*b.group, [this, slot](const eng::TouchEvent& e) {
    if (e.phase == eng::Phase::Ended) tap(slot);
    return true;
  });
}

void VerbNounScene::ask() {
  // Taking the class from a slot means that the board holds a bubble to match it. Classes with
  // more bubbles are asked more often: with five nouns among the eight, Noun comes up five times
  // in eight.
  const Bubble& b = slots_[size_t(random().range(1, kVerbNounSlots) - 1)];
  target_ = b.what;
  zarn::setCustomText(prompt(), verbNounPrompt(target_));
  if (const auto* c = table_.category(target_)) say({c->find});
}

void VerbNounScene::tap(int slot) {
  if (!playing() || roundLocked || slot < 1 || slot > kVerbNounSlots) return;
  Bubble& b = slots_[size_t(slot - 1)];
  if (!b.group || b.popped) return;
  if (b.what != target_) {
    answerWrong();
    return;
  }
  // The lock holds until the refill, so a second tap cannot score in between. A wrong tap has
  // already returned above and leaves its bubble drifting.
  roundLocked = true;
  b.popped = true;
  engine().tweens().cancelAll(b.group.get());
  engine().physics().removeBody(b.group.get());
  b.bubble->alpha = 0;
  eng::Tween grow;
  grow.xScale = grow.yScale = kPopScale;
  grow.rotation = 0;
  grow.time = kPopMs;
  grow.ease = eng::Ease::OutBack;
  b.group->rotation = 0;
  popAway(b.text, grow, b.group);

  const float x = b.group->x, y = b.group->y;
  zarn::createParticles(&view(), "dots", b.color, kDots, x, y, &scope());
  zarn::createSplatter(&view(), b.color, x, y, &scope());
  b.group->toFront();
  zarn::stopSFX();
  playEffect(random().range(1, 2) == 1 ? "squish_quiet1" : "squish_quiet2");
  say({table_.wordClip(b.what, b.word)});
  recordAnswer(true);
  countRight();
  zarn::setCustomText(prompt(), "");

  after(kRefillMs, [this, slot] {
    if (!refillDue()) return;
    // The slot is filled before ask(), which may pick it. The new group joins the view after the
    // bar, hence the bar is raised again.
    addBubble(slot);
    barToFront();
    ask();
    roundLocked = false;
  });
}

void VerbNounScene::askQuestion() {
  if (!playing() || roundLocked) return;
  press(question_);
  if (const auto* c = table_.category(target_)) say({c->explain});
}

std::vector<ProbeItem> VerbNounScene::probe() const {
  std::vector<ProbeItem> out;
  // Taps are ignored while the round is locked, so no targets are offered then.
  if (roundLocked) return out;
  for (const auto& b : slots_)
    if (b.group && !b.popped) out.push_back({"bubble", b.group, double(b.i), b.what == target_});
  out.push_back({"mode", modeButton(), double(mode()), true});
  if (question_) out.push_back({"question", question_, 0, true});
  return out;
}

}  // namespace pellux::games
