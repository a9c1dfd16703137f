#pragma once
// Tweened transitions of display-object properties on the virtual clock.
// Updated in creation order; a cancelled tween, or one whose object was removed or whose scope
// died, never calls its completion.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/anim/scope.h"
#include "engine/core/types.h"

namespace eng {

class DisplayObject;

enum class Ease { Linear, InQuad, OutQuad, OutQuart, OutBack, InOutBack, OutElastic, OutBounce };
// The easing curve at t in [0, 1]: 0 at t = 0 and 1 at t = 1.
float ease(Ease e, float t);

struct Tween {
  std::optional<float> x, y, xScale, yScale, rotation, alpha;
  Ms time = 500, delay = 0;
  Ease ease = Ease::Linear;
  std::function<void(DisplayObject&)> onComplete;
  const Scope* scope = nullptr;
};

using TweenId = uint64_t;

class Tweens {
 public:
  Tweens();
  ~Tweens();

  // Animates from the object's current values (read when the delay ends) to the given ones.
  TweenId to(const Ref<DisplayObject>& obj, Tween t);
  // Sets the given values now and animates back to the values the object had.
  TweenId from(const Ref<DisplayObject>& obj, Tween t);
  void cancel(TweenId id);
  void cancelAll(const DisplayObject* obj);
  void cancelAll();
  void pause(TweenId id);  // keeps the remaining time
  void resume(TweenId id);
  bool running(TweenId id) const;
  int size() const;

  // Engine step 4.
  void update(Ms now);
  // The time new tweens start from: the clock when one is set (the engine's frame time, so a tween
  // made by a timer in step 3 starts at this frame), else the time of the last update.
  Ms now() const;
  void setClock(std::function<Ms()> clock);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
