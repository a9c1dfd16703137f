// Photosynthesis: the content a teacher would sign, diagram goals on their drawn parts (read from
// the pictures' pixels), the intro and its Skip, the grow round's catches and steps, the label
// radii and waits, the questions and the missing part, leaving early and lesson plans.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "core/content.h"
#include "core/screen_metrics.h"
#include "engine/audio/sound_file.h"
#include "games/base/registry.h"
#include "games/science/photosynth.h"
#include "kit/voices.h"
#include "tests/games/game_fixture.h"

namespace {

using pellux::games::PhotosynthScene;
using pellux::games::PhotoTable;

// Loads the table from the built assets through the game's own loader, so these tests check the
// content the scene plays with.
PhotoTable contentTable() { return PhotoTable::load(core::content::folderIn(PELLUX_ASSETS)); }

// ---- Content -------------------------------------------------------------------------------------

TEST(PhotoContent, OnlySunlightWaterAndCarbonDioxideFeedAndNoDistractorIsWhatPlantsMakeOrUse) {
  const auto t = contentTable();
  ASSERT_TRUE(t.usable());
  const std::string root = PELLUX_ASSETS;
  // resolve() gives an empty path for a file it cannot find; pictures and voice clips are both
  // looked up this way.
  auto exists = [&](const std::string& rel) { return !eng::audio_file::resolve(root, rel).empty(); };
  ASSERT_EQ(t.items.size(), 8u);
  std::set<std::string> feeding;
  // Plants make sugar and oxygen, and use oxygen too: none of them may be "not plant food".
  const std::set<std::string> plantStuff = {"o2", "sugar", "molecule", "glucose", "oxygen"};
  for (const auto& i : t.items) {
    // Items are split by their feeds flag: the feeding ones are collected and compared as a whole
    // set below, while each of the others must stay clear of plantStuff.
    if (i.feeds) feeding.insert(i.item);
    else EXPECT_FALSE(plantStuff.count(i.item)) << i.item;
    EXPECT_TRUE(exists(i.picture)) << i.picture;
  }
  EXPECT_EQ(feeding, (std::set<std::string>{"co", "sunlight", "water"}));
  for (const auto& p : t.parts) {
    for (const auto& c : {p.nameClip, p.defClip, p.missingClip}) EXPECT_TRUE(exists(zarn::voiceFile(c))) << c;
    EXPECT_TRUE(exists(p.missingPicture)) << p.missingPicture;
  }
  for (const char* k : {"long", "short", "sunlight_fun", "water_fun", "co2_fun", "oops1", "oops2", "started", "draglabels",
                        "whatmissing", "intro"})
    EXPECT_TRUE(exists(zarn::voiceFile(t.clip(k)))) << k;
  for (const auto& s : t.slides) EXPECT_TRUE(exists(s.picture)) << s.picture;
  for (const auto& q : t.questions) {
    EXPECT_TRUE(exists(zarn::voiceFile(q.clip))) << q.id;
    EXPECT_TRUE(exists(zarn::voiceFile(q.answerClip))) << q.id;
    // Answers have picture files to look for only in questions that are answered with pictures.
    for (const auto& a : q.answers)
      if (q.pictures) EXPECT_TRUE(exists(a.picture)) << a.picture;
  }
}

TEST(PhotoContent, NoWrongAnswerIsDefensibleAndTheAnswersSayWhatIsTrue) {
  core::content::Photo p = core::content::loadPhoto(core::content::folderIn(PELLUX_ASSETS));
  // Wrong answers a child could defend: pepper is a plant's food too, snow and rain are water.
  const std::set<std::string> defensible = {"Pepper", "stickers/snowflake", "stickers/cloud", "stickers/rainbow",
                                            "photo/molecule", "stickers/sun"};
  for (const auto& q : p.questions) {
    // Starts at 1 because the first answer in the content is the right one; the rest are the wrong
    // ones being checked.
    for (size_t i = 1; i < q.answers.size(); ++i) EXPECT_FALSE(defensible.count(q.answers[i].text)) << q.id << " " << q.answers[i].text;
    // Oxygen is a gas of the air, not the air.
    EXPECT_EQ(q.answer.say.find("oxygen, the air"), std::string::npos) << q.answer.say;
  }
}

// ---- The diagram's pixels ------------------------------------------------------------------------

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
// Loads a picture and converts it to four bytes a pixel in the order red, green, blue, alpha,
// whatever format the file has. Both surfaces free themselves; a failed load gives a null surface,
// which callers must check.
Surface picture(const std::string& rel) {
  Surface raw(IMG_Load((std::string(PELLUX_ASSETS) + "/" + rel).c_str()), SDL_FreeSurface);
  if (!raw) return Surface(nullptr, SDL_FreeSurface);
  return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

// Where a part is drawn: the pixels that differ between the whole diagram and the one without it.
std::vector<std::pair<int, int>> partPixels(SDL_Surface* full, SDL_Surface* without) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < full->h; ++y)
    for (int x = 0; x < full->w; ++x) {
      // pitch is the length of a row in bytes and may be more than 4 * w, so rows are stepped by
      // it. The second picture is read at the same x and y and so must be at least as large as the
      // first.
      const auto* a = static_cast<const Uint8*>(full->pixels) + y * full->pitch + 4 * x;
      const auto* b = static_cast<const Uint8*>(without->pixels) + y * without->pitch + 4 * x;
      // The differences of the three colours are added and alpha is left out. Differences of 20,
      // 20 and 20 make 60 and do not count, 25, 20 and 20 make 65 and do; faint differences are
      // dropped this way.
      if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60) out.push_back({x, y});
    }
  return out;
}

