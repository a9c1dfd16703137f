#pragma once
// The drag rules of the label games, where a word is dragged onto its own box or picture. `Label`
// is the game's label record: it has `placed`, and for `ownGoal` a `goal` object. The rules keep
// references to the scene and its label list, which outlive the drag (both belong to the scene).
#include <cstddef>
#include <vector>

#include "games/base/drag.h"
#include "games/base/game_scene.h"

namespace pellux::games {

// Label k may be dragged while the round is open and it is not placed yet.
template <class Label>
DragRules labelRules(const GameScene& scene, const std::vector<Label>& labels, size_t k, float homeRadius) {
  DragRules rules;
  rules.homeRadius = homeRadius;
  rules.enabled = [&scene, &labels, k](const eng::DisplayObject&) {
    return !scene.roundLocked && k < labels.size() && !labels[k].placed;
  };
  return rules;
}

// The one target of label k: its own goal, within `radius` of the goal's centre.
template <class Label>
std::function<std::vector<DropTarget>(const eng::DisplayObject&)> ownGoal(const std::vector<Label>& labels, size_t k,
                                                                          float radius) {
  return [&labels, k, radius](const eng::DisplayObject&) {
    std::vector<DropTarget> t;
    if (k < labels.size()) t.push_back({{labels[k].goal->x, labels[k].goal->y}, radius, true, 0});
    return t;
  };
}

}  // namespace pellux::games
