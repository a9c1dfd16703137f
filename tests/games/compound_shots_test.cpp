// Pictures of Compound Words for a person to look at: the board with a choice, a joined word, the
// fish in the air and the won round. They go next to the build's binary (shots/), never into the
// source tree; without the generated pictures the test is skipped.
#include <gtest/gtest.h>

#include <filesystem>

#include "games/base/registry.h"
#include "games/language/compound.h"
#include "tests/games/game_fixture.h"

namespace {

using pellux::games::CompoundScene;
using pellux::games::CompoundTable;

class CompoundShots : public gametest::GameTest {
 protected:
  CompoundScene* game() { return dynamic_cast<CompoundScene*>(scenes().get("compound")); }
  void tapHalf(const std::string& word, const std::string& partner) {
    for (const auto& x : game()->halves())
      if (!x.joined && x.word == word && x.partner == partner) {
        const auto p = x.text->toContent({0, 0});
        h->tap(p.x, p.y);
        return;
      }
    ADD_FAILURE() << word;
  }
};

TEST_F(CompoundShots, BoardJoinFishAndWin) {
  const std::string assets = PELLUX_ASSETS;
  if (assets.empty() || !std::filesystem::exists(assets + "/images/bg/dock.jpg"))
    GTEST_SKIP() << "no generated pictures in " << assets;
  const auto out = std::filesystem::path(PELLUX_BINARY).parent_path() / "shots";
  std::filesystem::create_directories(out);
  bgList["compound"] = "dock";
  const std::string twins = std::string(PELLUX_FIXTURES) + "/games/compound/twins";
  scenes().add("compound", [twins] { return std::make_unique<CompoundScene>(CompoundTable::load(twins)); });
  open("compound");
  h->advance(650);
  tapHalf("sun", "flower");
  EXPECT_TRUE(h->snapshot((out / "compound_board.png").string()));
  tapHalf("shine", "sun");
  h->advance(450);
  EXPECT_TRUE(h->snapshot((out / "compound_joined.png").string()));
  h->advance(950 + 500);
  EXPECT_TRUE(h->snapshot((out / "compound_fish.png").string()));
  h->advance(1000);
  // The other "sun" goes with the "flower" left over.
  for (auto [l, r] : {std::pair{"sun", "flower"}, {"foot", "ball"}, {"snow", "ball"}, {"rain", "bow"}}) {
    tapHalf(l, std::string(l) == "sun" ? "shine" : r);
    tapHalf(r, l);
    h->advance(2600);
  }
  h->advance(700);
  EXPECT_TRUE(game()->won());
  EXPECT_TRUE(h->snapshot((out / "compound_won.png").string()));
}

}  // namespace