TEST(PhotoDiagram, EachLabelGoalLiesOnItsOwnDrawnPartAndOnNoOther) {
  const auto full = picture("images/photo/missing_final.png");
  ASSERT_TRUE(full) << "no diagram: build the assets";
  const auto t = contentTable();
  // Goals are given for a diagram 700 wide, so scale turns those units into the file's pixels. A
  // label of 244 by 74 at 0.85 covers 207.4 by 62.9 units, half of which is 103.7 by 31.45.
  const float scale = float(full->w) / 700, halfW = 244 * 0.85f / 2 * scale, halfH = 74 * 0.85f / 2 * scale;
  std::map<std::string, std::vector<std::pair<int, int>>> parts;
  for (const auto& p : t.parts) {
    const auto without = picture(p.missingPicture);
    ASSERT_TRUE(without) << p.missingPicture;
    parts[p.key] = partPixels(full.get(), without.get());
    // A part with hardly any differing pixels would pass the check against other boxes without
    // proving anything, so a real area is required first.
    ASSERT_GT(parts[p.key].size(), 1000u) << p.key;
  }
  for (const auto& p : t.parts) {
    // Goals are measured from the diagram's middle: a goal of (0, 0) lies at (350, 350) units,
    // then scaled to pixels.
    const float cx = (350 + p.goal.x) * scale, cy = (350 + p.goal.y) * scale;
    auto inBox = [&](const std::vector<std::pair<int, int>>& px) {
      return std::count_if(px.begin(), px.end(), [&](auto q) { return std::abs(q.first - cx) < halfW && std::abs(q.second - cy) < halfH; });
    };
    // A fifth of the part under its own box, so the label stands on it; nothing of another part.
    EXPECT_GT(inBox(parts[p.key]), long(parts[p.key].size() / 5)) << p.key;
    for (const auto& o : t.parts)
      if (o.key != p.key) EXPECT_EQ(inBox(parts[o.key]), 0) << p.key << " box over " << o.key;
  }
}

TEST(PhotoRules, CycleWaitsAndPlaces) {
  using pellux::games::PhotoRound;
  // Positions count from 1 and the question round comes twice in a cycle, third and fifth, with
  // the missing part between them.
  const PhotoRound cycle[] = {PhotoRound::Grow, PhotoRound::Label, PhotoRound::Question, PhotoRound::Missing, PhotoRound::Question};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(pellux::games::photoRoundAt(i), cycle[i - 1]) << i;
  for (const auto& [label, ms] : std::vector<std::pair<std::string, eng::Ms>>{
           {"Sunlight", 4000}, {"Water", 5000}, {"Oxygen", 6000}, {"Glucose", 6000}, {"Carbon Dioxide", 6000}})
    EXPECT_EQ(pellux::games::lastLabelWait(label), ms) << label;
  // The wait after a right answer is 7000 ms for questions 1 and 6 and 6000 ms for the other six.
  for (int id = 1; id <= 8; ++id) EXPECT_EQ(pellux::games::answerWait(id), id == 1 || id == 6 ? 7000 : 6000) << id;
}

// ---- The scene -----------------------------------------------------------------------------------

