// Animals: the content's pools and their relations, the draws of modes and rounds, the drop radii
// and lock of the labels, the waits by class, what is spoken, the two question modes, leaving
// early and lesson plans.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/content.h"
#include "core/screen_metrics.h"
#include "engine/audio/sound_file.h"
#include "engine/device/clock.h"
#include "engine/input/input.h"
#include "games/base/registry.h"
#include "games/science/animals.h"
#include "kit/media.h"
#include "kit/stickers.h"
#include "kit/voices.h"
#include "tests/games/game_fixture.h"

namespace {

using pellux::games::AnimalsScene;
using pellux::games::AnimalsTable;

// The content is read anew from the assets folder on each call, so a test works on a table of its
// own.
AnimalsTable contentTable() { return AnimalsTable::load(core::content::folderIn(PELLUX_ASSETS)); }

// The class table the game is built on.
const std::map<std::string, std::pair<std::string, eng::Ms>> kClasses = {
    {"mammals", {"mammal", 4500}}, {"reptiles", {"reptile", 5500}}, {"birds", {"bird", 4000}},
    {"fish", {"fish", 4500}},       {"amphibians", {"amphibian", 6500}}};

// Order and repeats are lost here, which the tests rely on: four names with one repeated give a
// set of 3, so a size check on the set finds the repeat.
std::set<std::string> asSet(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }

// ---- Content -------------------------------------------------------------------------------------

TEST(AnimalsContent, ClassesPoolsAndTheirRelations) {
  const auto t = contentTable();
  ASSERT_EQ(t.classes.size(), 5u);
  // The sizes add up to 5 + 3 + 2 + 2 + 2 = 14, the total checked after the loop. A picture added
  // to a class pool has to be counted in both places.
  const std::map<std::string, size_t> poolSizes = {
      {"mammal", 5}, {"reptile", 3}, {"fish", 2}, {"bird", 2}, {"amphibian", 2}};
  // coldClasses collects the pictures of the reptiles, fish and amphibians, 3 + 2 + 2 = 7 of them.
  // The cold pool must hold these and may hold more.
  std::set<std::string> all, warm, coldClasses;
  size_t total = 0;
  for (const auto& c : t.classes) {
    // This has to be an ASSERT: for an unknown label the kClasses.at calls below would throw
    // instead of naming the label that failed.
    ASSERT_TRUE(kClasses.count(c.label)) << c.label;
    EXPECT_EQ(c.key, kClasses.at(c.label).first);
    EXPECT_EQ(c.wait, kClasses.at(c.label).second) << c.label;
    EXPECT_EQ(c.picture, "images/animals/" + c.label + ".png");
    EXPECT_EQ(c.labelClip, "animals/" + c.label);
    EXPECT_EQ(c.whichClip, "animals/which_" + c.key);
    EXPECT_EQ(c.defClip, "animals/" + c.key + "_def");
    EXPECT_EQ(c.pool.size(), poolSizes.at(c.key)) << c.key;
    total += c.pool.size();
    for (const auto& p : c.pool) {
      all.insert(p);
      (c.key == "mammal" || c.key == "bird" ? warm : coldClasses).insert(p);
    }
  }
  EXPECT_EQ(total, 14u);
  EXPECT_EQ(all.size(), 14u);  // no picture in two pools
  // The warm pool is exactly the mammals and birds; the cold pool the rest plus two of its own.
  EXPECT_EQ(t.warmPool.size(), 7u);
  // The size check above and this comparison work together. The set equality alone would accept a
  // picture listed twice in the pool, and that would make it likelier to be drawn.
  EXPECT_EQ(asSet(t.warmPool), warm);
  // Nine is the 7 pictures of the three cold classes plus 2 that stand in no class pool. The loop
  // below counts those two as extra.
  ASSERT_EQ(t.coldPool.size(), 9u);
  const auto cold = asSet(t.coldPool);
  EXPECT_EQ(cold.size(), 9u);
  for (const auto& p : coldClasses) EXPECT_TRUE(cold.count(p)) << p;
  int extra = 0;
  for (const auto& p : cold) {
    EXPECT_FALSE(warm.count(p)) << p;
    if (!all.count(p)) ++extra;
  }
  EXPECT_EQ(extra, 2);
}

TEST(AnimalsContent, EveryPictureAndClipExists) {
  const auto t = contentTable();
  const std::string root = PELLUX_ASSETS;
  // Clips are looked up as the audio layer does (a recorded .ogg stands in for the .mp3 name).
  auto exists = [&](const std::string& rel) { return !eng::audio_file::resolve(root, rel).empty(); };
  // Pools overlap, so many names are checked more than once, which does no harm. The class pools
  // are added as well, so that the check does not depend on the warm and cold pools containing
  // them.
  std::vector<std::string> names = t.warmPool;
  names.insert(names.end(), t.coldPool.begin(), t.coldPool.end());
  for (const auto& c : t.classes) {
    EXPECT_TRUE(exists(c.picture)) << c.picture;
    // Clip names such as animals/bird_def carry neither the voices folder nor an extension, so
    // they go through voiceFile before the lookup. Pictures already are paths relative to the
    // assets.
    for (const auto& clip : {c.labelClip, c.whichClip, c.defClip}) EXPECT_TRUE(exists(zarn::voiceFile(clip))) << clip;
    names.insert(names.end(), c.pool.begin(), c.pool.end());
  }
  for (const auto& n : names) EXPECT_TRUE(exists(t.picture(n))) << n;
  // These clips belong to no single class, so they are not fields of a class entry. The table
  // builds their names from the bare key.
  for (const char* k : {"draglabels", "which_cold", "which_warm", "cold_win1", "cold_win2", "warm_win1", "warm_win2"}) {
    EXPECT_EQ(t.clip(k), std::string("animals/") + k);
    EXPECT_TRUE(exists(zarn::voiceFile(t.clip(k)))) << k;
  }
}

// The built-in table is what the game falls back on when the content cannot be read. A change of a
// label, wait, definition clip or pool in the content must be made in the built-in table too, or
// this test fails.
TEST(AnimalsContent, AnUnreadableFolderGivesTheSameTableBuiltIn) {
  const auto a = AnimalsTable::load("/nonexistent/content"), b = contentTable();
  // Equal sizes are asserted first because the loop indexes b with a's range.
  ASSERT_EQ(a.classes.size(), b.classes.size());
  for (size_t i = 0; i < a.classes.size(); ++i) {
    EXPECT_EQ(a.classes[i].label, b.classes[i].label);
    EXPECT_EQ(a.classes[i].wait, b.classes[i].wait);
    EXPECT_EQ(a.classes[i].defClip, b.classes[i].defClip);
    EXPECT_EQ(a.classes[i].pool, b.classes[i].pool);
  }
  EXPECT_EQ(a.warmPool, b.warmPool);
  EXPECT_EQ(a.coldPool, b.coldPool);
  EXPECT_EQ(a.picture("toad"), "images/animals/toad.png");
}

// ---- Draws ---------------------------------------------------------------------------------------

TEST(AnimalsDraws, EveryVisitOpensWithLabelsAndNoModeFollowsItself) {
  // Indexed directly by mode number, 1 to 3, so slot 0 stays unused.
  int second[4] = {};
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    eng::Random r(seed);
    bool first = true;
    // The flag goes in by reference and the draw clears it. While it is set the result is the
    // label mode; afterwards only a mode other than the last one may come. The 0 stands for no
    // earlier mode.
    int last = pellux::games::drawAnimalsMode(0, first, r);
    ASSERT_EQ(last, 1);
    EXPECT_FALSE(first);
    for (int round = 0; round < 20; ++round) {
      const int m = pellux::games::drawAnimalsMode(last, first, r);
      ASSERT_GE(m, 1);
      ASSERT_LE(m, 3);
      ASSERT_NE(m, last);
      // Only the draw right after the opening is counted. It follows mode 1 for each seed, so the
      // 300 counts split between modes 2 and 3.
      if (round == 0) ++second[m];
      last = m;
    }
  }
  EXPECT_EQ(second[1], 0);
  // An even split of 300 is 150 each, and 110 leaves room for chance. The seeds are fixed numbers,
  // so the outcome does not vary from run to run.
  EXPECT_GT(second[2], 110);  // even chance of 2 and 3
  EXPECT_GT(second[3], 110);
}

