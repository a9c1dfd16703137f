/*
 * Writes the display tree as text, parents before their children and siblings in drawing order,
 * hidden objects included. Every line is appended to one string that the recursion passes down.
 */
#include "engine/display/dump_tree.h"

#include <cmath>
#include <cstdio>

#include "engine/display/display_object.h"

namespace eng {

namespace {

std::string num(float v) {
  if (std::fabs(v) < 0.005f) v = 0;  // no "-0"
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", double(v));
  std::string s = b;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // For finite values the two printed decimals stop the zero trimming at the point: 100.00 becomes
  // "100." and then "100", 1.50 becomes "1.5".
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string quoted(const std::string& s) {
  std::string r = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') r += '\\', r += c;
    else if (c == '\n') r += "\\n";
    else r += c;
  }
  return r + '"';
}

void dump(const DisplayObject& o, int depth, std::string& out) {
  out.append(size_t(depth) * 2, ' ');
  out += o.kind();
  if (!o.name.empty()) out += " #" + o.name;
  std::string d = o.describe();
  if (!d.empty()) out += ' ' + quoted(d);
  Box b = o.localBox();
  // The box's middle is mapped through toContent, so this shows the object's place in the scene
  // while x and y stay relative to its parent.
  Vec2 c = o.toContent({(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2});
  out += " x=" + num(o.x) + " y=" + num(o.y) + " xScale=" + num(o.xScale) + " yScale=" + num(o.yScale) +
         " rotation=" + num(o.rotation) + " alpha=" + num(o.alpha) + " visible=" + (o.isVisible ? "true" : "false") +
         " centre=(" + num(c.x) + "," + num(c.y) + ")\n";
  if (auto g = dynamic_cast<const Group*>(&o))
    for (auto& ch : g->children()) dump(*ch, depth + 1, out);
}

}  // namespace

std::string dumpTree(const DisplayObject& root) {
  std::string out;
  dump(root, 0, out);
  return out;
}

}  // namespace eng