class Photo : public gametest::GameTest {
 protected:
  void SetUp() override { pellux::games::registerAll(scenes()); }
  PhotosynthScene* game() { return dynamic_cast<PhotosynthScene*>(scenes().get("photosynth")); }
  static eng::Vec2 at(const eng::DisplayObject& o) { return {o.x, o.y}; }
  // Ends the intro by a direct call, which spares the tests its 19 seconds; the button itself is
  // tried in a test of its own.
  void openAndSkip() {
    open("photosynth");
    ASSERT_TRUE(game()->introShowing());
    game()->skipIntro();
    h->frames(1);
  }
  // An unplaced item of `kind` in sight, waiting for the ticks to bring one.
  const PhotosynthScene::GrowItem* itemOf(const std::string& kind) {
    // Gives up after 200 waits of 500 ms, 100 simulated seconds. The margin of 120 at both sides
    // leaves out items that are just drifting in or out. The pointer leads into the scene's list,
    // so use it before more time passes.
    for (int tries = 0; tries < 200; ++tries) {
      for (const auto& i : game()->items())
        if (!i.placed && !i.image->removed() && i.what == kind && i.image->x > screenLeft + 120 && i.image->x < screenRight - 120)
          return &i;
      h->advance(500);
    }
    return nullptr;
  }
  // True means that an item was found and dragged to the chloroplast, not that it was judged
  // right; the tests also feed items that are wrong.
  bool feed(const std::string& kind) {
    const auto* i = itemOf(kind);
    if (!i) return false;
    h->drag(2, at(*i->image), at(*game()->chloroplast()));
    return true;
  }
  // Plays the current round to its end with right answers only.
  void winRound() {
    const int pos = game()->cyclePosition();
    if (pos == 1) {
      // One item of each feeding kind makes a set, and three sets finish the round, so nine items
      // are fed.
      for (int s = 0; s < 3; ++s)
        for (const char* k : {"sunlight", "water", "co"}) ASSERT_TRUE(feed(k)) << k;
      return;
    }
    // The other rounds need this time to come in before their labels or buttons are used.
    h->advance(700);
    if (pos == 2) {
      for (const auto& l : game()->labels()) {
        h->drag(1, at(*l.label), at(*l.goal));
        h->frames(2);
      }
      return;
    }
    for (const auto& c : game()->choices())
      if (c.correct) h->tap(c.button->x, c.button->y);
  }
};

TEST_F(Photo, TheIntroShowsItsSlidesOverTheBlackCoverAndStartsTheGrowRoundAfter19Seconds) {
  open("photosynth");
  ASSERT_NE(game(), nullptr);
  EXPECT_EQ(game()->background()->path(), "images/bg/vines.jpg");
  EXPECT_EQ(h->find("blackCover"), nullptr);  // the first slide took it away
  EXPECT_TRUE(game()->introShowing());
  EXPECT_NE(game()->defChannel(), 0);
  EXPECT_EQ(played("voices/photo/intro."), 1);
  auto slides = [&] {
    int n = 0;
    if (auto* g = dynamic_cast<eng::Group*>(h->find("photoIntro")))
      for (const auto& c : g->children()) n += c->name == "introSlide";
    return n;
  };
  EXPECT_EQ(slides(), 1);
  // The exit control stays on top of the slides, the Skip button above them.
  const auto& kids = game()->view().children();
  EXPECT_EQ(std::find(kids.begin(), kids.end(), game()->exitControl()) - kids.begin(), int(kids.size()) - 2);
  // The checks sit just around each change: 4900 and 5050 ms for the second slide, 11050 for the
  // third, 18850 with the intro still up, and 19000 when it is over. These are stays of 5, 6 and 8
  // seconds.
  h->advance(5000 - 100);
  EXPECT_EQ(slides(), 1);
  h->advance(150);
  EXPECT_EQ(slides(), 2);
  h->advance(6000);
  EXPECT_EQ(slides(), 3);
  // Position 0 means that the cycle has not begun; the grow round makes it 1.
  EXPECT_EQ(game()->cyclePosition(), 0);
  h->advance(8000 - 200);
  EXPECT_TRUE(game()->introShowing());
  h->advance(150);
  EXPECT_FALSE(game()->introShowing());
  EXPECT_EQ(game()->cyclePosition(), 1);
  EXPECT_EQ(played("voices/photo/long."), 1);
  EXPECT_EQ(rows().back(), (gametest::Row{"photosynth", 0, 0, 1}));
}

