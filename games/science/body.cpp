/*
 * Runs rounds in which part names are dragged from a tray onto boxes beside a picture of the body.
 * A table gives three pictures with their parts and offsets; startRound() draws one, lays out
 * picture, goal boxes and labels, and ties each label to its own box by index in labels_. Touching
 * a label speaks its name through playName(), and dropLabel() judges the drop and counts it until
 * endRound() awards the point and slides everything away. Name sounds are loaded once in
 * onCreate() and freed by releaseClips(), with nameGen_ keeping a finished sound from disturbing a
 * newer one.
 */
#include "games/science/body.h"

#include <algorithm>
#include <cmath>

#include "core/content.h"
#include "core/hooks.h"
#include "core/screen_metrics.h"
#include "engine/anim/tweens.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/input/input.h"
#include "games/base/content_table.h"
#include "games/base/play_kit.h"
#include "kit/particles.h"
#include "kit/utilities.h"
#include "kit/voices.h"

namespace pellux::games {
namespace {

constexpr eng::Ms kGrowMs = 400, kSlideMs = 300, kNextMs = 3500;
// Label and goal box are drawn at the same size, so a placed label covers its box. bodyGoalPlace()
// also uses these sizes to keep clear of the exit button.
constexpr float kBoxW = 200, kBoxH = 60, kBoxCorner = 10, kStroke = 3, kSlideBy = 95, kVeil = 0.65f;
constexpr int kStars = 15;

eng::Engine& engine() { return eng::Engine::current(); }

}  // namespace

// ---- The table ---------------------------------------------------------------------------------

BodyTable BodyTable::builtIn() {
  struct Row {
    const char* name;
    float x, y;
  };
  // Offsets run from the picture's centre to the box's centre. "head" at 304 with a box 200 wide
  // starts at 204, just outside the 400-wide picture's edge at 200.
  auto mode = [](const char* pic, float w, float h, float dy, std::vector<Row> rows) {
    Mode m{std::string("images/body/") + pic + ".png", w, h, dy, {}};
    for (const auto& r : rows) m.parts.push_back({r.name, {r.x, r.y}, std::string("body/") + r.name});
    return m;
  };
  BodyTable t;
  // The order matters: startRound() finds mode m at index m - 1, so front, back and face must stay
  // first, second and third.
  t.modes.push_back(mode("front", 400, 600, -95,
                         {{"head", 304, -265}, {"neck", -302, -165}, {"chest", 304, -125}, {"arm", -301, -89.5f},
                          {"tummy", 303, -48}, {"waist", -302, -9}, {"hand", 302, 30}, {"knee", -302, 132},
                          {"shin", 302, 183}, {"foot", -302, 258}}));
  t.modes.push_back(mode("back", 400, 600, -120,
                         {{"shoulder", -299, -123}, {"back", -301, -36}, {"elbow", 301, -69.5f}, {"bottom", 301, 6},
                          {"palm", -303, 47.5f}, {"finger", 300, 83}, {"knee", -302, 143}, {"calf", 302, 172},
                          {"ankle", -301, 245}, {"heel", 301, 258}}));
  t.modes.push_back(mode("face", 600, 600, -95,
                         {{"hair", 399, -240}, {"eyebrow", -400, -80}, {"eye", 400, -40}, {"ear", -398, 27},
                          {"nose", 399, 80}, {"teeth", -400, 124}, {"tongue", 400, 192}, {"chin", -402, 241}}));
  return t;
}

BodyTable BodyTable::load(const std::string& contentFolder) {
  const auto fill = [&](BodyTable& t) {
    const auto b = core::content::loadBody(contentFolder);
    for (int m = 1; m <= 3; ++m) {
      auto it = std::find_if(b.modes.begin(), b.modes.end(), [m](const auto& x) { return x.mode == m; });
      // Stops instead of skipping, because a gap would move later modes to the wrong index. The
      // vector then ends with fewer than three modes and fails the size test below.
      if (it == b.modes.end()) break;
      Mode mode{it->picture, float(it->width), float(it->height), float(it->dy), {}};
      for (const auto& p : it->parts)
        if (!p.name.empty()) mode.parts.push_back({p.name, {float(p.x), float(p.y)}, p.clip.name()});
      // The tray holds two rows of at most five.
      if (mode.parts.empty() || mode.parts.size() > 10 || mode.picture.empty()) break;
      t.modes.push_back(std::move(mode));
    }
    if (auto it = b.clips.find("label"); it != b.clips.end()) t.labelClip = it->second.name();
  };
  return contentOrBuiltIn<BodyTable>("body", fill, [](const BodyTable& t) { return t.modes.size() == 3; });
}

int drawBodyMode(int lastMode, eng::Random& random) {
  return drawOtherMode(lastMode, 3, random);
}

eng::Vec2 bodyTrayPlace(int k, int count) {
  // Rounds up, so an odd count puts the extra label in the first row; count must be at least 1, or
  // the remainder below divides by zero. With 8 labels, k = 5 falls in row 1, column 2, at 460 -
  // 575 = -115 from the middle.
  const int perRow = (count + 1) / 2;
  const int row = k < perRow ? 0 : 1, col = k % perRow + 1;
  // Five a row: -460 ... +460 from the middle; four a row: -345 ... +345.
  const float start = perRow >= 5 ? 690.f : 575.f;
  return {screenMiddleX + 230.f * float(col) - start, screenBottom - (row == 0 ? 155.f : 76.f)};
}

eng::Vec2 bodyPictureCentre(const BodyTable::Mode& mode) {
  // The pictures reach their top edge (the back view's head): on short screens they keep a
  // small margin below the top.
  constexpr float kTopMargin = 5;
  // The larger y wins, which is the lower position. The back view, 600 high with dy -120, leaves
  // its normal place once half the screen height is under 425.
  return {screenMiddleX, std::max(screenMiddleY + mode.dy, screenTop + mode.height / 2 + kTopMargin)};
}

eng::Vec2 bodyGoalPlace(const BodyTable::Mode& mode, eng::Vec2 offset) {
  const auto c = bodyPictureCentre(mode);
  eng::Vec2 at{c.x + offset.x, c.y + offset.y};
  constexpr float kClear = 4;
  // Left and lower edges of the exit button's area, at its resting scale and with a little room
  // around it.
  const float exitLeft = screenRight - zarn::kExitInset - 60 * zarn::kExitRestScale - kClear;
  const float exitBottom = screenTop + zarn::kExitInset + 60 * zarn::kExitRestScale + kClear;
  // Only a box that reaches into that corner on both axes is moved, and only sideways, so that its
  // right edge lands exactly on exitLeft. Its height beside the picture stays as the table has it.
  if (at.y - kBoxH / 2 < exitBottom && at.x + kBoxW / 2 > exitLeft) at.x = exitLeft - kBoxW / 2;
  return at;
}

// ---- The scene -----------------------------------------------------------------------------------

BodyScene::BodyScene() : GameScene({"body", ExitAt::Did, "images/bg/doctor.jpg"}) {
  eng::Engine* e = eng::Engine::currentOrNull();
  table_ = BodyTable::load(core::content::folderIn(e ? e->resourcesDir() : std::string()));
}

BodyScene::~BodyScene() { releaseClips(); }

void BodyScene::onCreate() {
  auto& audio = engine().audio();
  for (const auto& m : table_.modes)
    for (const auto& p : m.parts) {
      const bool known = std::any_of(nameClips_.begin(), nameClips_.end(), [&](const auto& c) { return c.first == p.clip; });
      if (known) continue;  // "knee" serves two modes
      // Clips without a voice file are left out, and playName() stays silent for a name it does
      // not find.
      if (const auto file = zarn::voiceFile(p.clip); !file.empty()) nameClips_.push_back({p.clip, audio.loadSound(file)});
    }
}

void BodyScene::onShowWill() {
  // Removes the veil of an earlier showing first; two of them on top of each other would darken
  // the background further.
  if (veil_) veil_->removeSelf();
  // Not added to `round`, so it outlives round.clear() and does not slide away with the pieces in
  // endRound().
  veil_ = eng::newRect(&view(), screenMiddleX, screenMiddleY, bg_sizes.w / 1.25f, bg_sizes.h / 1.25f);
  veil_->setFillColor({0, 0, 0, 1});
  veil_->alpha = kVeil;
  veil_->name = "veil";
  // Right above the background, under everything of play.
  if (background()) veil_->toBack(), background()->toBack();
}

void BodyScene::onHideDid() { releaseClips(); }

void BodyScene::releaseClips() {
  // Called on hide and again from the destructor; the empty list makes the second call do nothing.
  if (nameClips_.empty()) return;
  // The engine may already be gone when the scene is destroyed. With one present, the name is
  // stopped before its sound is disposed of, so no channel plays a freed sound.
  if (auto* e = eng::Engine::currentOrNull()) {
    stopName();
    for (auto& [clip, id] : nameClips_) e->audio().dispose(id);
  }
  nameClips_.clear();
}

void BodyScene::startRound() {
  if (!sceneActive()) return;
  round.clear();
  labels_.clear();
  picture_.reset();

  lastMode_ = drawBodyMode(lastMode_, random());
  const auto& mode = table_.modes.at(size_t(lastMode_ - 1));
  placedCount_ = 0;
  needed_ = int(mode.parts.size());
  say({table_.labelClip});

  const eng::Vec2 centre = bodyPictureCentre(mode);
  picture_ = round.add(eng::newImage(&view(), mode.picture, mode.width, mode.height));
  picture_->x = centre.x;
  picture_->y = centre.y;
  picture_->name = "bodyPicture";

  // Works on a copy, since shuffling the table's own list would change it for later rounds. Offset
  // and clip travel with each part, so only the tray order changes.
  auto parts = mode.parts;
  zarn::shuffle(parts, random());
  // Goal boxes first, so that every label lies above all of them.
  for (const auto& p : parts) {
    DragLabel d;
    d.what = p.name;
    const auto at = bodyGoalPlace(mode, p.offset);
    d.goal = round.add(eng::newRoundedRect(&view(), at.x, at.y, kBoxW, kBoxH, kBoxCorner));
    d.goal->setFillColor({1, 1, 1, 0});
    d.goal->strokeWidth = kStroke;
    d.goal->name = "goalBox";
    d.goal->field("what") = d.what;
    labels_.push_back(std::move(d));
  }
  const eng::Color blue = eng::Color::rgb255(97, 192, 235);
  for (size_t k = 0; k < labels_.size(); ++k) {
    auto& d = labels_[k];
    const auto home = bodyTrayPlace(int(k), int(labels_.size()));
    d.label = round.add(eng::newGroup(&view()));
    d.label->x = d.origX = home.x;
    d.label->y = d.origY = home.y;
    d.label->name = "bodyLabel";
    d.label->field("what") = d.what;
    auto box = eng::newRoundedRect(d.label.get(), 0, 0, kBoxW, kBoxH, kBoxCorner);
    box->setFillColor(blue);
    box->strokeWidth = kStroke;
    box->name = "labelBox";
    d.word = zarn::makeCustomText(d.what, kGameFont, 40, 2);
    d.word->name = "labelWord";
    d.label->insert(d.word);
    d.label->xScale = d.label->yScale = 0.01f;
    eng::Tween grow;
    grow.xScale = grow.yScale = 1;
    grow.time = kGrowMs;
    grow.ease = eng::Ease::OutBack;
    tweenTo(d.label, grow);

    // Sees the touch before the drag controller does: the spoken name on "began".
    const std::string clip = parts[k].clip;
    listen(*d.label, [this, k, clip](const eng::TouchEvent& e) {
      if (k >= labels_.size()) return false;
      auto& l = labels_[k];
      if (e.phase == eng::Phase::Began) {
        if (l.touch == 0 && playing() && !l.placed) {
          l.touch = e.id;
          l.isFocus = true;
          beginDrag(k);
          playName(clip);
        }
      } else if ((e.phase == eng::Phase::Ended || e.phase == eng::Phase::Cancelled) && e.id == l.touch) {
        l.touch = 0;
        l.isFocus = false;
      }
      return false;
    });
    DragRules rules;
    rules.homeRadius = kBodyHomeRadius;
    // A placed label can no longer be picked up, which also keeps it from being counted twice.
    rules.enabled = [this, k](const eng::DisplayObject&) { return k < labels_.size() && !labels_[k].placed; };
    // Only the label's own goal box takes it: another part's box is wrong.
    rules.targets = [this, k](const eng::DisplayObject&) {
      std::vector<DropTarget> t;
      if (k < labels_.size()) t.push_back({{labels_[k].goal->x, labels_[k].goal->y}, kBodyGoalRadius, true, 0});
      return t;
    };
    rules.onDrop = [this, k](eng::DisplayObject& o, const DropVerdict& v) { dropLabel(k, o, v); };
    makeDraggable(*this, d.label, std::move(rules));
  }
}

void BodyScene::beginDrag(size_t index) {
  // A label still growing or springing home is taken where it is at full size (the drag keeps
  // the finger's offset from there); a running tween would pull it away from the finger.
  auto& l = labels_[index];
  engine().tweens().cancelAll(l.label.get());
  l.label->xScale = l.label->yScale = 1;
}

void BodyScene::dropLabel(size_t index, eng::DisplayObject& label, const DropVerdict& v) {
  // A label let go close to its tray place is neither right nor wrong, so nothing is recorded.
  if (index >= labels_.size() || v.result == DropResult::Unjudged) return;
  if (v.result == DropResult::Wrong) {
    recordAnswer(false);
    playEffect("spring");
    return;
  }
  auto& l = labels_[index];
  label.x = l.goal->x;
  label.y = l.goal->y;
  l.placed = true;
  recordAnswer(true);
  zarn::playBonusSound();
  zarn::createParticles(&view(), "star", "", kStars, l.goal->x, l.goal->y);
  ++placedCount_;
  // Cuts off a name that is still being spoken; it stops only the name's own channel, so the bonus
  // sound goes on.
  stopName();
  if (placedCount_ >= needed_) endRound();
}

void BodyScene::playName(const std::string& clip) {
  stopName();
  auto it = std::find_if(nameClips_.begin(), nameClips_.end(), [&](const auto& c) { return c.first == clip; });
  if (it == nameClips_.end() || !it->second || leaving()) return;
  // Gives this playback its own number. If it is 2, the next playName() raises the count to 3 in
  // stopName() and to 4 here, so a late completion carrying 2 no longer matches and cannot clear
  // the newer channel.
  const uint64_t gen = ++nameGen_;
  eng::PlayOpts o;
  o.onComplete = [this, alive = scope().token(), gen](const eng::AudioDone&) {
    // The scope token is tested first, because the members may be read only while the scene still
    // exists.
    if (!alive.expired() && gen == nameGen_) nameChannel_ = 0;
  };
  nameChannel_ = engine().audio().play(it->second, std::move(o));
}

void BodyScene::stopName() {
  // Raised before the stop, so a completion reported because of it already counts as out of date.
  ++nameGen_;
  if (nameChannel_ != 0) engine().audio().stop(nameChannel_);
  nameChannel_ = 0;
}

void BodyScene::endRound() {
  if (!sceneActive()) return;
  award(1);
  for (const auto& o : round.all()) {
    // A label may still be growing or moving; its old tweens are dropped so that they do not work
    // against the slide, which starts from the current y.
    engine().tweens().cancelAll(o.get());
    eng::Tween t;
    t.y = o->y + kSlideBy;
    t.time = kSlideMs;
    t.ease = eng::Ease::OutBack;
    tweenTo(o, t);
  }
  // The slide takes 300 ms, so the stage rests for about three seconds before the next round.
  after(kNextMs, [this] { nextGame(); });
}

std::vector<ProbeItem> BodyScene::probe() const {
  std::vector<ProbeItem> out;
  // Placed labels and their boxes are left out. Labels carry their index plus one, in the order of
  // the tray, and goals carry 0.
  for (size_t k = 0; k < labels_.size(); ++k)
    if (!labels_[k].placed) out.push_back({"label", labels_[k].label, double(k + 1), true});
  for (const auto& l : labels_)
    if (!l.placed) out.push_back({"goal", l.goal, 0, true});
  return out;
}

}  // namespace pellux::games
