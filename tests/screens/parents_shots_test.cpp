// Pictures of the grown-ups' pages over the menu at two screen shapes, for a person to look at.
// They go next to the build's binary (shots/), never into the source tree; without the generated
// pictures the test is skipped.
#include <gtest/gtest.h>

#include <filesystem>

#include "screens/credits/credits.h"
#include "screens/parents/parents_view.h"
#include "screens/parents/pin.h"
#include "screens/parents/pin_pad.h"
#include "tests/fixtures/core/build_settings.h"
#include "tests/screens/menu_fixture.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

TEST(ParentsShots, PagesAtTwoScreenShapes) {
  const std::string assets = PELLUX_ASSETS;
  if (assets.empty() || !std::filesystem::exists(assets + "/images/more/dialog.png"))
    GTEST_SKIP() << "no generated pictures in " << assets;
  const auto out = std::filesystem::path(PELLUX_BINARY).parent_path() / "shots";
  std::filesystem::create_directories(out);
  for (auto [w, hgt] : {std::pair{1200, 800}, std::pair{1732, 800}}) {
    menutest::Menu m({.w = w, .h = hgt, .resources = assets});
    buildtest::set(&core::BuildSettings::supportMail, "support@pellux.example.org");
    const std::string tag = "_" + std::to_string(w) + "x" + std::to_string(hgt) + ".png";
    auto shot = [&](const std::string& name) { EXPECT_TRUE(m.h().snapshot((out / (name + tag)).string())) << name; };
    screens::showParentsView();
    m.h().frames(1);
    shot("parents_view");
    screens::showSetPinPad();
    m.h().frames(1);
    auto* pad = screens::Overlay::find<screens::PinPad>();
    ASSERT_TRUE(pad);
    pad->press(1);
    pad->press(2);
    m.h().frames(1);
    shot("parents_set_pin");
    pad->close();
    screens::showHelpPage();
    m.h().frames(1);
    shot("parents_help");
    screens::Overlay::find<screens::HelpPage>()->close();
    zarn::showCredits();
    m.h().frames(1);
    shot("parents_credits");
    screens::Overlay::find<zarn::CreditsPanel>()->close();
    ASSERT_TRUE(screens::pin::store("1234"));
    screens::Overlay::find<screens::ParentsView>()->close();
    screens::showParentsViewPIN();
    m.h().frames(1);
    shot("parents_entry_pin");
    screens::Overlay::find<screens::PinPad>()->close();
    m.h().frames(2);
  }
}

}  // namespace
