// The menu's review and promotion prompts, show by show: the stored counters, the system prompt,
// the review button and its one-time invitation, the promotion panel, and the builds without
// outgoing links.
#include <gtest/gtest.h>

#include <map>

#include "core/build_settings.h"
#include "core/file_handler.h"
#include "core/services.h"
#include "screens/credits/credits.h"
#include "screens/gate/gate.h"
#include "screens/select_level.h"
#include "tests/screens/gate_fixture.h"

namespace {

using gatetest::GateMenu;
using screens::Overlay;

struct PromptCase {
  const char* name;
  const char* build;
  bool system;  // the system's review prompt exists (switched on after the first show)
  std::map<std::string, core::Value> seed;
  int shows;
  // What each show (1-based) does when it is not nothing: "S" the system prompt, "R" the review
  // button shows, "I" the invitation opens, "P" the promotion panel opens.
  std::map<int, std::string> want;
  std::map<std::string, core::Value> after;  // stored values after the last show
};

class MenuPrompts : public ::testing::TestWithParam<PromptCase> {};

// What the show that just ran did; the invitation and the panel are taken away again.
std::string lastShow(GateMenu& g, int& requests) {
  auto& gate = screens::menuGate();
  std::string s;
  if (g.m.h().device().reviewRequests > requests) s += "S";
  requests = g.m.h().device().reviewRequests;
  if (gate.review && gate.review->isVisible) s += "R";
  std::vector<eng::Ref<eng::DisplayObject>> invitations;
  for (auto& c : gate.view->children())
    if (c->name == "reviewInvitation") invitations.push_back(c);
  if (!invitations.empty()) s += "I";
  for (auto& i : invitations) i->removeSelf();
  if (auto* p = Overlay::find<zarn::PromoPanel>()) {
    s += "P";
    p->close();
  }
  return s.empty() ? "-" : s;
}

TEST_P(MenuPrompts, EachShowCountsAndOffersWhatItsCountersSay) {
  const auto c = GetParam();
  menutest::MenuOpts o;
  o.build = c.build;
  o.stubGames = {"patterns"};
  o.seed = [&c](core::Services& s) {
    for (auto& [k, v] : c.seed) s.store().setValue(k, v);
  };
  GateMenu g(o);
  int requests = 0;
  std::vector<std::string> got{lastShow(g, requests)};
  if (c.system) screens::menuGate().systemReview = true;
  for (int n = 2; n <= c.shows; ++n) {
    g.m.visit("patterns");
    got.push_back(lastShow(g, requests));
  }
  std::vector<std::string> want(size_t(c.shows), "-");
  for (auto& [n, w] : c.want) want[size_t(n - 1)] = w;
  EXPECT_EQ(got, want) << c.name;
  // Compared as their key files hold them: a seeded value is read back from its file as text.
  for (auto& [k, v] : c.after)
    EXPECT_EQ(core::fileHandler::getValue(k, "missing").text(), v.text()) << c.name << " " << k;
}

const std::map<int, std::string> kReviewFrom12 = {{12, "RI"}, {13, "R"}, {14, "R"}};

INSTANTIATE_TEST_SUITE_P(
    Counters, MenuPrompts,
    ::testing::Values(
        PromptCase{"links: the button from the 12th show, the invitation once",
                   "generic", false, {}, 14, kReviewFrom12,
                   {{"timesopened", 14}, {"review_prompted_once", true}}},
        PromptCase{"a store build without the system prompt: no promotion before a review",
                   "android", false, {}, 14, kReviewFrom12, {{"timesopened", 14}}},
        PromptCase{"ios without the system prompt holds its button the same way",
                   "ios", false, {{"review_prompted_once", true}}, 13, {{12, "R"}, {13, "R"}}, {}},
        PromptCase{"a count read from its file as text", "generic", false, {{"timesopened", "11"}}, 2,
                   {{1, "RI"}, {2, "R"}}, {{"timesopened", 13}}},
        PromptCase{"a count that is no number starts again", "generic", false, {{"timesopened", "lots"}}, 1,
                   {}, {{"timesopened", 1}}},
        PromptCase{"after a review the promotion comes at the 4th show, once", "android", false,
                   {{"timesopened", -1}}, 7, {{4, "P"}}, {{"timesopened", -1}, {"promo", -1}}},
        PromptCase{"kindle promotes too", "kindle", false, {{"timesopened", -1}}, 4, {{4, "P"}}, {}},
        PromptCase{"mac promotes too", "mac", false, {{"timesopened", -1}}, 4, {{4, "P"}}, {}},
        PromptCase{"the generic build never promotes", "generic", false, {{"timesopened", -1}}, 6, {},
                   {{"timesopened", -1}, {"promo", "missing"}}},
        PromptCase{"a promotion once shown never comes back", "android", false,
                   {{"timesopened", -1}, {"promo", -1}}, 6, {}, {{"promo", -1}}},
        // The first show runs before the system prompt is switched on, so the promotion counter
        // starts at 1 to stand for it.
        PromptCase{"the system prompt at the 12th show and every 11th after; the promotion at the 16th",
                   "ios", true, {{"promo", 1}}, 24, {{12, "S"}, {16, "P"}, {23, "S"}},
                   {{"timesopened", 2}, {"promo", -1}}},
        PromptCase{"no outgoing links and no system prompt: nothing counts", "win32", false, {}, 14, {},
                   {{"timesopened", "missing"}, {"promo", "missing"}}},
        PromptCase{"no outgoing links: only the system prompt counts", "win32", true, {}, 14, {{13, "S"}},
                   {{"timesopened", 2}, {"promo", "missing"}}},
        PromptCase{"no outgoing links: a review done elsewhere stops the count", "win32", true,
                   {{"timesopened", -1}}, 14, {}, {{"timesopened", -1}}}));

TEST(MenuPromptsRun, AfterAReviewThroughTheButtonItNeverShowsAgain) {
  menutest::MenuOpts o;
  o.build = "generic";
  o.stubGames = {"patterns"};
  o.seed = [](core::Services& s) { s.store().setValue("timesopened", 11); };
  GateMenu g(o);
  auto& gate = screens::menuGate();
  ASSERT_TRUE(gate.review->isVisible);
  ASSERT_TRUE(gate.reviewGroup);
  g.touch(eng::Phase::Began, "review");
  g.touch(eng::Phase::Ended, "review");
  EXPECT_EQ(g.m.h().device().openedUrls, std::vector<std::string>{reviewLink});
  EXPECT_TRUE(gate.reviewGroup == nullptr || gate.reviewGroup->removed());
  for (int i = 0; i < 3; ++i) {
    g.m.visit("patterns");
    EXPECT_FALSE(gate.review->isVisible);
    EXPECT_FALSE(gate.reviewText->isVisible);
  }
  EXPECT_EQ(core::fileHandler::getValue("timesopened", 0), core::Value(-1));
}

}  // namespace
