#pragma once
// The grown-ups' screens for the six learner slots: Manage Users (the grid of slots), the Edit
// and Add forms of one slot, and Switch Users. Each is an overlay on the stage with its own
// back-stack entry; closing it twice pops nothing else.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/profile.h"
#include "engine/core/types.h"
#include "screens/learners/learner_parts.h"
#include "screens/overlay.h"

namespace eng {
class Image;
class Rect;
class ScrollView;
class TextField;
}  // namespace eng

namespace screens {

// The Edit form of a named slot, or the Add form of an empty one. Nothing is stored before Save.
class LearnerForm : public Overlay {
 public:
  enum class Mode { Edit, Add };
  LearnerForm(Mode mode, int id, const core::profile::LearnerSlot& slot);
  ~LearnerForm() override;

  void save();
  void resetRewards();
  void deleteUser();
  // Cancel, the back key, and the end of Save, Reset Rewards and Delete User: close().
  // Touching avatar k (1 to 34): the check mark moves to it and it becomes the choice.
  void chooseAvatar(int k);
  void flipSwitch(int which);  // 1 to 3

  Mode mode() const { return mode_; }
  int id() const { return id_; }
  // The working copy: name field text, avatar under the check mark, the three switches.
  const core::profile::LearnerSlot& working() const { return working_; }
  // The name field, once shown (150 ms after the form opens).
  eng::TextField* nameField() const { return field_.get(); }
  bool shieldUp() const;
  eng::ScrollView& avatarStrip() { return *strip_; }

  static float avatarX(int k) { return 200.f * float(k); }

 private:
  void showField();
  void onNameInput(int kind, const std::string& text);
  void placeCheck(bool scroll);
  void invalidName();
  // A native alert; `onYes` runs only when its first button was clicked.
  void ask(const std::string& title, const std::string& message, std::function<void()> onYes);
  void doResetRewards();
  void doDeleteUser();
  void onClosed() override;

  Mode mode_;
  int id_;
  core::profile::LearnerSlot working_;
  eng::Ref<eng::TextField> field_;
  eng::Ref<eng::Rect> shield_;
  eng::Ref<eng::ScrollView> strip_;
  eng::Ref<eng::Image> check_;
  std::array<eng::Ref<CheckBox>, 3> boxes_{};
};

class ManageUsers : public Overlay {
 public:
  ManageUsers();  // builds the overlay and pushes its close handler

  // (Re)draws the grid of slot cards from the slots as stored now.
  void buildProfiles();
  // Opens the Edit (named slot) or Add (empty slot) form of slot id, from the slots last read.
  void open(int id);
  void open(int id, LearnerForm::Mode mode);

  const std::array<core::profile::LearnerSlot, 6>& slots() const { return slots_; }
  // Where slot id's card stands on the screen.
  static eng::Vec2 cardAt(int id);

 private:
  void onClosed() override;
  eng::Ref<eng::Group> grid_;
  std::array<core::profile::LearnerSlot, 6> slots_{};
};

class SwitchUsers : public Overlay {
 public:
  SwitchUsers();

  // A tapped card: another learner becomes current; any card then closes the screen.
  void choose(int id);

  // The slot ids shown, in slot order, and where their cards stand.
  const std::vector<int>& shown() const { return ids_; }
  std::vector<eng::Vec2> cardPlaces() const;

  // (column, row) of the cards for n named learners.
  static std::vector<eng::Vec2> layout(int n);

 private:
  void onClosed() override;
  std::vector<int> ids_;
};

// The open overlays of the running engine, or null.
ManageUsers* openManageUsers();
LearnerForm* openLearnerForm();
SwitchUsers* openSwitchUsers();

// The learner module's screens, for the parents' view.
namespace profile {
void manage();         // opens Manage Users
void buildProfiles();  // redraws the open grid
void edit(int id);     // the Edit form of slot id (over Manage Users)
void add(int id);      // the Add form of slot id
void switchUsers();    // opens Switch Users
}  // namespace profile

}  // namespace screens
