#pragma once
// Add & Subtract on the game fixture: helpers that find, tap and drag what a round offers.
#include <gtest/gtest.h>

#include <string>

#include "core/file_handler.h"
#include "games/base/registry.h"
#include "games/math/addsub.h"
#include "kit/voices.h"
#include "tests/games/game_fixture.h"

namespace addsubtest {

using pellux::games::AddSubKind;
using pellux::games::AddSubScene;

class AddSubTest : public gametest::GameTest {
 protected:
  explicit AddSubTest(uint64_t seed = 7) : GameTest(seed) {}
  void SetUp() override {
    pellux::games::registerAll(scenes());
    setPoints(0);  // no level-up in the middle of a test
  }

  AddSubScene* game() { return dynamic_cast<AddSubScene*>(scenes().get("addsub")); }
  void setMax(int n) { core::fileHandler::setValue("addsub_max1", n); }
  void setSwitch(int k, bool on) { core::fileHandler::setValue("addsub_type" + std::to_string(k) + "1", on); }

  // Taps an object where it is, once nothing lies over it.
  bool tapWhenReachable(eng::DisplayObject* o) {
    for (int i = 0; i < 120; ++i) {
      const auto p = o->toContent({0, 0});
      const auto* top = h->topmostAt(p.x, p.y);
      if (top && isInside(top, o)) {
        h->tap(p.x, p.y);
        return true;
      }
      h->frames(1);
    }
    ADD_FAILURE() << "never reachable: " << o->name;
    return false;
  }
  static bool isInside(const eng::DisplayObject* hit, const eng::DisplayObject* o) {
    for (auto* p = hit; p; p = p->parent())
      if (p == o) return true;
    return false;
  }

  // A counter that a tap at its centre reaches now.
  const AddSubScene::Counter* reachableCounter(bool removeable) {
    for (const auto& c : game()->counters()) {
      if (c.gone || c.removeable != removeable) continue;
      const auto p = c.group->toContent({0, 0});
      const auto* top = h->topmostAt(p.x, p.y);
      if (top && isInside(top, c.group.get())) return &c;
    }
    return nullptr;
  }

  const AddSubScene::Card* card(bool correct) {
    for (const auto& c : game()->cards())
      if (!c.gone && c.correct == correct) return &c;
    return nullptr;
  }
  // Waits until the cards have risen (the longest card delay and the rise) and taps one.
  void tapCard(bool correct, eng::Ms wait = 4700) {
    h->advance(wait);
    const auto* c = card(correct);
    ASSERT_NE(c, nullptr);
    tapWhenReachable(c->button.get());
  }
  // Drags the first free sign of the kind onto a point.
  void dragSign(char what, eng::Vec2 to) {
    for (const auto& s : game()->signs())
      if (!s.placed && s.what == what) {
        h->drag(1, {s.text->x, s.text->y}, to);
        return;
      }
    ADD_FAILURE() << "no free sign " << what;
  }
  // Fills every box with a sign of its own kind.
  void solveOperators() {
    h->advance(600);
    for (size_t i = 0; i < game()->boxes().size(); ++i) {
      const auto& b = game()->boxes()[i];
      if (!b.placed) dragSign(b.what, {b.image->x, b.image->y});
    }
  }
  // Wins the round that shows now, whatever its kind, and waits for the next one.
  void winRound() {
    if (game()->kind() == AddSubKind::Operators)
      solveOperators();
    else
      tapCard(true);
    // The next round starts 4000 ms after the win, within this frame or the next.
    h->advance(4000);
    h->frames(1);
  }
  // The visit's right and wrong answers.
  std::pair<int64_t, int64_t> answers() { return {rows().back().right, rows().back().wrong}; }

  int clipPlays(const std::string& clip) const { return played("voices/" + clip + "."); }
};

}  // namespace addsubtest
