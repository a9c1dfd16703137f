/*
 * Checks the rules behind sticker rewards: what a level-up brings, what an offer holds, which
 * names and stored rows are accepted, and how far beyond the screen edge a position may lie. Most
 * tests walk a table of cases and put the failing case in the message. The functions are called
 * directly with plain values, so no stage is needed; one test reads the content folder of the
 * source tree, and the last one sets the global screen metrics. Random draws come from seeded
 * generators, so a failure repeats.
 */
#include "kit/sticker_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/content.h"
#include "core/screen_metrics.h"
#include "engine/device/clock.h"

namespace {

// Places run from 1 to 16. An index outside them, such as 0, 17 or -3, gives "wood", the name at
// place 1, so the caller still gets a name it can use.
TEST(StickerRules, BackgroundPlacesCountFromOne) {
  struct Case {
    int index;
    const char* name;
  };
  for (const Case& c : std::vector<Case>{{1, "wood"}, {2, "dino"}, {15, "fossil"}, {16, "ocean2"}, {0, "wood"},
                                         {17, "wood"}, {-3, "wood"}}) {
    EXPECT_EQ(kit::backgroundName(c.index), c.name) << c.index;
  }
  // Picture and preview are built from the same name and differ in the folder, images/bg against
  // images/bg_preview.
  EXPECT_EQ(kit::backgroundPicture(16), "images/bg/ocean2.jpg");
  EXPECT_EQ(kit::backgroundPreview(1), "images/bg_preview/wood.jpg");
}

// The step is the count of level-ups plus one, and a background is due once it reaches 6: a count
// of 4 gives sticker step 5, a count of 5 gives a background. The limit is "at least", as 999 with
// 3 unlocked still gives a background. With all 16 unlocked the result is a sticker with step 0,
// whatever the count.
TEST(StickerRules, RewardStepTable) {
  struct Case {
    int unlocked, levelUps;
    kit::RewardKind kind;
    int step;
  };
  using K = kit::RewardKind;
  for (const Case& c : std::vector<Case>{{1, 4, K::Sticker, 5},
                                         {1, 5, K::Background, 6},
                                         {2, 0, K::Sticker, 1},
                                         {2, 4, K::Sticker, 5},
                                         {15, 5, K::Background, 6},
                                         {16, 0, K::Sticker, 0},
                                         {16, 5, K::Sticker, 0},
                                         {16, 400, K::Sticker, 0},
                                         {3, 999, K::Background, 1000}}) {
    auto r = kit::rewardStep(c.unlocked, c.levelUps);
    EXPECT_EQ(r.kind, c.kind) << c.unlocked << "/" << c.levelUps;
    // The step is compared for stickers only. After a background the count starts again from 0, as
    // the next test does it, so the 6 and 1000 in the table just show the count reached.
    if (c.kind == K::Sticker) {
      EXPECT_EQ(r.step, c.step) << c.unlocked << "/" << c.levelUps;
    }
  }
}

// The keys as the reward writes them, level-up after level-up, from a new learner.
TEST(StickerRules, BackgroundsComeAtTheSecondAndEverySixthLevelUpUntil86) {
  // A new learner starts with one background and a count of 4, so the first level-up makes step 5
  // and the second reaches 6.
  int unlocked = 1, levelUps = 4;
  std::vector<int> backgroundAt;
  for (int n = 1; n <= 120; ++n) {
    auto r = kit::rewardStep(unlocked, levelUps);
    if (r.kind == kit::RewardKind::Background) {
      backgroundAt.push_back(n);
      // The background uses up the count, so the next one needs six further level-ups.
      levelUps = 0;
      ++unlocked;
    } else {
      levelUps = r.step;
    }
  }
  ASSERT_EQ(backgroundAt.size(), 15u);
  // The wins fall at 2, 8, 14 and so on; the fifteenth is at 2 + 6 * 14 = 86.
  for (size_t k = 0; k < backgroundAt.size(); ++k) EXPECT_EQ(backgroundAt[k], 2 + 6 * int(k));
  EXPECT_EQ(backgroundAt.back(), 86);
  EXPECT_EQ(unlocked, 16);
  // With 16 unlocked each further step is 0, so the count stays at 0 through the 34 rounds after
  // the last background.
  EXPECT_EQ(levelUps, 0);
}

TEST(StickerRules, OfferHasOneSpriteAndFourDistinctPictures) {
  const auto pictures = kit::loadPictureStickers(PELLUX_SOURCE_DIR "/content");
  // This reads the real content list, so adding or removing a picture sticker there means changing
  // this number too.
  ASSERT_EQ(pictures.size(), 119u);
  const std::vector<std::string> sprites = {"dog", "cat", "lion"};
  eng::Random random(7);
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    auto o = kit::drawOffer(sprites, pictures, random);
    // The sprite is optional; stopping here keeps the next line from dereferencing an empty one.
    ASSERT_TRUE(o.sprite);
    EXPECT_NE(std::find(sprites.begin(), sprites.end(), *o.sprite), sprites.end());
    ASSERT_EQ(o.pictures.size(), 4u);
    std::set<std::string> distinct(o.pictures.begin(), o.pictures.end());
    EXPECT_EQ(distinct.size(), 4u);
    for (const auto& p : o.pictures) {
      EXPECT_NE(std::find(pictures.begin(), pictures.end(), p), pictures.end()) << p;
      seen.insert(p);
    }
  }
  // 2000 offers of four make 8000 draws, about 67 for each of the 119 pictures, so the limit of
  // 110 leaves plenty of room.
  EXPECT_GT(seen.size(), 110u);  // every picture can be offered
}

