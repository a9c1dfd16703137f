// The learner screens over the running app: the Manage Users grid, the Edit and Add forms (name
// field, avatar strip, switches, Save, Reset Rewards, Delete User), Switch Users, and what each
// leaves in the key files, data.db, the menu and the back stack.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

#include "core/core.h"
#include "core/hooks.h"
#include "core/profile.h"
#include "core/screen_metrics.h"
#include "core/stats.h"
#include "engine/display/stage.h"
#include "engine/display/text.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/text_field.h"
#include "kit/text.h"
#include "screens/learners/learner_screens.h"
#include "tests/fixtures/core/build_settings.h"
#include "tests/screens/menu_fixture.h"

namespace {

using menutest::Menu;
using screens::LearnerForm;
namespace pf = core::profile;

// A fixed day for the seeded stats rows, so what the tests count does not depend on the clock.
constexpr const char* kToday = "2026-06-01";

// Names slots 2 and 3 and leaves 4 to 6 empty; slot 1 is not written here, and the grid test finds
// it as "Student". Slot 3 carries the extra values that Reset Rewards and Delete User act on. Slot
// 2 gets a stats row and a sticker of its own, so a test can tell when clearing slot 3 reaches a
// neighbour.
void seedLearners(core::Services& s) {
  s.store().setValue("profile_name_2", "Bo");
  s.store().setValue("profile_avatar_2", 30);
  s.store().setValue("profile_name_3", "Cy");
  s.store().setValue("profile_avatar_3", 5);
  s.store().setValue("exp_3", 37);
  s.store().setValue("addsub_max_3", 20);
  // These three differ from what a reset leaves behind: 6 becomes 1, 4 becomes 1 and 9 becomes 4.
  // Seeding a value equal to its reset value would make the reset checks pass without a reset.
  s.store().setValue("bg_unlock_idx_3", 6);
  s.store().setValue("bg_selected_3", 4);
  s.store().setValue("bg_exp_3", 9);
  core::StatsDb& db = s.stats();
  db.init(3, "addsub", kToday, 4, 30, 2);
  db.init(2, "addsub", kToday, 4, 8, 2);
  core::StickerObject st{"images/stickers/leaf", 100, 200, std::nullopt};
  db.newSticker(3, st, 1);
  db.newSticker(2, st, 1);
}

// StyledText keeps its string in its face, so it is tried before plain Text; other objects, such
// as images, fall through to describe(). A null object gives "<missing>", so a failed comparison
// names the cause instead of crashing.
std::string textOf(const eng::DisplayObject* o) {
  if (!o) return "<missing>";
  if (auto* s = dynamic_cast<const zarn::StyledText*>(o)) return s->face() ? s->face()->text() : "";
  if (auto* t = dynamic_cast<const eng::Text*>(o)) return t->text();
  return o->describe();
}

// Depth-first search for an exact, whole-string match. Visibility and alpha are not looked at, so
// a hidden text counts as shown too.
bool shows(const eng::DisplayObject* o, const std::string& text) {
  if (auto* t = dynamic_cast<const eng::Text*>(o); t && t->text() == text) return true;
  if (auto* g = dynamic_cast<const eng::Group*>(o))
    for (const auto& c : g->children())
      if (shows(c.get(), text)) return true;
  return false;
}

class LearnerTest : public ::testing::Test {
 protected:
  // Static because it runs in the constructor's initializer list, before m exists.
  static menutest::MenuOpts opts() {
    menutest::MenuOpts o;
    o.seed = seedLearners;
    return o;
  }
  // The flag is a global that outlives a test. It is cleared after m is built, so a later true
  // comes from the test's own steps and not from building the menu.
  LearnerTest() : m(opts()) { needStarUpdate = false; }
  // Runs even when an ASSERT ends a test early with screens still open. The form is closed before
  // the grid it was opened from, in up to three rounds. The body runs before m is destroyed, so
  // the engine is still there for the last frame.
  ~LearnerTest() override {
    for (int k = 0; k < 3; ++k) {
      if (auto* f = screens::openLearnerForm()) f->close();
      if (auto* g = screens::openManageUsers()) g->close();
      if (auto* s = screens::openSwitchUsers()) s->close();
    }
    m.h().frames(1);
    // The history is shared by all tests in the process; an entry left here would upset the size
    // checks of the next test.
    core::clearBackHistory();
  }
  core::KeyStore& store() { return m.services().store(); }
  core::StatsDb& db() { return m.services().stats(); }
  std::string key(const std::string& k) { return store().getValue(k, "<none>").text(); }
  std::string text(const std::string& name) { return textOf(m.obj(name)); }
  // Searches the whole stage, so a toast still up from an earlier step matches as well. Tests that
  // loop therefore advance 2500 before the next round.
  bool toast(const std::string& t) { return shows(&m.engine().stage(), t); }
  // The table name is joined into the SQL because SQLite binds values, not identifiers; callers
  // pass literals. If prepare fails, s stays null, the step returns no row and the result is -1,
  // so a wrong table name cannot pass for zero rows.
  int64_t rows(const char* table, int uid) {
    sqlite3_stmt* s = nullptr;
    const std::string sql = std::string("SELECT COUNT(*) FROM ") + table + " WHERE uid = ?";
    sqlite3_prepare_v2(db().handle(), sql.c_str(), -1, &s, nullptr);
    sqlite3_bind_int(s, 1, uid);
    int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return n;
  }
  // Manage Users, then the form of slot id through a tap on its card, with its field shown.
  LearnerForm* openForm(int id) {
    screens::profile::manage();
    m.h().frames(1);
    m.tapObj("slot_" + std::to_string(id));
    // The name field appears a little after the form: at 50 it is still absent, as
    // ClosingBeforeTheFieldShowsLeavesNoField checks. Without this wait nameField() would not be
    // ready for the callers.
    m.h().advance(200);
    return screens::openLearnerForm();
  }
  // Needs an open form whose field is already shown. It does not clear the field, so a test that
  // wants an exact name on a named slot calls setText("") first. The field is left in editing,
  // which means a following save() also covers saving with the keyboard up.
  void type(const std::string& s) {
    auto* f = screens::openLearnerForm()->nameField();
    f->beginEditing();
    f->typeText(s);
  }
  Menu m;
};

TEST_F(LearnerTest, TheGridShowsEverySlotWhereItBelongs) {
  screens::profile::manage();
  m.h().frames(1);
  EXPECT_EQ(text("manageUsersTitle"), "Manage Users");
  // col and row count steps from the middle of the screen, 340 across and 164 down, with the whole
  // grid lowered by 30. Slot 6 at (1, 1) is thus expected 340 right of and 194 below the middle,
  // and slot 2 at (0, -1) 134 above it.
  struct Slot {
    int id;
    float col, row;
    const char* name;
    const char* avatar;
  };
  for (const Slot& c : {Slot{1, -1, -1, "Student", "images/core/avatar/28.png"},
                        Slot{2, 0, -1, "Bo", "images/core/avatar/30.png"},
                        Slot{3, 1, -1, "Cy", "images/core/avatar/5.png"},
                        Slot{4, -1, 1, "Add User", "images/core/avatar/tbd.png"},
                        Slot{6, 1, 1, "Add User", "images/core/avatar/tbd.png"}}) {
    const std::string tag = "slot_" + std::to_string(c.id);
    auto* card = m.obj(tag);
    ASSERT_NE(card, nullptr) << tag;
    EXPECT_NEAR(card->x, screenMiddleX + 340 * c.col, 1e-3) << tag;
    EXPECT_NEAR(card->y, screenMiddleY + 164 * c.row + 30, 1e-3) << tag;
    EXPECT_NEAR(card->alpha, 0.5f, 1e-6);
    EXPECT_EQ(text(tag + "_name"), c.name);
    EXPECT_NEAR(m.obj(tag + "_name")->y, card->y + 100, 1e-3);
    EXPECT_EQ(m.obj(tag + "_avatar")->describe(), c.avatar);
    EXPECT_NEAR(m.obj(tag + "_avatar")->y, card->y - 24, 1e-3);
  }
  // Reading the slots stored the defaults of the empty ones.
  EXPECT_EQ(key("profile_name_5"), "NA_TBD");
  EXPECT_EQ(key("profile_setting2_5"), "true");
  // The grid puts one entry on the back stack; a form opened from it makes two.
  EXPECT_EQ(core::backHistory().size(), 1u);
}

// The stored name decides the mode: a named slot opens as Edit with its own data, an empty one as
// Add with a blank field. Cancel takes the form's entry off the back stack and leaves the grid's.
TEST_F(LearnerTest, TapsOpenEditForNamedSlotsAndAddForEmptyOnes) {
  LearnerForm* f = openForm(2);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->mode(), LearnerForm::Mode::Edit);
  EXPECT_EQ(f->nameField()->text(), "Bo");
  EXPECT_EQ(f->working().avatar, 30);
  for (const char* b : {"formSave", "formCancel", "formReset", "formDelete"}) EXPECT_NE(m.obj(b), nullptr) << b;
  EXPECT_EQ(core::backHistory().size(), 2u);
  m.tapObj("formCancel");
  EXPECT_TRUE(f->closed());
  EXPECT_EQ(core::backHistory().size(), 1u);

