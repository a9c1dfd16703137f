#pragma once
// A game's table read from the content folder, with its built-in table wherever the content cannot
// serve: a content error, or a table `usable` turns down, logs "<game>: built-in table, <why>"
// and gives `Table::builtIn()`.
#include <string>

#include "core/content.h"
#include "core/log.h"

namespace pellux::games {

template <class Table, class Fill, class Usable>
Table contentOrBuiltIn(const std::string& game, Fill fill, Usable usable) {
  Table t;
  try {
    fill(t);
  } catch (const core::content::ContentError& e) {
    core::logWarning(game + ": built-in table, " + e.what());
    return Table::builtIn();
  }
  if (!usable(t)) {
    core::logWarning(game + ": built-in table, the content cannot fill every mode");
    return Table::builtIn();
  }
  return t;
}

}  // namespace pellux::games
