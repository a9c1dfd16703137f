#pragma once
// Session scripts: one command a line, replayed on the engine's clock. Used by end-to-end tests,
// screenshots and bug reports.
//   wait MS | tap X Y | hold X Y MS | drag X1 Y1 X2 Y2 MS | key back | shot FILE.png | tree FILE | quit
//   open NAME: parentsMenu, showProgress, moregames, or a scene that no screen opens (openableScenes)
// Blank lines and lines starting with '#' are skipped. Coordinates are content units.
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace app {

struct ScriptCommand {
  enum Kind { Wait, Tap, Hold, Drag, Key, Shot, Tree, Quit, Open } kind;
  std::vector<double> args;
  std::string text;  // key name, file name or what to open
  int line = 0;
};

struct ScriptError : std::runtime_error {
  ScriptError(int line, const std::string& msg)
      : std::runtime_error("line " + std::to_string(line) + ": " + msg), line(line) {}
  int line;
};

// The panels `open` knows, and the scenes it may go to (only when the build registers them).
const std::vector<std::string>& openablePanels();
const std::vector<std::string>& openableScenes();

// Throws ScriptError naming the first bad line.
std::vector<ScriptCommand> parseScript(const std::string& text);

// Runs the commands; returns false when a command failed (the message goes to `error`).
// A file name is taken relative to the current folder.
bool runScript(eng::Engine& engine, const std::vector<ScriptCommand>& cmds, std::string* error);

}  // namespace app
