// Pictures of the menu at the four screen shapes, for a person to look at. They go next to the
// build's binary (shots/), never into the source tree; without the generated pictures the test
// is skipped.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/screens/menu_fixture.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

TEST(MenuShots, FourScreenShapes) {
  const std::string assets = PELLUX_ASSETS;
  if (assets.empty() || !std::filesystem::exists(assets + "/images/ui/patterns.png"))
    GTEST_SKIP() << "no generated pictures in " << assets;
  const auto out = std::filesystem::path(PELLUX_BINARY).parent_path() / "shots";
  std::filesystem::create_directories(out);
  struct Shape {
    int w, h;
    const char* file;
  } shapes[] = {{1200, 800, "menu_1200x800.png"},
                {1422, 800, "menu_1422x800.png"},
                {1200, 900, "menu_1200x900.png"},
                {1732, 800, "menu_1732x800.png"}};
  for (auto& s : shapes) {
    menutest::Menu m({.w = s.w, .h = s.h, .resources = assets, .seed = [](core::Services& sv) {
                        sv.stats().init(1, "patterns", "2026-06-01", 5, 101, 0);
                        sv.stats().init(1, "ordering", "2026-06-01", 5, 90, 10);
                        sv.stats().init(1, "bingo", "2026-06-01", 5, 50, 0);
                      }});
    EXPECT_TRUE(m.h().snapshot((out / s.file).string())) << s.file;
    // Scrolled to the far end as well.
    m.strip()->scrollTo(m.strip()->maxScrollX(), std::nullopt, 0);
    std::string end = std::string(s.file).replace(std::string(s.file).find(".png"), 4, "_end.png");
    EXPECT_TRUE(m.h().snapshot((out / end).string())) << end;
  }
}

}  // namespace