  m.h().frames(1);
  m.tapObj("slot_5");
  m.h().advance(200);
  f = screens::openLearnerForm();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->mode(), LearnerForm::Mode::Add);
  EXPECT_EQ(f->nameField()->text(), "");
  // An empty slot shows the tbd picture in the grid, yet its form starts from avatar 1, a real
  // choice that Save can store.
  EXPECT_EQ(f->working().avatar, 1);
  EXPECT_EQ(m.obj("formReset"), nullptr);
  EXPECT_NEAR(m.obj("formSave")->x, screenMiddleX - 164, 1e-3);
  EXPECT_NEAR(m.obj("setting1")->y, screenMiddleY + 80 + 40, 1e-3);
}

TEST_F(LearnerTest, TheNameFieldCutsTo13BytesAndKeepsWholeLetters) {
  struct Typed {
    std::string typed, kept;
  };
  // The limit is 13 bytes, not letters. "Zo" and six two-byte letters make 14 bytes; the sixth
  // letter would need bytes 13 and 14, so it is dropped whole and 12 bytes stay. The line break
  // and the four-byte emoji are left out while the letters after them are still taken.
  const std::vector<Typed> cases = {
      {"Abcdefghijklmnopqrst", "Abcdefghijklm"},  // 20 letters
      {"ab\ncd", "abcd"},
      {"Zo\xC3\xAB", "Zo\xC3\xAB"},  // any letter the font draws
      {"Zo\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB", "Zo\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB"},  // 13 bytes, whole letters
      {"Emoji\xF0\x9F\x98\x80!", "Emoji!"},
      {"'); DROP TABLE stats;--", "'); DROP TABL"},
  };
  for (const Typed& c : cases) {
    LearnerForm* f = openForm(2);
    ASSERT_NE(f, nullptr);
    // The slot still holds the name saved by the previous case, so the field must be emptied
    // first.
    f->nameField()->setText("");
    // Typed one character at a time, as a keyboard does.
    f->nameField()->beginEditing();
    for (size_t i = 0; i < c.typed.size();) {
      // Bytes of the form 10xxxxxx continue a UTF-8 letter and are taken along with its first
      // byte: C3 AB gives n = 2, the emoji n = 4. Splitting by single bytes would hand the field
      // broken letters.
      size_t n = 1;
      while (i + n < c.typed.size() && (static_cast<unsigned char>(c.typed[i + n]) & 0xC0) == 0x80) ++n;
      f->nameField()->typeText(c.typed.substr(i, n));
      i += n;
    }
    EXPECT_EQ(f->nameField()->text(), c.kept) << c.typed;
    f->save();
    EXPECT_TRUE(f->closed());
    EXPECT_EQ(key("profile_name_2"), c.kept);
    EXPECT_EQ(text("slot_2_name"), c.kept);  // the grid shows it at once
    // openForm opens the grid anew for the next case, so this one is closed first.
    screens::openManageUsers()->close();
    m.h().frames(1);
  }
  EXPECT_EQ(rows("stats", 2), 1);  // the name never reached a statement
}

