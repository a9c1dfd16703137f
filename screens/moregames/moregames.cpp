/*
 * Runs a single pull-down panel held in one static state, and the age gate in front of store
 * links. `configure` has to come before `build`, which reads the grids and lays everything out in
 * one group with the panel above the top edge. `toggle` then moves that whole group down by the
 * panel's height and back, while `show` and `hide` act only on a built panel. An app button goes
 * to `press`, which looks up the link and either opens it or hands it to `YearGate`, where four
 * digits decide.
 */
#include "screens/moregames/moregames.h"

#include <ctime>

#include "core/build_settings.h"
#include "core/hooks.h"
#include "core/screen_metrics.h"
#include "engine/anim/scope.h"
#include "engine/anim/tweens.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/device/device.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/input/input.h"
#include "engine/widgets/image_button.h"
#include "kit/colors.h"
#include "kit/text.h"
#include "screens/overlay_parts.h"

namespace moregames {

namespace {

using screens::overlay::kFont;

// `panelH` is the distance the group travels when opened. `sliding` is set by `toggle` and cleared
// when its tween completes. `scope` holds the panel's touch listeners and tweens, so it must
// outlive them and is reset together with the group.
struct State {
  Settings settings;
  bool isBuilt = false;
  bool sliding = false;
  float panelH = 0;
  eng::Ref<eng::Group> group;
  eng::Ref<eng::Image> handleShow;
  eng::Scope scope;
};
State& state() {
  static State s;
  return s;
}

// White text over a black copy 3 units right and down.
void shadowText(eng::Group& g, const std::string& s, float size, float x, float y, const std::string& name) {
  eng::TextOpts o;
  o.text = s;
  o.font = zarn::fontFile(kFont);
  o.size = size;
  // Inserted before the face, so that the face is drawn over it.
  auto back = eng::newText(&g, o);
  back->x = x + 3;
  back->y = y + 3;
  back->setFillColor({0, 0, 0, 1});
  back->name = name + "_shadow";
  auto face = eng::newText(&g, o);
  face->x = x;
  face->y = y;
  face->name = name;
}

// Moves the tab from 50 above the top edge to 50 below it: being 100 high and placed by its
// centre, it goes from just out of sight to fully in view. The target is in the group's
// coordinates, so this holds while the group itself stands at y 0.
void slideTab(float delay) {
  State& st = state();
  if (!st.handleShow) return;
  eng::Tween t;
  t.y = screenTop + 50;
  t.delay = delay;
  t.time = kSlideMs;
  t.ease = eng::Ease::OutQuad;
  t.scope = &st.scope;
  eng::Engine::current().tweens().to(st.handleShow, t);
}

}  // namespace

// A panel already built keeps its buttons and names, but `press` reads the catalogue at the tap,
// so new links apply at once.
void configure(Settings s) { state().settings = std::move(s); }
const Settings& settings() { return state().settings; }

std::string linkFor(const Entry& e, const std::string& build) {
  if (build == "android") return e.android;
  if (build == "kindle") return e.kindle;
  if (build == "ios") return e.ios;
  if (build == "mac") return e.mac;
  return {};
}

std::string captionFor(const std::string& build) {
  if (build == "mac") return "on the Mac App Store!";
  if (build == "ios") return "on the App Store!";
  if (build == "kindle") return "on the Amazon App Store!";
  return "to download!";
}

// Both limits are included: with the defaults, 18 and 100 pass while 17 and 101 do not.
bool ageAccepted(int age, const Settings& s) { return age >= s.minAge && age <= s.maxAge; }

bool isBuilt() { return state().isBuilt; }
eng::Group* group() { return state().group.get(); }
eng::Image* handleShow() { return state().handleShow.get(); }
bool sliding() { return state().sliding; }

// `sliding` is cleared by hand, since a slide dropped halfway may not reach its completion, and a
// lock left set would make `toggle` refuse the next panel.
void reset() {
  State& st = state();
  if (st.group) st.group->removeSelf();
  st.group = nullptr;
  st.handleShow = nullptr;
  st.isBuilt = false;
  st.sliding = false;
  st.scope.reset();
}

// The direction comes from an exact comparison: at y 0 the panel is up and goes to `panelH`, at
// any other y it returns to 0. The lock keeps a second tap from reading a y in the middle of a
// slide. The group is brought to the front so that its siblings do not cover the panel.
bool toggle() {
  State& st = state();
  if (!st.group || st.sliding || !eng::Engine::currentOrNull()) return false;
  screens::playSound("pop");
  st.sliding = true;
  st.group->toFront();
  eng::Tween t;
  t.y = st.group->y == 0 ? st.panelH : 0.f;
  t.time = kSlideMs;
  t.ease = eng::Ease::OutQuad;
  t.scope = &st.scope;
  t.onComplete = [](eng::DisplayObject&) { state().sliding = false; };
  eng::Engine::current().tweens().to(st.group, t);
  return true;
}

void press(const std::string& key) {
  auto it = settings().gameCatalogue.find(key);
  if (it == settings().gameCatalogue.end() || !eng::Engine::currentOrNull()) return;
  const std::string link = linkFor(it->second, deviceBuild);
  // Builds without a store of their own have no link to open.
  if (link.empty()) return;
  // "kindle" is the one build with a link that reaches the else branch, as any other name got an
  // empty link above.
  if (deviceBuild == "ios" || deviceBuild == "mac" || deviceBuild == "android")
    screens::Overlay::make<YearGate>(link);
  else
    eng::Engine::current().device().openUrl(link);
}

void build(eng::Group& parent) {
  reset();
  State& st = state();
  auto g = eng::newGroup(&parent);
  g->name = "moregames";
  st.group = g;
  const float mx = screenMiddleX;

  auto tab = eng::newImage(g.get(), "images/more/show.png", 180, 100);
  tab->name = "moregamesShow";
  tab->x = screenLeft + 140;
  tab->y = screenTop - 50;
  st.handleShow = tab;

  // With a background height of 750, `h` is 600: the panel's centre lies 300 above the screen's
  // top edge and its lower edge exactly on it, so a slide of 600 brings it fully into view.
  const float w = bg_sizes.w / 1.25f, h = bg_sizes.h / 1.25f;
  st.panelH = h;
  const float top = screenTop - h;
  auto panel = eng::newImage(g.get(), "images/bg/wood.jpg", w, h);
  panel->name = "moregamesPanel";
  panel->x = mx;
  panel->y = screenTop - h / 2;
  // Catches touches that land between the buttons, which would otherwise go on to whatever lies
  // behind the panel.
  panel->onTouch(catchTouch, &st.scope);

  auto hideTab = eng::newImage(g.get(), "images/more/hide.png", 180, 80);
  hideTab->name = "moregamesHide";
  hideTab->x = mx;
  hideTab->y = top + 40;

  // A 4:3 screen (1.33) counts as tall, a 16:9 one (1.78) does not. The height is tested first so
  // that a zero never becomes the divisor.
  const bool tall = screenHeight > 0 && screenWidth / screenHeight <= 1.4f;
  shadowText(*g, "Available now " + captionFor(deviceBuild), 28, mx, hideTab->y + 56 + (tall ? 10 : 0),
             "moregamesCaption");

  const auto& list = deviceBuild == "mac" ? settings().macGrid : settings().otherGrid;
  const float middle = top + (tall ? 475 : 434), gap = tall ? 240 : 220;
  // Four columns, filled row by row; keys past the twelfth are ignored and a shorter list leaves
  // places empty. For i = 6 the column is 2 and the row 1, which gives x = mx + 142.5 and y =
  // middle.
  for (size_t i = 0; i < list.size() && i < size_t(kGridSize); ++i) {
    const std::string key = list[i];
    const float x = mx + (float(i % 4) - 1.5f) * 285;
    const float y = middle + (float(i / 4) - 1) * gap;
    eng::ButtonOpts o;
    o.image = "images/more/" + key + ".png";
    o.w = o.h = 146;
    o.pressedW = o.pressedH = 138;
    o.onRelease = [key](const eng::TouchEvent&) { press(key); };
    auto b = eng::newImageButton(g.get(), o, x, y);
    b->name = "moregames_" + key;
    // A key missing from the catalogue still gets its button, with an empty name under it; `press`
    // then does nothing for it.
    auto it = settings().gameCatalogue.find(key);
    shadowText(*g, it == settings().gameCatalogue.end() ? "" : it->second.name, 32, x, y + 90,
               "moregames_" + key + "_name");
  }

  // Both tabs share this listener; it consumes every phase but toggles only when the touch ends.
  auto onTab = [](const eng::TouchEvent& e) {
    if (e.phase == eng::Phase::Ended) toggle();
    return true;
  };
  tab->onTouch(onTab, &st.scope);
  hideTab->onTouch(onTab, &st.scope);

  slideTab(1200);
  st.isBuilt = true;
}

void show() {
  State& st = state();
  if (!st.isBuilt || !st.group) return;
  st.handleShow->y = screenTop - 50;
  st.group->isVisible = true;
  slideTab(1800);
}

// Leaves the group's y alone, so a panel hidden while pulled down is still down after `show`.
void hide() {
  State& st = state();
  if (st.isBuilt && st.group) st.group->isVisible = false;
}

// ---- The year gate ------------------------------------------------------------------------------

YearGate::YearGate(std::string link) : Overlay("yearGate"), link_(std::move(link)) {
  screens::playSound("pop");
  eng::Group& g = group();
  const float mx = screenMiddleX, my = screenMiddleY;
  const eng::Color blue = zarn::textColor("blue");

  // Passes false for `swallow` because the backdrop gets its own listener, which consumes touches
  // and also closes the gate when one ends outside the dialog.
  auto dark = backdropRect({0, 0, 0, 1}, 0.7f, screenWidth + 200, screenHeight + 200, false);
  dark->name = "yearGateBackdrop";
  dark->onTouch(
      [this](const eng::TouchEvent& e) {
        if (e.phase == eng::Phase::Ended) close();
        return true;
      },
      scope());
  auto dialog = eng::newImage(&g, "images/more/dialog.png", 516.13f, 709.68f);
  dialog->name = "yearGateDialog";
  dialog->x = mx;
  dialog->y = my - 42;
  // Without this a tap on the dialog beside a key would reach the backdrop and close the gate.
  dialog->onTouch(catchTouch, scope());
  const float top = dialog->y - 709.68f / 2;

  auto text = [&](const std::string& s, float size, float y, eng::Color c, const std::string& name) {
    eng::TextOpts o;
    o.text = s;
    o.font = zarn::fontFile(kFont);
    o.size = size;
    auto t = eng::newText(&g, o);
    t->x = mx;
    t->y = y;
    t->setFillColor(c);
    t->name = name;
    return t;
  };
  text("PARENTS ONLY", 52, top + 70, blue, "yearGateTitle");
  text("Parents: Enter your year of birth.", 24, top + 122, blue, "yearGatePrompt");
  // The four dashes stand at -90, -30, 30 and 90 from the middle; `digit` overwrites them from
  // left to right.
  for (int i = 0; i < 4; ++i) {
    auto p = text("-", 62, top + 190, blue, "yearGatePlace" + std::to_string(i + 1));
    p->x = mx + (float(i) - 1.5f) * 60;
    places_.push_back(p);
  }
  const float bottom = dialog->y + 709.68f / 2;
  text("NOTE: Year is not stored and is only used for", 24, bottom + 22, {1, 1, 1, 1}, "yearGateNote1");
  text("age verification to download new games.", 24, bottom + 50, {1, 1, 1, 1}, "yearGateNote2");

  const float padTop = top + 290;
  for (int d = 0; d <= 9; ++d) {
    // 1 to 9 fill three rows of three and 0 goes under the 8: d = 8 gives column 1, row 2, while d
    // = 0 gives column 1, row 3.
    const int col = d == 0 ? 1 : (d - 1) % 3, row = d == 0 ? 3 : (d - 1) / 3;
    eng::ButtonOpts o;
    o.image = "images/more/circle.png";
    o.w = o.h = 96;
    o.label = std::to_string(d);
    o.font = zarn::fontFile(kFont);
    o.fontSize = 66;
    o.onRelease = [this, d](const eng::TouchEvent&) { digit(d); };
    auto key = eng::newImageButton(&g, o, mx + float(col - 1) * 118, padTop + float(row) * 118);
    key->name = "yearGateKey" + std::to_string(d);
  }
}

// Digits after the fourth, or after closing, are ignored, so the decision is made once.
void YearGate::digit(int d) {
  if (closed() || typed_.size() >= 4 || d < 0 || d > 9) return;
  typed_ += char('0' + d);
  places_[typed_.size() - 1]->setText(std::string(1, char('0' + d)));
  if (typed_.size() < 4) return;
  const std::time_t now = engine().wallClock().now();
  // `tm_year` counts from 1900. The age is a plain difference of years, whatever the birthday: in
  // 2024 an entry of 2006 gives 18, and 0000 gives 2024, which is over the default maximum.
  // `typed_` holds exactly four digits here, so `stoi` has a number to parse.
  const int year = engine().wallClock().local(now).tm_year + 1900;
  if (ageAccepted(year - std::stoi(typed_), settings())) {
    engine().device().openUrl(link_);
  } else {
    screens::playSound("spring");
  }
  close();
}

}  // namespace moregames