// With five classes and four places, one class is left out of each round. Over 300 rounds that is
// about 60 absences per class if the draw is even, well above the limit of 20.
TEST(AnimalsDraws, LabelRoundsTakeFourDifferentClassesAndLeaveEachOutSometimes) {
  const auto t = contentTable();
  std::map<std::string, int> absent;
  eng::Random r(3);
  for (int i = 0; i < 300; ++i) {
    const auto names = pellux::games::planLabelRound(t, r);
    ASSERT_EQ(names.size(), 4u);
    ASSERT_EQ(asSet(names).size(), 4u);
    for (const auto& [label, _] : kClasses)
      if (!asSet(names).count(label)) ++absent[label];
  }
  // Indexing the map gives 0 for a class that was never left out, so such a class fails the
  // comparison instead of being passed over.
  for (const auto& [label, _] : kClasses) EXPECT_GT(absent[label], 20) << label;
}

TEST(AnimalsDraws, ALabelsRowGivesNothingAwayAboutItsPicture) {
  // Label k's picture stands at place k; its row in the column is drawn apart, so each label
  // stands level with its own picture's place no more often than with any other.
  eng::Random r(17);
  std::map<std::pair<size_t, int>, int> seen;
  const int rounds = 800;
  for (int i = 0; i < rounds; ++i) {
    const auto rows = pellux::games::planLabelRows(4, r);
    // The rows must be a permutation of 1 to 4. A repeated row would put two labels on top of each
    // other in the column.
    ASSERT_EQ(std::set<int>(rows.begin(), rows.end()), (std::set<int>{1, 2, 3, 4}));
    // The key pairs the picture's place, counted from 0, with the label's row, counted from 1. The
    // sixteen pairs together show whether a place favours a row.
    for (size_t k = 0; k < 4; ++k) ++seen[{k, rows[k]}];
  }
  for (size_t k = 0; k < 4; ++k)
    for (int row = 1; row <= 4; ++row) {
      const int n = seen[std::make_pair(k, row)];
      // For 800 rounds the even share is 200 per pair, so a count must lie between 131 and 269.
      // Rows that simply followed the places would give 800 for four pairs and 0 for the other
      // twelve.
      EXPECT_GT(n, rounds / 4 - 70) << "label " << k << " row " << row;
      EXPECT_LT(n, rounds / 4 + 70) << "label " << k << " row " << row;
    }
}