TEST_F(LearnerTest, OnlyTheIosKeyboardIsAscii) {
  // A copy taken before the setting changes, so the last line can put the old build back for the
  // tests that follow.
  const std::string saved = deviceBuild;
  buildtest::set(&core::BuildSettings::deviceBuild, "ios");
  LearnerForm* f = openForm(2);
  ASSERT_NE(f, nullptr);
  f->nameField()->setText("");
  f->nameField()->beginEditing();
  f->nameField()->typeText("Zo");
  // Sent on its own, so its refusal leaves the "Zo" already typed. With the fixture's usual build
  // the same letter is kept, as the 13-byte test shows.
  f->nameField()->typeText("\xC3\xAB");
  EXPECT_EQ(f->nameField()->text(), "Zo");
  f->close();
  buildtest::set(&core::BuildSettings::deviceBuild, saved);
}

// NA_TBD is what an empty slot stores as its name, so a learner saved under it would read as an
// empty slot. A refused Save stores nothing, and closing the form afterwards leaves "Bo" in both
// the key file and the grid.
TEST_F(LearnerTest, InvalidNamesAreRefusedAndTheFormStays) {
  for (const char* bad : {"null", "nil", "NA_TBD", ""}) {
    LearnerForm* f = openForm(2);
    f->nameField()->setText("");
    type(bad);
    f->save();
    EXPECT_FALSE(f->closed()) << bad;
    EXPECT_TRUE(toast("Invalid Name")) << bad;
    EXPECT_EQ(key("profile_name_2"), "Bo");
    f->close();
    EXPECT_EQ(text("slot_2_name"), "Bo");
    screens::openManageUsers()->close();
    m.h().advance(2500);  // the toast goes
  }
}

