// Pictures of the kids' page, its avatar strip, the background picker and the star chart at two
// screen shapes, for a person to look at. They go next to the build's binary (shots/), never
// into the source tree; without the generated pictures the test is skipped.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/core.h"
#include "screens/kids/kids_view.h"
#include "tests/screens/menu_fixture.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

TEST(KidsShots, PageStripPickerAndChart) {
  const std::string assets = PELLUX_ASSETS;
  if (assets.empty() || !std::filesystem::exists(assets + "/images/core/rewards.png"))
    GTEST_SKIP() << "no generated pictures in " << assets;
  const auto out = std::filesystem::path(PELLUX_BINARY).parent_path() / "shots";
  std::filesystem::create_directories(out);
  for (auto [w, h] : {std::pair{1200, 800}, std::pair{1200, 900}}) {
    const std::string tag = std::to_string(w) + "x" + std::to_string(h);
    menutest::Menu m({.w = w, .h = h, .resources = assets, .seed = [](core::Services& sv) {
                        sv.store().setValue("bg_unlock_idx_1", 4);
                        sv.store().setValue("bg_selected_1", 3);
                        sv.stats().init(1, "addsub", "2026-06-01", 5, 101, 0);
                        sv.stats().init(1, "animals", "2026-06-01", 5, 90, 10);
                      }});
    screens::showKidsView();
    m.h().frames(2);
    EXPECT_TRUE(m.h().snapshot((out / ("kids_" + tag + ".png")).string()));
    screens::openKidsView()->openAvatarStrip();
    m.h().advance(900);
    EXPECT_TRUE(m.h().snapshot((out / ("kids_strip_" + tag + ".png")).string()));
    screens::openKidsView()->chooseAvatar(28);
    screens::showBackgroundPicker();
    m.h().advance(900);
    EXPECT_TRUE(m.h().snapshot((out / ("kids_picker_" + tag + ".png")).string()));
    core::back();
    screens::showStarChart();
    m.h().frames(2);
    EXPECT_TRUE(m.h().snapshot((out / ("kids_chart_" + tag + ".png")).string()));
    core::back();
    core::back();
    m.h().frames(1);
  }
}

}  // namespace
