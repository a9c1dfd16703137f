/*
 * Runs the sticker reward and the sticker book through a whole engine: a test seeds key files and
 * sticker rows, calls pickSticker or showStickers, moves fingers and time through the harness,
 * then reads back the display tree, the database, the key files and the sounds played. A finished
 * reward calls the global nextGame hook, which the fixture replaces with a counter. The fixture
 * owns the harness and the Services opened on its documents folder, so the Services are dropped
 * before the harness restarts and opened again afterwards.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/content.h"
#include "core/core.h"
#include "core/hooks.h"
#include "core/profile.h"
#include "core/screen_metrics.h"
#include "core/services.h"
#include "core/stats.h"
#include "engine/anim/timers.h"
#include "engine/core/engine.h"
#include "engine/display/image.h"
#include "engine/display/stage.h"
#include "engine/physics/physics.h"
#include "engine/testing/harness.h"
#include "engine/widgets/sprite.h"
#include "kit/media.h"
#include "kit/sticker_rules.h"
#include "kit/stickers.h"

namespace {

using eng::DisplayObject;

// A stored sticker row with the storage type of each column.
struct StoredRow {
  // x is held as a string because its column stores text, while y and sprite are integers. The
  // type fields come from SQLite's typeof and catch a value that reads the same but was stored as
  // another type.
  std::string image, x, xType;
  int64_t y = 0;
  std::string yType;
  int64_t sprite = 0;
  std::string spriteType;
  int64_t ord = 0;
};

class Stickers : public ::testing::Test {
 protected:
  Stickers() {
    build();
    nextGame = [this](bool) { ++hookCalls; };
  }
  // nextGame and sounds are globals that outlive the fixture. The hook captures this and the
  // sounds come from this engine, so both are replaced or emptied before the members are
  // destroyed.
  ~Stickers() override {
    nextGame = [](bool) {};
    sounds.clear();
    services.reset();
  }

  void build() {
    eng::testing::HarnessOpts o;
    o.resourcesDir = PELLUX_ASSETS;
    // After a restart h is already set, so the harness and its documents folder are kept, and so
    // is the back history. The test of a book left open at a restart depends on that.
    if (!h) {
      h = std::make_unique<eng::testing::Harness>(o);
      core::clearBackHistory();
    }
    services = std::make_unique<core::Services>(h->documents(), h->clock());
    engine().physics().start();
    sounds.clear();
    for (const char* s : {"pop", "cheer", "bonus1", "bonus2", "bonus3", "bonus4", "bonus5", "bonus6", "bonus7"})
      sounds[s] = engine().audio().loadSound(std::string("sounds/") + s + ".mp3");
  }
  // The app stops and starts again on the same documents folder.
  void restart() {
    // The sounds and the database go before the engine they were made with restarts; build() then
    // finds h set and makes only the services and the sounds anew.
    sounds.clear();
    services.reset();
    h->restart();
    build();
  }

  eng::Engine& engine() { return h->engine(); }
  int uid() const { return core::profile::currentId; }
  void runFor(double ms) { h->advance(ms); }

  void setKey(const std::string& key, int v) { core::fileHandler::setValue(key, v); }
  // Reads the file itself instead of asking fileHandler, so a test sees what reached the disk. A
  // key that was not written gives an empty string.
  std::string keyFile(const std::string& key) {
    std::ifstream f(h->documents() + "/" + key + ".txt");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  // Lists the rows from the bottom sticker to the top one, with id settling equal ord values, so
  // back() is the sticker added or touched last.
  std::vector<StoredRow> rows(int learner = 1) {
    std::vector<StoredRow> out;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(services->stats().handle(),
                       "SELECT image, x, typeof(x), y, typeof(y), sprite, typeof(sprite), ord FROM stickers "
                       "WHERE uid = ?1 ORDER BY ord, id",
                       -1, &s, nullptr);
    sqlite3_bind_int(s, 1, learner);
    // image and x must not be NULL in the rows read here: sqlite3_column_text would return a null
    // pointer, which std::string cannot be built from.
    auto text = [&](int c) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, c))); };
    while (sqlite3_step(s) == SQLITE_ROW)
      out.push_back({text(0), text(1), text(2), sqlite3_column_int64(s, 3), text(4), sqlite3_column_int64(s, 5),
                     text(6), sqlite3_column_int64(s, 7)});
    sqlite3_finalize(s);
    return out;
  }

  // Stores the row for whichever learner is current at the call. A failed ASSERT leaves only this
  // helper, not the test that called it.
  void seedSticker(const std::string& image, double x, double y, bool sprite, int64_t ord) {
    core::StickerObject o;
    o.imgname = image;
    o.x = x;
    o.y = y;
    o.isSprite = core::Value(sprite);
    ASSERT_TRUE(services->stats().newSticker(uid(), o, ord));
  }

  // Counts every play since the harness began whose path contains the text, so "bonus" covers
  // bonus1 to bonus7, and a count goes up across steps instead of starting over.
  int played(const std::string& part) {
    int n = 0;
    for (const auto& p : h->audio().plays())
      if (p.path.find(part) != std::string::npos) ++n;
    return n;
  }

  // Gives null both when nothing has the name and when the object is not a group, which is how
  // tests check that an overlay is gone.
  eng::Group* group(const char* name) { return dynamic_cast<eng::Group*>(h->find(name)); }
  // Looks only at the overlay's direct children, in drawing order. An overlay that is not there
  // gives an empty list, so tests check the size before indexing.
  std::vector<DisplayObject*> named(const char* overlay, const char* name) {
    std::vector<DisplayObject*> out;
    if (auto* g = group(overlay))
      for (const auto& c : g->children())
        if (c->name == name) out.push_back(c.get());
    return out;
  }
  static std::string imgname(const DisplayObject* o) {
    auto* s = std::get_if<std::string>(&const_cast<DisplayObject*>(o)->field("imgname"));
    return s ? *s : "";
  }
  // Drags from the object's centre so that it lands exactly on `to`.
  void dragTo(const DisplayObject* o, eng::Vec2 to, int id = 1) { h->drag(id, {o->x, o->y}, to); }

  // Declared before services so that it is destroyed after them, members being destroyed in
  // reverse order.
  std::unique_ptr<eng::testing::Harness> h;
  std::unique_ptr<core::Services> services;
  int hookCalls = 0;
};

// ---- The sticker reward --------------------------------------------------------------------------

TEST_F(Stickers, NewLearnerGetsAStickerOfferOfFiveInTheFiveSlots) {
  // With no keys written the level-up count starts at its default of 4, so this call makes it 5
  // and still offers a sticker; the sixth brings a background.
  zarn::pickSticker();
  // Long enough for the offer to finish rising, so the positions below are the final slots. At 100
  // ms it is still on its way.
  runFor(450);
  EXPECT_TRUE(zarn::rewardShowing());
  EXPECT_EQ(keyFile("bg_exp_1"), "5");
  auto offered = named("stickerReward", "offeredSticker");
  ASSERT_EQ(offered.size(), 5u);
  std::set<float> xs;
  std::set<std::string> pictures;
  int sprites = 0;
  for (auto* o : offered) {
    xs.insert(o->x);
    EXPECT_FLOAT_EQ(o->y, screenBottom - 108);
    if (std::string(o->kind()) == "sprite") {
      ++sprites;
      const auto& names = kit::spriteStickerNames();
      EXPECT_NE(std::find(names.begin(), names.end(), imgname(o)), names.end()) << imgname(o);
      EXPECT_TRUE(o->flag("isSprite"));
      EXPECT_TRUE(dynamic_cast<eng::Sprite*>(o)->isPlaying());
    } else {
      pictures.insert(imgname(o));
      EXPECT_EQ(dynamic_cast<eng::Image*>(o)->path(), "images/" + imgname(o) + ".png");
      EXPECT_FLOAT_EQ(o->width(), 140);
      EXPECT_FALSE(o->flag("isSprite"));
    }
  }
  EXPECT_EQ(sprites, 1);
  // A set drops repeats, so 4 means the four pictures all differ; with the one sprite they fill
  // the five slots.
  EXPECT_EQ(pictures.size(), 4u);
  EXPECT_EQ(xs, (std::set<float>{screenMiddleX - 500, screenMiddleX - 250, screenMiddleX, screenMiddleX + 250,
                                 screenMiddleX + 500}));
  auto tray = named("stickerReward", "stickerTray");
  ASSERT_EQ(tray.size(), 1u);
  EXPECT_FLOAT_EQ(tray[0]->y, screenBottom - 108);
  EXPECT_EQ(played("pickanewsticker"), 1);
  // The reward covers the game: its exit control in the top right corner cannot be reached.
  auto* top = h->topmostAt(screenRight - 74, screenTop + 74);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->name, "stickerBackground");
  EXPECT_EQ(hookCalls, 0);
  // The reward puts nothing in the back history, so the back key cannot dismiss it. The book does
  // add an entry.
  EXPECT_TRUE(core::backHistory().empty());
}

TEST_F(Stickers, DroppedStickerIsStoredWithTheStoredTypesAndTheHookRunsOnce) {
  seedSticker("stickers/cat", 100, 100, false, 1);
  seedSticker("stickers/dog", 200, 100, false, 2);
  zarn::pickSticker();
  runFor(450);
  ASSERT_EQ(zarn::stickerBook().size(), 2u);  // the learner's own, laid out under the offer
  auto offered = named("stickerReward", "offeredSticker");
  DisplayObject* picture = nullptr;
  // Ends with the last picture of the offer; any of the four would do.
  for (auto* o : offered)
    if (std::string(o->kind()) == "image") picture = o;
  ASSERT_NE(picture, nullptr);
  const std::string name = imgname(picture);
  dragTo(picture, {1250.5f, 300.4f});  // partly off the screen: stored where it was dropped
  EXPECT_EQ(played("cheer"), 1);
  auto stored = rows();
  ASSERT_EQ(stored.size(), 3u);
  const StoredRow& r = stored.back();
  EXPECT_EQ(r.image, name);
  // The drop point is rounded to whole units: 1250.5 becomes 1251, stored as text, and 300.4
  // becomes 300, stored as an integer.
  EXPECT_EQ(r.x, "1251");
  EXPECT_EQ(r.xType, "text");
  EXPECT_EQ(r.y, 300);
  EXPECT_EQ(r.yType, "integer");
  EXPECT_EQ(r.sprite, 0);
  EXPECT_EQ(r.spriteType, "integer");
  EXPECT_EQ(r.ord, 3);  // on top of the two the learner had

  // A second offered sticker can no longer be taken.
  DisplayObject* other = nullptr;
  for (auto* o : named("stickerReward", "offeredSticker"))
    if (o != picture) other = o;
  ASSERT_NE(other, nullptr);
  runFor(400);
  // Read after the wait, so that movement of the remaining offer is not mistaken for an effect of
  // the drag.
  const eng::Vec2 before{other->x, other->y};
  dragTo(other, {600, 300}, 2);
  EXPECT_FLOAT_EQ(other->x, before.x);
  EXPECT_FLOAT_EQ(other->y, before.y);
  // Nor can the placed one be dragged again.
  dragTo(picture, {100, 100}, 3);
  // The placed sticker also sits at the rounded 1251, the same place the row holds.
  EXPECT_FLOAT_EQ(picture->x, 1251);
  EXPECT_EQ(rows().size(), 3u);

  // The reward stays up for a while after the drop: the hook has not run yet here, and has once
  // another 2200 ms have passed. The 5000 ms after that would show a second call.
  EXPECT_EQ(hookCalls, 0);
  runFor(2200);
  EXPECT_EQ(hookCalls, 1);
  EXPECT_EQ(group("stickerReward"), nullptr);
  EXPECT_TRUE(zarn::stickerBook().empty());
  EXPECT_FALSE(zarn::rewardShowing());
  runFor(5000);
  EXPECT_EQ(hookCalls, 1);
}

TEST_F(Stickers, AnimatedStickerIsStoredAsASprite) {
  zarn::pickSticker();
  runFor(450);
  // An offer holds exactly one sprite, so the loop finds that one.
  DisplayObject* sprite = nullptr;
  for (auto* o : named("stickerReward", "offeredSticker"))
    if (std::string(o->kind()) == "sprite") sprite = o;
  ASSERT_NE(sprite, nullptr);
  const std::string name = imgname(sprite);
  dragTo(sprite, {400, 300});
  auto stored = rows();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].image, name);
  EXPECT_EQ(stored[0].sprite, 1);
  // The learner had no stickers, so the first one gets place 1.
  EXPECT_EQ(stored[0].ord, 1);
  runFor(2300);
  EXPECT_EQ(hookCalls, 1);
}

TEST_F(Stickers, AStickerTakenWhileRisingFollowsTheFinger) {
  zarn::pickSticker();
  runFor(100);  // the offer is still coming up
  auto offered = named("stickerReward", "offeredSticker");
  ASSERT_FALSE(offered.empty());
  auto* o = offered[0];
  // The touch has to begin where the sticker is now, part of the way up, not in the slot it is
  // heading for.
  const eng::Vec2 from{o->x, o->y};
  h->touch(1, eng::Phase::Began, from.x, from.y);
  runFor(100);
  h->touch(1, eng::Phase::Moved, 500, 400);
  runFor(400);
  // The rise no longer pulls it: it stays under the finger, at the offset the touch began with.
  EXPECT_NEAR(o->x, 500 - o->number("dragX"), 1e-3);
  EXPECT_NEAR(o->y, 400 - o->number("dragY"), 1e-3);
  EXPECT_LT(o->y, 500);
  h->touch(1, eng::Phase::Ended, 500, 400);
  runFor(50);
  ASSERT_EQ(rows().size(), 1u);
}

TEST_F(Stickers, BackgroundRewardUnlocksTheNextAndLeavesTheChoiceAlone) {
  seedSticker("stickers/cat", 100, 100, false, 1);
  // Five level-ups stored and this one make six, which brings a background and sets the count back
  // to 0. No unlock key is written, so it goes from its default of 1 to 2.
  setKey("bg_exp_1", 5);  // the second level-up of a new learner
  setKey("bg_selected_1", 1);
  zarn::pickSticker();
  EXPECT_EQ(keyFile("bg_exp_1"), "0");
  EXPECT_EQ(keyFile("bg_unlock_idx_1"), "2");
  // Unlocking does not select: the learner's choice stays at 1, and the reward itself is still
  // drawn on the wood picture.
  EXPECT_EQ(keyFile("bg_selected_1"), "1");
  EXPECT_TRUE(zarn::rewardShowing());
  auto* shown = dynamic_cast<eng::Image*>(h->find("newBackground"));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->path(), "images/bg/dino.jpg");
  EXPECT_FLOAT_EQ(shown->width(), bg_sizes.splash_w / 4);
  auto* back = dynamic_cast<eng::Image*>(h->find("stickerBackground"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->path(), "images/bg/wood.jpg");
  EXPECT_EQ(zarn::stickerBook().size(), 1u);
  EXPECT_TRUE(named("stickerReward", "offeredSticker").empty());
  runFor(100);
  EXPECT_EQ(played("newbackground"), 1);
  // The background reward ends by itself between 3400 and 3550 ms, with no touch needed, and the
  // picture has grown to twice its size by then.
  runFor(3300);
  EXPECT_EQ(hookCalls, 0);
  EXPECT_NEAR(shown->xScale, 2, 0.01);
  runFor(150);
  EXPECT_EQ(hookCalls, 1);
  EXPECT_EQ(group("stickerReward"), nullptr);
  EXPECT_TRUE(zarn::stickerBook().empty());

  // The next level-up is a sticker again, stored on top of the learner's one sticker.
  zarn::pickSticker();
  // Counting goes on from the 0 the background left, so one level-up makes 1.
  EXPECT_EQ(keyFile("bg_exp_1"), "1");
  runFor(450);
  auto offered = named("stickerReward", "offeredSticker");
  ASSERT_FALSE(offered.empty());
  dragTo(offered[0], {600, 300});
  auto stored = rows();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored.back().ord, 2);
  runFor(2300);
  EXPECT_EQ(hookCalls, 2);
}

TEST_F(Stickers, RewardKeysFromANewLearnerOnward) {
  struct Case {
    int unlocked, levelUps;
    bool background;
    const char* expAfter;
    const char* unlockedAfter;
    const char* shows;  // the unlocked background shown
  };
  // From 5 the next level-up unlocks one more: 1 becomes 2, and 15 becomes 16, the last. With all
  // 16 unlocked there is nothing left to win, so the count stays at 0 and a sticker is offered
  // each time.
  for (const Case& c : std::vector<Case>{{1, 4, false, "5", "1", ""},
                                         {1, 5, true, "0", "2", "images/bg/dino.jpg"},
                                         {2, 0, false, "1", "2", ""},
                                         {15, 5, true, "0", "16", "images/bg/ocean2.jpg"},
                                         {16, 0, false, "0", "16", ""},
                                         {16, 5, false, "0", "16", ""}}) {
    setKey("bg_unlock_idx_1", c.unlocked);
    setKey("bg_exp_1", c.levelUps);
    zarn::pickSticker();
    EXPECT_EQ(keyFile("bg_exp_1"), c.expAfter) << c.unlocked << "/" << c.levelUps;
    EXPECT_EQ(keyFile("bg_unlock_idx_1"), c.unlockedAfter) << c.unlocked << "/" << c.levelUps;
    auto* shown = dynamic_cast<eng::Image*>(h->find("newBackground"));
    EXPECT_EQ(shown != nullptr, c.background);
    if (shown) {
      EXPECT_EQ(shown->path(), c.shows);
    }
    EXPECT_EQ(named("stickerReward", "offeredSticker").empty(), c.background);
    // End the reward: a background ends on its own, a sticker once one is placed.
    runFor(450);
    if (!c.background) dragTo(named("stickerReward", "offeredSticker")[0], {600, 300});
    // Covers both endings, the background's at about 3500 ms and the sticker's at under 2600 ms
    // after the drop. A reward still showing would make the next case's pickSticker do nothing.
    runFor(3600);
    EXPECT_FALSE(zarn::rewardShowing());
  }
  // One call for each of the six cases, whichever kind of reward it was.
  EXPECT_EQ(hookCalls, 6);
}

TEST_F(Stickers, BadRewardKeysReadAsDefaults) {
  struct Case {
    const char* unlocked;
    const char* levelUps;
    bool background;
  };
  // A stored 5 is one level-up short of a background, so the first two cases turn on the unlock
  // key alone: "abc" leaves something to unlock and "99" does not.
  for (const Case& c : std::vector<Case>{{"abc", "5", true},   // unlocked 1
                                         {"99", "5", false},   // clamped to 16: all unlocked
                                         {"1", "-3", false},   // 0 level-ups
                                         {"1", "1e3", false},  // default 4
                                         {"0", "", false}}) {
    // Written as text, since setKey takes only integers and could not store these values.
    core::fileHandler::setValue("bg_unlock_idx_1", c.unlocked);
    core::fileHandler::setValue("bg_exp_1", c.levelUps);
    zarn::pickSticker();
    EXPECT_EQ(h->find("newBackground") != nullptr, c.background) << c.unlocked << "/" << c.levelUps;
    runFor(450);
    if (!c.background) dragTo(named("stickerReward", "offeredSticker")[0], {600, 300});
    runFor(3600);
  }
}

TEST_F(Stickers, ASecondCallWhileARewardShowsDoesNothing) {
  zarn::pickSticker();
  auto* first = group("stickerReward");
  zarn::pickSticker();
  EXPECT_EQ(group("stickerReward"), first);
  // Still 5: the ignored call must not count as a level-up, or the learner would move towards a
  // background without seeing a reward.
  EXPECT_EQ(keyFile("bg_exp_1"), "5");
  runFor(450);
  dragTo(named("stickerReward", "offeredSticker")[0], {600, 300});
  runFor(2300);
  EXPECT_EQ(hookCalls, 1);
  EXPECT_EQ(rows().size(), 1u);
}

TEST_F(Stickers, ARestartDuringARewardLeavesNothingBehind) {
  zarn::pickSticker();
  runFor(200);
  restart();
  EXPECT_FALSE(zarn::rewardShowing());
  EXPECT_TRUE(zarn::stickerBook().empty());
  // build() leaves nextGame alone, so the counting hook is still in place and would show a timer
  // that survived from the interrupted reward.
  runFor(5000);
  EXPECT_EQ(hookCalls, 0);
  zarn::pickSticker();
  // The showing state has to be cleared by the restart as well, or this call would be taken for a
  // second one and ignored.
  EXPECT_TRUE(zarn::rewardShowing());
}

// stickerBook() lists the stickers under a reward as well as those in the open book, but only in
// the book do they answer to a drag.
TEST_F(Stickers, TheLearnersStickersUnderTheOfferCannotBeMoved) {
  seedSticker("stickers/cat", 300, 300, false, 1);
  zarn::pickSticker();
  runFor(450);
  ASSERT_EQ(zarn::stickerBook().size(), 1u);
  auto* cat = zarn::stickerBook()[0].get();
  dragTo(cat, {700, 200});
  EXPECT_FLOAT_EQ(cat->x, 300);
  EXPECT_FLOAT_EQ(cat->y, 300);
  EXPECT_EQ(rows().size(), 1u);
}

// ---- The sticker book ----------------------------------------------------------------------------

TEST_F(Stickers, EmptyBookShowsTheHintAndTheBackKeyClosesIt) {
  zarn::showStickers();
  EXPECT_TRUE(zarn::stickerBookOpen());
  ASSERT_EQ(core::backHistory().size(), 1u);
  auto* hint = dynamic_cast<eng::Image*>(h->find("stickerHint"));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->path(), "images/ui/playgamestoget.png");
  EXPECT_NEAR(hint->width(), 986.67, 0.01);
  runFor(100);
  EXPECT_EQ(played("playgamestoget"), 1);
  EXPECT_EQ(played("pop"), 1);
  // The close picture lies on top.
  auto* g = group("stickerBook");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->children().back()->name, "stickerBookClose");

  // back() reports true when it had something to close. Opening and closing make one pop each,
  // hence 1 and then 2.
  EXPECT_TRUE(core::back());
  EXPECT_FALSE(zarn::stickerBookOpen());
  EXPECT_EQ(group("stickerBook"), nullptr);
  EXPECT_TRUE(core::backHistory().empty());
  EXPECT_EQ(played("pop"), 2);
  core::back();  // nothing left to close
  EXPECT_EQ(played("pop"), 2);
}

TEST_F(Stickers, BookRearrangesAndKeepsItAfterARestart) {
  seedSticker("stickers/cat", 100, 200, false, 1);
  seedSticker("stickers/dog", 300, 200, false, 2);
  seedSticker("stickers/star", 500, 200, false, 3);
  zarn::showStickers();
  auto book = zarn::stickerBook();
  ASSERT_EQ(book.size(), 3u);
  EXPECT_EQ(imgname(book[0].get()), "stickers/cat");
  EXPECT_FLOAT_EQ(book[0]->x, 100);
  EXPECT_EQ(h->find("stickerHint"), nullptr);

  // The cat goes 40 units past the right edge and the dog 20 past it; both are touched, the cat last.
  dragTo(book[1].get(), {screenRight + 20, 400});
  // Counted just before the second drop, so the growth measured below belongs to that drop alone.
  const size_t childrenBefore = group("stickerBook")->children().size();
  dragTo(book[0].get(), {screenRight + 40, 600});
  EXPECT_GT(group("stickerBook")->children().size(), childrenBefore + 10);  // the stars
  EXPECT_GE(played("bonus"), 2);
  auto* close = h->find("stickerBookClose");
  ASSERT_NE(close, nullptr);
  // Closes with a tap on the picture here, where other tests use the back key; the rows are read
  // once the book has closed.
  h->tap(close->x, close->y);
  EXPECT_FALSE(zarn::stickerBookOpen());
  EXPECT_TRUE(zarn::stickerBook().empty());
  EXPECT_TRUE(core::backHistory().empty());

  auto stored = rows();
  ASSERT_EQ(stored.size(), 3u);
  // Touching a sticker brings it to the top: the untouched star sinks from place 3 to 1, and the
  // dog and the cat follow in the order they were dragged.
  EXPECT_EQ(stored[0].image, "stickers/star");
  EXPECT_EQ(stored[1].image, "stickers/dog");
  // A sticker may hang a little over the edge: 20 units past it is kept as dropped, while 40 past
  // is pulled back to 30 inside.
  EXPECT_EQ(stored[1].x, std::to_string(int(screenRight + 20)));
  EXPECT_EQ(stored[2].image, "stickers/cat");
  EXPECT_EQ(stored[2].x, std::to_string(int(screenRight - 30)));
  EXPECT_EQ(stored[2].y, 600);
  for (size_t k = 0; k < stored.size(); ++k) {
    EXPECT_EQ(stored[k].ord, int64_t(k + 1));
    EXPECT_EQ(stored[k].xType, "text");
    EXPECT_EQ(stored[k].yType, "integer");
  }

  // Reading the book through a new engine and a newly opened database shows that the arrangement
  // is on disk and not just in memory.
  restart();
  zarn::showStickers();
  book = zarn::stickerBook();
  ASSERT_EQ(book.size(), 3u);
  EXPECT_EQ(imgname(book[2].get()), "stickers/cat");  // touched last, drawn on top
  EXPECT_FLOAT_EQ(book[2]->x, screenRight - 30);
  EXPECT_FLOAT_EQ(book[1]->x, screenRight + 20);
  auto* g = group("stickerBook");
  // A lower index among the children is drawn earlier, so the dog lies under the cat.
  EXPECT_LT(g->indexOf(book[1].get()), g->indexOf(book[2].get()));
  core::back();
}

TEST_F(Stickers, BookDrawsOnlyKnownNamesAndKeepsEveryRow) {
  std::ifstream f(PELLUX_FIXTURES "/stickers/bad_rows.sql");
  std::stringstream sql;
  sql << f.rdbuf();
  ASSERT_EQ(sqlite3_exec(services->stats().handle(), sql.str().c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  const auto before = rows();
  // Also catches a fixture file that could not be read: the SQL would then be empty and run
  // without error, leaving no rows.
  ASSERT_EQ(before.size(), 8u);

  zarn::showStickers();
  std::vector<std::string> shown;
  for (const auto& o : zarn::stickerBook()) shown.push_back(imgname(o.get()));
  EXPECT_EQ(shown, (std::vector<std::string>{"stickers/star", "dog"}));
  const std::string tree = h->dumpTree();
  // The whole tree is searched, so a refused name may not turn up in any object, not just in the
  // list of stickers.
  for (const char* bad : {"secret", "passwd", "windows", "nosuchsprite", "explode", "stickers/cat"})
    EXPECT_EQ(tree.find(bad), std::string::npos) << bad;
  EXPECT_EQ(h->find("stickerHint"), nullptr);
  core::back();

  const auto after = rows();
  ASSERT_EQ(after.size(), 8u);
  // Multisets ignore order but count repeats, so a lost, doubled or altered row shows up. ord is
  // left out because closing the book renumbers it.
  std::multiset<std::string> a, b;
  for (const auto& r : before) a.insert(r.image + "," + r.x + "," + std::to_string(r.y) + "," + std::to_string(r.sprite));
  for (const auto& r : after) b.insert(r.image + "," + r.x + "," + std::to_string(r.y) + "," + std::to_string(r.sprite));
  EXPECT_EQ(a, b);  // every row kept as it was, apart from its place
  // Closing numbers all eight rows from 1 without gaps: the two drawn stickers take 1 and 2, and
  // the six that were not drawn follow as 3 to 8.
  for (size_t k = 0; k < after.size(); ++k) EXPECT_EQ(after[k].ord, int64_t(k + 1)) << after[k].image;
  EXPECT_EQ(after[0].image, "stickers/star");
  EXPECT_EQ(after[1].image, "dog");
}

TEST_F(Stickers, GermsWobbleAndAsteroidsSpinInTheBook) {
  seedSticker("photo/germ1", 300, 300, false, 1);
  seedSticker("contractions/asteroid2", 600, 300, false, 2);
  // The cat is the control: an ordinary sticker must neither turn nor change its scale.
  seedSticker("stickers/cat", 900, 300, false, 3);
  zarn::showStickers();
  auto book = zarn::stickerBook();
  ASSERT_EQ(book.size(), 3u);
  runFor(1500);
  EXPECT_NE(book[0]->xScale, 1.0f);  // the wobble squashes
  EXPECT_NE(book[1]->rotation, 0.0f);
  EXPECT_FLOAT_EQ(book[2]->rotation, 0);
  EXPECT_FLOAT_EQ(book[2]->xScale, 1);
  core::back();
}

TEST_F(Stickers, ChosenBackgroundBehindTheBook) {
  struct Case {
    int unlocked, selected;
    const char* picture;
  };
  // A choice counts from 1 up to the number unlocked, so 3 of 3 is shown but 3 of 2 is not.
  // Anything outside that range falls back to the first picture, wood.
  for (const Case& c : std::vector<Case>{{1, 1, "images/bg/wood.jpg"},
                                         {16, 16, "images/bg/ocean2.jpg"},
                                         {3, 3, "images/bg/highway.jpg"},
                                         {2, 3, "images/bg/wood.jpg"},   // not unlocked
                                         {16, 0, "images/bg/wood.jpg"},  // no such place
                                         {16, 17, "images/bg/wood.jpg"}}) {
    setKey("bg_unlock_idx_1", c.unlocked);
    setKey("bg_selected_1", c.selected);
    zarn::showStickers();
    auto* bg = dynamic_cast<eng::Image*>(h->find("stickerBackground"));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->path(), c.picture) << c.unlocked << "/" << c.selected;
    EXPECT_FLOAT_EQ(bg->width(), bg_sizes.splash_w / 1.5f);
    // Closed before the next case, so that each one opens a new book and reads the keys just
    // written.
    core::back();
  }
}

TEST_F(Stickers, ABookLeftOpenAtARestartClosesCleanlyWithTheBackKey) {
  seedSticker("stickers/cat", 100, 100, false, 1);
  zarn::showStickers();
  ASSERT_EQ(core::backHistory().size(), 1u);
  restart();
  // The entry left in the history belongs to a book whose engine is gone. Going back has to drop
  // it without touching the old objects, and must leave the next book able to open.
  core::back();
  EXPECT_TRUE(core::backHistory().empty());
  EXPECT_FALSE(zarn::stickerBookOpen());
  zarn::showStickers();
  EXPECT_EQ(zarn::stickerBook().size(), 1u);
  core::back();
  EXPECT_TRUE(core::backHistory().empty());
}

TEST_F(Stickers, TheBookIsTheCurrentLearners) {
  seedSticker("stickers/cat", 100, 100, false, 1);
  core::profile::currentId = 2;
  zarn::showStickers();
  EXPECT_TRUE(zarn::stickerBook().empty());
  EXPECT_NE(h->find("stickerHint"), nullptr);
  core::back();
  // currentId is a global that the fixture does not set, so it goes back to 1 here; the other
  // tests count on learner 1 through rows() and the keys ending in _1.
  core::profile::currentId = 1;
  zarn::showStickers();
  EXPECT_EQ(zarn::stickerBook().size(), 1u);
  core::back();
}

}  // namespace

namespace {

TEST_F(Stickers, TheBookDrawsEveryStoredStickerWhosePictureExistsOfferedOrNot) {
  // The offer is narrower than what the book can draw: a stored sticker needs only its picture, so
  // one that is no longer offered still shows. The assertion keeps the case meaningful if the
  // offer list changes.
  const auto offered = kit::loadPictureStickers(core::content::folderIn(PELLUX_ASSETS));
  ASSERT_EQ(std::find(offered.begin(), offered.end(), "stickers/bed"), offered.end())
      << "the case needs a picture that is not offered";
  seedSticker("stickers/bed", 300, 300, false, 1);
  // Has the form of an ordinary sticker name but no picture, so its row exists and nothing is
  // drawn for it.
  seedSticker("stickers/nosuchpicture", 400, 300, false, 2);
  zarn::showStickers();
  h->frames(1);
  ASSERT_TRUE(zarn::stickerBookOpen());
  std::vector<std::string> drawn;
  for (const auto& s : zarn::stickerBook()) drawn.push_back(imgname(s.get()));
  EXPECT_EQ(drawn, std::vector<std::string>{"stickers/bed"});
}

}  // namespace
