// Dinosaurs & Fossils: the content and its facts, the draws (modes, diets, fossils, label places),
// the slideshow's timings and Skip, the four modes' judging, locks and waits, leaving mid-intro
// and mid-round, a lesson plan, and goals that lie on their drawn pictures.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "app/config.h"
#include "core/content.h"
#include "core/lesson.h"
#include "core/screen_metrics.h"
#include "engine/input/input.h"
#include "games/base/registry.h"
#include "games/science/dinosaurs.h"
#include "kit/stickers.h"
#include "kit/voices.h"
#include "screens/screen_metrics.h"
#include "tests/games/game_fixture.h"

namespace {

// A delay measured in frames of about 16.7 ms ends in the first frame at or after it.
#define EXPECT_WITHIN_A_FRAME(measured, ms) \
  do {                                      \
    const double m_ = (measured);           \
    EXPECT_GE(m_, (ms) - 0.5);              \
    EXPECT_LT(m_, (ms) + 17.5);             \
  } while (0)

using pellux::games::DinosaursScene;
using pellux::games::DinosTable;

// In the order of the content table, as the test below compares the two index by index.
const std::vector<std::string> kKeys = {"ankylosaurus", "brachiosaurus", "iguanodon", "plesiosaurus", "pterodactyl",
                                        "spinosaurus",  "stegosaurus",   "trex",      "triceratops",  "velociraptor"};

std::string lower(std::string s) {
  // The cast matters because tolower is undefined for negative values, which a plain char can hold
  // for bytes above 127.
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// ---- Content -------------------------------------------------------------------------------------

TEST(DinosContent, TenAnimalsTheirDietsArticlesAndSlidesLikeTheBuiltInTable) {
  const auto t = DinosTable::load(core::content::folderIn(PELLUX_ASSETS));
  const auto b = DinosTable::builtIn();
  // Stops the test here if the count is off, since the loop below indexes the table directly.
  ASSERT_EQ(t.dinos.size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    const auto& d = t.dinos[i];
    EXPECT_EQ(d.key, kKeys[i]);
    EXPECT_EQ(d.key, b.dinos[i].key);
    EXPECT_EQ(d.an, b.dinos[i].an) << d.key;
    EXPECT_EQ(d.diet, b.dinos[i].diet) << d.key;
    EXPECT_EQ(d.picture, b.dinos[i].picture);
    EXPECT_EQ(d.fossil, b.dinos[i].fossil);
    EXPECT_EQ(d.nameClip, b.dinos[i].nameClip);
    EXPECT_EQ(d.descClip, b.dinos[i].descClip);
  }
  // The two lists hold eight of the ten animals. The iguanodon and the plesiosaurus are in
  // neither, so diet rounds built from these lists do not ask about them.
  EXPECT_EQ(t.withDiet("carnivore"), (std::vector<std::string>{"pterodactyl", "spinosaurus", "trex", "velociraptor"}));
  EXPECT_EQ(t.withDiet("herbivore"),
            (std::vector<std::string>{"ankylosaurus", "brachiosaurus", "stegosaurus", "triceratops"}));
  ASSERT_EQ(t.slides.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(t.slides[i].ms, b.slides[i].ms);
    EXPECT_EQ(t.slides[i].offset, b.slides[i].offset);
    EXPECT_EQ(t.slides[i].picture, "images/dino/slide" + std::to_string(i + 1) + ".jpg");
  }
  // A folder that cannot be read still gives ten animals, so the game can be played without its
  // content files.
  EXPECT_EQ(DinosTable::load("/nonexistent").dinos.size(), 10u);
}

// The pterodactyl and the plesiosaur are no dinosaurs: nothing spoken in a round calls the animal
// asked about a dinosaur, and pterosaurs flapped rather than glided.
TEST(DinosContent, RoundPromptsNeverCallTheAnimalsDinosaurs) {
  // Reads the content as written, because the spoken wording is needed here and not just the clip
  // names.
  const auto c = core::content::loadDinos(std::string(PELLUX_SOURCE_DIR) + "/content");
  for (const auto& [key, clip] : c.clips) {
    if (key == "intro") continue;  // speaks of dinosaurs and "their cousins"
    // The text is lowered first, so a capital at the start of a sentence does not hide the word.
    // The search also catches the plural.
    EXPECT_EQ(lower(clip.say).find("dinosaur"), std::string::npos) << key << ": " << clip.say;
  }
  for (const auto& d : c.dinosaurs) {
    EXPECT_EQ(lower(d.description.say).find("dinosaur"), std::string::npos) << d.key;
    EXPECT_EQ(lower(d.description.say).find("glide"), std::string::npos) << d.key;
  }
}

// ---- Draws ---------------------------------------------------------------------------------------

TEST(DinosDraws, EveryVisitOpensWithADescriptionAndNoModeFollowsItself) {
  eng::Random r(5);
  bool first = true;
  int last = 0, seen[5] = {};
  for (int i = 0; i < 400; ++i) {
    // The draw takes first by reference and clears it, which is what limits the fixed opening mode
    // to one round per visit. A last mode of 0 means that none has been played.
    const int m = pellux::games::drawDinosMode(last, first, r);
    if (i == 0) EXPECT_EQ(m, 1);
    ASSERT_GE(m, 1);
    ASSERT_LE(m, 4);
    ASSERT_NE(m, last);
    ++seen[m];
    last = m;
  }
  EXPECT_FALSE(first);
  // Four modes over 400 draws come to about 100 each; a floor of 60 leaves room for chance but
  // catches a neglected mode.
  for (int m = 1; m <= 4; ++m) EXPECT_GT(seen[m], 60) << m;
}

TEST(DinosDraws, DietRoundsAskTwoOfOneDietBeforeTwoOfTheOther) {
  const auto t = DinosTable::builtIn();
  eng::Random r(11);
  int heads = 0;
  for (int i = 0; i < 200; ++i) {
    const auto d = pellux::games::planDietRound(t, r);
    heads += d.carnivores;
    ASSERT_EQ(d.keys.size(), 4u);
    const std::string asked = d.carnivores ? "carnivore" : "herbivore";
    // Both sides are truth values: the first two animals must have the diet asked for and the last
    // two must not. In a carnivore round, a herbivore at index 1 would fail, and so would a
    // carnivore at index 2.
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(t.byKey(d.keys[k])->diet == asked, k < 2) << d.keys[k];
  }
  // Even chances over 200 rounds give about 100 carnivore rounds, and the bounds allow 40 either
  // way.
  EXPECT_GT(heads, 60);
  EXPECT_LT(heads, 140);
}

TEST(DinosDraws, FossilRoundsNeverAskTheAnkylosaurusAndDescriptionsAskEveryOne) {
  const auto t = DinosTable::builtIn();
  eng::Random r(2);
  std::set<std::string> fossilAnswers, described;
  for (int i = 0; i < 300; ++i) {
    const auto f = pellux::games::planFossilRound(t, r);
    ASSERT_EQ(f.size(), 4u);
    // A set drops duplicates, so a size of four means four different animals.
    EXPECT_EQ(std::set<std::string>(f.begin(), f.end()).size(), 4u);
    EXPECT_EQ(std::count(f.begin(), f.end(), "ankylosaurus"), 0);
    // The animal at the front is the answer. Over 300 rounds each possible answer must turn up:
    // nine for fossils, without the ankylosaurus, and ten for descriptions.
    fossilAnswers.insert(f.front());
    described.insert(pellux::games::planDescribeRound(t, r).front());
  }
  EXPECT_EQ(fossilAnswers.size(), 9u);
  EXPECT_EQ(described.size(), 10u);
}

// Where a label stands says nothing about whether its picture is shown.
TEST(DinosDraws, TheLabelWithoutAPictureStandsInEveryPlaceAsOften) {
  const auto t = DinosTable::builtIn();
  eng::Random r(9);
  int decoyAt[4] = {};
  const int n = 800;
  for (int i = 0; i < n; ++i) {
    const auto l = pellux::games::planLabelRound(t, r);
    ASSERT_EQ(l.keys.size(), 4u);
    // Four slots that form the set 0 to 3 are a permutation, so no two labels share a place. The
    // three picture cells are checked in the same way.
    ASSERT_EQ(std::set<int>(l.slots.begin(), l.slots.end()), (std::set<int>{0, 1, 2, 3}));
    ASSERT_EQ(std::set<int>(l.cells.begin(), l.cells.end()), (std::set<int>{0, 1, 2}));
    // The last of the four labels is the one without a picture, so its slot is the one to count.
    ++decoyAt[l.slots[3]];
  }
  for (int s = 0; s < 4; ++s) {
    // Each place is due 800 / 4 = 200 times, and 130 to 270 is accepted. A fixed or favoured place
    // would let the child guess the odd label.
    EXPECT_GT(decoyAt[s], n / 4 - 70) << s;
    EXPECT_LT(decoyAt[s], n / 4 + 70) << s;
  }
}

TEST(DinosDraws, ArticleRuleChoosesTheOpenings) {
  eng::Random r(4);
  std::set<std::string> a;
  for (int i = 0; i < 50; ++i) {
    // There is a single clip for animals that take "an", so the draw has no effect there. The
    // others share two clips, and 50 draws must bring up both.
    EXPECT_EQ(pellux::games::describesClip(true, r), "dinos/describes_an1");
    a.insert(pellux::games::describesClip(false, r));
  }
  EXPECT_EQ(a, (std::set<std::string>{"dinos/describes_a1", "dinos/describes_a2"}));
  EXPECT_EQ(pellux::games::fossilOpening(true, true), "dinos/yes_thatsan");
  EXPECT_EQ(pellux::games::fossilOpening(true, false), "dinos/right_thatsan");
  EXPECT_EQ(pellux::games::fossilOpening(false, true), "dinos/yes_thatsa");
  EXPECT_EQ(pellux::games::fossilOpening(false, false), "dinos/correct_thatsa");
}

// ---- The scene -----------------------------------------------------------------------------------

class Dinos : public gametest::GameTest {
 protected:
  explicit Dinos(uint64_t seed = 7, int w = 1200, int hgt = 800) : GameTest(seed, w, hgt) {}
  void SetUp() override { pellux::games::registerAll(scenes()); }

  DinosaursScene* game() { return dynamic_cast<DinosaursScene*>(scenes().get("dinosaurs")); }
  // Time is read from the tween clock, so measured waits follow the game's simulated time and not
  // the real one.
  eng::Ms now() { return engine().tweens().now(); }

  // Opens the game as the menu does and stops at the frame of its show "did".
  void openAtShow() {
    scenes().go("dinosaurs", eng::Effect::CrossFade, 500);
    // Sixty frames are about a second, twice the 500 ms cross-fade, so a scene that never becomes
    // active fails the assertion and does not hang the test.
    for (int i = 0; i < 60 && !(game() && game()->sceneActive()); ++i) h->frames(1);
    ASSERT_TRUE(game() && game()->sceneActive());
    // The zero point for the slide times; advanceTo() and the slideshow tests measure from here.
    shownAt = now();
  }
  // Advances to `ms` after the show.
  void advanceTo(eng::Ms ms) {
    // Does nothing if that moment has passed, so calls in one test have to go forward in time.
    if (shownAt + ms > now()) h->advance(shownAt + ms - now());
  }
  // Steps frame by frame until `done`; the time from `from` to that frame (-1: not within `limit`).
  template <class F>
  eng::Ms waitFor(eng::Ms from, F done, eng::Ms limit = 80000) {
    // The condition is tried before the first frame, so something already true returns the time
    // gone by so far. The -1 for a timeout fails each check of a delay, as it lies below the lower
    // bound.
    while (!done()) {
      if (now() - from > limit) return -1;
      h->frames(1);
    }
    return now() - from;
  }
  // Taps the object; returns the clock at which the release is handled (a frame dispatches queued
  // touches before its clock moves on).
  eng::Ms tapAt(const eng::DisplayObject& o) {
    const auto p = o.toContent({0, 0});
    h->touch(1, eng::Phase::Began, p.x, p.y);
    h->frames(1);
    // The clock is read before the frame that handles the release. Reading it afterwards would
    // make each measured delay one frame short.
    const eng::Ms at = now();
    h->touch(1, eng::Phase::Ended, p.x, p.y);
    h->frames(1);
    return at;
  }
  eng::Ms skip() {
    // There is no Skip button once the intro is over; -1 tells the caller that nothing was tapped.
    if (!game()->skipButton()) return -1;
    return tapAt(*game()->skipButton());
  }
  void openAndSkip() {
    openAtShow();
    h->advance(100);
    skip();
  }
  // Gives a new round time to bring in its pieces before a test taps or drags them.
  void settle() { h->advance(700); }
  // Choices hidden by an earlier tap are passed over, so repeated calls go through the remaining
  // ones and end with null.
  const DinosaursScene::Choice* choice(bool correct) {
    for (const auto& c : game()->choices())
      if (c.correct == correct && c.button->isVisible) return &c;
    return nullptr;
  }
  // Drags label k by its centre to `to`; returns the clock of the release's step, as tapAt does.
  eng::Ms dragLabel(size_t k, eng::Vec2 to) {
    const auto& l = game()->labels().at(k);
    // The starting point is copied, because the label itself moves during the drag and the steps
    // have to be counted from where it was taken.
    const eng::Vec2 from{l.label->x, l.label->y};
    h->touch(1, eng::Phase::Began, from.x, from.y);
    h->frames(1);
    // Four even steps make this a real drag and not a jump: from x 100 to 500 the finger passes
    // 200, 300 and 400. The last step is on the target, so the release adds no movement.
    for (int i = 1; i <= 4; ++i) {
      h->touch(1, eng::Phase::Moved, from.x + (to.x - from.x) * float(i) / 4, from.y + (to.y - from.y) * float(i) / 4);
      h->frames(1);
    }
    const eng::Ms at = now();
    h->touch(1, eng::Phase::Ended, to.x, to.y);
    h->frames(1);
    return at;
  }
  eng::Vec2 goalOf(size_t k) {
    const auto& g = *game()->labels().at(k).goal;
    return {g.x, g.y};
  }
  // Finishes the round in front of the child with right answers only.
  void winRound() {
    settle();
    // Mode 3 is won by placing the three labels that have pictures. It returns without waiting for
    // the praise, so the caller has to advance the time.
    if (game()->lastMode() == 3) {
      for (size_t k = 0; k < 3; ++k) {
        dragLabel(k, goalOf(k));
        h->frames(2);
      }
      return;
    }
    // Two turns serve the diet round, which wants two right answers and locks for 1500 ms after
    // the first. In modes 1 and 4 the first tap decides the round, and a second one falls into the
    // lock.
    for (int i = 0; i < 2; ++i) {
      if (const auto* c = choice(true)) tapAt(*c->button);
      h->advance(1600);
    }
  }
  bool playUntilMode(int m) {
    // Plays nothing if the wanted mode is already showing, so a test that wants another round of
    // the same mode must win the current one first. It gives up after 40 rounds and returns false.
    for (int i = 0; i < 40 && game()->lastMode() != m; ++i) {
      setPoints(0);  // no reward in between
      winRound();
      // Longer than the longest wait before a next round, which is 5500 ms after a right
      // description.
      h->advance(9000);
    }
    return game()->lastMode() == m;
  }
  int clicks() { return played("sounds/click"); }
  // The exit control lies above every other object of the view.
  bool exitOnTop() {
    const auto& x = game()->exitControl();
    if (!x) return false;
    const auto& kids = game()->view().children();
    const int at = game()->view().indexOf(x.get());
    // Later children are drawn above earlier ones, so each child after the exit control is looked
    // at. Only the control's own label may be there.
    for (int i = at + 1; i < int(kids.size()); ++i)
      if (kids[size_t(i)] != x->exitLabel()) return false;
    return true;
  }

  eng::Ms shownAt = 0;
};

TEST_F(Dinos, TheCoverGivesWayToTheFirstSlideAndTheIntroClipPlays) {
  scenes().go("dinosaurs", eng::Effect::CrossFade, 500);
  h->frames(2);
  ASSERT_NE(game(), nullptr);
  EXPECT_NE(h->find("dinosCover"), nullptr);  // black before the show
  EXPECT_EQ(game()->background()->path(), "images/bg/dino.jpg");
  for (int i = 0; i < 60 && !game()->sceneActive(); ++i) h->frames(1);
  EXPECT_EQ(h->find("dinosCover"), nullptr);
  EXPECT_EQ(game()->slideIndex(), 1);
  EXPECT_EQ(played("voices/dinos/intro."), 1);
  EXPECT_NE(game()->defChannel(), 0);
  // Mode 0 means that no round has started, which is how the tests tell the slideshow from play.
  EXPECT_EQ(game()->lastMode(), 0);
  EXPECT_TRUE(exitOnTop());  // the child can leave mid-intro
  int loads = 0;
  for (const auto& e : h->audio().log)
    if (e.op == "load" && e.path.find("voices/dinos/") == 0) ++loads;
  // One description for each of the ten animals and the intro clip, all loaded up front so that
  // none has to be loaded in the middle of a round.
  EXPECT_EQ(loads, 11);
  auto* skip = dynamic_cast<eng::ImageButton*>(h->find("dinosSkip"));
  ASSERT_NE(skip, nullptr);
  EXPECT_EQ(skip->label(), "Skip");
  EXPECT_FLOAT_EQ(skip->x, screenRight - 140);
  EXPECT_FLOAT_EQ(skip->y, screenBottom - 100);
}

// Each slide comes at the sum of the times before it; the first round at 69 seconds.
TEST_F(Dinos, SlidesComeAtTheirTimesAndTheFirstRoundAfterTheLast) {
  openAtShow();
  // Running sums of the slides' times: 8, 12, 12, 21 and 5 seconds. The last slide lasts another
  // 11, which makes 69.
  const eng::Ms starts[] = {8000, 20000, 32000, 53000, 58000};
  for (int i = 0; i < 5; ++i) {
    // The first slide is already showing, so index 0 here waits for slide 2. Each wait is measured
    // from the show, so small delays do not add up.
    const eng::Ms at = waitFor(shownAt, [&] { return game()->slideIndex() == i + 2; });
    EXPECT_WITHIN_A_FRAME(at, starts[i]);
  }
  const eng::Ms end = waitFor(shownAt, [&] { return !game()->introShowing(); });
  EXPECT_WITHIN_A_FRAME(end, 69000);
  EXPECT_EQ(game()->lastMode(), 1);
  EXPECT_EQ(h->find("dinosSlide"), nullptr);
}

TEST_F(Dinos, SkipOnAnySlideStopsTheClipAndStartsADescriptionRound) {
  openAtShow();
  advanceTo(21000);  // slide 3
  // Kept in a local, because the game sets its own value to 0 when it stops the clip, and the
  // channel has to be looked at after that.
  const int channel = game()->defChannel();
  ASSERT_NE(channel, 0);
  skip();
  EXPECT_FALSE(game()->introShowing());
  EXPECT_EQ(game()->defChannel(), 0);
  EXPECT_EQ(h->audio().pathOn(channel), "");
  EXPECT_EQ(game()->lastMode(), 1);
  EXPECT_EQ(game()->choices().size(), 4u);
  EXPECT_TRUE(exitOnTop());
  // The cancelled slide timer shows nothing more.
  h->advance(60000);
  EXPECT_EQ(h->find("dinosSlide"), nullptr);
}

class DinosWide : public Dinos {
 protected:
  DinosWide() : Dinos(7, 1732, 800) {
    // Runs after the base class has opened the wide window. The metrics have to be current before
    // the wide-screen values are worked out from them.
    screens::updateScreenMetrics();
    app::computeWideScreen();
  }
  ~DinosWide() override {
    // These settings are global, so they go back to their defaults before the next test builds its
    // scene.
    app::updateScreenMetrics(eng::Metrics{});
    core::setWideScreen(false, BgSizes{});
  }
};

// The wide picture moves up by the slide's offset and lies dimmed behind the whole slide, which
// stands at the usual size so that no part of it is cut off on a flat screen.
TEST_F(DinosWide, SlidesMoveUpByTheirOffsetBehindTheWholeSlide) {
  // Without the wide setting the rest would be testing an ordinary screen, so the fixture's own
  // work is checked first.
  ASSERT_TRUE(extraWideScreen);
  openAtShow();
  const float offsets[] = {-20, -10, -30, 0, -140, -50};
  const eng::Ms starts[] = {0, 8000, 20000, 32000, 53000, 58000};
  for (int i = 0; i < 6; ++i) {
    // A couple of frames past each start, so that the new slide has certainly been put up.
    advanceTo(starts[i] + 40);
    const auto& kids = dynamic_cast<eng::Group*>(h->find("dinosIntro"))->children();
    const eng::Group* top = nullptr;
    for (const auto& k : kids)
      if (k->name == "dinosSlide") top = dynamic_cast<const eng::Group*>(k.get());
    ASSERT_NE(top, nullptr);
    const auto& back = *top->child(0);
    EXPECT_EQ(back.name, "dinosSlideBackdrop");
    EXPECT_FLOAT_EQ(back.y, screenTop - 50 + bg_sizes.h / 1.25f / 2 + offsets[i]) << i;
    EXPECT_FLOAT_EQ(back.width(), bg_sizes.w / 1.25f);
    const auto& front = *top->child(top->numChildren() - 1);
    EXPECT_EQ(front.name, "dinosSlideFront");
    const auto b = front.bounds();
    EXPECT_LE(b.yMin, screenTop);  // covers the screen's height
    EXPECT_GE(b.yMax, screenBottom);
    EXPECT_GE(b.xMin, screenLeft);  // and shows its whole width
    EXPECT_LE(b.xMax, screenRight);
  }
}

// ---- Mode 1 --------------------------------------------------------------------------------------

TEST_F(Dinos, TheDescriptionStartsAfterHalfASecondAndWrongChoicesVanish) {
  openAtShow();
  h->advance(100);
  const eng::Ms roundAt = skip();
  const std::string answer = game()->answer();
  // The description clip of the stegosaurus is spelled with a double s, so its name cannot be
  // built from the key like the others.
  const std::string desc = answer == "stegosaurus" ? "stegosauruss_desc." : answer + "_desc.";
  // The channel is 0 until the description starts, so the first other value marks the end of the
  // half second after Skip.
  const eng::Ms at = waitFor(roundAt, [&] { return game()->defChannel() != 0; });
  EXPECT_WITHIN_A_FRAME(at, 500);
  h->frames(3);
  EXPECT_EQ(played(desc), 1);
  settle();
  for (int i = 0; i < 3; ++i) {
    // Each wrong choice vanishes when tapped, so asking again gives the next one. After three of
    // the four, only the right answer is left and the search returns null.
    const auto* w = choice(false);
    ASSERT_NE(w, nullptr);
    const int tries = triesPlayed(), clicked = clicks();
    tapAt(*w->button);
    EXPECT_FALSE(w->button->isVisible);
    EXPECT_FALSE(w->dino->isVisible);
    EXPECT_EQ(triesPlayed() - tries, 1);
    EXPECT_EQ(clicks() - clicked, 1);
  }
  EXPECT_EQ(choice(false), nullptr);
  EXPECT_EQ(rows().back(), (gametest::Row{"dinosaurs", 0, 3, 1}));
}

TEST_F(Dinos, ARightDescriptionNamesTheAnimalAndWinsQuietlyWithAPoint) {
  setPoints(0);
  openAndSkip();
  settle();
  const auto* right = choice(true);
  ASSERT_NE(right, nullptr);
  const std::string key = right->name;
  const eng::Ms at = tapAt(*right->button);
  EXPECT_TRUE(game()->roundLocked);
  EXPECT_EQ(game()->defChannel(), 0);  // the description stops
  EXPECT_EQ(rows().back(), (gametest::Row{"dinosaurs", 1, 0, 1}));
  const bool an = key == "iguanodon" || key == "ankylosaurus";
  // The shorter text matches both clips for "a", since either may be drawn; a count of one means
  // they were not both played.
  EXPECT_EQ(played(an ? "dinos/describes_an1." : "dinos/describes_a"), 1);
  h->advance(3000);
  EXPECT_EQ(played("voices/dinos/" + key + "."), 1);
  EXPECT_FLOAT_EQ(right->dino->x, screenMiddleX);
  EXPECT_FLOAT_EQ(right->dino->y, screenMiddleY - 50);
  EXPECT_FLOAT_EQ(right->dino->xScale, 1.8f);
  EXPECT_FLOAT_EQ(right->text->y, screenMiddleY + 170);
  // The point at 4000 ms, the next round 1500 ms later.
  const eng::Ms point = waitFor(at, [&] { return points() == 1; });
  EXPECT_WITHIN_A_FRAME(point, 4000);
  // As no mode follows itself, a change of mode is a sure sign that the next round has begun.
  const eng::Ms next = waitFor(at, [&] { return game()->lastMode() != 1; });
  EXPECT_WITHIN_A_FRAME(next, 5500);
  EXPECT_TRUE(exitOnTop());
}

TEST_F(Dinos, ARightChoiceBeforeTheDescriptionKeepsItSilent) {
  openAndSkip();
  // Still within the half second before the description, so the right tap has to cancel a clip
  // that is due but not yet playing.
  h->advance(100);
  const std::string answer = game()->answer();
  tapAt(*choice(true)->button);
  h->advance(3000);
  EXPECT_EQ(played(answer == "stegosaurus" ? "stegosauruss_desc." : answer + "_desc."), 0);
  EXPECT_EQ(rows().back().right, 1);
}

// ---- Mode 2 --------------------------------------------------------------------------------------

TEST_F(Dinos, TheDietRoundLocksAfterTheFirstRightAndNeedsBoth) {
  openAndSkip();
  ASSERT_TRUE(playUntilMode(2));
  // The rounds played on the way here also earn points, so the score is read and not assumed to be
  // zero.
  const int start = points();
  settle();
  EXPECT_EQ(played(game()->askedCarnivores() ? "dinos/tap_carno." : "dinos/tap_herbo."), 1);
  const std::string diet = game()->askedCarnivores() ? "dinos/is_carn." : "dinos/is_herb.";
  const auto* first = choice(true);
  ASSERT_NE(first, nullptr);
  const std::string name = "voices/dinos/" + first->name + ".";
  // Earlier rounds may have played the same clips, so the counts are taken now and only the
  // increase is checked.
  const int names = played(name), diets = played(diet);
  const auto row = rows().back();
  const eng::Ms at = tapAt(*first->button);
  EXPECT_TRUE(game()->roundLocked);
  // At 1300 ms the lock of 1500 ms still holds, so the tap on the second right animal must leave
  // the row as it is.
  h->advance(1300);
  const auto* second = choice(true);
  ASSERT_NE(second, nullptr);
  tapAt(*second->button);  // still locked
  EXPECT_EQ(rows().back().right, row.right + 1);
  const eng::Ms unlocked = waitFor(at, [&] { return !game()->roundLocked; });
  EXPECT_WITHIN_A_FRAME(unlocked, 1500);
  h->advance(3000);
  // The opening, the name, then the diet.
  EXPECT_EQ(played(name) - names, 1);
  EXPECT_EQ(played(diet) - diets, 1);
  // The same animal now counts, as the lock has ended. The point and the next round are timed from
  // this second tap, at 2500 and 4000 ms.
  const eng::Ms second_at = tapAt(*second->button);
  EXPECT_EQ(rows().back().right, row.right + 2);
  EXPECT_TRUE(game()->roundLocked);
  EXPECT_WITHIN_A_FRAME(waitFor(second_at, [&] { return points() == start + 1; }), 2500);
  EXPECT_WITHIN_A_FRAME(waitFor(second_at, [&] { return game()->lastMode() != 2; }), 4000);
}

// ---- Mode 3 --------------------------------------------------------------------------------------

struct LabelDrop {
  const char* name;
  bool decoy;
  float dx, dy;  // from the own picture (or from home when `home`)
  bool home;
  int right, wrong;
};
class DinosLabelDrops : public Dinos, public ::testing::WithParamInterface<LabelDrop> {};

TEST_P(DinosLabelDrops, Judged) {
  const auto& c = GetParam();
  openAndSkip();
  ASSERT_TRUE(playUntilMode(3));
  settle();
  EXPECT_TRUE(exitOnTop());
  const size_t k = c.decoy ? 3 : 0;
  const auto& l = game()->labels().at(k);
  const auto row = rows().back();
  const int tries = triesPlayed();
  // The label without a picture is aimed at the first label's picture, which shows that it is
  // refused even exactly on a goal. The home cases measure from where the label started.
  const eng::Vec2 base = c.home ? eng::Vec2{l.origX, l.origY} : c.decoy ? goalOf(0) : goalOf(k);
  dragLabel(k, {base.x + c.dx, base.y + c.dy});
  EXPECT_EQ(rows().back().right - row.right, c.right);
  EXPECT_EQ(rows().back().wrong - row.wrong, c.wrong);
  EXPECT_EQ(triesPlayed() - tries, c.wrong);
  // The name is spoken once in each case, even when the drop is too close to home to be judged.
  EXPECT_EQ(played("voices/dinos/" + l.what + "."), 1);
  h->advance(400);
  if (c.right) {
    // A placed label rests below its picture, 20 to the left and 120 down from the centre; a
    // refused one glides back home.
    EXPECT_FLOAT_EQ(l.label->x, l.goal->x - 20);
    EXPECT_FLOAT_EQ(l.label->y, l.goal->y + 120);
  } else {
    EXPECT_NEAR(l.label->x, l.origX, 0.01);
    EXPECT_NEAR(l.label->y, l.origY, 0.01);
  }
  EXPECT_TRUE(exitOnTop());
}

// The cases stand on both sides of two limits. A drop 159 from the picture's centre counts and one
// at 161 is wrong; a label let go 9 from home is not judged, while one at 10 is.
INSTANTIATE_TEST_SUITE_P(
    Radii, DinosLabelDrops,
    ::testing::Values(LabelDrop{"PictureAt159", false, 159, 0, false, 1, 0},
                      LabelDrop{"PictureAt161", false, 0, -161, false, 0, 1},
                      LabelDrop{"DecoyOnAPicture", true, 0, 0, false, 0, 1},
                      LabelDrop{"NineFromHome", false, 0, -9, true, 0, 0},
                      LabelDrop{"TenFromHome", false, 10, 0, true, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dinos, TheThirdLabelBringsThePraiseThenTheNextRound) {
  setPoints(0);
  openAndSkip();
  ASSERT_TRUE(playUntilMode(3));
  const int start = points();
  settle();
  for (size_t k = 0; k < 2; ++k) {
    dragLabel(k, goalOf(k));
    h->frames(1);
    EXPECT_FALSE(game()->roundLocked);  // 10 ms later
  }
  const eng::Ms at = dragLabel(2, goalOf(2));
  EXPECT_EQ(game()->placedCount(), 3);
  const eng::Ms point = waitFor(at, [&] { return points() == start + 1; });
  EXPECT_WITHIN_A_FRAME(point, 300);
  EXPECT_NE(h->find("congratsCaption"), nullptr);
  // The praise comes 300 ms after the third drop and the next round another 4500 ms later, which
  // makes 4800.
  const eng::Ms next = waitFor(at, [&] { return game()->lastMode() != 3; });
  EXPECT_WITHIN_A_FRAME(next, 4800);
}

// ---- Mode 4 --------------------------------------------------------------------------------------

TEST_F(Dinos, TheFossilRoundHidesWrongFossilsAndNamesTheRightOne) {
  setPoints(0);
  openAndSkip();
  ASSERT_TRUE(playUntilMode(4));
  const int start = points();
  settle();
  EXPECT_TRUE(exitOnTop());
  EXPECT_EQ(played("dinos/tap_fossil."), 1);
  ASSERT_NE(game()->fossilPicture(), nullptr);
  EXPECT_NE(game()->answer(), "ankylosaurus");
  const auto row = rows().back();
  const auto* wrong = choice(false);
  tapAt(*wrong->button);
  EXPECT_FALSE(wrong->button->isVisible);
  EXPECT_EQ(rows().back().wrong, row.wrong + 1);
  const auto* right = choice(true);
  const std::string key = right->name;
  const eng::Ms at = tapAt(*right->button);
  EXPECT_EQ(rows().back().right, row.right + 1);
  // Only the iguanodon needs "an" here, since the ankylosaurus is not asked in fossil rounds.
  const bool an = key == "iguanodon";
  // Either of two openings may be drawn for each article, so their counts are added: a sum of one
  // means exactly one was spoken.
  EXPECT_EQ(played(an ? "dinos/yes_thatsan." : "dinos/yes_thatsa.") +
                played(an ? "dinos/right_thatsan." : "dinos/correct_thatsa."),
            1);
  h->advance(3000);
  EXPECT_EQ(played("dinos/fossil."), 1);
  EXPECT_FLOAT_EQ(right->button->x, screenMiddleX);
  EXPECT_FLOAT_EQ(right->button->rotation, 0);
  const eng::Ms point = waitFor(at, [&] { return points() == start + 1; });
  EXPECT_WITHIN_A_FRAME(point, 4000);
}

// ---- Leaving, plans, many rounds -----------------------------------------------------------------

TEST_F(Dinos, TheExitControlLeavesMidIntroAndNothingPlaysLater) {
  openAtShow();
  h->advance(3000);
  const auto p = game()->exitControl()->toContent({0, 0});
  h->tap(p.x, p.y);
  h->advance(100);
  h->tap(p.x, p.y);
  const size_t logAt = h->audio().log.size();
  h->advance(700);
  EXPECT_EQ(scenes().current(), "selectLevel");
  EXPECT_FALSE(scenes().exists("dinosaurs"));
  // Longer than the whole 69 second slideshow, so a slide timer or clip left behind would show up.
  h->advance(80000);
  EXPECT_EQ(effectPlaysSince(logAt), 0);
  int unloads = 0;
  for (const auto& e : h->audio().log)
    if (e.op == "unload" && e.path.find("voices/dinos/") == 0) ++unloads;
  EXPECT_GE(unloads, 11);
  // The row is still empty: watching the intro counts neither as right nor as wrong.
  EXPECT_EQ(rows().back(), (gametest::Row{"dinosaurs", 0, 0, 1}));
}

TEST_F(Dinos, LeavingDuringTheWaitBeforeTheWinAwardsNothing) {
  openAndSkip();
  settle();
  tapAt(*choice(true)->button);
  const int start = points();
  const auto row = rows().back();
  // The point is due 4000 ms after the right tap. Leaving after one second must cancel it, while
  // the right answer already recorded stays.
  h->advance(1000);
  const size_t logAt = h->audio().log.size();
  leave();
  h->advance(20000);
  EXPECT_EQ(points(), start);
  EXPECT_EQ(rows().back(), row);
  EXPECT_EQ(effectPlaysSince(logAt), 0);
  EXPECT_EQ(scenes().current(), "selectLevel");
}

TEST_F(Dinos, ALessonPlanOfTwoRoundsCountsTheRoundsAfterTheIntro) {
  core::lesson::plan = {{"dinosaurs", 2, 0}};
  core::lesson::idx = 1;
  openAndSkip();
  EXPECT_EQ(game()->lastMode(), 1);
  winRound();
  // The next round starts 5500 ms after a right description, so the second of the two planned
  // rounds is now up. The slideshow has not used up either of them.
  h->advance(6000);
  EXPECT_EQ(scenes().current(), "dinosaurs");
  EXPECT_NE(game()->lastMode(), 1);
  winRound();
  h->advance(9000);
  EXPECT_EQ(scenes().current(), "selectLevel");
  EXPECT_TRUE(core::lesson::plan.empty());
}

TEST_F(Dinos, FortyRoundsNeverRepeatAModeAndEarnAPointEach) {
  setPoints(0);
  openAndSkip();
  std::vector<int> modes{game()->lastMode()};
  for (int i = 0; i < 40; ++i) {
    const int before = points();
    winRound();
    h->advance(9000);
    ASSERT_FALSE(zarn::rewardShowing());
    EXPECT_EQ(points(), before + 1) << "round " << i << " mode " << modes.back();
    // Points are cleared after each check, so forty rounds in a row do not set off the level-up
    // reward, which would hold up the next round.
    setPoints(0);  // no reward in between
    modes.push_back(game()->lastMode());
    EXPECT_TRUE(exitOnTop());
  }
  EXPECT_EQ(modes.front(), 1);
  for (size_t i = 1; i < modes.size(); ++i) EXPECT_NE(modes[i], modes[i - 1]);
  EXPECT_EQ(std::set<int>(modes.begin(), modes.end()).size(), 4u);
}

// ---- Goals on their pictures ---------------------------------------------------------------------

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface loadRgba(const std::string& path) {
  Surface raw(IMG_Load((std::string(PELLUX_ASSETS) + "/" + path).c_str()), SDL_FreeSurface);
  if (!raw) return Surface(nullptr, SDL_FreeSurface);
  // Converting gives four bytes per pixel in the order red, green, blue, alpha, whatever the file
  // holds, and drawnIn() reads the bytes on that footing. The surface first loaded is freed on
  // return.
  return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

struct Drawn {
  double share = 0;     // of the picture's pixels that are opaque
  double cx = 0, cy = 0;  // their centroid, as a fraction of the size from the centre
  double nearCentre = 0;  // share of opaque pixels within a tenth of the size of the centre
  double leastHalf = 0;   // the smallest share of the drawn pixels in the left, right, top or bottom half
};

// What is drawn where in a picture; `bone` counts only the fossils' bone-white pixels.
Drawn drawnIn(SDL_Surface* s, bool bone = false) {
  Drawn d;
  long n = 0, near = 0, nearAll = 0, left = 0, top = 0;
  double sx = 0, sy = 0;
  const auto* px = static_cast<const Uint8*>(s->pixels);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      // Rows are stepped by pitch and not by width times four, as SDL may pad the end of a row.
      const Uint8* p = px + y * s->pitch + 4 * x;
      // Measured from the middle of each pixel. In a picture 360 wide, the circle around the
      // centre has a radius of 36.
      const bool close = std::hypot(x + 0.5 - s->w / 2.0, y + 0.5 - s->h / 2.0) < s->w / 10.0;
      nearAll += close;
      const bool on = bone ? (p[3] > 200 && p[0] > 235 && p[1] > 225 && p[2] > 195 && p[2] < 235) : p[3] > 128;
      if (!on) continue;
      ++n;
      near += close;
      left += x < s->w / 2;
      top += y < s->h / 2;
      sx += x + 0.5;
      sy += y + 0.5;
    }
  d.share = double(n) / (double(s->w) * s->h);
  if (n > 0) {
    // Turns the mean position into an offset from the centre: a mean x of 300 in a picture 400
    // wide gives 0.25. With no pixel counted, the offsets stay 0 and nothing is divided by zero.
    d.cx = sx / n / s->w - 0.5;
    d.cy = sy / n / s->h - 0.5;
  }
  d.nearCentre = nearAll ? double(near) / nearAll : 0;
  // With 100 drawn pixels, 30 of them in the left half and 45 in the top half, the smallest of 30,
  // 70, 45 and 55 gives 0.30. A low value means that the drawing is pushed to one side.
  if (n > 0) d.leastHalf = double(std::min({left, n - left, top, n - top})) / double(n);
  return d;
}

// The label goal of mode 3 is the picture's centre, and the choices of modes 1 and 2 are circles
// under the picture: the animal is drawn around the centre in every picture.
TEST_F(Dinos, EveryLabelGoalLiesOnItsDrawnAnimal) {
  setPoints(0);
  openAndSkip();
  std::set<std::string> checked;
  // Each label round shows three animals, so it takes several to see all ten; the loop ends as
  // soon as it has, or after 30.
  for (int round = 0; round < 30 && checked.size() < 10; ++round) {
    ASSERT_TRUE(playUntilMode(3));
    settle();
    for (size_t k = 0; k < 3; ++k) {
      const auto& g = *game()->labels().at(k).goal;
      const auto* pic = dynamic_cast<const eng::Image*>(&g);
      ASSERT_NE(pic, nullptr);
      auto s = loadRgba(pic->path());
      ASSERT_TRUE(s) << pic->path();
      const Drawn d = drawnIn(s.get());
      // The drop radius (160 at 360 units) reaches well over the animal; its centre is on it.
      EXPECT_GT(d.nearCentre, 0.3) << pic->path();
      EXPECT_GT(d.leastHalf, 0.12) << pic->path();
      checked.insert(game()->labels().at(k).what);
    }
    // Needed to move on: playUntilMode(3) would otherwise return at once with the same three
    // pictures.
    winRound();
    h->advance(9000);
  }
  EXPECT_EQ(checked.size(), 10u);
}

// Each fossil button is hit over its whole square: the slab fills it, and its bones lie around the
// centre where the child taps.
TEST_F(Dinos, EveryFossilButtonIsCoveredByItsSlabAndBones) {
  const auto t = DinosTable::builtIn();
  for (const auto& key : t.withFossil()) {
    auto s = loadRgba(t.byKey(key)->fossil);
    ASSERT_TRUE(s) << key;
    EXPECT_GT(drawnIn(s.get()).share, 0.85) << key;
    // The second pass counts only bone-coloured pixels, so the slab does not hide where the bones
    // lie. Their centroid may be off the centre by at most 0.22 of the picture's size.
    const Drawn bones = drawnIn(s.get(), true);
    EXPECT_GT(bones.share, 0.015) << key;
    EXPECT_LT(std::hypot(bones.cx, bones.cy), 0.22) << key;
  }
  openAndSkip();
  ASSERT_TRUE(playUntilMode(4));
  settle();
  for (const auto& c : game()->choices()) {
    const auto p = c.button->toContent({0, 0});
    // The topmost object at a button's centre must be the button itself, so no neighbour or
    // decoration takes the tap.
    EXPECT_EQ(h->topmostAt(p.x, p.y), c.button.get()) << c.name;
    // The whole button lies on the screen.
    const auto b = c.button->bounds();
    EXPECT_GE(b.xMin, screenLeft - 1) << c.name;
    EXPECT_LE(b.xMax, screenRight + 1) << c.name;
    EXPECT_LE(b.yMax, screenBottom + 1) << c.name;
  }
}

}  // namespace