TEST_F(LearnerTest, TheInvalidNameToastLeavesSaveAndCancelClear) {
  LearnerForm* f = openForm(2);
  f->nameField()->setText("");
  f->save();
  m.h().advance(400);  // risen
  eng::DisplayObject* shown = nullptr;
  // Looks at the stage's direct children and keeps the object itself, since its bounds are needed
  // and shows() gives just a yes or no.
  for (const auto& c : m.engine().stage().children())
    if (auto* t = dynamic_cast<zarn::StyledText*>(c.get()); t && t->face()->text() == "Invalid Name") shown = t;
  ASSERT_NE(shown, nullptr);
  const auto t = shown->bounds();
  for (const char* b : {"formSave", "formCancel"}) {
    const auto bb = m.obj(b)->bounds();
    // y grows downwards. The toast is clear of a button when it starts at or below the button's
    // lower edge, or lies wholly to its left or right; lying above the button does not pass.
    EXPECT_TRUE(t.yMin >= bb.yMax || t.xMax <= bb.xMin || t.xMin >= bb.xMax) << b;
  }
  EXPECT_LE(t.yMax, screenBottom);
  f->close();
}

// Slot 1 is the current learner, so Save must also refresh the current profile, the menu's name
// and avatar, and ask for new stars. The second half saves slot 2 and expects the menu to stay as
// it was.
TEST_F(LearnerTest, SavingTheCurrentLearnerChangesTheMenuAtOnce) {
  LearnerForm* f = openForm(1);
  f->chooseAvatar(7);
  // Switches are numbered from 1 here, while working().settings counts from 0. Flipping 2 turns
  // setting2 off, and the check on setting1 shows that its neighbour stayed on.
  f->flipSwitch(2);
  f->nameField()->setText("");
  type("Ann");
  f->save();
  ASSERT_TRUE(f->closed());
  EXPECT_EQ(key("profile_name_1"), "Ann");
  EXPECT_EQ(key("profile_avatar_1"), "7");
  EXPECT_EQ(key("profile_setting2_1"), "false");
  EXPECT_EQ(key("profile_setting1_1"), "true");
  EXPECT_EQ(pf::currentName, "Ann");
  EXPECT_EQ(pf::currentAvatar, 7);
  EXPECT_EQ(text("learnerName"), "Ann");
  EXPECT_EQ(static_cast<eng::ImageButton*>(m.obj("avatar"))->describe(), "images/core/avatar/7.png");
  EXPECT_TRUE(needStarUpdate);
  EXPECT_EQ(m.obj("slot_1_avatar")->describe(), "images/core/avatar/7.png");

  // Another learner: the menu stays.
  m.h().frames(1);
  m.tapObj("slot_2");
  m.h().advance(200);
  f = screens::openLearnerForm();
  f->chooseAvatar(9);
  f->save();
  EXPECT_EQ(key("profile_avatar_2"), "9");
  EXPECT_EQ(text("learnerName"), "Ann");
  EXPECT_EQ(static_cast<eng::ImageButton*>(m.obj("avatar"))->describe(), "images/core/avatar/7.png");
}