TEST_F(Photo, SkipEndsTheIntroAtOnceAndStopsItsClip) {
  open("photosynth");
  h->advance(1000);
  auto* skip = h->find("skipButton");
  ASSERT_NE(skip, nullptr);
  // Turns the button's own centre into content coordinates, which is what tap() takes.
  const auto p = skip->toContent({0, 0});
  h->tap(p.x, p.y);
  EXPECT_FALSE(game()->introShowing());
  EXPECT_EQ(game()->cyclePosition(), 1);
  // The channel is 0 when no spoken clip is held, as opposed to the value other than 0 seen while
  // the intro talks.
  EXPECT_EQ(game()->defChannel(), 0);
  ASSERT_NE(game()->chloroplast(), nullptr);
  EXPECT_EQ(game()->items().size(), 3u);
  // The slide timer went with the intro: nothing changes at the old slide times.
  h->advance(20000);
  EXPECT_EQ(h->find("introSlide"), nullptr);
  EXPECT_EQ(game()->cyclePosition(), 1);
}

TEST_F(Photo, GrowItemsComeThreeAtATimeAndAreJudgedOnTheirFirstRelease) {
  openAndSkip();
  EXPECT_EQ(game()->items().size(), 3u);
  std::set<float> lanes;
  for (const auto& i : game()->items()) lanes.insert(i.image->y);
  // Three lanes 160 apart, one for each item of a batch; a set is used because the order of the
  // lanes does not matter.
  EXPECT_EQ(lanes, (std::set<float>{screenMiddleY - 300, screenMiddleY - 140, screenMiddleY + 20}));
  // A new batch comes every 3000 ms: still three items at 2900, six at 3050.
  h->advance(3000 - 100);
  EXPECT_EQ(game()->items().size(), 3u);
  h->advance(150);
  EXPECT_EQ(game()->items().size(), 6u);

  // A feeding item let go where it drifts, far from the chloroplast: spring, wrong.
  const size_t log0 = h->audio().log.size();
  const auto* far = itemOf("sunlight");
  ASSERT_NE(far, nullptr);
  const auto farImage = far->image;  // the list grows with the ticks
  const auto row0 = rows().back();
  // A tap presses and releases on the spot, so this is a first release far away from the
  // chloroplast.
  h->tap(farImage->x, farImage->y);
  for (const auto& i : game()->items())
    if (i.image == farImage) EXPECT_TRUE(i.placed);
  EXPECT_EQ(rows().back().wrong, row0.wrong + 1);
  bool spring = false;
  // Searches only the log entries made since log0, so an earlier spring could not make the check
  // pass.
  for (size_t i = log0; i < h->audio().log.size(); ++i) spring |= h->audio().log[i].path.find("sounds/spring") != std::string::npos;
  EXPECT_TRUE(spring);
  // One that does not feed the plant: an oops clip wherever it is let go.
  const int oops = played("voices/photo/oops");
  std::string other;
  // Ends with the last item in the table that does not feed the plant; which one it is makes no
  // difference here.
  for (const auto& i : game()->table().items)
    if (!i.feeds) other = i.item;
  ASSERT_TRUE(feed(other));
  EXPECT_EQ(played("voices/photo/oops"), oops + 1);
  EXPECT_EQ(rows().back().wrong, row0.wrong + 2);
  EXPECT_EQ(rows().back().right, row0.right);
  h->advance(350);
  EXPECT_TRUE(farImage->removed());
}