TEST(AnimalsDraws, AClassRoundShowsFourClassesOnePictureEachTheAnswerFirst) {
  const auto t = contentTable();
  std::map<std::string, int> asked;
  eng::Random r(11);
  for (int i = 0; i < 500; ++i) {
    const auto q = pellux::games::planClassRound(t, r);
    ASSERT_EQ(q.pictures.size(), 4u);
    ASSERT_EQ(q.classes.size(), 4u);
    // pictures and classes run in parallel, and index 0 holds the answer. Code that lays out the
    // round must keep that link when it spreads the pictures over the screen.
    EXPECT_EQ(q.key, q.classes[0]);
    EXPECT_EQ(asSet(q.classes).size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
      // The picture has to come from the pool of the class at the same index; being in some pool
      // is not enough.
      const auto& pool = t.byKey(q.classes[k])->pool;
      EXPECT_NE(std::find(pool.begin(), pool.end(), q.pictures[k]), pool.end()) << q.pictures[k];
    }
    ++asked[q.key];
  }
  // A key enters the map only when it is asked, so the size of 5 shows that no class is left out
  // as a question.
  EXPECT_EQ(asked.size(), 5u);
}

TEST(AnimalsDraws, ABloodRoundHasExactlyOnePictureOfTheAskedKind) {
  const auto t = contentTable();
  const auto warm = asSet(t.warmPool), cold = asSet(t.coldPool);
  int warmAsked = 0;
  eng::Random r(5);
  for (int i = 0; i < 500; ++i) {
    const auto q = pellux::games::planBloodRound(t, r);
    ASSERT_EQ(q.pictures.size(), 4u);
    // The two pools swap roles with the question: in a cold round the first picture is cold and
    // the other three are warm.
    const auto& asked = q.warm ? warm : cold;
    const auto& other = q.warm ? cold : warm;
    EXPECT_TRUE(asked.count(q.pictures[0]));
    for (size_t k = 1; k < 4; ++k) EXPECT_TRUE(other.count(q.pictures[k])) << q.pictures[k];
    // Three pictures come from the same pool, so a draw that put a name back could repeat it. The
    // set size rules that out.
    EXPECT_EQ(asSet(q.pictures).size(), 4u);
    warmAsked += q.warm;
  }
  // An even draw gives about 250 warm rounds out of 500; the limits allow 50 to either side.
  EXPECT_GT(warmAsked, 200);
  EXPECT_LT(warmAsked, 300);
}

TEST(AnimalsTexts, PromptsAndCaptions) {
  // The amphibian row is the one that needs "an" instead of "a", so the prompt cannot be built by
  // just adding the key to a fixed text.
  const std::pair<const char*, const char*> prompts[] = {{"mammal", "Which animal is a mammal?"},
                                                        {"reptile", "Which animal is a reptile?"},
                                                        {"bird", "Which animal is a bird?"},
                                                        {"fish", "Which animal is a fish?"},
                                                        {"amphibian", "Which animal is an amphibian?"}};
  for (const auto& [key, text] : prompts) EXPECT_EQ(pellux::games::classPrompt(key), text);
  EXPECT_EQ(pellux::games::bloodPrompt(true), "Which animal is warm-blooded?");
  EXPECT_EQ(pellux::games::bloodPrompt(false), "Which animal is cold-blooded?");
  EXPECT_EQ(pellux::games::bloodCaption(true), "Warm-blooded");
  EXPECT_EQ(pellux::games::bloodCaption(false), "Cold-blooded");
}

TEST(AnimalsLayout, ColumnPicturesAndGoalBoxes) {
  // Offsets are from the middle of the screen. Labels stand 125 apart, balanced around the middle:
  // -187.5, -62.5, 62.5, 187.5. Odd places are on the left, even ones on the right, with 1 and 2
  // in the upper row.
  const struct {
    int i;
    float labelDy, picDx, picDy;
  } want[] = {{1, -187.5f, -400, -195}, {2, -62.5f, 400, -195}, {3, 62.5f, -400, 165}, {4, 187.5f, 400, 165}};
  for (const auto& w : want) {
    EXPECT_FLOAT_EQ(pellux::games::labelHome(w.i).x, screenMiddleX);
    EXPECT_FLOAT_EQ(pellux::games::labelHome(w.i).y, screenMiddleY + w.labelDy);
    EXPECT_FLOAT_EQ(pellux::games::classPicturePlace(w.i).x, screenMiddleX + w.picDx);
    EXPECT_FLOAT_EQ(pellux::games::classPicturePlace(w.i).y, screenMiddleY + w.picDy);
    EXPECT_FLOAT_EQ(pellux::games::goalPlace(w.i).x, screenMiddleX + w.picDx);
    // A goal box lies 160 below its picture. For place 1 that is -195 + 160 = -35 from the middle,
    // for place 3 it is 165 + 160 = 325. The drop cases below depend on this gap.
    EXPECT_FLOAT_EQ(pellux::games::goalPlace(w.i).y, screenMiddleY + w.picDy + 160);
  }
}

// ---- The scene -----------------------------------------------------------------------------------