// Slot 4 is not the current learner, so the star flag must keep the false given by the fixture's
// constructor.
TEST_F(LearnerTest, AddStoresTheNewLearnerWithoutAskingForStars) {
  LearnerForm* f = openForm(4);
  ASSERT_EQ(f->mode(), LearnerForm::Mode::Add);
  type("Dee");
  f->chooseAvatar(34);
  f->flipSwitch(3);
  f->save();
  ASSERT_TRUE(f->closed());
  EXPECT_EQ(key("profile_name_4"), "Dee");
  EXPECT_EQ(key("profile_avatar_4"), "34");
  EXPECT_EQ(key("profile_setting3_4"), "false");
  EXPECT_FALSE(needStarUpdate);
  EXPECT_EQ(text("slot_4_name"), "Dee");
}

TEST_F(LearnerTest, TheAvatarStripScrollsToAFarCheckMarkAndATapMovesIt) {
  LearnerForm* f = openForm(2);  // avatar 30 lies far to the right
  auto* check = m.obj("avatarCheck");
  // The mark sits 39 left of the avatar's centre (-65 + 26) and at y 111 (72 + 65 - 26). This x
  // belongs to the strip's content and does not change with scrolling.
  EXPECT_NEAR(check->x, LearnerForm::avatarX(30) - 65 + 26, 1e-3);
  EXPECT_NEAR(check->y, 72 + 65 - 26, 1e-3);
  m.h().advance(900);
  // Maps the mark's own origin through the scrolled strip: once the scroll has run, avatar 30
  // stands in the middle of the screen.
  EXPECT_NEAR(check->toContent({0, 0}).x, screenMiddleX, 1.0);
  // A sideways drag on an avatar scrolls the strip and chooses nothing.
  eng::Vec2 p = m.at("avatar_30");
  m.h().drag(1, p, {p.x - 150, p.y}, 6);
  EXPECT_EQ(f->working().avatar, 30);
  // Lets the strip come to rest after the drag. The position of avatar 29 is read afterwards,
  // because one read earlier would no longer be under the finger.
  m.h().advance(2000);
  p = m.at("avatar_29");
  m.h().tap(p.x, p.y);
  EXPECT_EQ(f->working().avatar, 29);
  EXPECT_NEAR(check->x, LearnerForm::avatarX(29) - 39, 1e-3);
  EXPECT_EQ(key("profile_avatar_2"), "30");  // nothing stored before Save
}

TEST_F(LearnerTest, ACheckBoxFlipsOnATouchThatEndsOnIt) {
  LearnerForm* f = openForm(2);
  m.tapObj("setting1");
  EXPECT_FALSE(f->working().settings[0]);
  EXPECT_EQ(m.obj("setting1")->describe(), "off");
  m.tapObj("setting1");
  EXPECT_TRUE(f->working().settings[0]);
  // A touch that leaves the box before it ends changes nothing.
  const eng::Vec2 p = m.at("setting2");
  m.h().drag(1, p, {p.x + 120, p.y}, 3);
  EXPECT_TRUE(f->working().settings[1]);
  EXPECT_EQ(key("profile_setting1_2"), "true");
}

