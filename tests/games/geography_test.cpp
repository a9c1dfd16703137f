// Geography: the content and its wording, goals that sit on their drawn land and water (read
// from the world map's pixels), the draws, the drop radii, the waits by landform, the two quiz
// modes, leaving mid-round and lesson plans.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "core/content.h"
#include "core/screen_metrics.h"
#include "engine/audio/sound_file.h"
#include "engine/device/clock.h"
#include "games/base/registry.h"
#include "games/science/geography.h"
#include "kit/media.h"
#include "kit/voices.h"
#include "tests/games/game_fixture.h"

namespace {

using pellux::games::GeographyScene;
using pellux::games::GeographyTable;

// Reads the table afresh from the assets' content folder on each call, so the content, map and
// draw tests share no loaded state.
GeographyTable contentTable() { return GeographyTable::load(core::content::folderIn(PELLUX_ASSETS)); }

// Expected pause in milliseconds between a landform's label landing last and the win. The content
// test compares these numbers with the loaded table, and LastLandform times the praise by them, so
// a changed wait in the content has to be changed here too.
const std::map<std::string, eng::Ms> kWaits = {{"canyon", 4500}, {"desert", 4500}, {"hills", 5000},   {"island", 3500},
                                               {"jungle", 5500}, {"marsh", 5500},  {"mountains", 4250}, {"ocean", 3500},
                                               {"plains", 4500}, {"river", 3750},  {"volcano", 5500}, {"waterfall", 4200}};

// ---- Content -------------------------------------------------------------------------------------

TEST(GeographyContent, LandformsLabelsAndPlacesWithEveryPictureAndClip) {
  const auto t = contentTable();
  ASSERT_TRUE(t.usable());
  const std::string root = PELLUX_ASSETS;
  // Takes a path relative to the assets root; an empty result from resolve counts as a missing
  // file.
  auto exists = [&](const std::string& rel) { return !eng::audio_file::resolve(root, rel).empty(); };
  ASSERT_EQ(t.landforms.size(), 12u);
  for (const auto& l : t.landforms) {
    ASSERT_TRUE(kWaits.count(l.key)) << l.key;
    EXPECT_EQ(l.wait, kWaits.at(l.key)) << l.key;
    EXPECT_EQ(l.picture, "images/geography/" + l.key + ".png");
    EXPECT_EQ(l.nameClip, "geography/" + l.key);
    EXPECT_EQ(l.defClip, "geography/" + l.key + "_def");
    EXPECT_TRUE(exists(l.picture)) << l.picture;
    for (const auto& c : {l.nameClip, l.defClip}) EXPECT_TRUE(exists(zarn::voiceFile(c))) << c;
    // The ocean has a picture, a name and a definition but no question. That leaves eleven
    // landforms to ask about, the number TheQuizNeverAsksForTheOcean expects.
    if (l.key == "ocean") {
      EXPECT_TRUE(l.question.empty());
      continue;
    }
    EXPECT_EQ(l.questionClip, "geography/question_" + l.key);
    EXPECT_TRUE(exists(zarn::voiceFile(l.questionClip))) << l.questionClip;
    // Deserts, jungles, marshes, rivers and waterfalls are not landforms: no question calls them so.
    EXPECT_EQ(l.question.find("landform"), std::string::npos) << l.question;
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a test for the prefix.
    EXPECT_EQ(l.question.rfind("Which ", 0), 0u) << l.question;
    EXPECT_EQ(l.question.back(), '?');
  }
  // Many rivers end in a lake or another river.
  core::content::Geography g = core::content::loadGeography(core::content::folderIn(PELLUX_ASSETS));
  // Looks at the spoken wording of definitions and questions. The search is for a substring, so a
  // word such as "season" would fail it as well.
  for (const auto& l : g.landforms) {
    EXPECT_EQ(l.definition.say.find("sea"), std::string::npos) << l.key;
    if (l.question) EXPECT_EQ(l.question->say.find("sea"), std::string::npos) << l.key;
  }

  const std::set<std::string> continents = {"Africa", "Antarctica", "North America", "South America", "Asia", "Australia", "Europe"};
  ASSERT_EQ(t.continents.size(), 7u);
  for (const auto& c : t.continents) {
    EXPECT_TRUE(continents.count(c.label)) << c.label;
    EXPECT_EQ(c.goals.size(), 1u);
    EXPECT_TRUE(exists(zarn::voiceFile(c.clip))) << c.clip;
  }
  ASSERT_EQ(t.oceans.size(), 5u);
  for (const auto& o : t.oceans) {
    // The Pacific is split by the map's edge and takes a label at either side, hence two goals
    // where the other oceans have one.
    EXPECT_EQ(o.goals.size(), o.label == "Pacific" ? 2u : 1u) << o.label;
    EXPECT_TRUE(exists(zarn::voiceFile(o.clip))) << o.clip;
  }
  ASSERT_EQ(t.places.size(), 8u);
  for (const auto& p : t.places) {
    EXPECT_TRUE(exists(p.icon)) << p.icon;
    EXPECT_TRUE(exists(zarn::voiceFile(p.clip))) << p.clip;
  }
  for (const auto& c : {t.labelContsClip, t.labelOceansClip, t.labelLandformsClip, t.useTheMapClip})
    EXPECT_TRUE(exists(zarn::voiceFile(c))) << c;
}

TEST(GeographyContent, AnUnreadableFolderBuildsNoRounds) { EXPECT_FALSE(GeographyTable::load("/nonexistent").usable()); }

// ---- The world map's pixels ----------------------------------------------------------------------

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Gives a null surface when the picture can't be loaded, which the callers assert on. The
// conversion fixes the byte order as red, green, blue, alpha, which pixel() relies on; the surface
// first loaded is freed on return.
Surface worldMap() {
  Surface raw(IMG_Load((std::string(PELLUX_ASSETS) + "/images/geography/world.png").c_str()), SDL_FreeSurface);
  if (!raw) return Surface(nullptr, SDL_FreeSurface);
  return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

struct Rgb {
  int r, g, b;
};
// Clamping makes a spot beyond the map read the nearest edge pixel instead of memory outside the
// surface. Rows are stepped by pitch, not by width times four, because a surface may pad its rows.
Rgb pixel(SDL_Surface* s, int x, int y) {
  x = std::clamp(x, 0, s->w - 1);
  y = std::clamp(y, 0, s->h - 1);
  const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + 4 * x;
  return {p[0], p[1], p[2]};
}
// Adds up the differences of the three channels. The limit of 40 is tight: the fills of Africa
// (255, 179, 71) and Asia (255, 216, 77) differ by 0 + 37 + 6 = 43, so a larger limit would take
// one continent for the other.
bool near(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 40; }
// Whether most of the 5 x 5 pixels around (x, y) have the fill `want` (country borders are thin
// lines of another shade).
bool filled(SDL_Surface* s, float x, float y, Rgb want) {
  // Counts matches among 25 samples; more than 12 means at least 13, a plain majority, so a thin
  // border line through the spot does no harm.
  int n = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) n += near(pixel(s, int(x) + dx, int(y) + dy), want);
  return n > 12;
}

// The fill of each continent and of the sea on the drawn map.
const std::map<std::string, Rgb> kLand = {{"Africa", {0xff, 0xb3, 0x47}},        {"Antarctica", {0xf4, 0xf8, 0xff}},
                                          {"North America", {0x7e, 0xd9, 0x57}}, {"South America", {0xff, 0x7a, 0x7a}},
                                          {"Asia", {0xff, 0xd8, 0x4d}},          {"Australia", {0xc5, 0x8d, 0xe8}},
                                          {"Europe", {0x5e, 0xc8, 0xf2}}};
// The nearest land fill is Europe's, 31 + 57 + 26 = 114 away, well outside the limit in near().
const Rgb kSea{0x3f, 0x8f, 0xd8};

// A goal's centre and the points around it (a third of its box each way) on the map's pixels.
std::vector<eng::Vec2> goalSpots(eng::Vec2 goal, eng::Vec2 mapCentre, float drawnW, float boxW, float boxH, int pw, int ph) {
  // Scales from drawn units to picture pixels. The two axes are scaled apart because the continent
  // and ocean maps pass different drawn widths, while both use the height kWorldH.
  const float sx = float(pw) / drawnW, sy = float(ph) / pellux::games::kWorldH;
  std::vector<eng::Vec2> out;
  // Zero comes first in both lists, so the first of the nine spots is the goal's centre; the map
  // tests depend on that when they read spots[0]. The offsets are a third of the half box: a width
  // of 110.25 gives spots 18.375 units to each side.
  for (float fx : {0.f, -1.f / 3, 1.f / 3})
    for (float fy : {0.f, -1.f / 3, 1.f / 3})
      out.push_back({(goal.x + fx * boxW / 2 - mapCentre.x + drawnW / 2) * sx,
                     (goal.y + fy * boxH / 2 - mapCentre.y + pellux::games::kWorldH / 2) * sy});
  return out;
}

TEST(GeographyMap, EachContinentGoalSitsOnItsOwnLand) {
  Surface map = worldMap();
  ASSERT_TRUE(map) << "no world map: build the assets";
  const auto t = contentTable();
  for (const auto& c : t.continents) {
    ASSERT_TRUE(kLand.count(c.label));
    const auto goal = pellux::games::mapGoal(c.goals[0]);
    // The centre on the land itself, and two thirds of the points around it.
    const auto spots = goalSpots(goal, pellux::games::continentMapCentre(), pellux::games::kWorldW, 294 * 0.75f * 0.5f,
                                 74 * 0.75f, map->w, map->h);
    EXPECT_TRUE(filled(map.get(), spots[0].x, spots[0].y, kLand.at(c.label))) << c.label;
    // The centre is counted among the nine spots, so six is two thirds. The other three may fall
    // on a coast, the sea or a neighbour.
    int on = 0;
    for (const auto& s : spots) on += filled(map.get(), s.x, s.y, kLand.at(c.label));
    EXPECT_GE(on, 6) << c.label;
  }
}

TEST(GeographyMap, EachOceanGoalSitsOnTheSeaWithinTheMap) {
  Surface map = worldMap();
  ASSERT_TRUE(map) << "no world map: build the assets";
  const auto t = contentTable();
  const auto centre = pellux::games::oceanMapCentre();
  // A label's box at its drawn scale of 0.75: 213 by 55.5 units.
  const float boxW = 284 * 0.75f, boxH = 74 * 0.75f;
  float leftPacific = 0, rightPacific = 0;
  for (const auto& o : t.oceans)
    for (const auto& d : o.goals) {
      const auto goal = pellux::games::mapGoal(d);
      // The whole box lies on the drawn map.
      EXPECT_GE(goal.y - boxH / 2, centre.y - pellux::games::kWorldH / 2) << o.label;
      EXPECT_LE(goal.y + boxH / 2, centre.y + pellux::games::kWorldH / 2) << o.label;
      // Half the box width is passed, so the side spots lie 17.75 units from the centre, while the
      // checks above use the full height.
      const auto spots = goalSpots(goal, centre, pellux::games::kOceanMapW, boxW * 0.5f, boxH, map->w, map->h);
      // Stricter than for the continents: eight of the nine spots must be sea, so a single one may
      // touch land or an ice edge.
      int wet = 0;
      for (const auto& s : spots) wet += filled(map.get(), s.x, s.y, kSea);
      EXPECT_TRUE(filled(map.get(), spots[0].x, spots[0].y, kSea)) << o.label;
      EXPECT_GE(wet, 8) << o.label;
      // Sorts the Pacific's two goals by the side of the map they lie on, so their order in the
      // content doesn't matter.
      if (o.label == "Pacific") (goal.x < centre.x ? leftPacific : rightPacific) = goal.x;
    }
  // The Pacific shows at both edges of the map and has a goal at each.
  EXPECT_LT(leftPacific, centre.x - 400);
  EXPECT_GT(rightPacific, centre.x + 400);
}

TEST(GeographyLayout, LandformTargetsBelongToTheirOwnPictureOnly) {
  for (int k = 0; k < 8; ++k) {
    // Each box stands 220 units to the right of its picture at the same height. A label may be
    // dropped on either, so both need clear space around them.
    const auto pic = pellux::games::landformCell(k), goal = pellux::games::landformGoal(k);
    EXPECT_FLOAT_EQ(goal.x, pic.x + 220);
    EXPECT_FLOAT_EQ(goal.y, pic.y);
    // Runs through every ordered pair of different cells, so each landform's two targets are
    // measured against the other seven pictures and boxes.
    for (int o = 0; o < 8; ++o) {
      if (o == k) continue;
      const auto other = pellux::games::landformCell(o), otherGoal = pellux::games::landformGoal(o);
      // A drop on another landform's box or picture reaches none of this one's targets.
      for (const auto p : {other, otherGoal}) {
        EXPECT_GE(std::hypot(p.x - pic.x, p.y - pic.y), pellux::games::kLandformPictureRadius) << k << " " << o;
        EXPECT_GE(std::hypot(p.x - goal.x, p.y - goal.y), pellux::games::kLandformGoalRadius) << k << " " << o;
      }
      // The box stands closer to its own picture than to any other.
      EXPECT_LT(std::hypot(goal.x - pic.x, goal.y - pic.y), std::hypot(goal.x - other.x, goal.y - other.y));
    }
  }
}

// ---- Draws ---------------------------------------------------------------------------------------

TEST(GeographyDraws, AnyModeOpensAndNoModeFollowsItself) {
  std::map<int, int> first;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    eng::Random r(seed);
    // A previous mode of 0 stands for no round yet, so nothing is excluded and all five modes can
    // open the game.
    int last = pellux::games::drawGeographyMode(0, r);
    ++first[last];
    for (int i = 0; i < 20; ++i) {
      const int m = pellux::games::drawGeographyMode(last, r);
      ASSERT_GE(m, 1);
      ASSERT_LE(m, 5);
      ASSERT_NE(m, last);
      last = m;
    }
  }
  ASSERT_EQ(first.size(), 5u);
  // 200 seeds over five modes give about 40 openings each; more than 20 leaves room for chance but
  // catches a mode that is hardly drawn.
  for (const auto& [m, n] : first) EXPECT_GT(n, 20) << m;
}

