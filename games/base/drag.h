#pragma once
// Drag and drop as every drag game does it: the object takes the touch focus on "began",
// follows the finger on "moved" and is judged on "ended" or "cancelled". Released within the home
// radius it goes back unjudged; released within an accepting target's radius it is right;
// anywhere else it goes back and is wrong. Distances are strict: a release exactly at the radius
// is outside it.
#include <functional>
#include <vector>

#include "engine/core/types.h"
#include "engine/display/display_object.h"

namespace pellux::games {

class GameScene;

struct DropTarget {
  eng::Vec2 centre;
  float radius = 0;
  bool accepts = true;  // a target of this object (its own goal, a free box of its sign ...)
  int id = 0;
};

enum class DropResult { Unjudged, Correct, Wrong };

struct DropVerdict {
  DropResult result = DropResult::Unjudged;
  int target = -1;  // the accepting target's id when Correct
  bool operator==(const DropVerdict&) const = default;
};

// The pure decision: home first, then the accepting targets in order.
DropVerdict judgeDrop(eng::Vec2 home, eng::Vec2 release, float homeRadius, const std::vector<DropTarget>& targets);

struct DragRules {
  float homeRadius = 8;
  // The targets at the moment of the release.
  std::function<std::vector<DropTarget>(const eng::DisplayObject&)> targets;
  // Whether the object may be dragged now (not placed, round not locked ...); when false at the
  // release the object goes home unjudged.
  std::function<bool(const eng::DisplayObject&)> enabled;
  // After the judgement: Correct leaves the object where it was dropped (snap it here); Unjudged
  // and Wrong have already sent it home.
  std::function<void(eng::DisplayObject&, const DropVerdict&)> onDrop;
  eng::Ms returnMs = 300;
};

// Makes `obj` draggable in `scene`. The home is where the object is when the drag begins, unless
// it is still going back after a release: then it is taken where it is and keeps that home. Every
// "ended" or "cancelled" releases the focus the object holds, locked round or not.
void makeDraggable(GameScene& scene, const eng::Ref<eng::DisplayObject>& obj, DragRules rules);

}  // namespace pellux::games
