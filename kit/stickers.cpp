/*
 * Runs the full-screen overlays above the stage: a sticker book whose stickers can be dragged, and
 * a reward that either grows a new background or offers stickers to place. A single Module holds
 * the open Overlay and the list of laid-out stickers, and each public call first drops an overlay
 * whose group has left the stage. An Overlay is stored in the Module before it is filled, since
 * callbacks keep raw pointers to it and close it through the Module. The book saves its stickers
 * when it closes; a reward saves at the drop, then closes and calls nextGame.
 */
#include "kit/stickers.h"

#include <algorithm>
#include <memory>

#include "core/content.h"
#include "core/core.h"
#include "core/file_handler.h"
#include "core/hooks.h"
#include "core/profile.h"
#include "core/screen_metrics.h"
#include "core/stats.h"
#include "engine/anim/timers.h"
#include "engine/anim/tweens.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/display/image.h"
#include "engine/input/input.h"
#include "engine/widgets/sprite.h"
#include "kit/effects.h"
#include "kit/media.h"
#include "kit/particles.h"
#include "kit/sticker_rules.h"
#include "kit/sticker_sprites.h"
#include "kit/utilities.h"
#include "kit/voices.h"

namespace zarn {
namespace {

using eng::DisplayObject;
using eng::Ref;

constexpr float kPictureSize = 140;
constexpr float kTrayHeight = 216;
constexpr float kSlotSpacing = 250;
constexpr double kRiseMs = 350, kRiseDelay = 50;
constexpr double kBackgroundMs = 3500;
constexpr double kAfterDropMs = 2200;

enum class Kind { Book, BackgroundReward, StickerReward };

// One open overlay. Its scope owns every timer, tween and listener it made, so nothing of it runs
// once it is gone.
struct Overlay {
  Kind kind = Kind::Book;
  eng::Scope scope;
  Ref<eng::Group> group;
  core::BackEntry entry;  // the book's only
  int uid = 1;
  // Rows read for the layout, drawn or not; rows that cannot be drawn are kept for the save.
  size_t storedRows = 0;
  // Filled by layoutStickers and written back by saveBook; a row left out of both lists would be
  // missing from the entries passed to the save.
  std::vector<core::StickerRow> hidden;
  // The offer.
  bool offerPicked = false;
  std::vector<Ref<DisplayObject>> offered;
  Ref<DisplayObject> tray;
};

// The kit's sticker state: the stickers of the open overlay and its order counter.
struct Module {
  // Stays in layout order even after touches; the drawing rank lives in each sticker's "order"
  // field instead.
  std::vector<Ref<DisplayObject>> stickers;
  // The highest rank given so far. With three stickers laid out it is 3, and the next one grabbed
  // gets 4.
  int orderCounter = 0;
  // Held by pointer so the Overlay keeps its address: touch handlers capture it raw, and tweens
  // and timers are given the address of its scope.
  std::unique_ptr<Overlay> open;
};

Module& module() {
  static Module* m = new Module;  // never destroyed: it may hold objects past the engine's end
  return *m;
}

// An overlay whose engine has gone (its stage removed every child) is forgotten without touching
// its objects.
void dropStale() {
  Module& m = module();
  if (m.open && (!m.open->group || m.open->group->removed())) {
    m.open.reset();
    m.stickers.clear();
    m.orderCounter = 0;
  }
}

eng::Engine& engine() { return eng::Engine::current(); }

// A name that is not in the table, or has no sound loaded, is skipped silently.
void playSound(const char* name) {
  auto it = sounds.find(name);
  if (it != sounds.end() && it->second) engine().audio().play(it->second);
}

// Every id field holds a whole number; the fields take doubles.
double idOf(const DisplayObject& o) { return o.number("id", 0); }

// Returns null when a sprite cannot be made, and callers must check for it. The sprite is inserted
// and started here, while a picture gets the motion chosen for its image name, tied to the scope
// passed in.
Ref<DisplayObject> makeSticker(eng::Group* group, const std::string& image, bool sprite, const eng::Scope* scope) {
  Ref<DisplayObject> obj;
  if (sprite) {
    auto s = kit::makeStickerSprite(image);
    if (!s) return nullptr;
    group->insert(s);
    s->play();
    obj = s;
  } else {
    obj = eng::newImage(group, "images/" + image + ".png", kPictureSize, kPictureSize);
    switch (kit::motionFor(image)) {
      case kit::Motion::Wobble: kit::wobble(obj, scope); break;
      case kit::Motion::Spin: keepSpinning(obj, scope); break;
      case kit::Motion::None: break;
    }
  }
  // saveBook and offerTouch read these two fields back to build the stored row, so they must be
  // set on both kinds of sticker.
  obj->field("imgname") = image;
  obj->field("isSprite") = sprite;
  return obj;
}

// The learner's chosen background, full screen, swallowing every touch.
void layBackground(Overlay& ov) {
  auto bg = eng::newImage(ov.group.get(), kit::backgroundPicture(kit::selectedBackground(ov.uid)),
                          bg_sizes.splash_w / 1.5f, bg_sizes.splash_h / 1.5f);
  bg->x = screenMiddleX;
  bg->y = screenMiddleY;
  bg->name = "stickerBackground";
  bg->onTouch(catchTouch, &ov.scope);
}

// Declared early because layoutStickers binds it as a listener before its definition.
bool editTouch(Overlay* ov, const eng::Weak<DisplayObject>& weak, const eng::TouchEvent& e);

// The learner's stickers from the database, lowest `ord` first, so later ones lie on top.
void layoutStickers(Overlay& ov, bool editing) {
  Module& m = module();
  const auto rows = core::stats::getStickers(ov.uid);
  // Counts undrawable rows too, so a new sticker is ranked after everything stored and not just
  // after what is visible.
  ov.storedRows = rows.size();
  auto known = kit::loadPictureStickers(core::content::folderIn(engine().resourcesDir()));
  for (auto& f : kit::stickerPictureFiles(engine().resourcesDir())) known.push_back(std::move(f));
  for (const auto& row : rows) {
    auto p = kit::placementFor(row, known);
    Ref<DisplayObject> obj;
    if (p) obj = makeSticker(ov.group.get(), p->image, p->sprite, &ov.scope);
    // Reached both when the row has no placement and when its sprite could not be made. For rows
    // A, B, C with B undrawable, A gets order 1, C gets order 2 and B goes to the hidden list.
    if (!obj) {
      ov.hidden.push_back(row);
      continue;
    }
    obj->x = p->x;
    obj->y = p->y;
    obj->field("id") = double(p->id);
    obj->field("order") = double(m.stickers.size() + 1);
    obj->name = "sticker";
    if (editing) {
      // A weak reference lets the handler notice that its sticker is gone rather than keep it
      // alive.
      eng::Weak<DisplayObject> weak = obj;
      Overlay* self = &ov;
      obj->onTouch([self, weak](const eng::TouchEvent& e) { return editTouch(self, weak, e); }, &ov.scope);
    }
    m.stickers.push_back(obj);
  }
  // Continues from the ranks just given, so the first sticker grabbed ranks above all those laid
  // out.
  m.orderCounter = int(m.stickers.size());
}

// Removes the overlay and empties the sticker list.
void closeOverlay() {
  Module& m = module();
  if (!m.open) return;
  // Taken out of the Module first, so nothing counts as open during the teardown, while the local
  // pointer keeps the Overlay alive until the end of the function.
  auto ov = std::move(m.open);
  m.stickers.clear();
  m.orderCounter = 0;
  // Timers, tweens and listeners go before the group does, so none of them acts on objects that
  // are being removed.
  ov->scope.reset();
  if (ov->group) ov->group->removeSelf();
  ov->entry.remove();
}

// ---- The book ------------------------------------------------------------------------------------

// Dragging: the finger's offset from the sticker is kept while it moves.
eng::Vec2 fingerIn(const DisplayObject& o, const eng::TouchEvent& e) {
  // A sticker's x and y are relative to its parent, so the finger must be converted to the same
  // space before the two are compared.
  return o.parent() ? o.parent()->toLocal({e.x, e.y}) : eng::Vec2{e.x, e.y};
}
// Remembers where on the sticker the finger landed, so that it does not jump to centre itself.
// With the sticker at x 300 and the finger at 320, dragX is 20; when the finger reaches 400,
// follow puts the sticker at 380.
void grab(DisplayObject& o, eng::Vec2 at) {
  o.field("dragX") = double(at.x - o.x);
  o.field("dragY") = double(at.y - o.y);
}
void follow(DisplayObject& o, eng::Vec2 at) {
  o.x = at.x - float(o.number("dragX"));
  o.y = at.y - float(o.number("dragY"));
}

bool editTouch(Overlay* ov, const eng::Weak<DisplayObject>& weak, const eng::TouchEvent& e) {
  auto o = weak.lock();
  // The touch still counts as handled when the sticker has gone.
  if (!o || o->removed()) return true;
  auto& in = engine().input();
  const eng::Vec2 at = fingerIn(*o, e);
  switch (e.phase) {
    case eng::Phase::Began:
      in.setFocus(o.get(), e.id);
      playSound("pop");
      o->toFront();
      // Matches toFront: the sticker now drawn on top also gets the highest rank, which saveBook
      // sorts by.
      o->field("order") = double(++module().orderCounter);
      o->field("dragging") = true;
      grab(*o, at);
      break;
    case eng::Phase::Moved:
      // A move counts only after a Began on this sticker, because dragX and dragY are meaningless
      // before grab has set them.
      if (o->flag("dragging")) follow(*o, at);
      break;
    case eng::Phase::Ended:
    // A cancelled touch ends like a lifted finger: the sticker stays where it was dragged. Its
    // position is brought within bounds only later, in saveBook.
    case eng::Phase::Cancelled:
      in.setFocus(nullptr, e.id);
      o->field("dragging") = false;
      playBonusSound();
      createParticles(ov->group.get(), "star", "", 15, o->x, o->y, &ov->scope);
      shake(o, false, &ov->scope);
      break;
  }
  return true;
}

// Stores where every sticker lies and its drawing rank (the one touched last on top).
void saveBook(Overlay& ov) {
  Module& m = module();
  // Sorting a copy keeps the Module's list in the layout order that stickerBook promises.
  auto list = m.stickers;
  // With A, B and C at ranks 1, 2 and 3, touching A makes it 4, and the saved order becomes B, C,
  // A.
  std::stable_sort(list.begin(), list.end(), [](const Ref<DisplayObject>& a, const Ref<DisplayObject>& b) {
    return a->number("order") < b->number("order");
  });
  std::vector<core::StickerEntry> entries;
  entries.reserve(list.size() + ov.hidden.size());
  for (const auto& o : list) {
    o->x = kit::keepInsideX(o->x);
    o->y = kit::keepInsideY(o->y);
    o->field("name") = o->field("imgname");
    o->field("sprite") = o->flag("isSprite");
    core::StickerEntry en;
    if (auto* s = std::get_if<std::string>(&o->field("imgname"))) en.name = *s;
    en.x = o->x;
    en.y = o->y;
    en.sprite = core::Value(o->flag("isSprite"));
    en.id = int64_t(idOf(*o));
    entries.push_back(std::move(en));
  }
  // Rows that could not be drawn keep their place above the drawn ones and their position, so
  // `ord` still runs 1..n; a row whose x is no whole number is passed without one and so stays
  // exactly as it was.
  std::vector<core::StickerEntry> untouched;
  // With two drawn stickers, a hidden row whose x reads 120 and another whose x is not a number,
  // the list becomes the two drawn ones, the first hidden row with its position, then the second
  // without one.
  for (const auto& row : ov.hidden) {
    core::StickerEntry en;
    en.name = row.image;
    en.id = row.id;
    en.sprite = core::Value(double(row.sprite));
    if (auto x = core::parseWholeNumber(row.x)) {
      en.x = double(*x);
      en.y = double(row.y);
      entries.push_back(std::move(en));
    } else {
      untouched.push_back(std::move(en));
    }
  }
  for (auto& en : untouched) entries.push_back(std::move(en));
  core::stats::updateSticker(ov.uid, entries);
}

// Does nothing when no book is open, so a repeated close request neither saves twice nor ends a
// reward. The save must come before closeOverlay, which empties the sticker list it reads.
void closeBook() {
  dropStale();
  Module& m = module();
  if (!m.open || m.open->kind != Kind::Book) return;
  saveBook(*m.open);
  closeOverlay();
  playSound("pop");
}

// ---- The rewards ---------------------------------------------------------------------------------

void finishReward() {
  // Closed before the hook runs, so the hook finds no reward showing and a call to pickSticker
  // from it is not ignored.
  closeOverlay();
  auto hook = nextGame;  // the hook may replace itself
  if (hook) hook(false);
}

// `unlocked` is the count before this reward. The old chosen background and the stickers are laid
// out first, without edit listeners, and the new picture then grows on top of them.
void backgroundReward(Overlay& ov, int unlocked) {
  using core::fileHandler::setValue;
  // Progress towards the next background starts again from zero.
  setValue(core::profile::key("bg_exp_", ov.uid), 0, core::Flush::Soon);
  sayWords({"stickers/newbackground"}, &ov.scope);
  layBackground(ov);
  layoutStickers(ov, false);
  // The raised count is also the index of the picture shown. At the maximum it stays put, so the
  // last background is shown again.
  unlocked = std::min(unlocked + 1, kit::kBackgroundCount);
  setValue(core::profile::key("bg_unlock_idx_", ov.uid), unlocked, core::Flush::Soon);
  // Starts at a quarter of the splash size and doubles to half of it, which stays smaller than the
  // background behind it at two thirds.
  auto shown = eng::newImage(ov.group.get(), kit::backgroundPicture(unlocked), bg_sizes.splash_w / 4,
                             bg_sizes.splash_h / 4);
  shown->x = screenMiddleX;
  shown->y = screenMiddleY;
  shown->name = "newBackground";
  eng::Tween grow;
  grow.xScale = 2;
  grow.yScale = 2;
  grow.time = kBackgroundMs;
  grow.ease = eng::Ease::OutQuad;
  grow.scope = &ov.scope;
  engine().tweens().to(shown, grow);
  // Lasts as long as the growth, so the overlay closes when the picture reaches full size. The
  // callback captures nothing and finds the overlay through the Module, so it holds no pointer
  // that closing would leave dangling.
  engine().timers().after(kBackgroundMs, [](const eng::TimerEvent&) { finishReward(); }, &ov.scope);
}

// Returns the tween's id; callers store it as "riseTween" when the movement may have to be stopped
// by cancelRise.
eng::TweenId slideY(const Ref<DisplayObject>& o, float y, double delay, eng::Ease ease, const eng::Scope* scope) {
  eng::Tween t;
  t.y = y;
  t.time = kRiseMs;
  t.delay = delay;
  t.ease = ease;
  t.scope = scope;
  return engine().tweens().to(o, t);
}

// The rise of an offered sticker or the tray; stopped when something else moves it.
void cancelRise(const Ref<DisplayObject>& o) {
  if (o->hasField("riseTween")) engine().tweens().cancel(eng::TweenId(o->number("riseTween")));
}

// The first sticker touched becomes the choice: the others and the tray slide away, it follows the
// finger, and the release stores it and starts the timer that ends the reward.
bool offerTouch(Overlay* ov, const eng::Weak<DisplayObject>& weak, const eng::TouchEvent& e) {
  auto o = weak.lock();
  if (!o || o->removed()) return true;
  auto& in = engine().input();
  const eng::Vec2 at = fingerIn(*o, e);
  switch (e.phase) {
    case eng::Phase::Began: {
      // Stays set until the overlay is gone, so a second finger cannot pick another sticker and a
      // dropped one cannot be picked up again.
      if (ov->offerPicked) break;
      ov->offerPicked = true;
      o->field("picked") = true;
      o->toFront();
      in.setFocus(o.get(), e.id);
      // A sticker still rising would otherwise be pulled away from the finger.
      cancelRise(o);
      // The centre goes 128 below the screen's bottom edge, half the tray height of 216 plus 20,
      // so the top edge of the tray ends 20 below the screen.
      const float down = screenBottom + kTrayHeight / 2 + 20;
      for (const auto& other : ov->offered) {
        if (other == o) continue;
        // The rise must stop first, or two tweens would be setting the same y.
        cancelRise(other);
        slideY(other, down, 0, eng::Ease::OutBack, &ov->scope);
      }
      if (ov->tray) {
        cancelRise(ov->tray);
        slideY(ov->tray, down, 0, eng::Ease::OutBack, &ov->scope);
      }
      playSound("pop");
      grab(*o, at);
      break;
    }
    case eng::Phase::Moved:
      if (o->flag("picked")) follow(*o, at);
      break;
    case eng::Phase::Ended:
    case eng::Phase::Cancelled: {
      // Ignores releases on stickers that were not chosen. Clearing the flag next means one pick
      // stores one row and starts one closing timer.
      if (!o->flag("picked")) break;
      o->field("picked") = false;
      in.setFocus(nullptr, e.id);
      core::StickerObject st;
      if (auto* s = std::get_if<std::string>(&o->field("imgname"))) st.imgname = *s;
      st.x = o->x;
      st.y = o->y;
      st.isSprite = core::Value(o->flag("isSprite"));
      // The new sticker ranks after every stored row: with four rows, drawn or hidden, it is
      // passed 5.
      core::stats::newSticker(ov->uid, st, int64_t(ov->storedRows) + 1);
      // Position and sprite value are read back from `st` after the call, so the screen shows
      // whatever newSticker left in it.
      o->x = float(st.x);
      o->y = float(st.y);
      o->field("sprite") = double(st.sprite);
      playBonusSound();
      createParticles(ov->group.get(), "star", "", 15, o->x, o->y, &ov->scope);
      playSound("cheer");
      // Leaves 2.2 seconds for the stars and the cheer before the overlay closes and the hook
      // runs.
      engine().timers().after(kAfterDropMs, [](const eng::TimerEvent&) { finishReward(); }, &ov->scope);
      break;
    }
  }
  return true;
}

void stickerReward(Overlay& ov, int step) {
  // The step reached is saved as soon as the reward opens, before any sticker is picked.
  core::fileHandler::setValue(core::profile::key("bg_exp_", ov.uid), step, core::Flush::Soon);
  auto& random = engine().random();
  const auto pictures = kit::loadPictureStickers(core::content::folderIn(engine().resourcesDir()));
  const kit::Offer offer = kit::drawOffer(kit::spriteStickerNames(), pictures, random);
  sayWords({random.range(1, 2) == 1 ? "stickers/pickanewsticker" : "stickers/pickanewsticker2"}, &ov.scope);
  layBackground(ov);
  layoutStickers(ov, false);

  // Both are centre positions, 108 below and 108 above the bottom edge: just out of sight, and
  // resting flush on the edge.
  const float hidden = screenBottom + kTrayHeight / 2, shown = screenBottom - kTrayHeight / 2;
  auto tray = eng::newImage(ov.group.get(), "images/ui/stickeroverlay.png", screenWidth, kTrayHeight);
  tray->x = screenMiddleX;
  tray->y = hidden;
  tray->name = "stickerTray";
  ov.tray = tray;

  // Multiples of the slot spacing from the screen's middle, so -2 lies 500 to the left. The
  // shuffle keeps the sprite, which comes first in the items, from having a fixed place.
  std::vector<int> slots = {-2, -1, 0, 1, 2};
  shuffle(slots);
  std::vector<std::pair<std::string, bool>> items;
  if (offer.sprite) items.emplace_back(*offer.sprite, true);
  for (const auto& p : offer.pictures) items.emplace_back(p, false);
  // Five places at most; items beyond that are not shown.
  for (size_t k = 0; k < items.size() && k < slots.size(); ++k) {
    auto obj = makeSticker(ov.group.get(), items[k].first, items[k].second, &ov.scope);
    if (!obj) continue;  // a sprite without its sheet leaves its place empty
    obj->x = screenMiddleX + kSlotSpacing * float(slots[k]);
    obj->y = hidden;
    obj->field("picked") = false;
    obj->name = "offeredSticker";
    eng::Weak<DisplayObject> weak = obj;
    Overlay* self = &ov;
    obj->onTouch([self, weak](const eng::TouchEvent& e) { return offerTouch(self, weak, e); }, &ov.scope);
    obj->field("riseTween") = double(slideY(obj, shown, kRiseDelay, eng::Ease::OutQuad, &ov.scope));
    ov.offered.push_back(obj);
  }
  tray->field("riseTween") = double(slideY(tray, shown, kRiseDelay, eng::Ease::OutQuad, &ov.scope));
}

}  // namespace

void pickSticker() {
  dropStale();
  Module& m = module();
  if (m.open && m.open->kind != Kind::Book) return;
  if (m.open) closeBook();  // a reward never opens under the book

  auto ov = std::make_unique<Overlay>();
  // Remembered for the overlay's lifetime, so later reads and writes concern the learner it was
  // opened for even if the current profile changes.
  ov->uid = core::profile::currentId;
  ov->group = eng::newGroup(nullptr);
  ov->group->name = "stickerReward";
  const int unlocked = kit::unlockedBackgrounds(ov->uid);
  const kit::RewardStep step = kit::rewardStep(unlocked, kit::levelUpsSinceBackground(ov->uid));
  ov->kind = step.kind == kit::RewardKind::Background ? Kind::BackgroundReward : Kind::StickerReward;
  // Taken before the move, which leaves `ov` empty.
  Overlay& o = *ov;
  m.open = std::move(ov);
  if (o.kind == Kind::BackgroundReward)
    backgroundReward(o, unlocked);
  else
    stickerReward(o, step.step);
}

void showStickers() {
  dropStale();
  Module& m = module();
  if (m.open) return;  // the book is open already, or a reward shows

  auto ov = std::make_unique<Overlay>();
  ov->kind = Kind::Book;
  ov->uid = core::profile::currentId;
  ov->group = eng::newGroup(nullptr);
  ov->group->name = "stickerBook";
  Overlay& o = *ov;
  m.open = std::move(ov);

  playSound("pop");
  o.entry = core::BackEntry([](const eng::TouchEvent& e) {
    // Closes on release only, but every phase is reported as handled.
    if (e.phase == eng::Phase::Ended) closeBook();
    return true;
  });
  layBackground(o);

  auto close = eng::newImage(o.group.get(), "images/exit.png", 90, 90);
  close->x = screenLeft + 75;
  close->y = screenTop + 75;
  close->name = "stickerBookClose";
  close->onTouch(
      [](const eng::TouchEvent& e) {
        if (e.phase == eng::Phase::Ended) closeBook();
        return true;
      },
      &o.scope);

  layoutStickers(o, true);
  // Counts drawn stickers only, so a book whose rows are all undrawable shows the hint too.
  if (m.stickers.empty()) {
    sayWords({"stickers/playgamestoget"}, &o.scope);
    auto hint = eng::newImage(o.group.get(), "images/ui/playgamestoget.png", 986.67f, 63.33f);
    hint->x = screenMiddleX;
    hint->y = screenMiddleY;
    hint->name = "stickerHint";
  }
  // The stickers were inserted after the button and would otherwise cover it.
  close->toFront();
}

const std::vector<eng::Ref<eng::DisplayObject>>& stickerBook() {
  // Callers get a reference to the live list, which closing empties, so one that closes the book
  // while looping needs its own copy.
  dropStale();
  return module().stickers;
}

bool rewardShowing() {
  dropStale();
  return module().open && module().open->kind != Kind::Book;
}

bool stickerBookOpen() {
  dropStale();
  return module().open && module().open->kind == Kind::Book;
}

}  // namespace zarn