// The shield lies over the buttons but under the name field, so the field stays within reach while
// a touch elsewhere ends editing. That touch is used up by the shield and does not also press
// Save.
TEST_F(LearnerTest, TheKeyboardShieldComesWithEditingAndATouchOnItHidesTheKeyboard) {
  LearnerForm* f = openForm(2);
  EXPECT_FALSE(f->shieldUp());
  m.tapObj("nameField");
  ASSERT_TRUE(f->nameField()->editing());
  ASSERT_TRUE(f->shieldUp());
  EXPECT_EQ(m.h().topmostAt(screenMiddleX, screenMiddleY + 270), m.obj("keyboardShield"));  // over Save
  EXPECT_EQ(m.h().topmostAt(screenMiddleX, screenMiddleY - 270), m.obj("nameField"));
  m.h().tap(screenMiddleX, screenMiddleY + 270);
  EXPECT_FALSE(f->nameField()->editing());
  EXPECT_FALSE(f->shieldUp());
  EXPECT_FALSE(f->closed());  // the tap did not reach Save
  EXPECT_EQ(key("profile_name_2"), "Bo");
  // Return ends editing as well.
  m.tapObj("nameField");
  f->nameField()->typeText("x");
  EXPECT_TRUE(m.h().key("return"));
  EXPECT_FALSE(f->shieldUp());
  EXPECT_EQ(eng::TextField::focused(), nullptr);
}

TEST_F(LearnerTest, ClosingBeforeTheFieldShowsLeavesNoField) {
  screens::profile::manage();
  m.h().frames(1);
  m.tapObj("slot_2");
  m.h().advance(50);
  EXPECT_EQ(m.obj("nameField"), nullptr);
  EXPECT_TRUE(m.h().key("back"));
  // Long enough for the delayed showing of the field to have come due; it must not build a field
  // for a form that has already closed.
  m.h().advance(500);
  EXPECT_EQ(m.obj("nameField"), nullptr);
  EXPECT_EQ(eng::TextField::focused(), nullptr);
  EXPECT_EQ(screens::openLearnerForm(), nullptr);
  EXPECT_NE(screens::openManageUsers(), nullptr);
  EXPECT_EQ(core::backHistory().size(), 1u);
  // The first Back closed the form on top, and this second one closes the grid beneath it.
  EXPECT_TRUE(m.h().key("back"));
  m.h().frames(1);
  EXPECT_EQ(screens::openManageUsers(), nullptr);
  EXPECT_TRUE(core::backHistory().empty());
}

TEST_F(LearnerTest, TheBackKeyWhileTypingClosesTheFormAndGivesUpTheKeyboard) {
  LearnerForm* f = openForm(2);
  type("Zed");
  // A single Back closes the form even during typing, dropping the typed text; it does not merely
  // end the editing.
  EXPECT_TRUE(m.h().key("back"));
  EXPECT_TRUE(f->closed());
  EXPECT_EQ(eng::TextField::focused(), nullptr);
  EXPECT_EQ(key("profile_name_2"), "Bo");
  EXPECT_EQ(m.obj("keyboardShield"), nullptr);
}

