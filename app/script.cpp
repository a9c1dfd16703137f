/*
 * Replays a session in two stages: the text is first parsed completely into commands, then these
 * are run against the engine one after another. Syntax, argument counts and times are checked
 * while parsing, so a bad line stops the run before anything has happened. Running queues input
 * and steps the engine itself, frame by frame, so time passes only as the commands ask for it.
 * Each command carries its line number for errors that show up only at run time.
 */
#include "app/script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/display/dump_tree.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/scene/scenes.h"
#include "screens/legacy/legacy_settings.h"
#include "screens/moregames/moregames.h"

namespace app {

namespace {

struct Spec {
  const char* name;
  ScriptCommand::Kind kind;
  int numbers;    // numeric arguments
  bool wantsText; // a trailing word (key name, file)
};

// The counts here drive the parser. The timed commands (wait, hold, drag) keep their time as the
// last number, which the range check depends on.
const Spec kSpecs[] = {
    {"wait", ScriptCommand::Wait, 1, false}, {"tap", ScriptCommand::Tap, 2, false},
    {"hold", ScriptCommand::Hold, 3, false}, {"drag", ScriptCommand::Drag, 5, false},
    {"key", ScriptCommand::Key, 0, true},    {"shot", ScriptCommand::Shot, 0, true},
    {"tree", ScriptCommand::Tree, 0, true},  {"quit", ScriptCommand::Quit, 0, false},
    {"open", ScriptCommand::Open, 0, true},
};

bool listed(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// What `open` does for a name the parser took; false with a message when it cannot.
bool openNamed(eng::Engine& e, const std::string& name, std::string* why) {
  // The panel names must match openablePanels, since the parser lets through only what the two
  // lists hold. Any other name is taken as a scene, which a build may not have registered.
  if (name == "parentsMenu") {
    zarn::parentsMenu();
  } else if (name == "showProgress") {
    zarn::showProgress();
  } else if (name == "moregames") {
    moregames::build(e.stage());
  } else if (e.scenes().has(name)) {
    e.scenes().go(name);
  } else {
    *why = "this build has no scene \"" + name + "\"";
    return false;
  }
  return true;
}

bool toNumber(const std::string& s, double* out) {
  std::istringstream in(s);
  double v;
  char rest;
  // Reading one more character must fail, so "12px" is refused, as are infinite values.
  if (!(in >> v) || (in >> rest) || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

int framesFor(const eng::Engine& e, double ms) {
  // Rounds up to whole frames: at 60 frames a second 10 ms is 0.6 and gives 1, and 0 ms gives 0.
  // The small subtraction keeps a product that lands a hair above a whole number from costing an
  // extra frame.
  return int(std::ceil(ms * e.fps() / 1000.0 - 1e-9));
}

}  // namespace

const std::vector<std::string>& openablePanels() {
  static const std::vector<std::string> v = {"parentsMenu", "showProgress", "moregames"};
  return v;
}

// Scenes that no screen goes to; every other scene is reached through the app's own screens.
const std::vector<std::string>& openableScenes() {
  static const std::vector<std::string> v = {"compound_old", "contractions_old"};
  return v;
}

// A text of nothing but blank and comment lines gives an empty list, which main treats as if no
// script had been given.
std::vector<ScriptCommand> parseScript(const std::string& text) {
  std::vector<ScriptCommand> out;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    // Skipped lines count too, so the numbers in messages match the file.
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    // A '#' starts a comment only at the beginning of a line; after a command it counts as an
    // extra argument and is refused.
    if (w.empty() || w[0][0] == '#') continue;
    const Spec* spec = nullptr;
    for (const Spec& s : kSpecs)
      if (w[0] == s.name) spec = &s;
    if (!spec) throw ScriptError(n, "unknown command \"" + w[0] + "\"");
    // The command word counts as well: "tap" wants 1 + 2 = 3 words, "open" 1 + 1 = 2. Words split
    // at white space, so a file name cannot contain a space.
    size_t want = 1 + size_t(spec->numbers) + (spec->wantsText ? 1 : 0);
    if (w.size() != want)
      throw ScriptError(n, "\"" + w[0] + "\" takes " + std::to_string(want - 1) + " argument(s)");
    ScriptCommand c{spec->kind, {}, {}, n};
    for (int i = 0; i < spec->numbers; ++i) {
      double v;
      if (!toNumber(w[size_t(1 + i)], &v)) throw ScriptError(n, "\"" + w[size_t(1 + i)] + "\" is not a number");
      c.args.push_back(v);
    }
    if (spec->wantsText) c.text = w.back();
    bool timed = c.kind == ScriptCommand::Wait || c.kind == ScriptCommand::Hold || c.kind == ScriptCommand::Drag;
    if (timed && (c.args.back() < 0 || c.args.back() > 24.0 * 3600 * 1000))
      throw ScriptError(n, "a time must lie between 0 and 86400000 ms");
    if (c.kind == ScriptCommand::Key && c.text != "back")
      throw ScriptError(n, "only \"key back\" is known");
    // Ordinary scenes such as "splash" are refused here even though they are registered.
    if (c.kind == ScriptCommand::Open && !listed(openablePanels(), c.text) && !listed(openableScenes(), c.text))
      throw ScriptError(n, "cannot open \"" + c.text + "\"");
    out.push_back(std::move(c));
  }
  return out;
}

bool runScript(eng::Engine& e, const std::vector<ScriptCommand>& cmds, std::string* error) {
  auto& input = e.input();
  const int touchId = 1;
  auto steps = [&](int n) {
    // Stops early once the engine is quitting, so a long wait does not hold up the end.
    for (int i = 0; i < n && !e.quitting(); ++i) e.step();
  };
  for (const ScriptCommand& c : cmds) {
    // Commands left over after a quit are dropped and the run still counts as a success. An
    // unconsumed back key can bring this about just as "quit" does.
    if (e.quitting()) break;
    const auto& a = c.args;
    switch (c.kind) {
      case ScriptCommand::Wait:
        steps(framesFor(e, a[0]));
        break;
      case ScriptCommand::Tap:
        // Press and release each get a frame of their own, so they never fall into the same step.
        input.queueTouch(touchId, eng::Phase::Began, float(a[0]), float(a[1]));
        steps(1);
        input.queueTouch(touchId, eng::Phase::Ended, float(a[0]), float(a[1]));
        steps(1);
        break;
      case ScriptCommand::Hold:
        input.queueTouch(touchId, eng::Phase::Began, float(a[0]), float(a[1]));
        // At least one frame passes between press and release, even for a hold of 0 ms.
        steps(std::max(1, framesFor(e, a[2])));
        input.queueTouch(touchId, eng::Phase::Ended, float(a[0]), float(a[1]));
        steps(1);
        break;
      case ScriptCommand::Drag: {
        // The time covers the moves only. At 60 frames a second, a 50 ms drag from x 0 to x 100
        // makes three moves, to about 33.3, 66.7 and 100, with one more frame each for press and
        // release.
        int n = std::max(1, framesFor(e, a[4]));
        input.queueTouch(touchId, eng::Phase::Began, float(a[0]), float(a[1]));
        steps(1);
        for (int i = 1; i <= n; ++i) {
          double t = double(i) / n;
          input.queueTouch(touchId, eng::Phase::Moved, float(a[0] + (a[2] - a[0]) * t),
                           float(a[1] + (a[3] - a[1]) * t));
          steps(1);
        }
        input.queueTouch(touchId, eng::Phase::Ended, float(a[2]), float(a[3]));
        steps(1);
        break;
      }
      case ScriptCommand::Key:
        input.queueKey({c.text, true});
        steps(1);
        input.queueKey({c.text, false});
        steps(1);
        break;
      case ScriptCommand::Shot:
        // No frame is stepped for the picture; it follows whatever the previous command left.
        if (!e.snapshot(c.text)) {
          *error = "line " + std::to_string(c.line) + ": could not write " + c.text;
          return false;
        }
        break;
      case ScriptCommand::Tree: {
        std::ofstream f(c.text, std::ios::binary);
        f << eng::dumpTree(e.stage());
        if (!f.good()) {
          *error = "line " + std::to_string(c.line) + ": could not write " + c.text;
          return false;
        }
        break;
      }
      case ScriptCommand::Quit:
        e.quit();
        break;
      case ScriptCommand::Open: {
        std::string why;
        if (!openNamed(e, c.text, &why)) {
          *error = "line " + std::to_string(c.line) + ": " + why;
          return false;
        }
        steps(1);
        break;
      }
    }
  }
  return true;
}

}  // namespace app
