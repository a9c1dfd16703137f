/*
 * Builds text with a drop shadow or an outline from several text objects in one group, and changes
 * their wording or colour later. The boolean "border" field ties it together: makeCustomText sets
 * it on each member, and the lookup, counting and filling code uses it to tell the face from its
 * black copies.
 */
#include "kit/text.h"

#include <array>

#include "kit/colors.h"

namespace zarn {
namespace {

// The field must exist as well as be false, so a member added without it is never taken for the
// face.
bool isBorderFalse(const eng::DisplayObject& o) {
  return o.hasField("border") && !o.flag("border");
}

eng::Ref<eng::Text> addMember(StyledText& g, const std::string& text, const std::string& font, float size,
                              float x, float y, bool border) {
  eng::TextOpts o;
  o.text = text;
  o.font = font;
  o.size = size;
  auto t = eng::newText(&g, o);
  t->x = x;
  t->y = y;
  t->field("border") = border;
  return t;
}

}  // namespace

// Walks from the top down and stops at the first match, giving null if that member is not a text
// object.
eng::Ref<eng::Text> StyledText::face() const {
  const auto& kids = children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (isBorderFalse(**it)) return std::dynamic_pointer_cast<eng::Text>(*it);
  return nullptr;
}

int StyledText::copyCount() const {
  int n = 0;
  for (const auto& c : children())
    if (c->flag("border")) ++n;
  return n;
}

// Letters, digits, hyphen and underscore are accepted, up to 64 characters; a name with a dot or
// slash gives an empty string.
std::string fontFile(const std::string& fontName) {
  if (fontName.empty() || fontName.size() > 64) return {};
  for (char ch : fontName) {
    const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                    ch == '-' || ch == '_';
    if (!ok) return {};  // font names are file stems only: nothing can reach outside fonts/
  }
  return "fonts/" + fontName + ".ttf";
}

eng::Ref<StyledText> makeCustomText(const std::string& text, const std::string& font, float size, float border,
                                    const std::string& color) {
  auto g = std::make_shared<StyledText>();
  const std::string file = fontFile(font);
  // Created first so that its width can be recorded, which leaves the shadow or outline out of
  // textWidth.
  auto face = addMember(*g, text, file, size, 0, 0, false);
  g->textWidth = face->width();
  face->setFillColor(textColor(color));

  const eng::Color black{0, 0, 0, 1};
  // A border of 5 gives one shadow at (5, 5), -3 gives eight copies offset by 3 in x, y or both,
  // and 0.5 gives none.
  if (border > 1) {
    addMember(*g, text, file, size, border, border, true)->setFillColor(black);
  } else if (border < 0) {
    const float d = -border;
    const std::array<std::array<float, 2>, 8> offsets{
        {{-d, -d}, {0, -d}, {d, -d}, {-d, 0}, {d, 0}, {-d, d}, {0, d}, {d, d}}};
    for (const auto& off : offsets) addMember(*g, text, file, size, off[0], off[1], true)->setFillColor(black);
  }
  // The copies were added after the face and would otherwise cover it.
  face->toFront();
  return g;
}

void setCustomText(eng::DisplayObject* styled, const std::string& text) {
  // A null pointer or an object that is not a group fails the cast and is ignored.
  auto* g = dynamic_cast<eng::Group*>(styled);
  if (!g) return;
  for (const auto& c : g->children())
    if (auto* t = dynamic_cast<eng::Text*>(c.get())) t->setText(text);
}

void fillCustomText(eng::DisplayObject* styled, const std::string& color) {
  auto* g = dynamic_cast<eng::Group*>(styled);
  if (!g) return;
  const eng::Color c = fillPaletteColor(color).value_or(eng::Color{});
  for (const auto& m : g->children())
    if (isBorderFalse(*m)) m->setFillColor(c);
}

std::string firstToUpper(const std::string& text) {
  if (text.empty() || text[0] < 'a' || text[0] > 'z') return text;
  std::string out = text;
  out[0] = char(out[0] - 'a' + 'A');
  return out;
}

}  // namespace zarn