TEST(StickerRules, ThirtySevenAnimatedStickers) {
  const auto& names = kit::spriteStickerNames();
  EXPECT_EQ(names.size(), 37u);
  std::set<std::string> distinct(names.begin(), names.end());
  EXPECT_EQ(distinct.size(), 37u);
  // Being offered and being drawable are separate rules. An offered name must be drawable, but not
  // the other way round: butterfly is kept out of the offers and can still be drawn, while explode
  // is refused by both.
  for (const char* never : {"butterfly", "flappy", "flip", "girl_jump", "girl_run", "knight", "knight2", "run3", "run4",
                            "squir_run", "worm", "explode", "spider", "goblin", "skeleton_spear", "skeleton_bow"})
    EXPECT_EQ(distinct.count(never), 0u) << never;
  for (const auto& n : names) EXPECT_TRUE(kit::drawableSprite(n)) << n;
  EXPECT_TRUE(kit::drawableSprite("butterfly"));  // a stored row may name any row with a sheet
  EXPECT_FALSE(kit::drawableSprite("explode"));
  EXPECT_FALSE(kit::drawableSprite("nosuchsprite"));
}

TEST(StickerRules, ShortListsGiveWhatTheyHold) {
  eng::Random random(3);
  struct Case {
    std::vector<std::string> sprites, pictures;
    bool sprite;
    size_t count;
  };
  // Repeated pictures count once: a, a, b gives two. The last row holds five different pictures
  // among nine entries and is cut to four. An empty sprite list leaves the sprite unset and does
  // not stop the pictures.
  for (const Case& c : std::vector<Case>{{{}, {}, false, 0},
                                         {{"dog"}, {"stickers/a"}, true, 1},
                                         {{"dog"}, {"stickers/a", "stickers/a", "stickers/b"}, true, 2},
                                         {{}, {"a", "b", "c", "d"}, false, 4},
                                         {{"dog"}, {"a", "a", "a", "a", "a", "b", "c", "d", "e"}, true, 4}}) {
    auto o = kit::drawOffer(c.sprites, c.pictures, random);
    EXPECT_EQ(bool(o.sprite), c.sprite);
    EXPECT_EQ(o.pictures.size(), c.count);
    std::set<std::string> distinct(o.pictures.begin(), o.pictures.end());
    EXPECT_EQ(distinct.size(), o.pictures.size());
  }
}

TEST(StickerRules, PictureNamesInTheShapeOfStickerNames) {
  struct Case {
    const char* name;
    bool ok;
  };
  // Accepted names are parts of letters, digits, "-" and "_" joined by single slashes, with no
  // slash at either end. As the dot is refused, neither ".." nor a file extension gets through.
  for (const Case& c : std::vector<Case>{{"stickers/star", true},
                                         {"contractions/asteroid3", true},
                                         {"a-b/c_d/E9", true},
                                         {"", false},
                                         {"../../secret", false},
                                         {"stickers/../x", false},
                                         {"/etc/passwd", false},
                                         {"C:/x", false},
                                         {"stickers\\star", false},
                                         {"stickers//star", false},
                                         {"stickers/star/", false},
                                         {"stickers/st ar", false},
                                         {"stickers/star.png", false}}) {
    EXPECT_EQ(kit::plainPictureName(c.name), c.ok) << c.name;
  }
}

