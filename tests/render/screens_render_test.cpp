// Every game and every page, opened the way the app opens them, drawn for several frames on the
// software renderer at the four screen shapes. What a machine can judge is checked: the
// sanitizers stay quiet, the exit control is what a tap at its centre hits, and no text lies
// outside the screen. Pictures of each screen go to shots/ next to the binary when
// PELLUX_SHOTS_DIR is set (tools/shots.sh makes the contact sheets from them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/screen_metrics.h"
#include "engine/display/stage.h"
#include "engine/display/text.h"
#include "kit/stickers.h"
#include "screens/credits/credits.h"
#include "screens/kids/kids_view.h"
#include "screens/learners/learner_screens.h"
#include "screens/overlay.h"
#include "screens/parents/parents_view.h"
#include "screens/parents/pin.h"
#include "screens/select_level.h"
#include "tests/screens/menu_fixture.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

namespace fs = std::filesystem;

struct Size {
  int w, h;
};
const Size kSizes[] = {{1200, 800}, {1422, 800}, {1200, 900}, {1732, 800}};

std::string sizeName(const Size& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

// A screen: how to open it on a freshly started app at the menu, and its exit control (empty:
// the page has none, e.g. the PIN pads, which close with the back key).
struct Screen {
  std::string name;
  std::function<void(menutest::Menu&)> open;
  std::string exit;
  bool game = false;
};

screens::ParentsView* parentsView() { return screens::Overlay::find<screens::ParentsView>(); }

// The parents' view opened from its own gate, then one of its buttons.
std::function<void(menutest::Menu&)> parentsButton(const std::string& what) {
  return [what](menutest::Menu& m) {
    core::showParentsViewPIN({});
    m.h().frames(2);
    ASSERT_TRUE(parentsView());
    parentsView()->act(what);
  };
}

std::function<void(menutest::Menu&)> kidsThen(std::function<void()> then) {
  return [then](menutest::Menu& m) {
    core::showKidsView();
    m.h().frames(2);
    if (then) then();
  };
}

std::vector<Screen> allScreens() {
  std::vector<Screen> v;
  // Games in the menu's order, opened by tapping their tiles.
  for (const auto& id : screens::menuTileOrder())
    v.push_back({id, [id](menutest::Menu& m) { m.tapTile(id); }, "exitControl", true});
  v.push_back({"menu", [](menutest::Menu&) {}, ""});
  v.push_back({"parents", [](menutest::Menu&) { core::showParentsViewPIN({}); }, "parentsExit"});
  v.push_back({"parents_pin_entry",
               [](menutest::Menu&) {
                 ASSERT_TRUE(screens::pin::store("2468"));
                 core::showParentsViewPIN({});
               },
               ""});
  v.push_back({"parents_pin_set", parentsButton("pin"), ""});
  v.push_back({"progress_report", parentsButton("progress"), "reportExit"});
  v.push_back({"lesson_builder", parentsButton("lesson"), "lessonBuilderExit"});
  v.push_back({"manage_users", parentsButton("manage"), "manageUsersExit"});
  v.push_back({"learner_add",
               [](menutest::Menu& m) {
                 parentsButton("manage")(m);
                 m.h().frames(2);
                 screens::profile::add(2);
               },
               ""});
  v.push_back({"learner_edit",
               [](menutest::Menu& m) {
                 parentsButton("manage")(m);
                 m.h().frames(2);
                 screens::profile::edit(1);
               },
               ""});
  v.push_back({"switch_users", parentsButton("switch"), "switchUsersExit"});
  v.push_back({"help", parentsButton("help"), "helpExit"});
  v.push_back({"credits", parentsButton("about"), "creditsExit"});
  v.push_back({"promo", [](menutest::Menu&) { zarn::showPromo(); }, "promoExit"});
  v.push_back({"kids", kidsThen({}), "kidsExit"});
  v.push_back({"kids_avatars", kidsThen([] { screens::openKidsView()->openAvatarStrip(); }), "kidsExit"});
  v.push_back({"star_chart", kidsThen(screens::showStarChart), "starChartExit"});
  v.push_back({"backgrounds", kidsThen(screens::showBackgroundPicker), "pickerExit"});
  v.push_back({"sticker_book", kidsThen(zarn::showStickers), "stickerBookClose"});
  return v;
}

struct Param {
  size_t screen;
  Size size;
};

std::string paramName(const ::testing::TestParamInfo<Param>& p) {
  std::string n = allScreens()[p.param.screen].name + "_" + sizeName(p.param.size);
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}

std::vector<Param> allParams() {
  std::vector<Param> v;
  size_t n = allScreens().size();
  for (size_t i = 0; i < n; ++i)
    for (const Size& s : kSizes) v.push_back({i, s});
  return v;
}

bool isInside(const eng::DisplayObject* o, const eng::DisplayObject* owner) {
  for (; o; o = o->parent())
    if (o == owner) return true;
  return false;
}

std::string label(const eng::DisplayObject* o) {
  if (!o) return "nothing";
  std::string s = o->name.empty() ? std::string(o->kind()) : o->name;
  std::string d = o->describe();
  if (!d.empty()) s += " (" + d + ")";
  return s;
}

class ScreensRender : public ::testing::TestWithParam<Param> {
 protected:
  // Faults by kind, with what was seen.
  std::map<std::string, std::set<std::string>> faults;

  void fault(const std::string& kind, const std::string& detail) { faults[kind].insert(detail); }

  struct CutText {
    const eng::Text* text;
    eng::Box box;
    std::string detail;
  };

  // Texts that show: visible, not transparent, not cut away by a clipping ancestor. `clip` is the
  // content-space clip in force.
  void checkTexts(const eng::DisplayObject& o, float alpha, std::optional<eng::Box> clip, std::vector<CutText>& out) {
    if (!o.isVisible) return;
    alpha *= o.alpha;
    if (alpha <= 0.001f) return;
    if (auto c = o.clipLocal()) {
      eng::Vec2 p0 = o.toContent({c->xMin, c->yMin}), p1 = o.toContent({c->xMax, c->yMax});
      eng::Box b{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x), std::max(p0.y, p1.y)};
      if (clip) b = {std::max(b.xMin, clip->xMin), std::max(b.yMin, clip->yMin), std::min(b.xMax, clip->xMax),
                     std::min(b.yMax, clip->yMax)};
      // A scrolling view that runs on past the screen cuts its rows at the screen's edge; they
      // scroll into sight.
      b = {std::max(b.xMin, screenLeft), std::max(b.yMin, screenTop), std::min(b.xMax, screenRight),
           std::min(b.yMax, screenBottom)};
      clip = b;
    }
    if (auto* t = dynamic_cast<const eng::Text*>(&o); t && !t->text().empty()) {
      eng::Box b = t->bounds();
      if (clip) b = {std::max(b.xMin, clip->xMin), std::max(b.yMin, clip->yMin), std::min(b.xMax, clip->xMax),
                     std::min(b.yMax, clip->yMax)};
      // A text wholly off the screen is waiting to come in or has left; one that crosses an
      // edge is cut off. Its box holds the font's line gap above and below the ink.
      const float slackX = 2 + 0.02f * b.width(), slackY = 2 + 0.2f * b.height();
      const bool crosses = b.xMin < screenRight && b.xMax > screenLeft && b.yMin < screenBottom && b.yMax > screenTop;
      if (b.xMin < b.xMax && b.yMin < b.yMax && crosses &&
          (b.xMin < screenLeft - slackX || b.xMax > screenRight + slackX || b.yMin < screenTop - slackY ||
           b.yMax > screenBottom + slackY)) {
        std::ostringstream s;
        s << "\"" << t->text() << "\" at " << b.xMin << "," << b.yMin << " - " << b.xMax << "," << b.yMax;
        out.push_back({t, b, s.str()});
      }
    }
    if (auto* g = dynamic_cast<const eng::Group*>(&o))
      for (int i = 0; i < g->numChildren(); ++i) checkTexts(*g->child(i), alpha, clip, out);
  }

  void checkExit(menutest::Menu& m, const std::string& name) {
    eng::DisplayObject* exit = m.obj(name);
    if (!exit || exit->removed()) return fault("no exit control", name);
    eng::Box b = exit->bounds();
    float cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    eng::DisplayObject* hit = m.h().topmostAt(cx, cy);
    if (!isInside(hit, exit)) fault("exit control covered", label(hit));
  }
};