class Animals : public gametest::GameTest {
 protected:
  // The seed goes to the fixture, and the default keeps the tests on the same draws from run to
  // run. Expected names are still read from the scene, so the tests are not tied to one draw.
  explicit Animals(uint64_t seed = 7) : GameTest(seed) {}
  // Both steps must come before a test opens the game: the scene is created by its registered
  // name, and its background is chosen from bgList.
  void SetUp() override {
    pellux::games::registerAll(scenes());
    bgList["animals"] = "forest";
  }

  // The scene is looked up on each call and the result is null once it has been removed, so no
  // test needs to hold a pointer across leaving.
  AnimalsScene* game() { return dynamic_cast<AnimalsScene*>(scenes().get("animals")); }
  // Read from the round now showing. at() throws when k is out of range, which is the case in a
  // question round, where the list of labels is empty.
  const AnimalsScene::DragLabel& label(size_t k) { return game()->labels().at(k); }
  // These are the object's own x and y, not converted by toContent. The tests use them directly as
  // touch points.
  eng::Vec2 at(const eng::DisplayObject& o) { return {o.x, o.y}; }

  // Drags label k by its centre so that its centre ends at `to`.
  void dropLabel(size_t k, eng::Vec2 to, int touch = 1) { h->drag(touch, at(*label(k).label), to); }
  // The release point is the centre of the label's own box, at distance 0, so the drop counts as
  // right unless the round is locked.
  void placeLabel(size_t k) { dropLabel(k, at(*label(k).goal)); }
  void settle() { h->advance(700); }  // the round has grown in

  // Finishes the round in front of the child with right answers only.
  void winRound() {
    // Touches aim at the final places and sizes, so the round has to finish growing in first.
    settle();
    if (game()->lastMode() == 1) {
      for (size_t k = 0; k < game()->labels().size(); ++k) {
        placeLabel(k);
        // A right drop locks the round for a moment. Without these frames the touch on the next
        // label could fall into the lock and be ignored.
        h->frames(2);
      }
      return;
    }
    for (const auto& c : game()->choices())
      if (c.correct) h->tap(c.image->x, c.image->y);
  }
  // Plays rounds until one of mode `m` is showing.
  bool playUntilMode(int m) {
    // The limit of 12 rounds ends the loop if the wanted mode does not come up; the return value
    // then tells the caller.
    for (int i = 0; i < 12 && game()->lastMode() != m; ++i) {
      winRound();
      // Long enough for the slowest round end: amphibians placed last wait 6500 ms, and the next
      // round follows 2500 ms after the praise, 9000 ms in all.
      h->advance(9500);
    }
    return game()->lastMode() == m;
  }
  // Gives the first choice of that kind, so for false it is one of three wrong pictures. The
  // pointer leads into the present round's choices and must not be used after the next round
  // starts.
  const AnimalsScene::Choice* choice(bool correct) {
    for (const auto& c : game()->choices())
      if (c.correct == correct) return &c;
    return nullptr;
  }
  // The count runs from the start of the test, so a test that checks one answer takes the number
  // before it and compares the difference.
  int bonusPlayed() { return played("sounds/bonus"); }
  // A missing prompt and a hidden one both read as an empty text. The win tests use this to see
  // that the question has gone without caring how it was taken away.
  std::string promptText() {
    auto* p = dynamic_cast<zarn::StyledText*>(h->find("animalsPrompt"));
    return p && p->isVisible ? p->face()->text() : "";
  }
};

TEST_F(Animals, TheFirstRoundLabelsFourClassesWithTheirOwnPicturesAndLoadsTheDefinitions) {
  open("animals");
  ASSERT_NE(game(), nullptr);
  ASSERT_NE(game()->background(), nullptr);
  EXPECT_EQ(game()->background()->path(), "images/bg/forest.jpg");
  EXPECT_EQ(game()->lastMode(), 1);
  EXPECT_EQ(played("voices/animals/draglabels."), 1);
  EXPECT_EQ(promptText(), "Drag the labels to classify each group of animals");
  // All five definitions are loaded at the start although this round shows only four classes.
  int loads = 0;
  for (const auto& e : h->audio().log)
    if (e.op == "load" && e.path.find("voices/animals/") == 0 && e.path.find("_def.mp3") != std::string::npos) ++loads;
  EXPECT_EQ(loads, 5);
  ASSERT_EQ(game()->labels().size(), 4u);
  std::set<std::string> shown;
  std::set<int> labelRows;
  settle();
  for (size_t k = 0; k < 4; ++k) {
    const auto& l = label(k);
    shown.insert(l.what);
    labelRows.insert(l.row);
    // Picture k stands at place k, its label at a row of its own.
    EXPECT_EQ(l.animal->path(), "images/animals/" + l.what + ".png");
    // k counts from 0 and places from 1, hence the + 1. The label is checked against l.row
    // instead, because its row is drawn apart from the picture's place.
    EXPECT_EQ(at(*l.animal), pellux::games::classPicturePlace(int(k) + 1));
    EXPECT_EQ(at(*l.goal), pellux::games::goalPlace(int(k) + 1));
    EXPECT_EQ(at(*l.label), pellux::games::labelHome(l.row));
    EXPECT_EQ(l.word->face()->text(), l.what);
    EXPECT_NEAR(l.label->xScale, 0.85, 1e-4);
    EXPECT_NEAR(l.goal->xScale, 0.85, 1e-4);
    EXPECT_NEAR(l.animal->xScale, 0.65, 1e-4);
    EXPECT_FLOAT_EQ(l.goal->strokeWidth, 4);
    // The box is an outline only: a fill with alpha 0 leaves the background visible inside the
    // stroke.
    EXPECT_EQ(l.goal->fillColor().a, 0);
  }
  EXPECT_EQ(shown.size(), 4u);
  EXPECT_EQ(labelRows, (std::set<int>{1, 2, 3, 4}));
  EXPECT_NE(game()->exitControl(), nullptr);
}