TEST(GeographyDraws, LandformLabelsStandInAnOrderThatGivesNothingAway) {
  const auto t = contentTable();
  eng::Random r(9);
  int sameSlot = 0, rounds = 400;
  std::map<int, int> slotOfFirst;
  for (int i = 0; i < rounds; ++i) {
    const auto p = pellux::games::planLandformRound(t, r);
    ASSERT_EQ(p.keys.size(), 8u);
    ASSERT_EQ(std::set<std::string>(p.keys.begin(), p.keys.end()).size(), 8u);
    // Sorts a copy, since the unsorted slots are still needed below. Equality with 0 to 7 proves
    // that each slot is used exactly once.
    std::vector<int> slots = p.slots;
    std::sort(slots.begin(), slots.end());
    ASSERT_EQ(slots, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // A random order of eight leaves one label at its own rank on average, so 400 rounds give
    // about 400 matches, below the limit of 600. Slots left unshuffled would give 3200.
    for (int k = 0; k < 8; ++k) sameSlot += p.slots[k] == k;
    ++slotOfFirst[p.slots[0]];
  }
  // About one label in eight stands level with its picture's rank, as chance gives.
  EXPECT_LT(sameSlot, rounds * 8 / 8 * 3 / 2);
  // Over the rounds the first label has to turn up in each of the eight slots, so its place tells
  // the learner nothing.
  EXPECT_EQ(slotOfFirst.size(), 8u);
}

TEST(GeographyDraws, TheQuizNeverAsksForTheOcean) {
  const auto t = contentTable();
  eng::Random r(4);
  std::set<std::string> asked;
  for (int i = 0; i < 400; ++i) {
    const auto q = pellux::games::planQuizRound(t, r);
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(std::set<std::string>(q.begin(), q.end()).size(), 4u);
    for (const auto& k : q) EXPECT_NE(k, "ocean");
    // The front key is counted as the one asked for; the other three are the wrong pictures.
    asked.insert(q.front());
  }
  // Twelve landforms less the ocean. With 400 draws, a missing key points to one that is never
  // asked rather than to bad luck.
  EXPECT_EQ(asked.size(), 11u);
}

// ---- The scene -----------------------------------------------------------------------------------

class Geography : public gametest::GameTest {
 protected:
  explicit Geography(uint64_t seed = 7) : GameTest(seed) {}
  // Runs after the GameTest constructor, which replaces bgList as a whole; a background set any
  // earlier would be lost. The scenes must be registered before open() can go to one by its id.
  void SetUp() override {
    pellux::games::registerAll(scenes());
    bgList["geography"] = "ocean";
  }
  // Null when the scene has been removed, as after leave(), or has another type.
  GeographyScene* game() { return dynamic_cast<GeographyScene*>(scenes().get("geography")); }
  const GeographyScene::DragLabel& label(size_t k) { return game()->labels().at(k); }
  static eng::Vec2 at(const eng::DisplayObject& o) { return {o.x, o.y}; }
  size_t labelOf(const std::string& what) {
    for (size_t k = 0; k < game()->labels().size(); ++k)
      if (label(k).what == what) return k;
    // Marks the test as failed but returns a valid index, so the caller goes on with label 0
    // instead of running out of range.
    ADD_FAILURE() << "no label " << what;
    return 0;
  }
  // Opens the game and builds mode `m` in place of the drawn first round.
  void openMode(int m) {
    open("geography");
    // Replaces the round that opening the game has already drawn. Sounds played by that first
    // round stay in the log, so counts taken after openMode() can include them.
    game()->buildMode(m);
    h->advance(700);
  }
  void dropLabel(size_t k, eng::Vec2 to) { h->drag(1, at(*label(k).label), to); }
  void placeLabel(size_t k) {
    // Aims at the first goal, also for the Pacific with its two. The two frames that follow take
    // about 67 ms, which the timing tests subtract.
    dropLabel(k, at(*label(k).goals[0]));
    h->frames(2);
  }
  // Returns the first choice of the wanted kind, or null when there is none, as in a round of
  // labels.
  const GeographyScene::Choice* choice(bool correct) {
    for (const auto& c : game()->choices())
      if (c.correct == correct) return &c;
    return nullptr;
  }
  // Finishes whatever round shows with right answers only.
  void winRound() {
    h->advance(700);
    // Modes 1 to 3 are won by placing every label, modes 4 and 5 by one tap on the right choice.
    if (game()->lastMode() <= 3) {
      for (size_t k = 0; k < game()->labels().size(); ++k) placeLabel(k);
      return;
    }
    const auto* c = choice(true);
    ASSERT_NE(c, nullptr);
    h->tap(c->obj->x, c->obj->y);
  }
};

TEST_F(Geography, OpensOnTheOceanWithTheChalkboardKeptOffScreenAndAnExitOnTop) {
  open("geography");
  ASSERT_NE(game(), nullptr);
  ASSERT_NE(game()->background(), nullptr);
  EXPECT_EQ(game()->background()->path(), "images/bg/ocean.jpg");
  auto* board = h->find("hiddenChalkboard");
  ASSERT_NE(board, nullptr);
  EXPECT_FLOAT_EQ(board->x, screenLeft - 300);
  EXPECT_GE(game()->lastMode(), 1);
  int loads = 0;
  for (const auto& e : h->audio().log)
    if (e.op == "load" && e.path.find("voices/geography/") == 0 && e.path.find("_def.mp3") != std::string::npos) ++loads;
  EXPECT_EQ(loads, 12);
  // Every mode leaves the exit control above all it draws.
  for (int m = 1; m <= 5; ++m) {
    // Rebuilds within the same open scene, so this also checks that the exit control stays on top
    // when one round replaces another.
    game()->buildMode(m);
    h->advance(700);
    const auto& kids = game()->view().children();
    const auto x = std::find(kids.begin(), kids.end(), game()->exitControl());
    ASSERT_NE(x, kids.end());
    for (auto it = x + 1; it != kids.end(); ++it) EXPECT_EQ((*it)->name, "exitLabel") << m << " " << (*it)->name;
  }
}

TEST_F(Geography, ContinentsTakeSevenLabelsInTwoRowsWithShortPraiseThenTheWin) {
  setPoints(0);
  openMode(1);
  // At least once, not exactly once: the round drawn on opening may have been the continents too
  // and spoken the same prompt.
  EXPECT_GE(played("voices/geography/label_conts."), 1);
  ASSERT_EQ(game()->labels().size(), 7u);
  // The labels may stand in any order, so each is checked against the set of seven homes and not
  // against a home of its own.
  std::set<std::pair<float, float>> homes;
  for (int i = 0; i < 7; ++i) homes.insert({pellux::games::continentHome(i).x, pellux::games::continentHome(i).y});
  for (size_t k = 0; k < 7; ++k) {
    EXPECT_TRUE(homes.count({label(k).origX, label(k).origY})) << k;
    EXPECT_NEAR(label(k).label->xScale, 0.75, 1e-4);
  }
  const size_t na = labelOf("North America");
  // A release about 42 units from home is past the ten that count as no attempt, yet reaches no
  // goal. It gives the one wrong answer in the row checked below.
  h->drag(1, at(*label(na).label), {label(na).origX + 30, label(na).origY - 30});
  EXPECT_EQ(played("voices/geography/northamerica."), 1);
  // Time for the label to slide home, since placeLabel() drags from where the label is at that
  // moment.
  h->advance(400);
  // The short praise (its clips are among the congratulations) after each hit but the last.
  for (size_t k = 0; k < 6; ++k) placeLabel(k);
  EXPECT_EQ(congratsPlayed(), 6);
  placeLabel(6);  // the release and two frames
  EXPECT_EQ(congratsPlayed(), 6);
  // Stops 100 ms short of the win, which comes 300 ms after the last hit: 67 ms have passed and
  // 133 more make 200. The next 150 ms end 50 ms after it.
  h->advance(300 - 67 - 100);
  EXPECT_EQ(points(), 0);
  h->advance(150);
  EXPECT_EQ(congratsPlayed(), 7);
  EXPECT_EQ(points(), 1);
  EXPECT_EQ(rows().back(), (gametest::Row{"geography", 7, 1, 1}));
  // The win is already 50 ms old, so this reaches 2900 ms after it with the map still up; the last
  // 150 ms pass the 3000 ms mark.
  h->advance(3000 - 150);
  EXPECT_NE(h->find("worldMap"), nullptr);
  h->advance(150);
  EXPECT_EQ(h->find("worldMap"), nullptr);
}

// Where a label is let go, and what that counts as.
struct DropCase {
  // Becomes part of the test's name, so it has to be unique and made of letters and digits.
  const char* name;
  int mode;
  const char* what;   // the label
  int goal;           // 0 or 1: which of its goal boxes; -1: its picture; -2: its home; -3: another's picture
  // Offset from the chosen base point to the place of release.
  float dx, dy;
  // Expected counts after the drop. Both are 0 when the label is let go so near its home that it
  // counts as no attempt.
  int right, wrong;
};
class GeographyDrops : public Geography, public ::testing::WithParamInterface<DropCase> {};

TEST_P(GeographyDrops, Judged) {
  const auto& c = GetParam();
  openMode(c.mode);
  size_t k = 0;
  if (c.mode == 3) {
    // The landforms of a round are drawn at random, so the label is picked by its index and `what`
    // stays empty for this mode.
    k = 2;  // the third picture's label, whatever it is
  } else {
    k = labelOf(c.what);
  }
  const auto& l = label(k);
  eng::Vec2 base;
  if (c.goal >= 0) base = at(*l.goals.at(size_t(c.goal)));
  else if (c.goal == -1) base = at(*l.lf);
  else if (c.goal == -2) base = {l.origX, l.origY};
  else base = at(*label(k == 0 ? 1 : 0).lf);
  // Taken before the drop, so the difference below belongs to this drop alone.
  const int tries = triesPlayed();
  dropLabel(k, {base.x + c.dx, base.y + c.dy});
  EXPECT_EQ(rows().back(), (gametest::Row{"geography", c.right, c.wrong, 1}));
  EXPECT_EQ(label(k).placed, c.right == 1);
  EXPECT_EQ(triesPlayed() - tries, c.wrong);
  h->advance(400);
  if (c.right) {
    // A hit snaps the label exactly onto a box, even when it was dropped on the picture: goal -1
    // becomes 0, the landform's own box.
    EXPECT_EQ(at(*label(k).label), at(*l.goals.at(size_t(std::max(c.goal, 0)))));
    // With two goals, the one not used disappears: after PacificRight, box 1 is visible and box 0
    // is hidden.
    for (size_t g = 0; g < l.goals.size(); ++g) EXPECT_EQ(l.goals[g]->isVisible, g == size_t(std::max(c.goal, 0)));
  } else {
    EXPECT_NEAR(label(k).label->x, l.origX, 0.01);
    EXPECT_NEAR(label(k).label->y, l.origY, 0.01);
  }
}

// Pairs on both sides of each limit: 69 hits and 70 misses on the maps, 9 from home is ignored and
// 10 is wrong. The landform offsets keep clear of the other target, so each tests one radius: 124
// left of a picture is 344 from its box, which stands 220 to the right.
INSTANTIATE_TEST_SUITE_P(
    Radii, GeographyDrops,
    ::testing::Values(DropCase{"ContinentAt69", 1, "Asia", 0, 69, 0, 1, 0}, DropCase{"ContinentAt70", 1, "Asia", 0, 0, 70, 0, 1},
                      DropCase{"NineFromHome", 1, "Europe", -2, 9, 0, 0, 0},
                      DropCase{"TenFromHome", 1, "Europe", -2, 0, 10, 0, 1},
                      DropCase{"PacificLeft", 2, "Pacific", 0, 0, 0, 1, 0}, DropCase{"PacificRight", 2, "Pacific", 1, 0, 69, 1, 0},
                      DropCase{"ArcticAt70", 2, "Arctic", 0, -70, 0, 0, 1},
                      DropCase{"LandformBoxAt94", 3, "", 0, 94, 0, 1, 0}, DropCase{"LandformBoxAt96", 3, "", 0, 0, 96, 0, 1},
                      DropCase{"OwnPictureAt124", 3, "", -1, -124, 0, 1, 0},
                      DropCase{"OwnPictureAt126", 3, "", -1, 0, -126, 0, 1},
                      DropCase{"AnotherPicture", 3, "", -3, 0, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

class LastLandform : public Geography, public ::testing::WithParamInterface<const char*> {};

TEST_P(LastLandform, SpeaksItsDefinitionAndWaitsItsOwnTimeBeforeThePraise) {
  const std::string last = GetParam();
  setPoints(0);
  // Seeds until the round shows the landform.
  for (uint64_t s = 1; s < 40; ++s) {
    open("geography");
    game()->buildMode(3);
    h->advance(700);
    bool shown = false;
    for (const auto& l : game()->labels()) shown |= l.what == last;
    if (shown) break;
    // The menu removes the game, so the next pass opens a new scene. No label was placed, so the
    // counts of praise and definitions below still start from zero.
    leave();
  }
  // Fails here if no pass showed the landform, because the loop then ends in the menu.
  ASSERT_EQ(scenes().current(), "geography");
  const size_t lastK = labelOf(last);
  for (size_t k = 0; k < 8; ++k)
    if (k != lastK) placeLabel(k);
  // Landform hits earn no short praise, unlike continents; each speaks its definition instead,
  // seven so far.
  EXPECT_EQ(congratsPlayed(), 0);
  const int defs = played("_def.");
  EXPECT_EQ(defs, 7);
  placeLabel(lastK);
  EXPECT_EQ(played("voices/geography/" + last + "_def."), 1);
  const eng::Ms wait = kWaits.at(last);
  // For the volcano this is 5500 - 67 - 100 = 5333 ms, which ends 100 ms before the win; the next
  // 150 ms carry it 50 ms past.
  h->advance(wait - 67 - 100);  // placeLabel ran two frames after the release
  EXPECT_EQ(points(), 0);
  h->advance(150);
  EXPECT_EQ(points(), 1);
  EXPECT_EQ(congratsPlayed(), 1);
  // A landform round stays up for 2500 ms after the win. This stops 100 ms before that, and the
  // 150 ms below pass it.
  h->advance(2500 - 150);
  EXPECT_EQ(game()->lastMode(), 3);
  EXPECT_NE(h->find("landformPicture"), nullptr);
  h->advance(150);
  EXPECT_NE(game()->lastMode(), 3);
}

// One of the longest waits (5500), one of the shortest (3500) and one between (4250), so a single
// fixed delay can't pass all three.
INSTANTIATE_TEST_SUITE_P(Waits, LastLandform, ::testing::Values("volcano", "island", "mountains"));

TEST_F(Geography, TheQuizShakesAWrongPictureAndCaptionsTheRightOne) {
  openMode(4);
  const std::string key = game()->asked();
  ASSERT_NE(key, "ocean");
  EXPECT_EQ(played("voices/geography/question_" + key + "."), 1);
  auto* q = dynamic_cast<eng::Text*>(h->find("quizQuestion"));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->text(), game()->table().landform(key)->question);
  EXPECT_FLOAT_EQ(q->y, screenTop + 70);
  const auto* wrong = choice(false);
  h->tap(wrong->obj->x, wrong->obj->y);
  // Lets the shake finish before the second tap. The same wrong picture stays in play and counts
  // again, hence two wrong answers.
  h->advance(600);
  h->tap(wrong->obj->x, wrong->obj->y);
  EXPECT_EQ(rows().back(), (gametest::Row{"geography", 0, 2, 1}));
  EXPECT_EQ(triesPlayed(), 2);
  const auto* right = choice(true);
  h->tap(right->obj->x, right->obj->y);
  EXPECT_FALSE(q->isVisible);
  h->advance(650);
  // After a right answer the wrong pictures are gone, and the right one has moved to the middle at
  // full size with its name as caption.
  for (const auto& c : game()->choices()) EXPECT_EQ(c.obj->isVisible, c.correct);
  EXPECT_NEAR(right->obj->y, screenMiddleY - 80, 0.5);
  EXPECT_NEAR(right->obj->xScale, 1, 1e-3);
  auto* cap = dynamic_cast<zarn::StyledText*>(h->find("answerCaption"));
  ASSERT_NE(cap, nullptr);
  EXPECT_EQ(cap->face()->text(), zarn::firstToUpper(key));
  EXPECT_NEAR(cap->x, screenMiddleX, 0.5);
  EXPECT_EQ(played("voices/geography/" + key + "."), 1);
  EXPECT_EQ(congratsPlayed(), 0);
  // The praise comes 800 ms after the tap. The tap's frame and the 650 ms above have used 683, so
  // 17 more stop at 700, and the next 150 end at 850.
  h->advance(800 - 650 - 33 - 100);
  EXPECT_EQ(congratsPlayed(), 0);
  h->advance(150);
  EXPECT_EQ(congratsPlayed(), 1);
  EXPECT_EQ(rows().back(), (gametest::Row{"geography", 1, 2, 1}));
}

TEST_F(Geography, TheMapKeyAnswersOnlyOnTheMapsIcons) {
  openMode(5);
  const std::string key = game()->asked();
  auto* p = dynamic_cast<eng::Text*>(h->find("mapPrompt"));
  ASSERT_NE(p, nullptr);
  std::string caption;
  for (const auto& pl : game()->table().places)
    if (pl.key == key) caption = pl.caption;
  EXPECT_EQ(p->text(), "Use the map key and tap on the " + caption);
  EXPECT_EQ(played("voices/geography/usethemap."), 1);
  ASSERT_EQ(game()->choices().size(), 4u);
  // A legend icon takes no touch.
  auto* legend = h->find("legendIcon");
  ASSERT_NE(legend, nullptr);
  h->tap(legend->x, legend->y);
  // The row exists from the start of play with both counts at 0, so this shows that the tap was
  // judged neither right nor wrong.
  EXPECT_EQ(rows().back(), (gametest::Row{"geography", 0, 0, 1}));
  const auto* wrong = choice(false);
  h->tap(wrong->obj->x, wrong->obj->y);
  EXPECT_EQ(rows().back(), (gametest::Row{"geography", 0, 1, 1}));
  const auto* right = choice(true);
  h->tap(right->obj->x, right->obj->y);
  // The praise is due 300 ms after the tap, sooner than in the picture quiz: 33 + 167 = 200 ms
  // here, then 350 after the next step.
  h->advance(300 - 33 - 100);  // the tap ran a frame after the release
  EXPECT_EQ(congratsPlayed(), 0);
  h->advance(150);
  EXPECT_EQ(congratsPlayed(), 1);
  EXPECT_EQ(rows().back(), (gametest::Row{"geography", 1, 1, 1}));
  h->advance(300);
  EXPECT_NEAR(right->obj->xScale, 1, 1e-3);  // swelled and back
}

TEST_F(Geography, TwelveRoundsNeverRepeatAModeAndEarnAPointEach) {
  setPoints(0);
  open("geography");
  std::vector<int> modes{game()->lastMode()};
  for (int i = 0; i < 11; ++i) {
    winRound();
    // Covers the slowest round, a 5500 ms landform wait and 2500 ms of praise, with a second to
    // spare. The next round then waits for an answer, so extra time can't skip one.
    h->advance(9000);
    modes.push_back(game()->lastMode());
  }
  for (size_t i = 1; i < modes.size(); ++i) EXPECT_NE(modes[i], modes[i - 1]);
  EXPECT_EQ(std::set<int>(modes.begin(), modes.end()).size(), 5u);
  // The twelfth round is opened but not played, so eleven wins give eleven points.
  EXPECT_EQ(points(), 11);
}

TEST_F(Geography, LeavingMidRoundAndDuringTheWaitChangesNothingMore) {
  openMode(3);
  for (size_t k = 0; k < 8; ++k) placeLabel(k);
  const auto row = rows().back();
  const int start = points();
  // Every landform wait is at least 3500 ms, so one second after the last label the win is still
  // pending when the game is left.
  h->advance(1000);
  const size_t logAt = h->audio().log.size();
  leave();
  EXPECT_FALSE(scenes().exists("geography"));
  // Far longer than any wait, so a timer that outlived the scene would have fired by now and
  // changed the points or played a sound.
  h->advance(30000);
  EXPECT_EQ(rows().back().right, row.right);
  EXPECT_EQ(points(), start);
  EXPECT_EQ(effectPlaysSince(logAt), 0);
  EXPECT_EQ(scenes().current(), "selectLevel");
  // Counts over the whole log; twelve unloads match the twelve definition clips loaded on opening.
  int unloads = 0;
  for (const auto& e : h->audio().log)
    if (e.op == "unload" && e.path.find("voices/geography/") == 0 && e.path.find("_def.mp3") != std::string::npos) ++unloads;
  EXPECT_EQ(unloads, 12);
}

TEST_F(Geography, ALessonPlanOfTwoRoundsMovesOnAfterTheSecondWin) {
  // Set after the fixture has reset the lesson and before the game opens. The 2 is the number of
  // rounds to win.
  core::lesson::plan = {{"geography", 2, 0}};
  core::lesson::idx = 1;
  open("geography");
  winRound();
  h->advance(9000);
  // One win is not enough to end this step of the plan, so the game has gone on to another round.
  EXPECT_EQ(scenes().current(), "geography");
  winRound();
  h->advance(9000);
  EXPECT_EQ(scenes().current(), "selectLevel");
  // Finishing the last step clears the plan as well as returning to the menu.
  EXPECT_TRUE(core::lesson::plan.empty());
}

}  // namespace
