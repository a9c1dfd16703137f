#pragma once
// The parents' area: the PIN gate, the parents' view (a page of buttons to the report, the Lesson
// Builder, the learner screens, help, the set-PIN pad, the music switch and the credits) and the
// help page. Each page is an overlay over the main menu, on the back stack while open.
#include <functional>
#include <string>

#include "screens/overlay.h"

namespace screens {

// Where the parents' view leads to screens of other parts of the app; each does nothing while empty.
struct ParentsHooks {
  std::function<void()> showReport;   // "progress": the Progress Report
  std::function<void()> manageUsers;  // "manage": Manage Users
  std::function<void()> switchUser;   // "switch": Switch Users
};
ParentsHooks& parentsHooks();

// The PIN gate: with no PIN set the parents' view opens at once (the callback is not used then);
// otherwise the entry pad, whose right PIN runs the callback, or without one opens the view.
void showParentsViewPIN(std::function<void()> callback = {});
// The parents' view (nothing while one is open).
void showParentsView();
// The help page.
void showHelpPage();

class ParentsView : public Overlay {
 public:
  ParentsView();
  // A released button, by its `what`: "progress", "lesson", "manage", "switch", "help", "pin",
  // "music" or "about".
  void act(const std::string& what);

  struct ButtonPlace {
    const char* what;
    const char* picture;  // under images/parents/
    const char* label;
    float x, y;  // from the middle of the screen
  };
  static const std::vector<ButtonPlace>& largeButtons();
  static const std::vector<ButtonPlace>& smallButtons();

 private:
  void addButton(const ButtonPlace& b, float size, float pressed, float fontSize, float secondGap);
  void onClosed() override;
};

class HelpPage : public Overlay {
 public:
  HelpPage();
  void mail();

 private:
  void onClosed() override;
};

// The music switch: off (channel 1 at 0, `mute` stored true, "Music Off") when channel 1 plays
// above 0, otherwise on at 0.65 ("Music On").
void toggleMusic();

}  // namespace screens
