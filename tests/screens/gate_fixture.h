#pragma once
// The running menu with the gate installed before the first show, so that the prompts count it.
#include <gtest/gtest.h>

#include <string>

#include "core/hooks.h"
#include "screens/gate/gate.h"
#include "screens/overlay.h"
#include "screens/select_level.h"
#include "tests/screens/menu_fixture.h"

// Options are written as designated initializers that leave the rest at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace gatetest {

// Installs the gate for the life of a test and puts the do-nothing handlers back afterwards, so
// that other tests in the same run see the menu as they expect it.
struct Installed {
  Installed() { screens::installGate(); }
  ~Installed() {
    for (auto* o : screens::Overlay::open()) o->close();
    ::threeSecTouch = [](const eng::TouchEvent&) { return true; };
    ::threeSecTouchOverride = [](const eng::TouchEvent&) { return true; };
    screens::menuGate().runPrompts = {};
  }
};

class GateMenu {
 public:
  explicit GateMenu(menutest::MenuOpts o = {}) : m(withAssets(std::move(o))) {}
  ~GateMenu() {
    for (auto* o : screens::Overlay::open()) o->close();
    m.h().frames(2);
  }

  // One phase of touch `id` at a named object's centre plus (dx, dy), then one frame.
  void touch(eng::Phase phase, const std::string& name, float dx = 0, float dy = 0, int id = 1) {
    auto p = m.at(name);
    m.h().touch(id, phase, p.x + dx, p.y + dy);
    m.h().frames(1);
  }
  // How many times a sound whose path holds `name` has played.
  int plays(const std::string& name) {
    int n = 0;
    for (const auto& e : m.h().audio().plays())
      if (e.path.find(name) != std::string::npos) ++n;
    return n;
  }

 private:
  static menutest::MenuOpts withAssets(menutest::MenuOpts o) {
    if (o.resources.empty()) o.resources = PELLUX_ASSETS;
    return o;
  }
  Installed installed_;

 public:
  menutest::Menu m;
};

}  // namespace gatetest
