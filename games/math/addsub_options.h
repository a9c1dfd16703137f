#pragma once
// The options overlay of Add & Subtract: the largest number of the tasks (5 to 25) and three
// switches ("3 Digit", "Dice", "Operators"), stored per learner. It lies on top of the game's view
// while the round below goes on; its backdrop swallows every touch. Nothing is stored before Save.
//
// Keys: a prefix followed directly by the learner's id ("addsub_max3", "addsub_type23").
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/display/display_object.h"
#include "engine/widgets/image_button.h"

namespace eng {
class Rect;
}

namespace pellux::games {

inline constexpr int kAddSubMinNumber = 5;
inline constexpr int kAddSubMaxNumber = 25;
// A learner with no stored choice starts at 5: two numbers make at most 10, what two hands can
// count, and three numbers at most 15 counters, few enough to count one by one at four.
inline constexpr int kAddSubDefaultMax = 5;

// "addsub_max" + id.
std::string addsubMaxKey(int learnerId);
// "addsub_type" + k + id, k = 1 (three numbers), 2 (dice), 3 (operators).
std::string addsubTypeKey(int k, int learnerId);

// The current learner's largest number: a stored whole number clamped to 5..25; the default when
// the key holds no number (the file is left as it is).
int addsubStoredMax();
// The learner's switch k: on unless it reads "false".
bool addsubSwitchOn(int k);
// The learner's switch k reads exactly true (the hard rounds ask for this).
bool addsubSwitchReadsTrue(int k);

// The largest-number button's next value: up by one below 25, else back to 5.
int addsubNextMax(int shown);

class AddSubOptions : public std::enable_shared_from_this<AddSubOptions> {
 public:
  // What Save hands to the game at once (its largest number).
  using SetMax = std::function<void(int)>;

  // Opens over `view` (inserted on top of it) with the current learner's stored values.
  static std::shared_ptr<AddSubOptions> open(eng::Group& view, SetMax setMax);

  bool isOpen() const { return open_; }
  // The five labels: the largest number and the three switches ("On" / "Off").
  int shownMax() const { return max_; }
  bool switchShown(int k) const { return on_.at(size_t(k - 1)); }

  // The buttons' actions, as their releases call them.
  void tapMax();
  void tapSwitch(int k);
  void save();
  void cancel();

  const eng::Ref<eng::Group>& group() const { return group_; }
  const eng::Ref<eng::ImageButton>& maxButton() const { return maxButton_; }
  const eng::Ref<eng::ImageButton>& switchButton(int k) const { return switches_.at(size_t(k - 1)); }
  const eng::Ref<eng::ImageButton>& saveButton() const { return save_; }
  const eng::Ref<eng::ImageButton>& cancelButton() const { return cancel_; }

  AddSubOptions(SetMax setMax);  // use open()

 private:
  void build(eng::Group& view);
  void close();

  SetMax setMax_;
  bool open_ = false;
  int max_ = kAddSubDefaultMax;
  std::array<bool, 3> on_{true, true, true};
  eng::Ref<eng::Group> group_;
  eng::Ref<eng::Rect> backdrop_;
  eng::Ref<eng::ImageButton> maxButton_, save_, cancel_;
  std::array<eng::Ref<eng::ImageButton>, 3> switches_;
};

}  // namespace pellux::games
