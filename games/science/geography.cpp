/*
 * Runs a geography scene as a chain of rounds in five modes: drag names onto continents, oceans or
 * landforms, tap the landform a question describes, or tap a place found through a map key. A
 * table loaded once from content feeds the planning functions, whose shuffled picks the build
 * methods turn into pictures, boxes and listeners. Each round starts with clearRound, and its
 * objects are added to `round`. A label drop or a tap passes a judging step, then sets roundLocked
 * so nothing more is accepted while the result plays. Finished rounds meet in praiseWin, which
 * awards the point and calls nextGame.
 */
#include "games/science/geography.h"

#include <algorithm>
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
#include "kit/effects.h"
#include "kit/particles.h"
#include "kit/utilities.h"
#include "kit/voices.h"

namespace pellux::games {
namespace {

// kUnlockMs is the short lock after a label that is not the last. The WinDelay values run from the
// last right answer to the praise, the Next values from the praise to the next round.
constexpr eng::Ms kGrowMs = 600, kUnlockMs = 10, kMapWinDelay = 300, kQuizWinDelay = 800, kMapNext = 3000,
                  kLandformNext = 2500, kSwellMs = 300;
constexpr int kStars = 15;
// Box sizes are given at full scale and shown at the label scale, so a continent box 294 wide
// appears 220.5 wide. That leaves a gap between homes 264 apart.
constexpr float kContinentW = 294, kOceanW = 284, kMapLabelH = 74, kMapLabelScale = 0.75f;
constexpr float kLandformW = 244, kLandformH = 64, kLandformLabelScale = 0.75f, kLandformPictureScale = 0.55f;
constexpr float kPictureW = 400, kPictureH = 240, kQuizScale = 0.75f;

eng::Engine& engine() { return eng::Engine::current(); }

// Sets only scale, time and easing, so tapQuiz can add a position to the result. OutBack
// overshoots the target a little before settling, which gives the pop as objects grow from 0.01.
eng::Tween growTo(float scale) {
  eng::Tween t;
  t.xScale = t.yScale = scale;
  t.time = kGrowMs;
  t.ease = eng::Ease::OutBack;
  return t;
}

}  // namespace

// With dropSpaces "North America" becomes "northamerica"; without it "Arctic Ocean" becomes
// "arctic ocean".
std::string lowerKey(const std::string& label, bool dropSpaces) {
  std::string out;
  for (char c : label) {
    if (dropSpaces && c == ' ') continue;
    // The cast matters because tolower is undefined for negative values, which a plain char above
    // 127 can be.
    out += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// ---- The table -----------------------------------------------------------------------------------

GeographyTable GeographyTable::load(const std::string& contentFolder) {
  GeographyTable t;
  try {
    const auto g = core::content::loadGeography(contentFolder);
    for (const auto& l : g.landforms) {
      if (l.key.empty()) continue;
      // The wait is clamped to 0 to 60000 ms because dropLabel uses it as the delay before the
      // praise. A negative or huge value in the content can therefore not upset the end of a
      // round.
      Landform f{l.key, l.picture, eng::Ms(std::clamp(l.wait, 0, 60000)), l.name.name(), l.definition.name(), "", ""};
      // A landform without a question keeps an empty one. It can still appear in the label round,
      // but planQuizRound and usable() leave it out.
      if (l.question) {
        f.question = l.question->say;
        f.questionClip = l.question->name();
      }
      t.landforms.push_back(std::move(f));
    }
    // Entries that share a label are goals of one label.
    auto labels = [](const std::vector<core::content::MapLabel>& from) {
      std::vector<MapLabel> out;
      for (const auto& m : from) {
        // Labels keep the order of their first entry, and that first entry also supplies the clip.
        // Later entries with the same label add only a goal: three entries A, B, A give two
        // labels, the first with two goals.
        auto it = std::find_if(out.begin(), out.end(), [&](const MapLabel& x) { return x.label == m.label; });
        if (it == out.end()) {
          out.push_back({m.label, m.clip.name(), {}});
          it = out.end() - 1;
        }
        it->goals.push_back({float(m.dx), float(m.dy)});
      }
      return out;
    };
    t.continents = labels(g.continents);
    t.oceans = labels(g.oceans);
    for (const auto& p : g.mapPlaces)
      t.places.push_back({p.key, p.caption, p.icon, p.clip.name(), {float(p.dx), float(p.dy)}});
    // A missing clip entry falls back to a path made from its key, such as "geography/usethemap",
    // so these four names are never left unset.
    auto clip = [&](const char* key) {
      auto it = g.clips.find(key);
      return it != g.clips.end() ? it->second.name() : std::string("geography/") + key;
    };
    t.labelContsClip = clip("label_conts");
    t.labelOceansClip = clip("label_oceans");
    t.labelLandformsClip = clip("label_landforms");
    t.useTheMapClip = clip("usethemap");
  } catch (const core::content::ContentError& e) {
    core::logWarning(std::string("geography: no content, ") + e.what());
    // Returns a fresh table, so nothing read before the failure survives. Its empty lists fail
    // usable(), and then no round is built.
    return {};
  }
  // Only warns: the incomplete table is still returned, and startRound and buildMode check
  // usable() again before they build.
  if (!t.usable()) core::logWarning("geography: the content cannot fill every mode");
  return t;
}

const GeographyTable::Landform* GeographyTable::landform(const std::string& key) const {
  // The pointer goes into the landforms vector, so it holds only while that vector is unchanged.
  // An unknown key gives null, and callers fall back to a path built from the key.
  for (const auto& l : landforms)
    if (l.key == key) return &l;
  return nullptr;
}

bool GeographyTable::usable() const {
  // The limits match what a round lays out: eight landforms to label, four questions to choose
  // among, four places on the town map. Seven landforms, or eight with only three questions, make
  // the whole table unusable, not just the mode concerned.
  const auto asked = std::count_if(landforms.begin(), landforms.end(), [](const Landform& l) { return !l.question.empty(); });
  return landforms.size() >= 8 && asked >= 4 && places.size() >= 4 && !continents.empty() && !oceans.empty();
}

// ---- The draws -----------------------------------------------------------------------------------

int drawGeographyMode(int lastMode, eng::Random& random) {
  return drawOtherMode(lastMode, 5, random);
}

// keys[k] takes picture cell k, while its label starts in slots[k]. The two shuffles are separate,
// so a label's place in the column gives no hint of its picture.
LandformRound planLandformRound(const GeographyTable& table, eng::Random& random) {
  LandformRound r;
  for (const auto& l : table.landforms) r.keys.push_back(l.key);
  zarn::shuffle(r.keys, random);
  if (r.keys.size() > 8) r.keys.resize(8);
  r.slots.resize(r.keys.size());
  // Filling with 0, 1, 2 and so on before the shuffle keeps slots a permutation, so no two labels
  // share a starting place.
  std::iota(r.slots.begin(), r.slots.end(), 0);
  zarn::shuffle(r.slots, random);
  return r;
}

// The first key is the answer and the others are wrong choices. buildQuiz relies on this order and
// shuffles the cells instead.
std::vector<std::string> planQuizRound(const GeographyTable& table, eng::Random& random) {
  std::vector<std::string> keys;
  for (const auto& l : table.landforms)
    if (!l.question.empty()) keys.push_back(l.key);
  zarn::shuffle(keys, random);
  if (keys.size() > 4) keys.resize(4);
  return keys;
}

// Gives indices into table.places, not keys. The first is the place to find, and with fewer than
// four places all of them are returned.
std::vector<size_t> planMapRound(const GeographyTable& table, eng::Random& random) {
  std::vector<size_t> idx(table.places.size());
  std::iota(idx.begin(), idx.end(), size_t(0));
  zarn::shuffle(idx, random);
  if (idx.size() > 4) idx.resize(4);
  return idx;
}

// ---- Layout --------------------------------------------------------------------------------------

eng::Vec2 continentMapCentre() { return {screenMiddleX, screenMiddleY - 105}; }
eng::Vec2 oceanMapCentre() { return {screenMiddleX, screenMiddleY - 20}; }
// Offsets count from 40 above the screen middle in both map modes, not from the centre of the map
// picture: {100, 50} lands 100 right of the middle and 10 below it. Moving a map centre therefore
// does not move its goals.
eng::Vec2 mapGoal(eng::Vec2 d) { return {screenMiddleX + d.x, screenMiddleY + d.y - 40}; }

// Four homes in the upper row, three below them in the gaps. Index 5 gives lower[1], the middle of
// the second row; indexes outside 0 to 6 are held to the nearest end, so the arrays are never
// overrun.
eng::Vec2 continentHome(int i) {
  static constexpr float upper[] = {-396, -132, 132, 396}, lower[] = {-264, 0, 264};
  if (i < 4) return {screenMiddleX + upper[std::max(i, 0)], screenBottom - 155};
  return {screenMiddleX + lower[std::min(i - 4, 2)], screenBottom - 75};
}

// Homes stand 240 apart round the middle: index 0 is 480 to the left, 2 is centred and 4 is 480 to
// the right.
eng::Vec2 oceanHome(int i) { return {screenMiddleX + 240.f * float(std::clamp(i, 0, 4) - 2), screenBottom - 90}; }

// Even k goes left and odd k right, with a new row after every two. For k = 5, cx is 1 and cy is
// 0.5, so the picture stands 275 right of the middle and 115 below it.
eng::Vec2 landformCell(int k) {
  const float cx = k % 2 == 0 ? -1.f : 1.f, cy = -1.5f + float(k / 2);
  return {screenMiddleX + 375 * cx - 100, screenMiddleY + 180 * cy + 25};
}

eng::Vec2 landformGoal(int k) {
  const auto c = landformCell(k);
  return {c.x + 220, c.y};
}

// Slots run down the middle between the two columns of pictures, from 240 above the centre for
// slot 0 to 320 below it for slot 7.
eng::Vec2 landformSlot(int s) { return {screenMiddleX, screenMiddleY + 80.f * float(s + 1) - 320}; }

// Cells 0 and 1 form the upper row, 2 and 3 the lower. Cell 2 is 197 left of the middle and 207
// below it.
eng::Vec2 quizCell(int q) {
  return {screenMiddleX + (q % 2 == 0 ? -197.f : 197.f), screenMiddleY + 60 + (q < 2 ? -147.f : 147.f)};
}

eng::Vec2 townMapCentre() { return {screenMiddleX - 220, screenMiddleY + 50}; }
eng::Vec2 mapKeyCentre() { return {screenMiddleX + 310, screenMiddleY + 50}; }
eng::Vec2 legendIcon(int s) {
  const auto k = mapKeyCentre();
  return {k.x - 145, k.y + 120 * (float(s) - 1.5f) + 20};
}

// ---- Shared label pieces -------------------------------------------------------------------------

eng::Ref<eng::Group> makeLabelBox(eng::Group* parent, const std::string& text, float w, float h, float size,
                                  eng::Ref<zarn::StyledText>* word) {
  // Box and word both sit at the group's origin, so moving or scaling the group carries them
  // together. The word is inserted second to lie above the box, and `word` may be null when the
  // caller does not need it.
  auto g = eng::newGroup(parent);
  auto box = eng::newRoundedRect(g.get(), 0, 0, w, h, 12);
  box->setFillColor(eng::Color::rgb255(97, 192, 235));
  box->strokeWidth = 6;
  box->name = "labelBox";
  auto t = zarn::makeCustomText(text, kGameFont, size, -1);
  t->name = "labelWord";
  g->insert(t);
  if (word) *word = t;
  return g;
}

eng::Ref<eng::RoundedRect> makeGoalBox(eng::Group* parent, float x, float y, float w, float h) {
  auto g = eng::newRoundedRect(parent, x, y, w, h, 12);
  // Zero alpha leaves only the red outline, so the map or chalkboard shows through the goal.
  g->setFillColor({1, 1, 1, 0});
  g->strokeWidth = 4;
  g->setStrokeColor(eng::Color::rgb255(255, 0, 0));
  g->name = "goalBox";
  return g;
}

eng::Ref<eng::Text> makePlainPrompt(eng::Group* parent, const std::string& text, float width, float size) {
  eng::TextOpts o;
  o.text = text;
  o.font = kGameFont;
  o.size = size;
  o.wrapWidth = width;
  auto t = eng::newText(parent, o);
  t->setFillColor({0, 0, 0, 1});
  return t;
}

// ---- The scene -----------------------------------------------------------------------------------

GeographyScene::GeographyScene() : GameScene({"geography", ExitAt::Did, ""}) {
  // The scene can be constructed with no engine running; the content folder is then worked out
  // from an empty resources path. The table must be ready here because onCreate loads clips from
  // it.
  eng::Engine* e = eng::Engine::currentOrNull();
  table_ = GeographyTable::load(core::content::folderIn(e ? e->resourcesDir() : std::string()));
}

// Releases here as well as in onHideDid, which covers a scene destroyed without having been
// hidden.
GeographyScene::~GeographyScene() { defClips_.release(); }

void GeographyScene::onCreate() {
  // Each definition is loaded under its landform's key, the same key dropLabel uses to play it.
  for (const auto& l : table_.landforms) defClips_.load(l.key, zarn::voiceFile(l.defClip));
}

void GeographyScene::onShowWill() {
  // Never seen: it keeps the chalkboard picture loaded for the scene's life.
  hiddenBoard_ = eng::newImage(&view(), "images/bg/chalkboard.jpg", 100, 100);
  // Not added to `round`, so clearRound leaves it alone between rounds.
  hiddenBoard_->x = screenLeft - 300;
  hiddenBoard_->y = screenMiddleY;
  hiddenBoard_->name = "hiddenChalkboard";
}

void GeographyScene::onHideDid() { defClips_.release(); }

// Resets everything a round leaves behind, including the lock that a won round keeps set.
// Listeners hold indexes into labels_ and choices_, which is why they check the size before using
// them.
void GeographyScene::clearRound() {
  round.clear();
  labels_.clear();
  choices_.clear();
  question_.reset();
  asked_.clear();
  placedCount_ = 0;
  roundLocked = false;
}

void GeographyScene::startRound() {
  if (!sceneActive() || !table_.usable()) return;
  lastMode_ = drawGeographyMode(lastMode_, random());
  buildMode(lastMode_);
}

void GeographyScene::buildMode(int mode) {
  if (!sceneActive() || !table_.usable()) return;
  clearRound();
  // Setting lastMode_ here too means that a mode built directly also counts as the previous one
  // for the next draw.
  lastMode_ = mode_ = mode;
  switch (mode) {
    case 1: buildContinents(); break;
    case 2: buildOceans(); break;
    case 3: buildLandforms(); break;
    case 4: buildQuiz(); break;
    default: buildMapKey(); break;
  }
}

// The caption starts 300 above the top edge and slides down to toY.
eng::Ref<zarn::StyledText> GeographyScene::dropCaption(const std::string& text, float size, float border, float toY) {
  auto c = round.add(slideText(&view(), &scope(), text, size, border, screenMiddleX, screenTop - 300, toY));
  c->name = "geographyCaption";
  return c;
}

// Called first in modes 3 to 5, so that everything created afterwards lies above the board.
void GeographyScene::chalkboard() {
  auto b = round.add(eng::newImage(&view(), "images/bg/chalkboard.jpg", bg_sizes.w / 1.25f, bg_sizes.h / 1.25f));
  b->x = screenMiddleX;
  b->y = screenMiddleY;
  b->name = "chalkboard";
}

// ---- Modes 1 and 2: the world map ----------------------------------------------------------------

void GeographyScene::buildContinents() {
  const auto c = continentMapCentre();
  auto map = round.add(eng::newImage(&view(), "images/geography/world.png", kWorldW, kWorldH));
  map->x = c.x;
  map->y = c.y;
  map->name = "worldMap";
  say({table_.labelContsClip});
  dropCaption("Label the 7 continents", 48, 3, screenTop + 30);
  addMapLabels(table_.continents, 1);
}

void GeographyScene::buildOceans() {
  const auto c = oceanMapCentre();
  // The same picture as in mode 1, but with its own width and centre. The goal offsets in the
  // table have to fit this size.
  auto map = round.add(eng::newImage(&view(), "images/geography/world.png", kOceanMapW, kWorldH));
  map->x = c.x;
  map->y = c.y;
  map->name = "worldMap";
  say({table_.labelOceansClip});
  dropCaption("Label the 5 oceans", 46, 3, screenTop + 24);
  addMapLabels(table_.oceans, 2);
}

// The shuffled order decides only the homes: if order starts with 3, set[3] gets home 0. Its goals
// come from the same entry, so they stay where the map needs them.
void GeographyScene::addMapLabels(const std::vector<GeographyTable::MapLabel>& set, int mode) {
  std::vector<size_t> order(set.size());
  std::iota(order.begin(), order.end(), size_t(0));
  zarn::shuffle(order, random());
  const float w = mode == 1 ? kContinentW : kOceanW;
  // Goal boxes first, so that every label lies above all of them.
  for (size_t k = 0; k < order.size(); ++k) {
    const auto& m = set[order[k]];
    DragLabel d;
    d.what = m.label;
    // Every goal gets its own box, and a drop on any of them is right. A goal's position in
    // d.goals is the number the drop later reports.
    for (const auto& g : m.goals) {
      const auto at = mapGoal(g);
      auto box = round.add(makeGoalBox(&view(), at.x, at.y, w, kMapLabelH));
      box->field("what") = m.label;
      box->xScale = box->yScale = 0.01f;
      tweenTo(box, growTo(kMapLabelScale));
      d.goals.push_back(box);
    }
    const auto home = mode == 1 ? continentHome(int(k)) : oceanHome(int(k));
    d.origX = home.x;
    d.origY = home.y;
    labels_.push_back(std::move(d));
  }
  // labels_ is complete before the first call, because addLabel takes a reference into the vector
  // and growing it could leave that dangling.
  for (size_t k = 0; k < labels_.size(); ++k) addLabel(k, mode, w, kMapLabelH, mode == 1 ? 40 : 44, kMapLabelScale);
}

// ---- Mode 3: landforms ---------------------------------------------------------------------------

void GeographyScene::buildLandforms() {
  chalkboard();
  say({table_.labelLandformsClip});
  dropCaption("Label the land and water", 48, 2, screenTop + 30);
  const auto r = planLandformRound(table_, random());
  for (size_t k = 0; k < r.keys.size(); ++k) {
    const auto* lf = table_.landform(r.keys[k]);
    DragLabel d;
    d.what = r.keys[k];
    const auto cell = landformCell(int(k));
    d.lf = round.add(eng::newImage(&view(), lf ? lf->picture : "images/geography/" + d.what + ".png", kPictureW, kPictureH));
    d.lf->x = cell.x;
    d.lf->y = cell.y;
    d.lf->name = "landformPicture";
    d.lf->field("what") = d.what;
    d.lf->xScale = d.lf->yScale = 0.01f;
    tweenTo(d.lf, growTo(kLandformPictureScale));
    const auto goal = landformGoal(int(k));
    auto box = round.add(makeGoalBox(&view(), goal.x, goal.y, kLandformW, kLandformH));
    box->field("what") = d.what;
    box->xScale = box->yScale = 0.01f;
    tweenTo(box, growTo(kLandformLabelScale));
    d.goals.push_back(box);
    // The home comes from the shuffled slot, while picture and goal both use k and so stay side by
    // side.
    const auto home = landformSlot(r.slots[k]);
    d.origX = home.x;
    d.origY = home.y;
    labels_.push_back(std::move(d));
  }
  for (size_t k = 0; k < labels_.size(); ++k) addLabel(k, 3, kLandformW, kLandformH, 40, kLandformLabelScale);
}

// ---- The drag, modes 1 to 3 ----------------------------------------------------------------------

void GeographyScene::addLabel(size_t k, int mode, float labelW, float labelH, float textSize, float scale) {
  // Creates the visible label for an entry whose goals and home are already set, then attaches two
  // things to it: a listener that tracks the touch and speaks the name, and the drag rules that
  // judge the drop.
  auto& l = labels_[k];
  l.label = round.add(makeLabelBox(&view(), l.what, labelW, labelH, textSize, &l.word));
  l.label->x = l.origX;
  l.label->y = l.origY;
  l.label->name = "geographyLabel";
  l.label->field("what") = l.what;
  l.label->xScale = l.label->yScale = 0.01f;
  tweenTo(l.label, growTo(scale));

  // Returns false on every path, unlike the tap listeners: it only watches the touch and leaves it
  // to the dragging set up below.
  listen(*l.label, [this, k, mode, scale](const eng::TouchEvent& e) {
    if (k >= labels_.size()) return false;
    auto& x = labels_[k];
    if (e.phase == eng::Phase::Began) {
      // A second finger on a held label is ignored, since touch is no longer 0. Only the end of
      // the touch that was stored clears it again.
      if (x.touch == 0 && playing() && !roundLocked && !x.placed) {
        x.touch = e.id;
        // A label still growing or sliding home is taken from its home at full size.
        engine().tweens().cancelAll(x.label.get());
        x.label->x = x.origX;
        x.label->y = x.origY;
        x.label->xScale = x.label->yScale = scale;
        beginDrag(k, mode);
      }
    } else if ((e.phase == eng::Phase::Ended || e.phase == eng::Phase::Cancelled) && e.id == x.touch) {
      x.touch = 0;
    }
    return false;
  });
  // Starts from the shared label rules and replaces only the targets and the drop handler.
  auto rules = labelRules(*this, labels_, k, kMapHomeRadius);
  // Lists only this label's own goals, so another label's box is no target for it. In mode 3 the
  // picture counts too, under the number -1, which dropLabel turns into goal 0.
  rules.targets = [this, k, mode](const eng::DisplayObject&) {
    std::vector<DropTarget> t;
    if (k >= labels_.size()) return t;
    const auto& x = labels_[k];
    const float goalRadius = mode == 3 ? kLandformGoalRadius : kMapGoalRadius;
    for (size_t g = 0; g < x.goals.size(); ++g) t.push_back({{x.goals[g]->x, x.goals[g]->y}, goalRadius, true, int(g)});
    if (x.lf) t.push_back({{x.lf->x, x.lf->y}, kLandformPictureRadius, true, -1});
    return t;
  };
  rules.onDrop = [this, k, mode](eng::DisplayObject& o, const DropVerdict& v) { dropLabel(k, mode, o, v); };
  makeDraggable(*this, l.label, std::move(rules));
}

void GeographyScene::beginDrag(size_t index, int mode) {
  // In mode 3 a definition may still be playing from the label placed before; it is stopped so
  // that it does not talk over the new name.
  if (mode != 2) defClips_.stop();
  const auto& l = labels_[index];
  if (mode == 3) {
    const auto* lf = table_.landform(l.what);
    say({lf ? lf->nameClip : "geography/" + l.what});
    return;
  }
  const auto& set = mode == 1 ? table_.continents : table_.oceans;
  auto it = std::find_if(set.begin(), set.end(), [&](const GeographyTable::MapLabel& m) { return m.label == l.what; });
  // Without a clip in the table the name is built from the label: continents drop their spaces,
  // oceans keep them.
  say({it != set.end() && !it->clip.empty() ? it->clip : "geography/" + lowerKey(l.what, mode == 1)});
}

void GeographyScene::dropLabel(size_t index, int mode, eng::DisplayObject& label, const DropVerdict& v) {
  if (index >= labels_.size() || !judgedDrop(v, label)) return;
  auto& l = labels_[index];
  // Blocks new drags until the unlock below. After the last label the lock stays on, and the next
  // clearRound lifts it.
  roundLocked = true;
  // On the goal it was dropped on (a picture drop goes to the label's box); the other goal of a
  // two-sided label is no longer wanted.
  const size_t g = v.target >= 0 && size_t(v.target) < l.goals.size() ? size_t(v.target) : 0;
  // Snaps the label to the exact centre of goal g. Target 1 of a two-goal label gives g = 1, while
  // -1 for the picture gives 0.
  label.x = l.goals[g]->x;
  label.y = l.goals[g]->y;
  label.toFront();
  for (size_t o = 0; o < l.goals.size(); ++o)
    if (o != g) l.goals[o]->isVisible = false;
  l.placed = true;
  recordAnswer(true);
  ++placedCount_;
  const bool last = placedCount_ >= int(labels_.size());
  if (mode == 3) {
    // The definition takes the place of the short praise in this mode. After the last label the
    // win waits for that landform's own wait time, or 4500 ms when its key is not in the table.
    defClips_.play(l.what);
    if (last) {
      const auto* lf = table_.landform(l.what);
      after(lf ? lf->wait : 4500, [this] { praiseWin(kLandformNext); });
      return;
    }
  } else if (last) {
    after(kMapWinDelay, [this] { praiseWin(kMapNext); });
    return;
  } else {
    zarn::playShortCongrats();
  }
  // Reached only when labels remain, because both winning branches return earlier.
  after(kUnlockMs, [this] { roundLocked = false; });
}

// ---- Mode 4: landform quiz -----------------------------------------------------------------------

void GeographyScene::buildQuiz() {
  chalkboard();
  const auto keys = planQuizRound(table_, random());
  if (keys.empty()) return;
  asked_ = keys.front();
  const auto* answer = table_.landform(asked_);
  say({answer && !answer->questionClip.empty() ? answer->questionClip : "geography/question_" + asked_});
  dropPrompt(answer ? answer->question : "", screenWidth - 300, screenTop + 70, "quizQuestion");

  // There are always four cells, and planQuizRound returns at most four keys, so cells[k] stays in
  // range.
  std::vector<int> cells = {0, 1, 2, 3};
  zarn::shuffle(cells, random());
  for (size_t k = 0; k < keys.size(); ++k) {
    const auto* lf = table_.landform(keys[k]);
    auto pic = round.add(eng::newImage(&view(), lf ? lf->picture : "", kPictureW, kPictureH));
    const auto at = quizCell(cells[k]);
    pic->x = at.x;
    pic->y = at.y;
    pic->name = "quizPicture";
    pic->field("what") = keys[k];
    pic->field("correct") = k == 0;
    pic->xScale = pic->yScale = 0.01f;
    tweenTo(pic, growTo(kQuizScale));
    listen(*pic, [this, k](const eng::TouchEvent& e) {
      // Judged only when the finger lifts, yet every phase returns true, so the picture keeps the
      // whole touch to itself.
      if (e.phase == eng::Phase::Ended) tapQuiz(k);
      return true;
    });
    choices_.push_back({keys[k], k == 0, pic});
  }
}

// A wrong picture or icon shakes and stays tappable; true when the tap is to be judged right.
bool GeographyScene::judgeTap(size_t index) {
  // A tap that comes while the round is locked or not in play is dropped without being recorded.
  // Only a wrong tap counts as a mistake here; the caller records the right one.
  if (roundLocked || !playing() || index >= choices_.size()) return false;
  const auto& c = choices_[index];
  if (c.correct) return true;
  zarn::playTryAgain();
  recordAnswer(false);
  zarn::shake(c.obj, false, &scope());
  return false;
}

void GeographyScene::dropPrompt(const std::string& text, float width, float toY, const char* name) {
  // Kept in question_ as well as in `round`, so that tapQuiz can hide it once the answer is found.
  question_ = round.add(makePlainPrompt(&view(), text, width, 48));
  question_->name = name;
  question_->x = screenMiddleX;
  question_->y = screenTop - 300;
  eng::Tween drop;
  drop.y = toY;
  drop.time = kGrowMs;
  drop.ease = eng::Ease::OutBack;
  tweenTo(question_, drop);
}

void GeographyScene::tapQuiz(size_t index) {
  if (!judgeTap(index)) return;
  const auto& c = choices_[index];
  zarn::createParticles(nullptr, "star", "", kStars, c.obj->x, c.obj->y);
  roundLocked = true;
  // Hides all four pictures, then shows the right one again, which leaves it alone on the board.
  for (const auto& o : choices_) o.obj->isVisible = false;
  c.obj->isVisible = true;
  c.obj->toFront();
  if (question_) question_->isVisible = false;
  // The growing tween may still be running, and it drives the same scale as the move below.
  engine().tweens().cancelAll(c.obj.get());
  eng::Tween move = growTo(1);
  move.x = screenMiddleX;
  move.y = screenMiddleY - 80;
  tweenTo(c.obj, move);
  auto caption = round.add(zarn::makeCustomText(zarn::firstToUpper(c.what), kGameFont, 118, 4));
  caption->name = "answerCaption";
  caption->x = screenLeft - 300;
  caption->y = screenMiddleY + 100;
  view().insert(caption);
  eng::Tween slide;
  slide.x = screenMiddleX;
  slide.time = kGrowMs;
  slide.ease = eng::Ease::OutBack;
  tweenTo(caption, slide);
  const auto* lf = table_.landform(c.what);
  say({lf ? lf->nameClip : "geography/" + c.what});
  recordAnswer(true);
  // The picture and caption take 600 ms to arrive, so the praise at 800 ms starts after both have
  // settled.
  after(kQuizWinDelay, [this] { praiseWin(kMapNext); });
}

// ---- Mode 5: map key -----------------------------------------------------------------------------

void GeographyScene::buildMapKey() {
  chalkboard();
  const auto mc = townMapCentre(), kc = mapKeyCentre();
  auto map = round.add(eng::newImage(&view(), "images/geography/map.png", 600, 600));
  map->x = mc.x;
  map->y = mc.y;
  map->name = "townMap";
  auto key = round.add(eng::newImage(&view(), "images/geography/key.png", 413, 600));
  key->x = kc.x;
  key->y = kc.y;
  key->name = "mapKey";
  for (const auto& o : {map, key}) {
    o->xScale = o->yScale = 0.01f;
    tweenTo(o, growTo(1));
  }
  // The map and its key are already in place, so the icons created below lie above them.
  const auto shown = planMapRound(table_, random());
  if (shown.empty()) return;
  const auto& answer = table_.places[shown.front()];
  asked_ = answer.key;
  // The general instruction comes first in the list, followed by the name of the place.
  say({table_.useTheMapClip, answer.clip.empty() ? "geography/" + answer.key : answer.clip});
  dropPrompt("Use the map key and tap on the " + answer.caption, 600, screenTop + 66, "mapPrompt");

  // The legend lines are shuffled apart from the places, so the answer, though first in `shown`,
  // can stand on any line.
  std::vector<int> lines = {0, 1, 2, 3};
  zarn::shuffle(lines, random());
  for (size_t k = 0; k < shown.size(); ++k) {
    const auto& p = table_.places[shown[k]];
    auto icon = round.add(eng::newImage(&view(), p.icon, 75, 116));
    icon->x = mc.x + p.at.x;
    icon->y = mc.y + p.at.y;
    icon->name = "mapIcon";
    icon->field("what") = p.key;
    icon->field("correct") = k == 0;
    // Only the icon on the map gets a listener; its smaller copy in the legend does not react to
    // taps.
    listen(*icon, [this, k](const eng::TouchEvent& e) {
      if (e.phase == eng::Phase::Ended) tapPlace(k);
      return true;
    });
    choices_.push_back({p.key, k == 0, icon});

    const auto at = legendIcon(lines[k]);
    auto small = round.add(eng::newImage(&view(), p.icon, 75 / 1.3f, 116 / 1.3f));
    small->x = at.x;
    small->y = at.y;
    small->name = "legendIcon";
    auto caption = round.add(zarn::makeCustomText(p.caption, kGameFont, 36, 2));
    caption->name = "legendCaption";
    // The text is placed by its centre, so half its width is added to keep the left edges aligned
    // 55 right of the legend icons. A caption 120 wide stands at 115.
    caption->x = at.x + 55 + caption->width() / 2;
    caption->y = at.y;
    view().insert(caption);
    for (const eng::Ref<eng::DisplayObject>& o : {eng::Ref<eng::DisplayObject>(icon), eng::Ref<eng::DisplayObject>(small),
                                                  eng::Ref<eng::DisplayObject>(caption)}) {
      o->xScale = o->yScale = 0.01f;
      tweenTo(o, growTo(1));
    }
  }
}

void GeographyScene::tapPlace(size_t index) {
  if (!judgeTap(index)) return;
  const auto& c = choices_[index];
  zarn::playBonusSound();
  zarn::createParticles(nullptr, "star", "", kStars, c.obj->x, c.obj->y);
  // Stops an icon that is still growing and sets it to full size, so the swell starts from 1.
  engine().tweens().cancelAll(c.obj.get());
  c.obj->xScale = c.obj->yScale = 1;
  eng::Tween swell;
  swell.xScale = swell.yScale = 1.5f;
  swell.time = kSwellMs;
  tweenTo(c.obj, swell);
  eng::Tween back;
  back.xScale = back.yScale = 1;
  back.time = kSwellMs;
  // The delay equals the length of the swell, so shrinking starts as growing ends: up until 300
  // ms, back by 600 ms. The praise already begins at 300 ms.
  back.delay = kSwellMs;
  tweenTo(c.obj, back);
  roundLocked = true;
  recordAnswer(true);
  after(kMapWinDelay, [this] { praiseWin(kMapNext); });
}

// ---- The win -------------------------------------------------------------------------------------

void GeographyScene::praiseWin(eng::Ms pause) {
  // Reached through a timer, so the scene may have stopped being active since the answer; then no
  // point is given and no next round is asked for.
  if (!sceneActive()) return;
  roundLocked = true;
  award(1);
  // The spoken praise is chosen by this call, and its returned text is what the caption shows.
  const std::string caption = zarn::playCongrats();
  auto c = round.add(
      slideText(&view(), &scope(), caption, 118, 4, screenMiddleX, screenBottom + 200, screenBottom - 80, kGrowMs));
  c->name = "congratsCaption";
  after(pause, [this] { nextGame(); });
}

// Placed labels and their goals drop out of the list, and so do hidden pictures: after a right
// quiz answer only the winning picture remains. Labels are numbered from 1 by their position in
// labels_, so the numbers do not shift as others are placed.
std::vector<ProbeItem> GeographyScene::probe() const {
  std::vector<ProbeItem> out;
  for (size_t k = 0; k < labels_.size(); ++k)
    if (!labels_[k].placed) out.push_back({"label", labels_[k].label, double(k + 1), true});
  for (const auto& l : labels_)
    if (!l.placed)
      for (const auto& g : l.goals) out.push_back({"goal", g, 0, true});
  for (const auto& c : choices_)
    if (c.obj->isVisible) out.push_back({"choice", c.obj, 0, c.correct});
  return out;
}

}  // namespace pellux::games