// Where a label is released, relative to its own goal box, its own picture, its home or another
// class's goal box; and what that counts as.
enum class From { Goal, Picture, Home, OtherGoal };
// right and wrong are the counts the visit's row must show after a single drop. 0 and 0 mean that
// the label was let go too close to its home to be judged at all.
struct DropCase {
  const char* name;
  From from;
  float dx, dy;
  int right, wrong;
};
class AnimalDrops : public Animals, public ::testing::WithParamInterface<DropCase> {};

TEST_P(AnimalDrops, Judged) {
  const auto& c = GetParam();
  open("animals");
  settle();
  const size_t k = 1;  // the top right picture's label
  const auto& l = label(k);
  // The reference point is read after the round has grown in. For OtherGoal it is the box at place
  // 3, lower left, which is far outside both radii around label 1's own picture and box at place
  // 2.
  eng::Vec2 base = c.from == From::Goal ? at(*l.goal)
                   : c.from == From::Picture ? at(*l.animal)
                   : c.from == From::Home   ? eng::Vec2{l.origX, l.origY}
                                            : at(*label(2).goal);
  // Both counts are taken before the drop so that the differences below belong to this drop alone.
  const int tries = triesPlayed(), bonus = bonusPlayed();
  dropLabel(k, {base.x + c.dx, base.y + c.dy});
  // The last number is the visit's minutes, which start at 1.
  EXPECT_EQ(rows().back(), (gametest::Row{"animals", c.right, c.wrong, 1}));
  EXPECT_EQ(label(k).placed, c.right == 1);
  EXPECT_EQ(game()->placedCount(), c.right);
  EXPECT_EQ(triesPlayed() - tries, c.wrong);
  EXPECT_EQ(bonusPlayed() - bonus, c.right);
  // The snap onto the box and the spring home both take time, so positions are compared only after
  // they have ended.
  h->advance(400);
  if (c.right) {
    EXPECT_EQ(at(*label(k).label), at(*l.goal));  // snapped onto the box
  } else {
    EXPECT_NEAR(label(k).label->x, l.origX, 0.01);  // sprung home
    EXPECT_NEAR(label(k).label->y, l.origY, 0.01);
  }
}

