/*
 * Measures text lazily and hands it to the canvas as a run. Width and height share one cached
 * measurement, which setText and setSize invalidate only when the value really changes.
 */
#include "engine/display/text.h"

#include "engine/core/engine.h"
#include "engine/display/canvas.h"
#include "engine/display/fonts.h"

namespace eng {

Text::Text(TextOpts o) : opts_(std::move(o)) {}

void Text::measure() const {
  if (measured_) return;
  Engine* e = Engine::currentOrNull();
  if (e) {
    Vec2 s = e->fonts().measure(opts_);
    w_ = s.x;
    h_ = s.y;
  } else {  // no engine: an estimate, so code that lays out before start-up does not fail
    // The length counts bytes: 10 bytes at size 24 without wrapping give 132 by 28.8.
    w_ = opts_.wrapWidth > 0 ? opts_.wrapWidth : 0.55f * opts_.size * float(opts_.text.size());
    h_ = 1.2f * opts_.size;
  }
  measured_ = true;
}

float Text::width() const {
  measure();
  return w_;
}

float Text::height() const {
  measure();
  return h_;
}

void Text::setText(std::string s) {
  if (s == opts_.text) return;
  opts_.text = std::move(s);
  measured_ = false;
}

void Text::setSize(float size) {
  if (size == opts_.size) return;
  opts_.size = size;
  measured_ = false;
}

void Text::drawSelf(Canvas& c, const Affine& world, float alpha) const {
  if (opts_.text.empty()) return;
  Color tint = fill_;
  // Scales a copy, so the object's own fill keeps its alpha.
  tint.a *= alpha;
  if (tint.a <= 0) return;
  TextRun run{opts_.font, opts_.size, opts_.text, opts_.wrapWidth, int(opts_.align)};
  c.text(run, world, localBox(), tint);
}

Ref<Text> newText(Group* parent, const TextOpts& o) {
  auto t = std::make_shared<Text>(o);
  // With neither a parent nor a default one, the text stays out of the tree and only the returned
  // reference owns it.
  if (!parent) parent = defaultParent();
  if (parent) parent->insert(t);
  return t;
}

Ref<Text> newText(Group* parent, const std::string& text, float x, float y, const std::string& font, float size) {
  TextOpts o;
  o.text = text;
  o.font = font;
  o.size = size;
  auto t = newText(parent, o);
  t->x = x;
  t->y = y;
  return t;
}

}  // namespace eng