TEST_F(LearnerTest, ResetRewardsAsksAndKeepsAnswersAndStars) {
  struct Case {
    std::vector<int> answers;
    bool reset;
  };
  // Answers count from 1 in the order of the buttons: 2 is No, 1 is Yes, and an empty list gives
  // no answer, which must act like No. The Yes case has to stay last, since it wipes the seeded
  // rewards and sets needStarUpdate, and the other cases expect both untouched.
  for (const Case& c : {Case{{2}, false}, Case{{}, false}, Case{{1}, true}}) {
    LearnerForm* f = openForm(3);
    m.h().device().alertAnswers = c.answers;
    // The device keeps adding to this list, so it is emptied to let the count below cover this
    // case alone.
    m.h().device().alerts.clear();
    f->resetRewards();
    ASSERT_EQ(m.h().device().alerts.size(), 1u);
    EXPECT_EQ(m.h().device().alerts[0].title, "Reset Rewards?");
    EXPECT_EQ(m.h().device().alerts[0].message, "Clear All Stickers/Rewards?");
    EXPECT_EQ(m.h().device().alerts[0].buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(f->closed(), c.reset);
    EXPECT_EQ(toast("Rewards Reset"), c.reset);
    EXPECT_EQ(needStarUpdate, c.reset);
    EXPECT_EQ(rows("stickers", 3), c.reset ? 0 : 1);
    EXPECT_EQ(key("bg_unlock_idx_3"), c.reset ? "1" : "6");
    EXPECT_EQ(key("bg_selected_3"), c.reset ? "1" : "4");
    EXPECT_EQ(key("bg_exp_3"), c.reset ? "4" : "9");
    // Answers live in stats and survive the reset, and so does the sticker of learner 2: the
    // clearing is limited to stickers and backgrounds of one uid.
    EXPECT_EQ(rows("stats", 3), 1);
    EXPECT_EQ(rows("stickers", 2), 1);
    if (!f->closed()) f->close();
    screens::openManageUsers()->close();
    m.h().advance(2500);
  }
  EXPECT_EQ(key("stickers_3"), "");
}

TEST_F(LearnerTest, DeleteUserEmptiesAnotherSlotButNeverTheCurrentOne) {
  LearnerForm* f = openForm(1);
  // For the current learner the refusal comes before any question: a toast appears, no alert is
  // raised and the form stays open.
  f->deleteUser();
  EXPECT_TRUE(toast("Can't delete current user."));
  EXPECT_TRUE(m.h().device().alerts.empty());
  EXPECT_FALSE(f->closed());
  f->close();
  screens::openManageUsers()->close();
  m.h().advance(2500);

  f = openForm(3);
  m.h().device().alertAnswers = {2};
  f->deleteUser();
  EXPECT_FALSE(f->closed());
  EXPECT_EQ(key("profile_name_3"), "Cy");
  m.h().device().alertAnswers = {1};
  f->deleteUser();
  ASSERT_TRUE(f->closed());
  // Both questions are recorded, the one answered No and the one answered Yes, so the accepted one
  // is at index 1.
  ASSERT_EQ(m.h().device().alerts.size(), 2u);
  EXPECT_EQ(m.h().device().alerts[1].title, "Delete User");
  EXPECT_EQ(m.h().device().alerts[1].message, "Delete All User Info and Progress?");
  EXPECT_EQ(key("profile_name_3"), "NA_TBD");
  EXPECT_EQ(key("profile_avatar_3"), "1");
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(key("profile_setting" + std::to_string(k) + "_3"), "true");
  EXPECT_EQ(key("bg_unlock_idx_3"), "1");
  EXPECT_EQ(rows("stats", 3), 0);
  EXPECT_EQ(rows("stickers", 3), 0);
  EXPECT_EQ(rows("stats", 2), 1);
  // Delete empties the name, avatar, switches, rewards and database rows, but leaves points and
  // game options in the key file. Whoever is added to the slot next starts with these 37 points.
  EXPECT_EQ(key("exp_3"), "37");  // points and options stay with the slot
  EXPECT_EQ(key("addsub_max_3"), "20");
  EXPECT_EQ(text("slot_3_name"), "Add User");
  // A learner added there later finds the slot's points.
  m.tapObj("slot_3");
  m.h().advance(200);
  ASSERT_EQ(screens::openLearnerForm()->mode(), LearnerForm::Mode::Add);
  type("Eve");
  screens::openLearnerForm()->save();
  EXPECT_EQ(key("profile_name_3"), "Eve");
  EXPECT_EQ(key("exp_3"), "37");
}

TEST_F(LearnerTest, AFailedWriteSaysSoAndKeepsTheFormOpen) {
  LearnerForm* f = openForm(2);
  type("Newname");
  // From here until the fault is lifted the store's writes fail. Save and Reset Rewards must both
  // notice, keep the form open and claim no success.
  store().setWriteFault(core::WriteFault{0, false});
  f->save();
  EXPECT_FALSE(f->closed());
  EXPECT_TRUE(toast("Could not save, please try again"));
  m.h().device().alertAnswers = {1};
  f->resetRewards();
  EXPECT_FALSE(f->closed());
  EXPECT_FALSE(toast("Rewards Reset"));
  store().setWriteFault(std::nullopt);
  // The form kept the typed name through the failure, so the same form can be saved again without
  // retyping.
  f->save();
  EXPECT_TRUE(f->closed());
}

TEST_F(LearnerTest, SwitchUsersLaysOutTheNamedLearnersAndSwitches) {
  EXPECT_EQ(screens::SwitchUsers::layout(5).size(), 5u);
  // layout() works in column and row steps around the middle. The fourth of five stands half a
  // column to the left, and four learners already need a first row above the middle. The three
  // seeded ones fit in a single row, hence the plain +30 for switch_2 below.
  EXPECT_NEAR(screens::SwitchUsers::layout(5)[3].x, -0.5f, 1e-6);
  EXPECT_NEAR(screens::SwitchUsers::layout(4)[0].y, -1, 1e-6);

  screens::profile::switchUsers();
  m.h().frames(1);
  auto* s = screens::openSwitchUsers();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(text("switchUsersTitle"), "Switch Users");
  EXPECT_EQ(s->shown(), (std::vector<int>{1, 2, 3}));
  EXPECT_NEAR(m.obj("switch_1")->x, screenMiddleX - 340, 1e-3);
  EXPECT_NEAR(m.obj("switch_3")->x, screenMiddleX + 340, 1e-3);
  EXPECT_NEAR(m.obj("switch_2")->y, screenMiddleY + 30, 1e-3);
  auto* mark = m.obj("switchCheck");
  ASSERT_NE(mark, nullptr);
  // The mark belongs to the current learner, slot 1: 340 + 120 - 24 = 436 left of the middle, and
  // 133 - 24 - 30 = 79 above it.
  EXPECT_NEAR(mark->x, screenMiddleX - 340 - 120 + 24, 1e-3);
  EXPECT_NEAR(mark->y, screenMiddleY + 30 - 133 + 24, 1e-3);

  // Switching needs no Save: the tap stores the last user, reloads the current profile into the
  // menu, asks for stars and closes the screen.
  m.tapObj("switch_3");
  EXPECT_TRUE(s->closed());
  EXPECT_EQ(pf::currentId, 3);
  EXPECT_EQ(key("profile_last_user"), "3");
  EXPECT_EQ(pf::currentName, "Cy");
  EXPECT_EQ(text("learnerName"), "Cy");
  EXPECT_EQ(static_cast<eng::ImageButton*>(m.obj("avatar"))->describe(), "images/core/avatar/5.png");
  EXPECT_TRUE(needStarUpdate);
  EXPECT_TRUE(core::backHistory().empty());
}

// Uses a bare Menu without the seed, so slot 1 is the one named learner. Tapping the learner who
// is already current changes nothing and must not ask for new stars.
TEST(LearnerSwitchAlone, OneNamedLearnerStandsInTheMiddleAndATapOnlyCloses) {
  Menu m;
  needStarUpdate = false;
  screens::profile::switchUsers();
  m.h().frames(1);
  auto* s = screens::openSwitchUsers();
  ASSERT_EQ(s->shown(), (std::vector<int>{1}));
  EXPECT_NEAR(m.obj("switch_1")->x, screenMiddleX, 1e-3);
  EXPECT_NEAR(m.obj("switch_1")->y, screenMiddleY + 30, 1e-3);
  EXPECT_NE(m.obj("switchCheck"), nullptr);
  m.tapObj("switch_1");
  EXPECT_TRUE(s->closed());
  EXPECT_EQ(pf::currentId, 1);
  EXPECT_FALSE(needStarUpdate);
  // There is no fixture destructor here, so the shared back history is cleared by hand.
  m.h().frames(1);
  core::clearBackHistory();
}

}  // namespace