// The box accepts 94 and refuses 96, the picture accepts 124 and refuses 126. The cases test one
// radius at a time: 94 beside the box is about 186 from the picture, since sqrt(94² + 160²) ≈
// 185.6. Near home 9 is ignored, while 10 already counts as wrong.
INSTANTIATE_TEST_SUITE_P(
    Radii, AnimalDrops,
    ::testing::Values(DropCase{"BoxAt94", From::Goal, 94, 0, 1, 0}, DropCase{"BoxAt96", From::Goal, 96, 0, 0, 1},
                      DropCase{"PictureAt124", From::Picture, 0, -124, 1, 0},
                      DropCase{"PictureAt126", From::Picture, 0, -126, 0, 1},
                      DropCase{"PictureSideAt124", From::Picture, -124, 0, 1, 0},
                      DropCase{"AnotherClassBox", From::OtherGoal, 0, 0, 0, 1},
                      DropCase{"NineFromHome", From::Home, 9, 0, 0, 0}, DropCase{"TenFromHome", From::Home, 0, 10, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Animals, ARightDropSpeaksTheNameThenTheDefinitionAndLocksFor10Ms) {
  open("animals");
  settle();
  const auto& l = label(0);
  // The name clip uses the label, such as birds, while the definition clip uses the key, bird.
  const std::string key = kClasses.at(l.what).first;
  // "began": the label's name.
  h->touch(1, eng::Phase::Began, l.label->x, l.label->y);
  h->frames(1);
  // The dot closes the name in the search. For fish the label and key are the same word, and
  // without the dot fish_def would be counted too.
  EXPECT_EQ(played("voices/animals/" + l.what + "."), 1);
  const auto goal = at(*l.goal);
  h->touch(1, eng::Phase::Moved, goal.x, goal.y);
  h->frames(1);
  // A second finger starts on another label in the very frame of the right drop: ignored.
  h->touch(1, eng::Phase::Ended, goal.x, goal.y);
  h->touch(2, eng::Phase::Began, label(1).label->x, label(1).label->y);
  h->frames(1);
  EXPECT_TRUE(label(0).placed);
  EXPECT_EQ(played("voices/animals/" + label(1).what + "."), 0);
  // Finger 2 carries on to the box as if it held label 1. As its first touch was ignored, neither
  // the move nor the release may place or judge anything.
  h->touch(2, eng::Phase::Moved, label(1).goal->x, label(1).goal->y);
  h->frames(1);
  h->touch(2, eng::Phase::Ended, label(1).goal->x, label(1).goal->y);
  h->frames(1);
  EXPECT_FALSE(game()->roundLocked);
  EXPECT_FALSE(label(1).placed);
  EXPECT_EQ(rows().back(), (gametest::Row{"animals", 1, 0, 1}));
  // The definition is started by a timer after the drop, so these few frames are still too early
  // for it.
  EXPECT_EQ(played("voices/animals/" + key + "_def."), 0);
  h->advance(150);
  EXPECT_EQ(played("voices/animals/" + key + "_def."), 1);
  // Channel 0 means that no definition is playing.
  EXPECT_NE(game()->defChannel(), 0);
  EXPECT_EQ(h->audio().pathOn(game()->defChannel()), "voices/animals/" + key + "_def.mp3");
  // Taking the next label stops the definition.
  const int ch = game()->defChannel();
  h->touch(3, eng::Phase::Began, label(1).label->x, label(1).label->y);
  h->frames(2);
  EXPECT_EQ(game()->defChannel(), 0);
  EXPECT_EQ(h->audio().pathOn(ch), "voices/animals/" + label(1).what + ".mp3");
  // Let go where it was picked up, so this release is not judged and the row stays at one right
  // answer.
  h->touch(3, eng::Phase::Ended, label(1).label->x, label(1).label->y);
  h->frames(1);
  // A placed label cannot be dragged again.
  dropLabel(0, {200, 200});
  EXPECT_EQ(at(*label(0).label), goal);
  EXPECT_EQ(rows().back(), (gametest::Row{"animals", 1, 0, 1}));
}

TEST_F(Animals, ALabelReleasedWhileAnotherLocksTheRoundGoesHomeUnjudgedAndLetsGo) {
  open("animals");
  settle();
  // Finger 2 holds label 1 over its own goal box; finger 1 drops label 0 right in the same frame
  // as finger 2 lets go.
  const auto goal1 = at(*label(1).goal), goal0 = at(*label(0).goal);
  // Both labels have to be taken before either is dropped. A touch that starts after the right
  // drop would be ignored, and the release under the lock would not be tested.
  h->touch(2, eng::Phase::Began, label(1).label->x, label(1).label->y);
  h->touch(1, eng::Phase::Began, label(0).label->x, label(0).label->y);
  h->frames(1);
  h->touch(2, eng::Phase::Moved, goal1.x, goal1.y);
  h->touch(1, eng::Phase::Moved, goal0.x, goal0.y);
  h->frames(1);
  // The order of the two releases matters. Finger 1 ends first and locks the round, so finger 2's
  // release finds it locked even though its label lies on the right box.
  h->touch(1, eng::Phase::Ended, goal0.x, goal0.y);
  h->touch(2, eng::Phase::Ended, goal1.x, goal1.y);
  h->frames(1);
  EXPECT_TRUE(label(0).placed);
  EXPECT_FALSE(label(1).placed);
  EXPECT_EQ(rows().back(), (gametest::Row{"animals", 1, 0, 1}));
  // Being unjudged must not skip letting go: a finger that kept the focus would go on sending its
  // touches to the old label.
  EXPECT_EQ(engine().input().focusOf(2), nullptr);
  EXPECT_EQ(engine().input().focusOf(1), nullptr);
  h->advance(400);
  EXPECT_NEAR(label(1).label->y, label(1).origY, 0.01);
  // And it can be placed afterwards.
  placeLabel(1);
  EXPECT_TRUE(label(1).placed);
  EXPECT_EQ(game()->placedCount(), 2);
}

TEST_F(Animals, ADefinitionThatRunsOutEmptiesTheChannel) {
  open("animals");
  settle();
  placeLabel(0);
  // Past the short delay before the definition, so there is a channel to finish.
  h->advance(250);
  const int ch = game()->defChannel();
  ASSERT_NE(ch, 0);
  // Ends the clip as if it had run out. The channel must return to 0 without a touch, unlike in
  // the test where taking a label stops it.
  h->audio().finishNow(ch);
  h->frames(2);
  EXPECT_EQ(game()->defChannel(), 0);
}

// The pause after the fourth label follows the class placed last.
class AnimalLastLabel : public Animals, public ::testing::WithParamInterface<size_t> {};
TEST_P(AnimalLastLabel, WaitsByItsClassThenPraisesWithAPoint) {
  const size_t last = GetParam();
  open("animals");
  settle();
  const int start = points();
  // The other three are placed first, with frames between them for the short lock, so that the
  // label under test makes the fourth right drop.
  for (size_t k = 0; k < 4; ++k)
    if (k != last) {
      placeLabel(k);
      h->frames(2);
    }
  placeLabel(last);
  // The wait is looked up by the class found at this place, so the test holds whichever classes
  // were drawn. With birds last it is 4000 ms.
  const eng::Ms wait = kClasses.at(label(last).what).second;
  // After the fourth drop the lock stays on until the next round, unlike the short lock after the
  // first three.
  EXPECT_TRUE(game()->roundLocked);
  EXPECT_EQ(rows().back(), (gametest::Row{"animals", 4, 0, 1}));
  // Locked from the fourth drop on: nothing takes a label.
  const auto row = rows().back();
  h->tap(label(0).label->x, label(0).label->y);
  EXPECT_EQ(rows().back(), row);
  // The two steps close in on the wait: nothing at 250 ms before it, praise and point at 100 ms
  // after it. For birds that is 3750 and 4100 ms.
  h->advance(wait - 250);
  EXPECT_EQ(h->find("congratsCaption"), nullptr);
  EXPECT_EQ(congratsPlayed(), 0);
  EXPECT_EQ(points(), start);
  h->advance(350);
  ASSERT_NE(h->find("congratsCaption"), nullptr);
  EXPECT_EQ(congratsPlayed(), 1);
  EXPECT_EQ(points(), start + 1);
  h->advance(700);
  EXPECT_NEAR(h->find("congratsCaption")->y, screenBottom - 75, 0.01);
  // The next round 2500 ms after the praise: never labels again.
  h->advance(1400);
  EXPECT_EQ(game()->lastMode(), 1);
  h->advance(400);
  EXPECT_NE(game()->lastMode(), 1);
  EXPECT_TRUE(game()->labels().empty());
  EXPECT_EQ(game()->choices().size(), 4u);
  EXPECT_EQ(h->find("congratsCaption"), nullptr);  // removed with the round
  EXPECT_FALSE(game()->roundLocked);
}
INSTANTIATE_TEST_SUITE_P(Order, AnimalLastLabel, ::testing::Values(size_t(0), size_t(1), size_t(2), size_t(3)));

TEST_F(Animals, TheClassQuestionShakesWrongPicturesAndCaptionsTheAnswer) {
  // Won rounds add points on the way to the wanted mode. Starting from 0 keeps the bar from
  // filling early and putting a reward between the rounds.
  setPoints(0);
  open("animals");
  ASSERT_TRUE(playUntilMode(3));
  const std::string key = game()->asked();
  EXPECT_EQ(promptText(), pellux::games::classPrompt(key));
  EXPECT_EQ(played("voices/animals/which_" + key + "."), 1);
  // Four classes, one picture each; the answer from the asked class.
  std::set<std::string> classes;
  for (const auto& c : game()->choices()) {
    // No picture stands in two class pools, so this search finds one class per picture, and four
    // different keys prove that four classes are shown.
    for (const auto& cls : game()->table().classes)
      if (std::find(cls.pool.begin(), cls.pool.end(), c.what) != cls.pool.end()) {
        classes.insert(cls.key);
        if (c.correct) {
          EXPECT_EQ(cls.key, key);
        }
      }
    EXPECT_EQ(c.image->path(), "images/animals/" + c.what + ".png");
  }
  EXPECT_EQ(classes.size(), 4u);
  settle();
  // The rounds won on the way here are already in the row, so the later checks add to these
  // counts.
  const auto row = rows().back();
  const int tries = triesPlayed();
  const auto* wrong = choice(false);
  h->tap(wrong->image->x, wrong->image->y);
  h->frames(3);
  EXPECT_NE(wrong->image->rotation, 0);  // shaking
  // Time for the shake to end. The second tap on the same picture must count as another wrong
  // answer, which is why the row grows by 2.
  h->advance(1700);
  h->tap(wrong->image->x, wrong->image->y);
  EXPECT_EQ(rows().back(), (gametest::Row{"animals", row.right, row.wrong + 2, row.minutes}));
  EXPECT_EQ(triesPlayed(), tries + 2);
  EXPECT_FALSE(game()->roundLocked);

  const int bonus = bonusPlayed(), start = points();
  const auto* right = choice(true);
  h->tap(right->image->x, right->image->y);
  EXPECT_TRUE(game()->roundLocked);
  EXPECT_EQ(bonusPlayed(), bonus + 1);
  EXPECT_EQ(rows().back().right, row.right + 1);
  // The wrong pictures are hidden at once and only the answer remains, ready to move to the
  // middle.
  for (const auto& c : game()->choices()) EXPECT_EQ(c.image->isVisible, c.correct);
  EXPECT_EQ(promptText(), "");
  auto* caption = dynamic_cast<zarn::StyledText*>(h->find("answerCaption"));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->face()->text(), zarn::firstToUpper(key));
  // Praise and point come within 300 ms here; there is no wait by class as after a label round.
  h->advance(300);
  EXPECT_EQ(points(), start + 1);
  EXPECT_NE(h->find("congratsCaption"), nullptr);
  h->advance(400);
  EXPECT_NEAR(right->image->xScale, 1, 1e-4);
  EXPECT_NEAR(right->image->x, screenMiddleX, 0.01);
  EXPECT_NEAR(caption->x, screenMiddleX, 0.01);
  EXPECT_GT(caption->y, right->image->y);
  // Taps on the answer after the win do nothing.
  h->tap(right->image->x, right->image->y);
  EXPECT_EQ(rows().back().right, row.right + 1);
  // About 2900 ms after the win the next round is up. Its mode differs because no mode follows
  // itself.
  h->advance(2200);
  EXPECT_NE(game()->lastMode(), 3);
}

TEST_F(Animals, TheBloodQuestionWinsQuietlyAfterItsClip) {
  setPoints(0);
  open("animals");
  ASSERT_TRUE(playUntilMode(2));
  const bool warm = game()->asked() == "warm";
  EXPECT_EQ(promptText(), pellux::games::bloodPrompt(warm));
  EXPECT_EQ(played(std::string("voices/animals/which_") + (warm ? "warm." : "cold.")), 1);
  settle();
  // The label round that opened the visit has already played bonus and praise sounds, so these
  // counts are the base for showing that this mode adds neither.
  const int start = points(), bonus = bonusPlayed(), congrats = congratsPlayed();
  const auto row = rows().back();
  const auto* wrong = choice(false);
  h->tap(wrong->image->x, wrong->image->y);
  EXPECT_EQ(rows().back().wrong, row.wrong + 1);
  const auto* right = choice(true);
  h->tap(right->image->x, right->image->y);
  EXPECT_EQ(rows().back().right, row.right + 1);
  EXPECT_EQ(bonusPlayed(), bonus);  // no bonus sound in this mode
  const std::string kind = warm ? "warm_win" : "cold_win";
  // One of two win clips is drawn, so the counts are added up. This is the first round of mode 2
  // in the visit, so no earlier win can be included.
  EXPECT_EQ(played("voices/animals/" + kind + "1.") + played("voices/animals/" + kind + "2."), 1);
  auto* caption = dynamic_cast<zarn::StyledText*>(h->find("answerCaption"));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->face()->text(), pellux::games::bloodCaption(warm));
  // The point waits for about 6500 ms: it is missing at 6400 and there at 6550. The next round is
  // still to come at 7850 and shows by 8100.
  h->advance(6400);
  EXPECT_EQ(points(), start);
  h->advance(150);
  EXPECT_EQ(points(), start + 1);
  h->advance(1300);
  EXPECT_EQ(game()->lastMode(), 2);
  h->advance(250);
  EXPECT_NE(game()->lastMode(), 2);
  EXPECT_EQ(congratsPlayed(), congrats);  // no praise and no caption
}

