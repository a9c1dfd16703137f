// Session scripts: a script either parses or throws ScriptError naming a line of it; parsed
// commands have their argument counts, times within a day, only "key back"; and the commands
// written out again parse to the same commands.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/script.h"
#include "fuzz/fuzz_check.h"

namespace {
// The names must stand in the order of the Kind values, which index the array directly. The caller
// checks the range of the kind first.
const char* nameOf(app::ScriptCommand::Kind k) {
  static const char* names[] = {"wait", "tap", "hold", "drag", "key", "shot", "tree", "quit"};
  return names[k];
}
// How many numbers each kind takes, in the same order: 1 for wait, 2 for tap, 3 for hold, 5 for
// drag and none for the rest.
size_t numbersOf(app::ScriptCommand::Kind k) {
  static const size_t n[] = {1, 2, 3, 5, 0, 0, 0, 0};
  return n[k];
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // One more than the line breaks, so "a\nb" has 2 lines and an empty script has 1.
  size_t lineCount = 1;
  for (char c : text) lineCount += c == '\n';
  std::vector<app::ScriptCommand> cmds;
  try {
    cmds = app::parseScript(text);
  } catch (const app::ScriptError& e) {
    FUZZ_CHECK(e.line >= 1 && size_t(e.line) <= lineCount);
    return 0;
  }
  std::string back;
  int last = 0;
  for (const auto& c : cmds) {
    FUZZ_CHECK(c.kind >= app::ScriptCommand::Wait && c.kind <= app::ScriptCommand::Quit);
    FUZZ_CHECK(c.args.size() == numbersOf(c.kind));
    // Strictly rising numbers mean at most one command per line, in script order.
    FUZZ_CHECK(c.line > last && size_t(c.line) <= lineCount);
    last = c.line;
    for (double a : c.args) FUZZ_CHECK(std::isfinite(a));
    // For these kinds the last number is the time; 86400000 is 24 * 60 * 60 * 1000, a day in
    // milliseconds. The size check above makes back() valid.
    if (c.kind == app::ScriptCommand::Wait || c.kind == app::ScriptCommand::Hold || c.kind == app::ScriptCommand::Drag)
      FUZZ_CHECK(c.args.back() >= 0 && c.args.back() <= 86400000.0);
    if (c.kind == app::ScriptCommand::Key) FUZZ_CHECK(c.text == "back");
    bool wantsText = c.kind == app::ScriptCommand::Key || c.kind == app::ScriptCommand::Shot || c.kind == app::ScriptCommand::Tree;
    // Both sides are booleans, so this demands text for key, shot and tree and none for the
    // others.
    FUZZ_CHECK(wantsText != c.text.empty());
    back += nameOf(c.kind);
    for (double a : c.args) {
      char buf[64];
      // 17 significant digits bring a double back exactly, which the == on args below relies on.
      std::snprintf(buf, sizeof buf, " %.17g", a);
      back += buf;
    }
    if (wantsText) back += " " + c.text;
    back += "\n";
  }
  std::vector<app::ScriptCommand> again;
  try {
    again = app::parseScript(back);
  } catch (const app::ScriptError& e) {
    std::fprintf(stderr, "written back:\n%s\n%s\n", back.c_str(), e.what());
    FUZZ_CHECK(!"written-back script parses");
  }
  FUZZ_CHECK(again.size() == cmds.size());
  for (size_t i = 0; i < cmds.size(); ++i) {
    FUZZ_CHECK(again[i].kind == cmds[i].kind && again[i].args == cmds[i].args && again[i].text == cmds[i].text);
  }
  return 0;
}
