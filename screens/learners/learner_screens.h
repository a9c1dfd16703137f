#pragma once
// The grown-ups' screens for the six learner slots: Manage Users (the grid of slots), the Edit
// and Add forms of one slot, and Switch Users. Each is an overlay on the stage with its own
// back-stack entry; closing it twice pops nothing else.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/profile.h"
#include "engine/anim/scope.h"
#include "engine/core/types.h"
#include "screens/learners/overlay_parts.h"

namespace eng {
class Engine;
class Group;
class Image;
class ImageButton;
class Rect;
class ScrollView;
class TextField;
}  // namespace eng

namespace screens {

// The Edit form of a named slot, or the Add form of an empty one. Nothing is stored before Save.
class LearnerForm {
 public:
  enum class Mode { Edit, Add };
  LearnerForm(Mode mode, int id, const core::profile::LearnerSlot& slot);
  ~LearnerForm();
  LearnerForm(const LearnerForm&) = delete;
  LearnerForm& operator=(const LearnerForm&) = delete;

  void save();
  void resetRewards();
  void deleteUser();
  // Cancel, the back key, and the end of Save, Reset Rewards and Delete User.
  void close();
  // Touching avatar k (1 to 34): the check mark moves to it and it becomes the choice.
  void chooseAvatar(int k);
  void flipSwitch(int which);  // 1 to 3

  bool closed() const { return closed_; }
  Mode mode() const { return mode_; }
  int id() const { return id_; }
  // The working copy: name field text, avatar under the check mark, the three switches.
  const core::profile::LearnerSlot& working() const { return working_; }
  // The name field, once shown (150 ms after the form opens).
  eng::TextField* nameField() const { return field_.get(); }
  bool shieldUp() const;
  eng::ScrollView& avatarStrip() { return *strip_; }
  eng::Group& group() { return *group_; }
  eng::Engine* engine() const { return engine_; }

  static float avatarX(int k) { return 200.f * float(k); }

 private:
  void showField();
  void onNameInput(int kind, const std::string& text);
  void placeCheck(bool scroll);
  // A native alert; `onYes` runs only when its first button was clicked.
  void ask(const std::string& title, const std::string& message, std::function<void()> onYes);
  void doResetRewards();
  void doDeleteUser();

  eng::Engine* engine_ = nullptr;
  Mode mode_;
  int id_;
  core::profile::LearnerSlot working_;
  eng::Scope scope_;
  eng::Ref<eng::Group> group_;
  eng::Ref<eng::TextField> field_;
  eng::Ref<eng::Rect> shield_;
  eng::Ref<eng::ScrollView> strip_;
  eng::Ref<eng::Image> check_;
  std::array<eng::Ref<overlay::CheckBox>, 3> boxes_{};
  core::BackEntry entry_;
  bool closed_ = false;
};

class ManageUsers {
 public:
  ManageUsers();  // builds the overlay and pushes its close handler
  ~ManageUsers();
  ManageUsers(const ManageUsers&) = delete;
  ManageUsers& operator=(const ManageUsers&) = delete;

  // (Re)draws the grid of slot cards from the slots as stored now.
  void buildProfiles();
  // Opens the Edit (named slot) or Add (empty slot) form of slot id, from the slots last read.
  void open(int id);
  void open(int id, LearnerForm::Mode mode);
  void close();

  bool closed() const { return closed_; }
  const std::array<core::profile::LearnerSlot, 6>& slots() const { return slots_; }
  eng::Group& group() { return *group_; }
  eng::Engine* engine() const { return engine_; }
  // Where slot id's card stands on the screen.
  static eng::Vec2 cardAt(int id);

 private:
  eng::Engine* engine_ = nullptr;
  eng::Scope scope_;
  eng::Ref<eng::Group> group_, grid_;
  std::array<core::profile::LearnerSlot, 6> slots_{};
  core::BackEntry entry_;
  bool closed_ = false;
};

class SwitchUsers {
 public:
  SwitchUsers();
  ~SwitchUsers();
  SwitchUsers(const SwitchUsers&) = delete;
  SwitchUsers& operator=(const SwitchUsers&) = delete;

  // A tapped card: another learner becomes current; any card then closes the screen.
  void choose(int id);
  void close();

  bool closed() const { return closed_; }
  // The slot ids shown, in slot order, and where their cards stand.
  const std::vector<int>& shown() const { return ids_; }
  std::vector<eng::Vec2> cardPlaces() const;
  eng::Group& group() { return *group_; }
  eng::Engine* engine() const { return engine_; }

  // (column, row) of the cards for n named learners.
  static std::vector<eng::Vec2> layout(int n);

 private:
  eng::Engine* engine_ = nullptr;
  eng::Scope scope_;
  eng::Ref<eng::Group> group_;
  std::vector<int> ids_;
  core::BackEntry entry_;
  bool closed_ = false;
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