TEST_F(Animals, TenRoundsNeverRepeatAModeAndEarnTenPoints) {
  // Nine wins from 0 stay below the 13 points that bring a reward, so no reward delays a round.
  setPoints(0);
  open("animals");
  std::vector<int> modes{game()->lastMode()};
  for (int i = 0; i < 9; ++i) {
    winRound();
    h->advance(9500);
    modes.push_back(game()->lastMode());
  }
  EXPECT_EQ(modes.front(), 1);
  for (size_t i = 1; i < modes.size(); ++i) EXPECT_NE(modes[i], modes[i - 1]);
  // The loop wins nine rounds; the tenth is showing but not yet won.
  EXPECT_EQ(points(), 9);
}

TEST_F(Animals, LeavingWithin200MsOfARightDropPlaysNoDefinition) {
  open("animals");
  settle();
  placeLabel(0);
  // Taken after the drop, so that the drop's own bonus sound is not counted against the silence
  // expected after leaving.
  const size_t logAt = h->audio().log.size();
  leave();
  EXPECT_FALSE(scenes().exists("animals"));
  // Far longer than the definition's delay, so a timer that outlived the scene would show itself.
  h->advance(20000);
  EXPECT_EQ(played("_def."), 0);
  EXPECT_EQ(effectPlaysSince(logAt), 0);
  // The definitions were released with the visit.
  int unloads = 0;
  for (const auto& e : h->audio().log)
    if (e.op == "unload" && e.path.find("_def.mp3") != std::string::npos) ++unloads;
  EXPECT_EQ(unloads, 5);
}

