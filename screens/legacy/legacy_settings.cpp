/*
 * Draws two full-screen panels: a grid of nine picture buttons, and a table of stored counters
 * with a reset. Each grid button hands its key to press, which carries out the action and then
 * plays the pop; the progress key opens the table without closing the grid. Switches and counters
 * live in the file handler's store and not in the panels, so the table shows what was stored when
 * it was built, and its reset closes it instead of redrawing.
 */
#include "screens/legacy/legacy_settings.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "core/build_settings.h"
#include "core/file_handler.h"
#include "core/screen_metrics.h"
#include "core/stats.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/display/image.h"
#include "engine/widgets/image_button.h"
#include "kit/text.h"
#include "kit/toast.h"
#include "screens/credits/credits.h"
#include "screens/overlay_parts.h"
#include "screens/parents/parents_view.h"

namespace zarn {

namespace {

eng::Device& device() { return eng::Engine::current().device(); }

// o must be the overlay that owns g: the button keeps a plain pointer to it and lives in its
// group.
eng::Ref<eng::ImageButton> closeButton(eng::Group& g, screens::Overlay* o) {
  eng::ButtonOpts b;
  b.image = "images/exit.png";
  b.w = b.h = 90;
  b.pressedW = b.pressedH = 88;
  b.onRelease = [o](const eng::TouchEvent&) {
    screens::playSound("pop");
    o->close();
  };
  return eng::newImageButton(&g, b, screenLeft + 75, screenTop + 75);
}

// A stored switch that reads true by default: flips it and says which way.
void flipSwitch(const std::string& key, const std::string& what) {
  // A key never stored reads true, so the first flip of stickersOn stores false and shows "Sticker
  // Rewards Off". A stored value that is not a boolean counts as off, and the flip makes it true.
  core::Value v = core::fileHandler::getValue(key, true);
  const bool on = v.isBool() && v.asBool();
  core::fileHandler::setValue(key, !on);
  showToast(what + (on ? " Off" : " On"));
}

int counter(const std::string& key) { return core::fileHandler::getInt(key, 0, 0, INT_MAX); }

}  // namespace

// Rounds to tenths of a percent: 2 right and 1 wrong give floor(666.67 + 0.5) / 10 = 66.7. The
// early return keeps 0 and 0 away from the division, and long long holds the sum of two full int
// counters.
std::string percentCorrect(long long right, long long wrong) {
  if (right <= 0 && wrong <= 0) return "0%";
  const double share = std::floor(1000.0 * double(right) / double(right + wrong) + 0.5) / 10.0;
  char buf[32];
  // A whole share drops its decimal: 1 and 1 give "50%", and 9999 right with 1 wrong round up to
  // "100%".
  if (share == std::floor(share)) std::snprintf(buf, sizeof buf, "%.0f%%", share);
  else std::snprintf(buf, sizeof buf, "%.1f%%", share);
  return buf;
}

void parentsMenu() {
  if (eng::Engine::currentOrNull()) screens::Overlay::make<ParentsMenu>();
}

void showProgress() {
  if (eng::Engine::currentOrNull()) screens::Overlay::make<ProgressTable>();
}

// ---- The settings grid ---------------------------------------------------------------------------

ParentsMenu::ParentsMenu() : Overlay("parentsMenu") {
  eng::Group& g = group();
  backdropPicture("images/bg/wood.jpg")->name = "parentsMenuBackdrop";
  closeButton(g, this)->name = "parentsMenuClose";
  struct Place {
    const char* key;
    int dx, dy;
  };
  // dx and dy count grid steps of 250 from the middle of the screen, with the whole grid raised by
  // 10: stars, at (1, 1), stands 250 right and 240 below. The key also names the button's picture,
  // its label picture and its branch in press, so a new entry needs all three.
  for (const Place& p : {Place{"mail", -1, -1}, Place{"rate", 0, -1}, Place{"progress", 1, -1},
                         Place{"facebook", -1, 0}, Place{"music", 0, 0}, Place{"stickers", 1, 0},
                         Place{"credits", -1, 1}, Place{"privacy", 0, 1}, Place{"stars", 1, 1}}) {
    const std::string key = p.key;
    const float x = screenMiddleX + 250.f * float(p.dx), y = screenMiddleY + 250.f * float(p.dy) - 10;
    eng::ButtonOpts o;
    o.image = "images/parents/" + key + ".png";
    o.w = o.h = 115;
    o.pressedW = o.pressedH = 110;
    o.onRelease = [this, key](const eng::TouchEvent&) { press(key); };
    auto b = eng::newImageButton(&g, o, x, y);
    b->name = "parentsMenu_" + key;
    auto label = eng::newImage(&g, "images/parents/" + key + "_txt.png", 151, 56);
    label->name = "parentsMenu_" + key + "_label";
    label->x = x;
    label->y = y + 96;
  }
}

void ParentsMenu::press(const std::string& key) {
  if (closed()) return;
  if (key == "mail") {
    if (disableExternalLinking)
      device().alert("Not Available",
                     "This edition of the app doesn't allow external linking. Please email us manually at " +
                         supportMail + " with any questions!",
                     {"Close"}, {});
    else
      sendEmail();
  } else if (key == "rate" || key == "facebook" || key == "privacy") {
    // The credits' handlers, reached without opening the credits.
    if (key == "privacy" && disableExternalLinking)
      device().alert("Not Available",
                     "This edition of the app does not allow external links, so please visit " +
                         withoutScheme(privacyLink) +
                         " to view our Privacy Policy.",
                     {"Close"}, {});
    else
      creditsLink(key == "facebook" ? "fb" : key);
  } else if (key == "progress") {
    showProgress();
  } else if (key == "music") {
    screens::toggleMusic();
  } else if (key == "stickers") {
    flipSwitch("stickersOn", "Sticker Rewards");
  } else if (key == "stars") {
    flipSwitch("starsOn", "Star Ratings");
  } else if (key == "credits") {
    showCredits();
  } else {
    // An unknown key leaves before the pop, so the sound follows recognised keys only.
    return;
  }
  screens::playSound("pop");
}

// ---- The progress table --------------------------------------------------------------------------

const std::vector<std::string>& ProgressTable::gameIds() { return core::lessonIds(); }

ProgressTable::ProgressTable() : Overlay("showProgress") {
  eng::Group& g = group();
  backdropPicture("images/bg/wood.jpg")->name = "progressBackdrop";
  backdropRect({0, 0, 0, 1}, 0.5f, bg_sizes.splash_w / 1.5f, bg_sizes.splash_h / 1.5f, false)->name = "progressDim";
  closeButton(g, this)->name = "progressClose";

  using screens::overlay::addLabel;
  const bool ipad = engine().device().model() == "iPad";
  const float headSize = ipad ? 31 : 28;
  // Three columns across the middle of the screen: title, times opened, % correct.
  const float titleX = screenMiddleX - 250, openedX = screenMiddleX + 90, correctX = screenMiddleX + 300;
  addLabel(g, "Progress", 48, 1, screenMiddleX, screenTop + 60)->name = "progressHeading";
  const float headY = screenTop + 130;
  addLabel(g, "Times Opened", headSize, 1, openedX, headY)->name = "progressOpenedHeading";
  addLabel(g, "% Correct", headSize, 1, correctX, headY)->name = "progressCorrectHeading";

  const auto& ids = gameIds();
  // The rows share what lies between the headings and the reset button.
  const float firstY = headY + (ipad ? 48 : 42), lastY = screenBottom - 70;
  // n rows have n - 1 gaps, and the max keeps a single row from dividing by 0. With a 768-high
  // screen off the iPad 526 units remain: 18 rows stand 526 / 17 = 30.9 apart, while 10 rows stop
  // at the cap of 34.
  const float step = std::min(34.f, (lastY - firstY) / float(std::max<size_t>(ids.size() - 1, 1)));
  for (size_t i = 0; i < ids.size(); ++i) {
    const std::string& id = ids[i];
    const float y = firstY + step * float(i);
    auto t = screens::overlay::addLabelLeft(g, core::lessonTitles().at(id), 24, 1, titleX - 150, y);
    t->name = "progressTitle_" + id;
    addLabel(g, std::to_string(counter(id + "_played")), 24, 1, openedX, y)->name = "progressOpened_" + id;
    addLabel(g, percentCorrect(counter(id + "_correct"), counter(id + "_wrong")), 24, 1, correctX, y)->name =
        "progressCorrect_" + id;
  }

  eng::ButtonOpts o;
  o.image = "images/ui/reset.png";
  o.w = 120;
  o.h = 55.2f;
  o.pressedW = 117.6f;
  o.pressedH = 52.8f;
  o.onRelease = [this](const eng::TouchEvent&) {
    // Alert buttons count from 1, so index 1 is Yes. No, or an alert that ends without a click,
    // leaves the counters alone.
    device().alert("Reset Progress", "Reset all progress?", {"Yes", "No"}, [this](eng::AlertResult r) {
      if (r.clicked && r.index == 1) resetCounters();
    });
  };
  // Half the button's size plus 2 keeps its edges 2 units inside the corner.
  auto reset = eng::newImageButton(&g, o, screenRight - 2 - 60, screenBottom - 2 - 27.6f);
  reset->name = "progressReset";
}

// The alert's answer can come after the table has closed; then nothing is written.
void ProgressTable::resetCounters() {
  if (closed()) return;
  for (const auto& id : gameIds())
    for (const char* what : {"_played", "_correct", "_wrong"}) core::fileHandler::setValue(id + what, 0);
  close();
}

}  // namespace zarn
