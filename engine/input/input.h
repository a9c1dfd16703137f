#pragma once
// Touch dispatch with per-touch focus, keys, resize and system events.
//
// Hit rules: only objects with a live touch listener are candidates, tried from the topmost drawn
// object down (stage objects above the scene layer); hidden, removed or alpha-0 objects (or ones
// inside such a group) take no touches; objects without a listener let touches through; a group's
// listener receives touches that hit any visible child; hits follow the full transform; content
// clipped by a scroll view is not hit outside it. A listener returning false passes the event on.
// A touch with focus goes only to its focused object, wherever the finger is.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/scope.h"
#include "engine/display/display_object.h"

namespace eng {

struct KeyEvent {
  std::string name;  // "back", "escape", "return", "backspace", or the key's SDL name in lower case
  bool down = true;
};

struct SystemEvent {
  enum Kind { Exit, OpenUrl } kind = Exit;
  std::string url;
};

// Multitouch is on by default (the app runs with it on); with it off only the first touch of a
// gesture is delivered and other fingers are ignored until it ends.
class Input {
 public:
  Input();
  ~Input();

  void setMultitouch(bool on);
  bool multitouch() const;

  // Focus: every later phase of that touch goes only to `obj`. nullptr releases the touch.
  void setFocus(DisplayObject* obj, int touchId);
  void releaseFocusOf(DisplayObject* obj);  // whatever focus it holds (from a timer, say)
  DisplayObject* focusOf(int touchId) const;
  // Hand-off (a control gives its touch to a scroll view): the previous focus owner receives a
  // "cancelled" phase, then `newOwner` holds the focus of that touch.
  void handOff(const TouchEvent& e, DisplayObject* newOwner);

  // Queue raw input; it is dispatched at the start of the next frame, in arrival order.
  void queueTouch(int id, Phase phase, float x, float y);
  void queueKey(const KeyEvent& e);
  // As queueKey; `done` learns whether a listener consumed the key.
  void queueKey(const KeyEvent& e, std::function<void(bool consumed)> done);
  void queueResize();
  void queueSystem(const SystemEvent& e);
  // Runs queued work on the main thread at the start of the next frame (audio completions, alerts).
  void post(std::function<void()> fn);

  // Dispatches everything queued (engine step 1). Key listeners answer "consumed"; an unconsumed
  // key is passed to `onUnconsumedKey` (the system's default action, such as leaving the app).
  void dispatch(Group& root);

  // Dispatches one touch now, against `root`; returns true when something consumed it.
  bool dispatchTouch(Group& root, int id, Phase phase, float x, float y);
  // Delivers one key now; true when a listener consumed it (else onUnconsumedKey runs).
  bool dispatchKey(const KeyEvent& e);
  // Touches that have begun and not yet ended.
  int activeTouches() const;
  // What a tap at (x, y) would reach: the topmost candidate under the point, or null.
  DisplayObject* topmostAt(Group& root, float x, float y) const;

  ListenerId onKey(std::function<bool(const KeyEvent&)> fn, const Scope* scope = nullptr);
  ListenerId onResize(std::function<void()> fn, const Scope* scope = nullptr);
  ListenerId onSystem(std::function<void(const SystemEvent&)> fn, const Scope* scope = nullptr);
  void removeListener(ListenerId id);
  std::function<void(const KeyEvent&)> onUnconsumedKey;

  // Blocks touches to the scene layer (the scene manager sets it during a cross-fade).
  void setSceneLayerBlocked(bool blocked);
  bool sceneLayerBlocked() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
