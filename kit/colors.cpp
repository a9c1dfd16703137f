/*
 * Turns colour words into eng::Color values by searching fixed tables: one for texts, one for
 * fills and one of extra particle words. The tables are separate because one word can stand for
 * different shades: "red" is 226, 73, 73 as text but 255, 0, 0 as a fill. The lookups keep no
 * state; only a random colour draws from the engine's generator.
 */
#include "kit/colors.h"

#include <array>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/display/display_object.h"

namespace zarn {
namespace {

struct Entry {
  std::string_view word;
  float r, g, b;
};

// The array size must match the rows: a spare entry would be zeroed, and its empty word would make
// an empty string find black.
constexpr std::array<Entry, 6> kText{{
    {"blue", 97, 192, 235},
    {"yellow", 255, 216, 24},
    {"orange", 255, 127.5f, 0},
    {"red", 226, 73, 73},
    {"green", 114, 190, 125},
    {"purple", 244, 80, 242},
}};

constexpr std::array<Entry, 11> kFill{{
    {"red", 255, 0, 0},
    {"green", 0, 255, 0},
    {"blue", 25, 50, 255},
    {"purple", 160, 32, 160},
    {"yellow", 255, 255, 0},
    {"pink", 255, 160, 255},
    {"white", 255, 255, 255},
    {"orange", 255, 127.5f, 0},
    {"black", 0, 0, 0},
    {"gray", 127.5f, 127.5f, 127.5f},
    {"brown", 145, 80, 20},
}};

constexpr std::array<Entry, 12> kParticle{{
    {"candy_red", 255, 62, 84},
    {"candy_pink", 233, 120, 200},
    {"candy_green", 128, 207, 89},
    {"candy_blue", 78, 187, 207},
    {"balloon_blue", 2, 207, 250},
    {"balloon_green", 126, 219, 69},
    {"balloon_orange", 255, 155, 41},
    {"balloon_pink", 255, 102, 204},
    {"balloon_purple", 197, 141, 232},
    {"balloon_red", 248, 73, 80},
    {"balloon_yellow", 254, 235, 69},
    {"bubble_blue", 0, 255, 255},
}};

template <size_t N>
std::optional<eng::Color> find(const std::array<Entry, N>& table, const std::string& word) {
  for (const Entry& e : table)
    if (e.word == word) return eng::Color::rgb255(e.r, e.g, e.b);
  return std::nullopt;
}

}  // namespace

eng::Color textColor(const std::string& word) {
  return find(kText, word).value_or(eng::Color{});
}

std::optional<eng::Color> fillPaletteColor(const std::string& word) { return find(kFill, word); }

std::optional<eng::Color> particleColor(const std::string& word) {
  if (auto c = find(kFill, word)) return c;
  return find(kParticle, word);
}

eng::Color randomColor() {
  auto& rnd = eng::Engine::current().random();
  // Separate locals fix the order of the draws; call arguments could be evaluated in any order.
  const int r = rnd.range(0, 255);
  const int g = rnd.range(1, 255);
  const int b = rnd.range(1, 255);
  return eng::Color::rgb255(float(r), float(g), float(b));
}

void fillColor(eng::DisplayObject* obj, const std::string& word) {
  if (!obj) return;
  const auto c = fillPaletteColor(word);
  // An unknown word, such as "candy_red", costs three random draws; a known word costs none.
  obj->setFillColor(c ? *c : randomColor());
}

}  // namespace zarn