TEST_F(Photo, EachFullSetMakesAGrowStepAndTheThirdWinsQuietly) {
  setPoints(0);
  openAndSkip();
  const float bg0 = h->find("leafBackground")->xScale, ch0 = game()->chloroplast()->xScale;
  ASSERT_TRUE(feed("sunlight"));
  ASSERT_TRUE(feed("sunlight"));
  ASSERT_TRUE(feed("water"));
  // Three items are in, but carbon dioxide is still missing. A step needs one of each kind, and a
  // second sunlight does not stand in for it.
  EXPECT_EQ(game()->growSteps(), 0);
  EXPECT_EQ(game()->fed("sunlight"), 2);
  EXPECT_EQ(played("voices/photo/sunlight_fun."), 2);
  ASSERT_TRUE(feed("co"));
  EXPECT_EQ(played("voices/photo/co2_fun."), 1);
  EXPECT_EQ(game()->growSteps(), 1);
  // The step clears all three counts, so the extra sunlight is not carried into the next set.
  for (const char* k : {"sunlight", "water", "co"}) EXPECT_EQ(game()->fed(k), 0) << k;
  h->advance(2600);
  EXPECT_NEAR(h->find("leafBackground")->xScale, bg0 + 0.05f, 1e-3);
  EXPECT_NEAR(game()->chloroplast()->xScale, ch0 + 0.1f, 1e-3);
  // The next two sets arrive in different orders, since a set is complete whatever order its items
  // come in.
  for (const char* k : {"water", "co", "sunlight"}) ASSERT_TRUE(feed(k));
  for (const char* k : {"co", "sunlight", "water"}) ASSERT_TRUE(feed(k));
  EXPECT_EQ(game()->growSteps(), 3);
  // Four items in the first set, with its extra sunlight, and three in each of the others: 4 + 3 +
  // 3 = 10.
  EXPECT_EQ(rows().back().right, 10);
  h->advance(800);
  EXPECT_EQ(played("voices/photo/started."), 1);
  // Together with the 800 ms above this makes 2833 ms after the last item, with no point yet; 150
  // ms more and the point is there.
  h->advance(3000 - 800 - 100 - 67);
  EXPECT_EQ(points(), 0);
  h->advance(150);
  EXPECT_EQ(points(), 1);
  // The first two steps add 0.1 each and the last one 0.5, so the chloroplast ends 0.7 larger than
  // it began.
  EXPECT_NEAR(game()->chloroplast()->xScale, ch0 + 0.2f + 0.5f, 1e-3);
  // No item comes after the win.
  const size_t n = game()->items().size();
  // The next round follows 1500 ms after the win. This stops 150 ms short of it to show that no
  // further batch has come.
  h->advance(1500 - 150);
  EXPECT_EQ(game()->items().size(), n);
  EXPECT_EQ(game()->cyclePosition(), 1);
  h->advance(150);
  EXPECT_EQ(game()->cyclePosition(), 2);
  EXPECT_TRUE(game()->items().empty());
  EXPECT_EQ(congratsPlayed(), 0);
}

struct LabelDrop {
  const char* name;
  // Says where the offset is measured from: the label's own home when true, its goal when false.
  bool fromHome;
  float dx, dy;
  // By how much the row's right and wrong counts should grow; both are 0 for a drop that is not
  // judged.
  int right, wrong;
};
class PhotoLabelDrops : public Photo, public ::testing::WithParamInterface<LabelDrop> {};

TEST_P(PhotoLabelDrops, Judged) {
  const auto& c = GetParam();
  openAndSkip();
  winRound();
  // Covers the 3000 ms before the grow round's point and the 1500 ms before the next round, with
  // 100 ms to spare.
  h->advance(4600);
  ASSERT_EQ(game()->cyclePosition(), 2);
  h->advance(700);
  const auto row = rows().back();
  const auto& l = game()->labels()[0];
  const eng::Vec2 base = c.fromHome ? eng::Vec2{l.origX, l.origY} : at(*l.goal);
  h->drag(1, at(*l.label), {base.x + c.dx, base.y + c.dy});
  EXPECT_EQ(rows().back().right, row.right + c.right);
  EXPECT_EQ(rows().back().wrong, row.wrong + c.wrong);
  EXPECT_EQ(l.placed, c.right == 1);
}