TEST_F(Animals, LeavingDuringTheWaitBeforeThePraiseChangesNothingMore) {
  open("animals");
  winRound();
  const auto row = rows().back();
  const int start = points();
  // One second lies well inside the shortest wait, 4000 ms for birds, so the praise is still
  // pending when the child leaves.
  h->advance(1000);
  const size_t logAt = h->audio().log.size();
  leave();
  h->advance(60000);
  EXPECT_EQ(rows().back().right, row.right);
  EXPECT_EQ(rows().back().wrong, row.wrong);
  // The point comes with the praise and not with the last drop, so leaving during the wait earns
  // none.
  EXPECT_EQ(points(), start);
  EXPECT_EQ(effectPlaysSince(logAt), 0);
  EXPECT_EQ(scenes().current(), "selectLevel");
}

TEST_F(Animals, ALessonPlanOfTwoRoundsMovesOnAfterTheSecondWin) {
  // An entry holds the scene, the rounds wanted and the rounds done so far. idx counts from 1, so
  // 1 selects this only entry.
  core::lesson::plan = {{"animals", 2, 0}};
  core::lesson::idx = 1;
  open("animals");
  winRound();
  h->advance(9500);
  // The first win uses up one of the two rounds, so the game goes on with a question round instead
  // of returning to the menu.
  EXPECT_EQ(scenes().current(), "animals");
  EXPECT_NE(game()->lastMode(), 1);
  winRound();
  h->advance(10000);
  EXPECT_EQ(scenes().current(), "selectLevel");
  // The plan is emptied when its last entry is finished, so the next game opened is not bound to
  // it.
  EXPECT_TRUE(core::lesson::plan.empty());
}

TEST_F(Animals, TheFourthPointOfANewLearnerBringsTheRewardBeforeTheNextRound) {
  // One win brings the bar from 12 to 13, which is full.
  setPoints(12);
  open("animals");
  winRound();
  // 9600 ms pass the longest class wait of 6500 plus the 2500 before a next round. Without the
  // reward a new round would be showing by now.
  h->advance(7000 + 2600);
  EXPECT_TRUE(zarn::rewardShowing());
  EXPECT_EQ(game()->lastMode(), 1);  // the round waits for the reward
  ASSERT_TRUE(dropOfferedSticker());
  // Dropping the sticker does not start the round at once; the reward has to close first.
  h->advance(3000);
  EXPECT_FALSE(zarn::rewardShowing());
  EXPECT_NE(game()->lastMode(), 1);
}

}  // namespace
