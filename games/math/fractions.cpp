/*
 * Draws shapes at random into numbered slots, lets physics move them and compares each tapped
 * shape's code with a target code. fillBoard fills the slots through newShape, and ask takes the
 * target from one of them, so the board itself supplies a right answer. A right tap sets
 * roundLocked, sends the picture off and starts a timer that refills the slot, asks again and
 * unlocks. Touch listeners and timers carry the slot number, since the Shape in a slot is replaced
 * over time.
 */
#include "games/math/fractions.h"

#include <algorithm>

#include "core/content.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/physics/physics.h"
#include "games/base/play_kit.h"
#include "kit/celebrations.h"
#include "kit/colors.h"
#include "kit/particles.h"
#include "kit/voices.h"

namespace pellux::games {
namespace {

constexpr const char* kColors[] = {"blue", "green", "purple", "red", "yellow"};
constexpr eng::Ms kRefillMs = 1500, kFlyMs = 300;
constexpr float kPush = 225;

eng::Engine& engine() { return eng::Engine::current(); }

}  // namespace

const std::vector<ShapeRow>& fractionShapeTable() {
  static const std::vector<ShapeRow> t = {
      {"circle", "12"},   {"circle", "13"},   {"circle", "14"},   {"circle", "23"},   {"circle", "24"},
      {"circle", "34"},   {"square", "12"},   {"square", "14"},   {"square", "24"},   {"square", "34"},
      {"triangle", "24"}, {"triangle", "12"}, {"triangle", "13"}, {"triangle", "14"}, {"triangle", "23"},
      {"triangle", "34"},
  };
  return t;
}

// A code that is not two characters long comes back unchanged.
std::string fractionText(const std::string& code) {
  if (code.size() != 2) return code;
  return std::string(1, code[0]) + "/" + code[1];
}

std::string fractionClip(const std::string& code) { return "fractions/" + code; }

// Cross-multiplies, so no rounding is involved: "12" and "24" give 1*4 == 2*2, while "13" and "24"
// give 4 against 6. Codes of another length are equal only as identical text.
bool sameFraction(const std::string& a, const std::string& b) {
  if (a.size() != 2 || b.size() != 2) return a == b;
  return (a[0] - '0') * (b[1] - '0') == (b[0] - '0') * (a[1] - '0');
}

// ---- The scene ---------------------------------------------------------------------------------

FractionsScene::FractionsScene()
    : DriftGame({"fractions", ExitAt::Did, ""}, BarLook{"fractionPrompt", 140, -2, "images/button_blue.png", 250, 80}) {
  // The built-in colours and rows go in first, so a ContentError leaves a playable table behind.
  for (const char* c : kColors) colors_.push_back(c);
  table_ = fractionShapeTable();
  eng::Engine* e = eng::Engine::currentOrNull();
  try {
    const auto t = core::content::loadFractions(core::content::folderIn(e ? e->resourcesDir() : std::string()));
    std::vector<ShapeRow> rows;
    for (const auto& s : t.shapes)
      // Only kinds with a body shape and two-digit codes can be drawn.
      if ((s.kind == "circle" || s.kind == "square" || s.kind == "triangle") && s.code.size() == 2)
        rows.push_back({s.kind, s.code});
    // An empty list must not replace the built-in one: newShape draws an index from 0 to size - 1
    // and needs at least one entry.
    if (!rows.empty()) table_ = rows;
    if (!t.colors.empty()) colors_ = t.colors;
  } catch (const core::content::ContentError& err) {
    core::logWarning(std::string("fractions: built-in table, ") + err.what());
  }
}

void FractionsScene::clearBoard() {
  for (auto& s : shapes_) removeShape(s);
}

// assign only drops the old references; taking bodies and pictures away is the work of clearBoard.
void FractionsScene::fillBoard() {
  shapes_.assign(size_t(kFractionSlots), Shape{});
  for (int k = 1; k <= kFractionSlots; ++k) newShape(k);
}

std::vector<eng::DisplayObject*> FractionsScene::drifters() const {
  std::vector<eng::DisplayObject*> out;
  for (const auto& s : shapes_)
    if (s.image && !s.tapped) out.push_back(s.image.get());
  return out;
}

// Does nothing for an empty slot, so a slot whose picture has already flown off can be passed in
// again.
void FractionsScene::removeShape(Shape& s) {
  if (!s.image) return;
  engine().physics().removeBody(s.image.get());
  if (!s.image->removed()) s.image->removeSelf();
  s.image = nullptr;
}

// Slots count from 1, the vector from 0. Whatever the slot still holds is removed first.
void FractionsScene::newShape(int slot) {
  Shape& s = shapes_[size_t(slot - 1)];
  removeShape(s);
  s = Shape{};
  s.slot = slot;
  s.color = colors_[size_t(random().range(0, int(colors_.size()) - 1))];
  const ShapeRow& row = table_[size_t(random().range(0, int(table_.size()) - 1))];
  s.kind = row.kind;
  s.what = row.code;
  const int halfW = int(screenWidth / 2), halfH = int(screenHeight / 2);
  const float x = screenMiddleX + float(random().range(-halfW + 50, halfW - 50));
  // The larger margin at the bottom keeps new shapes above the prompt: with a half height of 384,
  // y runs from 334 above the middle to 134 below it.
  const float y = screenMiddleY + float(random().range(-halfH + 50, halfH - 250));
  s.image = eng::newImage(&view(), "images/fractions/" + s.kind + s.what + ".png", kShapeSize, kShapeSize);
  s.image->name = "fractionShape";
  s.image->x = x;
  s.image->y = y;
  s.image->field("what") = s.what;
  s.image->field("color") = s.color;
  s.image->field("slot") = double(slot);
  zarn::fillColor(s.image.get(), s.color);

  eng::BodyDef d;
  d.type = eng::BodyType::Dynamic;
  d.density = 1;
  // No friction and full bounce let shapes keep moving after a hit, while the high angular damping
  // soon slows their spin.
  d.friction = 0;
  d.bounce = 1;
  d.angularDamping = 10;
  if (s.kind == "circle")
    d.shape = eng::CircleShape{kShapeSize / 2};
  else if (s.kind == "triangle")
    d.shape = eng::PolygonShape{{{0, -70}, {75, 70}, {-75, 70}}};
  else
    d.shape = eng::FromBounds{};
  if (auto* body = engine().physics().addBody(s.image, d)) {
    // Each direction is -1, 0 or 1, so a shape may start with no push at all. The force acts up to
    // 40 units off the centre, which also turns the shape.
    const float a = float(random().range(-1, 1)), b = float(random().range(-1, 1));
    const float ox = float(random().range(-40, 40)), oy = float(random().range(-40, 40));
    body->applyForce(kPush * a, kPush * b, x + ox, y + oy);
  }
  listen(*s.image, [this, slot](const eng::TouchEvent& e) {
    if (e.phase == eng::Phase::Ended) tap(slot);
    return true;
  });
}

void FractionsScene::ask() {
  // The target is copied from a shape on the board, so the slots must be filled before this runs.
  const Shape& s = shapes_[size_t(random().range(1, kFractionSlots) - 1)];
  targetCode_ = s.what;
  zarn::setCustomText(prompt(), fractionText(targetCode_));
  if (firstPrompt_) {
    firstPrompt_ = false;
    say({"fractions/taptheshape", fractionClip(targetCode_)});
  } else {
    say({fractionClip(targetCode_)});
  }
}

void FractionsScene::tap(int slot) {
  if (!playing() || roundLocked || slot < 1 || slot > kFractionSlots) return;
  Shape& s = shapes_[size_t(slot - 1)];
  if (!s.image || s.tapped) return;
  // Compares values, not codes: "24" is right when "12" is asked. After a wrong tap the shape and
  // the target stay as they are.
  if (!sameFraction(s.what, targetCode_)) {
    answerWrong();
    return;
  }
  roundLocked = true;
  s.tapped = true;
  // Without its body the picture is moved by the tween alone.
  engine().physics().removeBody(s.image.get());
  // The start position is kept for the burst below, because the picture itself is about to fly to
  // the middle.
  const float x = s.image->x, y = s.image->y;
  s.image->toFront();
  eng::Tween fly;
  fly.x = screenMiddleX;
  fly.y = screenMiddleY;
  fly.xScale = fly.yScale = 2;
  fly.rotation = 0;
  fly.time = kFlyMs;
  fly.ease = eng::Ease::OutBack;
  popAway(s.image, fly, s.image);
  // The picture flies on by itself; the slot forgets it.
  s.image = nullptr;

  popAt(&view(), &scope(), s.color, x, y, 15, true);
  recordAnswer(true);
  countRight();
  // The new shape comes before ask, which may pick this very slot, and the bar is raised over the
  // new picture. The lock opens last, so no tap is judged against the old target.
  after(kRefillMs, [this, slot] {
    if (!refillDue()) return;
    newShape(slot);
    barToFront();
    ask();
    roundLocked = false;
  });
}

std::vector<ProbeItem> FractionsScene::probe() const {
  std::vector<ProbeItem> out;
  // Reports nothing while a right answer is being played out. Otherwise a shape's code is read as
  // a number, "34" as 34.
  if (roundLocked) return out;
  for (const auto& s : shapes_)
    if (s.image && !s.tapped)
      out.push_back({"shape", s.image, double(std::stoi(s.what)), sameFraction(s.what, targetCode_)});
  out.push_back({"mode", modeButton(), double(mode()), true});
  return out;
}

}  // namespace pellux::games