// These cases stand on both sides of two limits. From the goal, 94 is taken and 96 is wrong. From
// home, 9 is not judged at all, while 10 is already a wrong answer.
INSTANTIATE_TEST_SUITE_P(Radii, PhotoLabelDrops,
                         ::testing::Values(LabelDrop{"GoalAt94", false, 94, 0, 1, 0}, LabelDrop{"GoalAt96", false, 0, 96, 0, 1},
                                           LabelDrop{"NineFromHome", true, 9, 0, 0, 0}, LabelDrop{"TenFromHome", true, 0, -10, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

class PhotoLastLabel : public Photo, public ::testing::WithParamInterface<const char*> {};

TEST_P(PhotoLastLabel, WaitsByTheLabelThenPraises) {
  const std::string last = GetParam();
  setPoints(0);
  openAndSkip();
  winRound();
  h->advance(4600);
  ASSERT_EQ(game()->cyclePosition(), 2);
  EXPECT_EQ(points(), 1);
  h->advance(700);
  const auto& labels = game()->labels();
  ASSERT_EQ(labels.size(), 5u);
  std::set<float> xs;
  for (const auto& l : labels) {
    xs.insert(l.origX - screenMiddleX);
    EXPECT_FLOAT_EQ(l.origY, screenBottom - 90);
    const auto* part = game()->table().byLabel(l.what);
    // The diagram's middle is at screenMiddleX and 100 above screenMiddleY, and each goal is an
    // offset from there.
    EXPECT_FLOAT_EQ(l.goal->x, screenMiddleX + part->goal.x);
    EXPECT_FLOAT_EQ(l.goal->y, screenMiddleY - 100 + part->goal.y);
  }
  // The five homes are 240 apart; a set is compared because the labels may stand in them in any
  // order.
  EXPECT_EQ(xs, (std::set<float>{-480, -240, 0, 240, 480}));
  size_t lastK = 0;
  for (size_t k = 0; k < labels.size(); ++k) {
    // The label under test is put off to the end, because the wait before the praise depends on
    // which label is placed last.
    if (labels[k].what == last) {
      lastK = k;
      continue;
    }
    h->drag(1, at(*labels[k].label), at(*labels[k].goal));
    h->frames(2);
  }
  EXPECT_EQ(congratsPlayed(), 0);
  h->drag(1, at(*labels[lastK].label), at(*labels[lastK].goal));
  h->frames(2);
  h->advance(400);
  const auto* part = game()->table().byLabel(last);
  EXPECT_EQ(played("voices/photo/" + part->key + "_def."), 1);
  // The 67 stands for the two frames stepped after the drop. For Sunlight the check comes 3900 ms
  // after it, 100 before the wait of 4000 ends, and the next one at 4050.
  h->advance(pellux::games::lastLabelWait(last) - 400 - 67 - 100);
  EXPECT_EQ(points(), 1);
  h->advance(150);
  EXPECT_EQ(points(), 2);
  EXPECT_EQ(congratsPlayed(), 1);
  h->advance(2500 - 150);
  EXPECT_EQ(game()->cyclePosition(), 2);
  h->advance(150);
  EXPECT_EQ(game()->cyclePosition(), 3);
}

// One label for each length of wait: 4000, 5000 and 6000 ms.
INSTANTIATE_TEST_SUITE_P(Waits, PhotoLastLabel, ::testing::Values("Sunlight", "Water", "Oxygen"));

TEST_F(Photo, QuestionsHideWrongAnswersAndWinAfterTheSpokenAnswerInTheShuffledOrder) {
  setPoints(0);
  openAndSkip();
  // Taken before the first question and compared at the end with what was really asked.
  const auto order = game()->questionOrder();
  ASSERT_EQ(order.size(), 8u);
  std::vector<int> asked;
  // Two cycles and a bit: questions 1 to 5 of the order, then the missing part's round between.
  for (int round = 0; round < 12; ++round) {
    const int pos = game()->cyclePosition();
    if (pos == 3 || pos == 5) {
      h->advance(700);
      const auto* q = game()->asked();
      ASSERT_NE(q, nullptr);
      asked.push_back(q->id);
      // One play for this asking and one for each earlier asking of the same question; end() - 1
      // leaves out the id that was just added.
      EXPECT_EQ(played("voices/photo/question_" + std::to_string(q->id) + "."), 1 + int(std::count(asked.begin(), asked.end() - 1, q->id)));
      // The first question is played out step by step, with a wrong answer and exact times; later
      // ones go through winRound().
      if (asked.size() == 1) {
        for (const auto& c : game()->choices())
          if (!c.correct) {
            h->tap(c.button->x, c.button->y);
            EXPECT_FALSE(c.button->isVisible);
            h->tap(c.button->x, c.button->y);  // gone: no second "wrong"
            break;
          }
        EXPECT_EQ(triesPlayed(), 1);
        const auto* right = [&]() -> const PhotosynthScene::Choice* {
          for (const auto& c : game()->choices())
            if (c.correct) return &c;
          return nullptr;
        }();
        h->tap(right->button->x, right->button->y);
        const int pts = points();
        h->advance(200 + 50);
        EXPECT_EQ(played("voices/photo/answer_" + std::to_string(q->id) + "."), 1);
        // The answer's wait starts 200 ms after the tap. For question 1 that ends at 7200: this
        // check comes at 7067 and the next at 7217.
        h->advance(pellux::games::answerWait(q->id) - 50 - 100 - 33);
        EXPECT_EQ(points(), pts);
        h->advance(150);
        EXPECT_EQ(points(), pts + 1);
        h->advance(1500);
        continue;
      }
    }
    winRound();
    // Long enough for the wait of the round just won and the change to the next one, so the loop
    // finds a new position each time.
    h->advance(pos == 1 ? 4600 : pos == 2 ? 9000 : pos == 4 ? 9500 : 9000);
  }
  // Twelve rounds are two whole cycles and two rounds more, which gives questions at positions 3
  // and 5 twice: four in all.
  ASSERT_GE(asked.size(), 4u);
  for (size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(asked[i], game()->table().questions[size_t(order[i])].id) << i;
}

TEST_F(Photo, TheMissingPartShowsTheWholeDiagramAndSpeaksItsClipBeforeTheWin) {
  setPoints(0);
  openAndSkip();
  for (int i = 0; i < 3; ++i) {
    const int pos = game()->cyclePosition();
    winRound();
    h->advance(pos == 1 ? 4600 : 9000);
  }
  ASSERT_EQ(game()->cyclePosition(), 4);
  h->advance(700);
  // The key names the part left out; the picture, the right choice's caption and the spoken clip
  // are all checked against it.
  const std::string key = game()->missing();
  auto* d = dynamic_cast<eng::Image*>(h->find("missingDiagram"));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->path(), "images/photo/missing_" + key + ".png");
  EXPECT_EQ(played("voices/photo/whatmissing."), 1);
  ASSERT_EQ(game()->choices().size(), 4u);
  const PhotosynthScene::Choice* right = nullptr;
  for (const auto& c : game()->choices())
    if (c.correct) right = &c;
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->what, game()->table().part(key)->caption);
  const int pts = points();
  h->tap(right->button->x, right->button->y);
  h->advance(400);
  EXPECT_NE(h->find("fullDiagram"), nullptr);
  EXPECT_NEAR(d->xScale, 1.2, 1e-3);
  EXPECT_NEAR(d->y, screenMiddleY - 40, 0.5);
  EXPECT_EQ(played("voices/photo/" + key + "_missing."), 1);
  // The clip's wait of 7500 ms starts 200 ms after the tap, so the point is due at 7700. This
  // check comes at 7600 and the next at 7750.
  h->advance(7500 - 200 - 100);
  EXPECT_EQ(points(), pts);
  h->advance(150);
  EXPECT_EQ(points(), pts + 1);
}

TEST_F(Photo, LeavingDuringTheIntroOrAWaitChangesNothingMore) {
  open("photosynth");
  h->advance(3000);
  leave();
  EXPECT_FALSE(scenes().exists("photosynth"));
  // With the 3000 ms before leaving this passes the 19 seconds of the intro, so a slide timer
  // still running would have started the grow round and its long clip.
  h->advance(25000);
  EXPECT_EQ(played("voices/photo/long."), 0);
  EXPECT_EQ(rows().back(), (gametest::Row{"photosynth", 0, 0, 1}));
  int unloads = 0;
  for (const auto& e : h->audio().log)
    if (e.op == "unload" && e.path.find("voices/photo/") == 0) ++unloads;
  EXPECT_EQ(unloads, 11);

  setPoints(0);
  openAndSkip();
  winRound();
  // The round is won, but its point comes 3000 ms after the last item. Leaving 1000 ms in must
  // cancel it, so the points stay at 0.
  h->advance(1000);
  const size_t logAt = h->audio().log.size();
  leave();
  h->advance(20000);
  EXPECT_EQ(points(), 0);
  EXPECT_EQ(effectPlaysSince(logAt), 0);
  EXPECT_EQ(scenes().current(), "selectLevel");
}

TEST_F(Photo, ALessonPlanOfTwoRoundsCountsFromTheIntrosEnd) {
  core::lesson::plan = {{"photosynth", 2, 0}};
  core::lesson::idx = 1;
  openAndSkip();
  winRound();
  h->advance(4600);
  EXPECT_EQ(scenes().current(), "photosynth");
  // After one round of the two planned the game goes on to the label round; had the intro counted
  // as a round, the plan would have ended here.
  EXPECT_EQ(game()->cyclePosition(), 2);
  winRound();
  h->advance(9000);
  EXPECT_EQ(scenes().current(), "selectLevel");
  EXPECT_TRUE(core::lesson::plan.empty());
}

}  // namespace
