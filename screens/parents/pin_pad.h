#pragma once
// The four-digit pads of the parents' area: the entry pad of the PIN gate, the set-PIN pad, and
// the pad where a new PIN is typed a second time; then the confirmation with Cancel and Set.
// Every pad shows a mark per typed digit, never the digit.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/timers.h"
#include "screens/overlay.h"

namespace eng {
class ImageButton;
class Text;
}  // namespace eng

namespace screens {

class PinPad : public Overlay {
 public:
  enum class Mode { Entry, Set, Confirm };

  // Entry: `onOpen` runs after a right PIN (none: the parents' view opens). Confirm: `first` is the
  // PIN typed on the set pad.
  PinPad(Mode mode, std::function<void()> onOpen = {}, std::string first = {});
  ~PinPad() override;

  // A digit key's release; ignored after the fourth digit.
  void press(int digit);
  // The "Clear PIN" button of the set pad (shown only while a PIN is set).
  void clearPin();

  Mode mode() const { return mode_; }
  int typed() const { return int(digits_.size()); }
  // What the four slots show.
  std::vector<std::string> slots() const;

  static constexpr const char* kMark = "*";
  static constexpr const char* kDash = "-";

 private:
  void finish();
  void build();

  Mode mode_;
  std::function<void()> onOpen_;
  std::string first_;
  std::string digits_;
  std::vector<eng::Ref<eng::Text>> slots_;
  std::vector<int> backdropTouches_;
};

// The last step: "Set this PIN?" with the warning lines, Cancel and Set. Swallows touches.
class PinConfirmation : public Overlay {
 public:
  explicit PinConfirmation(std::string digits);
  ~PinConfirmation() override;
  void set();
  void cancel() { close(); }

 private:
  std::string digits_;
};

// Opens the entry pad of the PIN gate (nothing while a pad is open).
void showEntryPad(std::function<void()> onOpen);
// Opens the set-PIN pad (nothing while a pad is open).
void showSetPinPad();

}  // namespace screens