TEST(StickerRules, MotionByName) {
  struct Case {
    const char* path;
    kit::Motion motion;
  };
  using M = kit::Motion;
  // The folder is part of the match: "contractions/asteroid1" spins, while a bare "asteroid" stays
  // still.
  for (const Case& c : std::vector<Case>{{"photo/germ1", M::Wobble},
                                         {"photo/germ3", M::Wobble},
                                         {"contractions/asteroid1", M::Spin},
                                         {"contractions/asteroid5", M::Spin},
                                         {"asteroid", M::None},
                                         {"stickers/cat", M::None}}) {
    EXPECT_EQ(kit::motionFor(c.path), c.motion) << c.path;
  }
}

TEST(StickerRules, StoredRowsThatCanBeDrawn) {
  const std::vector<std::string> known = {"stickers/star", "photo/germ1"};
  struct Case {
    core::StickerRow row;
    bool drawn;
    float x, y;
  };
  // A row holds image, x as text, y, sprite flag and id. The text must parse to a number in a
  // sensible range: spaces around it are accepted, "abc" and the overflowing "1e400" are not, and
  // neither is "1e9", though it is finite. The flag picks the lookup: 1 asks for a drawable
  // sprite, other values for a picture in the known list, which is why "dog" passes with 1 and
  // fails with 0.
  for (const Case& c : std::vector<Case>{{{"stickers/star", "513", 300, 0, 1}, true, 513, 300},
                                         {{"stickers/star", "12.7", -5, 0, 2}, true, 12.7f, -5},
                                         {{"photo/germ1", " 40 ", 1, 7, 3}, true, 40, 1},  // 7 is no sprite
                                         {{"dog", "1", 2, 1, 4}, true, 1, 2},
                                         {{"stickers/star", "abc", 5, 0, 5}, false, 0, 0},
                                         {{"stickers/star", "1e400", 5, 0, 6}, false, 0, 0},
                                         {{"stickers/star", "1e9", 5, 0, 6}, false, 0, 0},
                                         {{"stickers/unknown", "1", 5, 0, 7}, false, 0, 0},
                                         {{"../../secret", "1", 5, 0, 8}, false, 0, 0},
                                         {{"/etc/passwd", "1", 5, 0, 9}, false, 0, 0},
                                         {{"nosuchsprite", "1", 5, 1, 10}, false, 0, 0},
                                         {{"explode", "1", 5, 1, 11}, false, 0, 0},
                                         {{"dog", "1", 5, 0, 12}, false, 0, 0}}) {
    auto p = kit::placementFor(c.row, known);
    ASSERT_EQ(bool(p), c.drawn) << c.row.image << " " << c.row.x;
    // Refused rows have no placement, so the zeros in their table entries are never compared.
    if (!p) continue;
    EXPECT_FLOAT_EQ(p->x, c.x);
    EXPECT_FLOAT_EQ(p->y, c.y);
    EXPECT_EQ(p->sprite, c.row.sprite == 1);
    EXPECT_EQ(p->id, c.row.id);
  }
}

TEST(StickerRules, SavingKeepsStickersOnScreen) {
  {
    // The functions under test take only a position and read the edges from the global metrics, so
    // these must be set before the table runs. Copying the current values first fills the fields
    // that the next line leaves alone.
    core::ScreenMetrics m = {screenLeft,    screenTop,     screenRight, screenBottom,
                             screenMiddleX, screenMiddleY, screenWidth, screenHeight};
    m.screenLeft = 0, m.screenRight = 1200, m.screenTop = 0, m.screenBottom = 800;
    core::setScreenMetrics(m);
  }
  struct Case {
    float in, out;
  };
  // A position more than 30 beyond an edge is moved to 30 inside that edge, so 1240 becomes 1200 -
  // 30 = 1170 and -40 becomes 30. Up to and including 30 beyond, it is kept unchanged.
  for (const Case& c : std::vector<Case>{{600, 600},
                                         {1240, 1170},  // 40 beyond: 30 inside
                                         {1220, 1220},  // 20 beyond: stays
                                         {1230, 1230},  // exactly 30 beyond: stays
                                         {-40, 30},
                                         {-20, -20}}) {
    EXPECT_FLOAT_EQ(kit::keepInsideX(c.in), c.out) << c.in;
  }
  // The same rule on the height of 800: 840 lies 40 below and becomes 770, while -30 is exactly on
  // the limit and stays.
  EXPECT_FLOAT_EQ(kit::keepInsideY(840), 770);
  EXPECT_FLOAT_EQ(kit::keepInsideY(820), 820);
  EXPECT_FLOAT_EQ(kit::keepInsideY(-31), 30);
  EXPECT_FLOAT_EQ(kit::keepInsideY(-30), -30);
}

}  // namespace