TEST_P(ScreensRender, DrawsWithTheExitOnTopAndAllTextOnScreen) {
  const std::string assets = PELLUX_ASSETS;
  if (assets.empty() || !fs::exists(assets + "/images/ui/patterns.png"))
    GTEST_SKIP() << "no generated pictures in " << assets;
  const Screen sc = allScreens()[GetParam().screen];
  const Size size = GetParam().size;
  const std::string sz = sizeName(size);
  menutest::Menu m({.w = size.w, .h = size.h, .resources = assets, .seed = [](core::Services& sv) {
                      sv.stats().init(1, "addsub", "2026-06-01", 5, 101, 0);
                      sv.stats().init(1, "counting", "2026-06-01", 5, 60, 20);
                    }});
  // The rule the menu uses: a game not built yet opens nothing.
  if (sc.game && !m.scenes().has(sc.name)) GTEST_SKIP() << sc.name << " is not built";
  sc.open(m);
  if (::testing::Test::HasFatalFailure()) return;

  const char* shotsDir = std::getenv("PELLUX_SHOTS_DIR");
  // Four seconds of the screen, drawn every fourth frame; checked once it has settled and
  // again later on.
  const int kFrames = 120;
  for (int f = 1; f <= kFrames; ++f) {
    m.h().frames(1);
    if (f % 4 == 0) m.engine().render();
    if (f == 60 || f == kFrames) {
      if (sc.game) EXPECT_EQ(m.scenes().current(), sc.name) << "the tile did not open the game";
      if (!sc.exit.empty()) checkExit(m, sc.exit);
      // A text that crosses an edge while it moves is coming in or leaving (a bubble floating
      // away); one that stays there is cut off.
      std::vector<CutText> now, next;
      checkTexts(m.engine().stage(), 1, std::nullopt, now);
      m.h().frames(1);
      checkTexts(m.engine().stage(), 1, std::nullopt, next);
      for (const CutText& a : now)
        for (const CutText& b : next)
          if (a.text == b.text && a.box.xMin == b.box.xMin && a.box.yMin == b.box.yMin &&
              a.box.xMax == b.box.xMax && a.box.yMax == b.box.yMax)
            fault("text off screen", a.detail);
    }
  }
  if (shotsDir) {
    fs::create_directories(shotsDir);
    EXPECT_TRUE(m.h().snapshot((fs::path(shotsDir) / (sc.name + "_" + sz + ".png")).string()));
  }

  for (const auto& [kind, seen] : faults) {
    std::string all;
    for (const auto& x : seen) all += "\n    " + x;
    ADD_FAILURE() << sc.name << " " << sz << ": " << kind << all;
  }
  // Close what is open, so that nothing lingers into the next app.
  for (auto* o : screens::Overlay::open()) o->close();
  m.h().frames(2);
}

INSTANTIATE_TEST_SUITE_P(All, ScreensRender, ::testing::ValuesIn(allParams()), paramName);

}  // namespace
