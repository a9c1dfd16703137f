/*
 * Runs the grid of learner slots, the form that edits or adds one, and the overlay that switches
 * learners. The grid reads the store into slots_ and passes one slot to the form, which works on
 * its own copy until save() writes it; resetting and deleting ask a question first. When the form
 * closes, for whatever reason, the grid is read and built again if it is open. The store may be
 * absent: slots then read as empty, a write ends in the failure toast, and the switch overlay
 * shows no cards.
 */
#include "screens/learners/learner_screens.h"

#include "core/build_settings.h"
#include "core/file_handler.h"
#include "core/hooks.h"
#include "core/screen_metrics.h"
#include "core/stats.h"
#include "engine/anim/timers.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/display/text.h"
#include "engine/input/input.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/text_field.h"
#include "kit/text.h"
#include "kit/toast.h"
#include "screens/overlay_parts.h"

namespace screens {

namespace {

using namespace overlay;
namespace pf = core::profile;

constexpr const char* kCouldNotSave = "Could not save, please try again";

core::KeyStore* store() { return core::fileHandler::installed(); }

}  // namespace

// ---- Manage Users --------------------------------------------------------------------------------

ManageUsers::ManageUsers() : Overlay("manageUsers") {
  backdropPicture()->name = "manageUsersBackdrop";
  exitPicture()->name = "manageUsersExit";
  addLabel(group(), "Manage Users", 56, 4, screenMiddleX, screenTop + 60)->name = "manageUsersTitle";
  buildProfiles();
  pushBackEntry();
}

eng::Vec2 ManageUsers::cardAt(int id) {
  // Columns and rows are steps from the middle: slot 4 has column -1 and row 1, so it stands 340
  // left and 164 + 30 = 194 below. The id is checked before it indexes the tables.
  static const int cols[6] = {-1, 0, 1, -1, 0, 1};
  static const int rows[6] = {-1, -1, -1, 1, 1, 1};
  if (!pf::validId(id)) return {screenMiddleX, screenMiddleY};
  return {screenMiddleX + 340.f * float(cols[id - 1]), screenMiddleY + 164.f * float(rows[id - 1]) + 30};
}

// Reads the slots afresh and replaces the whole grid, so it can be run after any change to the
// store. slots_ must be filled here, because open() takes the name and the form's starting values
// from it, not from the store.
void ManageUsers::buildProfiles() {
  if (closed()) return;
  if (grid_) grid_->removeSelf();
  grid_ = eng::newGroup(&group());
  grid_->name = "manageUsersGrid";
  for (int id = 1; id <= pf::kSlotCount; ++id) {
    pf::LearnerSlot& s = slots_[size_t(id - 1)];
    s = store() ? pf::readSlot(*store(), id) : pf::LearnerSlot{pf::kEmptySlotName};
    const eng::Vec2 p = cardAt(id);
    LearnerCard c = addLearnerCard(*grid_, s, p.x, p.y, [this, id] {
      playClick();
      open(id);
    });
    const std::string tag = "slot_" + std::to_string(id);
    c.button->name = tag;
    c.avatar->name = tag + "_avatar";
    c.name->name = tag + "_name";
  }
}

void ManageUsers::open(int id) {
  if (!pf::validId(id)) return;
  open(id, pf::isNamed(slots_[size_t(id - 1)].name) ? LearnerForm::Mode::Edit : LearnerForm::Mode::Add);
}

// The one-argument call picks the mode by the slot's name; callers of this one choose it
// themselves. An open form blocks a second, so a quick double tap opens just one.
void ManageUsers::open(int id, LearnerForm::Mode mode) {
  if (closed() || !pf::validId(id) || openLearnerForm()) return;
  make<LearnerForm>(mode, id, slots_[size_t(id - 1)]);
}

void ManageUsers::onClosed() { playClick(); }

// ---- The Edit and Add forms ---------------------------------------------------------------------

LearnerForm::LearnerForm(Mode mode, int id, const pf::LearnerSlot& slot)
    : Overlay(mode == Mode::Edit ? "editUser" : "addUser"), mode_(mode), id_(id), working_(slot) {
  // An added learner starts with an empty name instead of the placeholder; the avatar and switches
  // come from the slot as read.
  if (mode_ == Mode::Add) working_.name.clear();
  if (working_.avatar < 1 || working_.avatar > pf::maxAvatar) working_.avatar = 1;
  eng::Group& g = group();
  backdropPicture()->name = "formBackdrop";

  const float mx = screenMiddleX, my = screenMiddleY;
  addLabel(g, "Name: ", 36, 3, mx, my - 334);
  auto frame = eng::newRoundedRect(&g, mx, my - 270, 300 + 24, 64 + 6, 12);
  frame->setFillColor(eng::Color{1, 1, 1, 1});
  frame->strokeWidth = 2;
  frame->setStrokeColor(eng::Color{0, 0, 0, 1});
  frame->name = "nameFrame";
  // The field comes a moment after the form, and never once the form has gone.
  engine().timers().after(150, [this](const eng::TimerEvent&) { showField(); }, scope());

  const float avatarLabelY = my - 176;
  addLabel(g, "Avatar: ", 36, 3, mx, avatarLabelY);
  overlay::StripOpts so;
  so.top = avatarLabelY + 32;
  so.height = 144;
  so.background = eng::Color{1, 1, 1, 0.5f};
  strip_ = addStrip(g, so);
  strip_->name = "avatarStrip";
  for (int k = 1; k <= pf::maxAvatar; ++k) {
    eng::ButtonOpts b;
    b.image = avatarPicture(k);
    b.w = b.h = 130;
    b.onRelease = [this, k](const eng::TouchEvent&) { chooseAvatar(k); };
    eng::newImageButton(&strip_->content(), b, avatarX(k), 72)->name = "avatar_" + std::to_string(k);
  }
  // The 35 is one past the 34 avatars and is written out, while the loop follows pf::maxAvatar; a
  // change of that count must reach this line too.
  eng::newText(&strip_->content(), "", avatarX(35), 72, "", 24)->name = "avatarEnd";
  check_ = eng::newImage(&strip_->content(), "images/core/avatar/check.png", 60, 60);
  check_->name = "avatarCheck";
  // Needs strip_ and check_, both set just above. Scrolling is wanted only here, since an avatar
  // tapped later is already in view.
  placeCheck(true);

  const float captionY = my + (mode_ == Mode::Edit ? 90.f : 80.f);
  static const char* const kCaptions[3] = {"May Earn Rewards", "View Stars", "May Change Avatar"};
  for (int k = 0; k < 3; ++k) {
    const float x = mx + 340.f * float(k - 1);
    addLabel(g, kCaptions[k], 28, 2, x, captionY);
    // A flip changes only the working copy; nothing is stored until save(), so Cancel drops it.
    boxes_[size_t(k)] = makeCheckBox(g, working_.settings[size_t(k)], x, captionY + 40, [this, k](bool on) {
      working_.settings[size_t(k)] = on;
    });
    boxes_[size_t(k)]->name = "setting" + std::to_string(k + 1);
  }

  const float by = my + 270;
  auto cancel = [this] { close(); };
  // The call needs this->, because inside its own initializer the name save means the lambda being
  // declared.
  auto save = [this] { this->save(); };
  if (mode_ == Mode::Edit) {
    const ButtonSize blue{216, 102.6f, 212.4f, 100.8f, 32}, red{216, 102.6f, 212.4f, 100.8f, 28};
    addButton(g, false, "Save", blue, mx - 420, by, save)->name = "formSave";
    addButton(g, false, "Cancel", blue, mx - 140, by, cancel)->name = "formCancel";
    addButton(g, true, "Reset Rewards", red, mx + 140, by, [this] { resetRewards(); })->name = "formReset";
    addButton(g, true, "Delete User", red, mx + 420, by, [this] { deleteUser(); })->name = "formDelete";
  } else {
    const ButtonSize big{240, 114, 236, 112, 42};
    addButton(g, false, "Save", big, mx - 164, by, save)->name = "formSave";
    addButton(g, false, "Cancel", big, mx + 164, by, cancel)->name = "formCancel";
  }
  pushBackEntry();
}

LearnerForm::~LearnerForm() = default;

bool LearnerForm::shieldUp() const { return shield_ && !shield_->removed(); }

void LearnerForm::showField() {
  if (closed() || field_) return;
  // Only the iOS keyboard is ASCII; elsewhere any letter the font can draw ("Zoë").
  field_ = eng::newTextField(&group(), screenMiddleX, screenMiddleY - 270, 300, 64, deviceBuild == "ios");
  field_->name = "nameField";
  field_->setText(working_.name);
  field_->onInput([this](const eng::UserInput& u) { onNameInput(u.kind, u.text); });
}

void LearnerForm::onNameInput(int kind, const std::string& text) {
  if (closed()) return;
  switch (kind) {
    case eng::UserInput::Began:
      // While typing, a sheet larger than the screen lies over the form, so a touch outside the
      // field closes the keyboard and does not also press a button such as Delete User.
      if (!shieldUp()) {
        shield_ = eng::newRect(&group(), screenMiddleX, screenMiddleY, screenWidth + 200, screenHeight + 200);
        shield_->name = "keyboardShield";
        shield_->setFillColor(eng::Color{1, 1, 1, 1});
        shield_->alpha = 0.01f;
        shield_->onTouch([](const eng::TouchEvent& e) {
          if (e.phase == eng::Phase::Began) eng::TextField::hideKeyboard();
          return true;
        }, scope());
        // The field stays above the shield, as a native field floats above everything.
        field_->toFront();
      }
      break;
    case eng::UserInput::Editing: {
      // The field is rewritten only if the name was cut, and working_ takes the cut form, so the
      // two agree.
      std::string cut = pf::cutName(text);
      if (cut != text) field_->setText(cut);
      working_.name = cut;
      break;
    }
    case eng::UserInput::Ended:
    case eng::UserInput::Submitted:
      if (kind == eng::UserInput::Submitted) eng::TextField::hideKeyboard();
      if (shield_) shield_->removeSelf();
      shield_.reset();
      break;
  }
}

void LearnerForm::placeCheck(bool scroll) {
  const float x = avatarX(working_.avatar) - 65 + 26;
  check_->x = x;
  check_->y = 72 + 65 - 26;
  if (scroll && x > screenWidth - 100) strip_->scrollTo(x - screenWidth / 2, std::nullopt, 800);
}

void LearnerForm::chooseAvatar(int k) {
  if (closed() || k < 1 || k > pf::maxAvatar) return;
  working_.avatar = k;
  placeCheck(false);
  playClick();
}

void LearnerForm::flipSwitch(int which) {
  if (closed() || which < 1 || which > 3) return;
  auto& box = *boxes_[size_t(which - 1)];
  playClick();
  // set() does not call the box's callback, so working_ has to be updated on the next line.
  box.set(!box.isOn);
  working_.settings[size_t(which - 1)] = box.isOn;
}

void LearnerForm::invalidName() {
  // Smaller and lower than a usual toast, so that it stays below Save and Cancel.
  constexpr float kSize = 48, kLift = 36;
  zarn::showToast("Invalid Name", kSize, 1750, kLift);
}

void LearnerForm::save() {
  if (closed()) return;
  // The field's own text wins over the last reported edit, and is cut again below before it is
  // checked. In the first 150 ms there is no field yet, and working_.name stands.
  if (field_) working_.name = field_->text();
  const std::string name = pf::cutName(working_.name);
  if (!pf::isValidName(name)) {
    invalidName();
    return;
  }
  pf::LearnerSlot slot = working_;
  slot.name = name;
  // Without a store this counts as a failed write. Any result but Saved leaves the form open with
  // its entries, so the user can try again.
  pf::SaveResult r = store() ? pf::saveSlot(*store(), id_, slot, mode_ == Mode::Edit) : pf::SaveResult::WriteFailed;
  if (r == pf::SaveResult::InvalidName) {
    invalidName();
    return;
  }
  if (r != pf::SaveResult::Saved) {
    zarn::showToast(kCouldNotSave);
    return;
  }
  if (mode_ == Mode::Edit) needStarUpdate = true;
  close();
}

void LearnerForm::ask(const std::string& title, const std::string& message, std::function<void()> onYes) {
  // The answer may come later (through the input queue): it acts only while the form is open.
  auto alive = scope()->token();
  engine().device().alert(title, message, {"Yes", "No"}, [this, alive, onYes](eng::AlertResult a) {
    // The order matters: closed() reads this form, so the token must first show that the form
    // still exists.
    if (alive.expired() || closed()) return;
    // Buttons count from 1, so 1 is Yes; No, or a dialog dismissed without a click, does nothing.
    if (a.clicked && a.index == 1) onYes();
  });
}

void LearnerForm::resetRewards() {
  if (closed()) return;
  ask("Reset Rewards?", "Clear All Stickers/Rewards?", [this] { doResetRewards(); });
}

void LearnerForm::doResetRewards() {
  core::StatsDb* db = core::stats::installed();
  // Both the store and the statistics database are needed; with either absent the reset counts as
  // failed and the form stays open.
  const pf::ResetResult r = store() && db ? pf::resetRewards(*store(), *db, id_) : pf::ResetResult::Failed;
  if (r != pf::ResetResult::Done) {
    zarn::showToast(kCouldNotSave);
    return;
  }
  needStarUpdate = true;
  zarn::showToast("Rewards Reset");
  // Closing here drops unsaved changes to the name, avatar and switches.
  close();
}

void LearnerForm::deleteUser() {
  if (closed()) return;
  if (id_ == pf::currentId) {
    zarn::showToast("Can't delete current user.");
    return;
  }
  ask("Delete User", "Delete All User Info and Progress?", [this] { doDeleteUser(); });
}

void LearnerForm::doDeleteUser() {
  core::StatsDb* db = core::stats::installed();
  const pf::DeleteResult r = store() && db ? pf::deleteUser(*store(), *db, id_) : pf::DeleteResult::Failed;
  // The refusal is handled here as well, since the current learner could have changed between the
  // question and the answer.
  if (r == pf::DeleteResult::RefusedCurrent) {
    zarn::showToast("Can't delete current user.");
    return;
  }
  if (r != pf::DeleteResult::Deleted) {
    zarn::showToast(kCouldNotSave);
    return;
  }
  close();
}

// The field went with the group and gave up the keyboard.
void LearnerForm::onClosed() {
  playClick();
  // Runs on a cancel too. The grid takes fresh slots from the store, so the next form starts from
  // what was saved.
  if (ManageUsers* m = openManageUsers()) m->buildProfiles();
  eng::TextField::hideKeyboard();
}

// ---- Switch Users -----------------------------------------------------------------------------------

std::vector<eng::Vec2> SwitchUsers::layout(int n) {
  // Places are in steps of column and row. Half steps centre a row of two, so 5 learners stand as
  // three above two. A count outside 1 to 6 gives no places.
  switch (n) {
    case 1: return {{0, 0}};
    case 2: return {{-0.5f, 0}, {0.5f, 0}};
    case 3: return {{-1, 0}, {0, 0}, {1, 0}};
    case 4: return {{-0.5f, -1}, {0.5f, -1}, {-0.5f, 1}, {0.5f, 1}};
    case 5: return {{-1, -1}, {0, -1}, {1, -1}, {-0.5f, 1}, {0.5f, 1}};
    case 6: return {{-1, -1}, {0, -1}, {1, -1}, {-1, 1}, {0, 1}, {1, 1}};
    default: return {};
  }
}

std::vector<eng::Vec2> SwitchUsers::cardPlaces() const {
  std::vector<eng::Vec2> out;
  for (const eng::Vec2& cr : layout(int(ids_.size())))
    out.push_back({screenMiddleX + 340 * cr.x, screenMiddleY + 164 * cr.y + 30});
  return out;
}

SwitchUsers::SwitchUsers() : Overlay("switchUsers") {
  eng::Group& g = group();
  backdropPicture()->name = "switchUsersBackdrop";
  addLabel(g, "Switch Users", 56, 4, screenMiddleX, screenTop + 60)->name = "switchUsersTitle";
  exitPicture()->name = "switchUsersExit";

  std::vector<pf::LearnerSlot> named;
  for (int id = 1; id <= pf::kSlotCount; ++id) {
    pf::LearnerSlot s;
    if (store()) {
      s.name = pf::readName(*store(), id, pf::kEmptySlotName);
      s.avatar = pf::readAvatar(*store(), id, 1);
    } else {
      s.name = pf::kEmptySlotName;
    }
    // Empty slots are passed over, and ids_ and named grow together, so index i means the same
    // learner in both. This must be done before cardPlaces(), which lays out by the size of ids_.
    if (!pf::isNamed(s.name)) continue;
    ids_.push_back(id);
    named.push_back(s);
  }
  const std::vector<eng::Vec2> places = cardPlaces();
  for (size_t i = 0; i < ids_.size(); ++i) {
    const int id = ids_[i];
    // The card carries the slot id, not its place: with slots 2 and 5 in use, the second card
    // chooses 5.
    LearnerCard c = addLearnerCard(g, named[i], places[i].x, places[i].y, [this, id] { choose(id); });
    const std::string tag = "switch_" + std::to_string(id);
    c.button->name = tag;
    c.name->name = tag + "_name";
    if (id == pf::currentId) {
      auto mark = eng::newImage(&g, "images/core/avatar/check.png", 120, 120);
      mark->name = "switchCheck";
      mark->x = places[i].x - kCardW / 2 + 24;
      mark->y = places[i].y - kCardH / 2 + 24;
    }
  }
  pushBackEntry();
}

void SwitchUsers::choose(int id) {
  if (closed()) return;
  if (id != pf::currentId && store()) pf::switchTo(*store(), id);
  close();
}

void SwitchUsers::onClosed() { playClick(); }

// ---- Entry points -------------------------------------------------------------------------------------

ManageUsers* openManageUsers() { return Overlay::find<ManageUsers>(); }
LearnerForm* openLearnerForm() { return Overlay::find<LearnerForm>(); }
SwitchUsers* openSwitchUsers() { return Overlay::find<SwitchUsers>(); }

namespace profile {

void manage() { Overlay::openOnce<ManageUsers>(); }

void buildProfiles() {
  if (ManageUsers* m = openManageUsers()) m->buildProfiles();
}

// Does nothing unless Manage Users is open, since the form takes its slot from that grid.
void edit(int id) {
  if (ManageUsers* m = openManageUsers()) m->open(id, LearnerForm::Mode::Edit);
}

void add(int id) {
  if (ManageUsers* m = openManageUsers()) m->open(id, LearnerForm::Mode::Add);
}

void switchUsers() { Overlay::openOnce<SwitchUsers>(); }

}  // namespace profile

}  // namespace screens
