#pragma once
// The retained display tree: every object has a transform, alpha, visibility, touch listeners and
// custom fields; groups hold children in drawing order.
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/anim/scope.h"
#include "engine/core/types.h"

namespace eng {

class Canvas;
class DisplayObject;
class Group;

enum class Phase { Began, Moved, Ended, Cancelled };
const char* phaseName(Phase);

struct TouchEvent {
  Phase phase = Phase::Began;
  float x = 0, y = 0;            // content units
  float xStart = 0, yStart = 0;  // where the touch began
  int id = 0;                    // touch id, for per-touch focus
  DisplayObject* target = nullptr;
};

using ListenerId = uint64_t;
using TouchListener = std::function<bool(const TouchEvent&)>;  // true: consumed

// Custom fields that shared code hangs on objects (origX, dancing, imgname ...).
using Value = std::variant<std::monostate, bool, double, std::string>;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  virtual ~DisplayObject();

  float x = 0, y = 0, xScale = 1, yScale = 1;
  float rotation = 0;  // degrees, clockwise on screen
  float alpha = 1;
  bool isVisible = true;
  float anchorX = 0.5f, anchorY = 0.5f;  // leaf objects: which point of the object sits at (x, y)
  std::string name;                      // optional, for tree dumps and tests
  // Stays above its siblings that lack the flag: they are inserted and brought to the front
  // below it (a game's exit control over everything its rounds add).
  bool staysOnTop = false;

  virtual const char* kind() const = 0;
  // Unscaled size in the object's own units; a group's is the extent of its children.
  virtual float width() const { return 0; }
  virtual float height() const { return 0; }
  // The object's own rectangle in local coordinates (leaf objects: from size and anchors).
  virtual Box localBox() const;
  // Path of a picture or a text's string, for tree dumps.
  virtual std::string describe() const { return {}; }
  // The picture files this object and its children may draw, shown or hidden: they stay decoded
  // while the object is in the tree.
  virtual void listPictures(std::vector<std::string>& out) const {}

  Affine localTransform() const;  // local -> parent
  Affine worldTransform() const;  // local -> content space
  Box bounds() const;             // axis-aligned box in content space
  Vec2 toLocal(Vec2 content) const;
  Vec2 toContent(Vec2 local) const;

  Group* parent() const { return parent_; }
  bool removed() const { return removed_; }
  // Removes the subtree. Tweens, bodies and touch focus of removed objects are dropped by their
  // owners without any further callback.
  void removeSelf();
  void toFront();
  void toBack();

  // Shapes: the fill colour. Pictures, sprites and texts: a tint that multiplies them.
  virtual void setFillColor(Color c) { fill_ = c; }
  Color fillColor() const { return fill_; }

  ListenerId onTouch(TouchListener fn, const Scope* scope = nullptr);
  void removeListener(ListenerId id);
  void removeAllListeners();
  bool hasTouchListener() const;
  // Calls the live listeners in order until one consumes the event.
  bool deliverTouch(const TouchEvent& e);

  Value& field(const std::string& key) { return fields_[key]; }
  bool hasField(const std::string& key) const;
  double number(const std::string& key, double fallback = 0) const;
  bool flag(const std::string& key) const;

  // Drawing: `parentWorld` maps the parent's coordinates to content space.
  virtual void draw(Canvas& canvas, const Affine& parentWorld, float parentAlpha) const;
  // Hit test in local coordinates; the default tests localBox().
  virtual bool hitLocal(Vec2 local) const;
  // A rectangle in local coordinates that clips children, for drawing and hits (scroll views).
  virtual std::optional<Box> clipLocal() const { return std::nullopt; }

 protected:
  // Leaf objects draw themselves here; `world` is their own local -> content transform.
  virtual void drawSelf(Canvas&, const Affine& world, float alpha) const {}
  virtual void markRemoved();
  Color fill_{};

 private:
  friend class Group;
  struct Listener {
    ListenerId id;
    TouchListener fn;
    ScopeRef owner;
  };
  Group* parent_ = nullptr;
  bool removed_ = false;
  std::vector<Listener> listeners_;
  std::unordered_map<std::string, Value> fields_;
};

class Group : public DisplayObject {
 public:
  const char* kind() const override { return "group"; }
  float width() const override;
  float height() const override;
  Box localBox() const override;  // extent of the visible children in the group's coordinates

  // Re-parents the child; it goes on top (or at `index` from the bottom).
  void insert(const Ref<DisplayObject>& child);
  void insert(int index, const Ref<DisplayObject>& child);
  int numChildren() const { return int(children_.size()); }
  Ref<DisplayObject> child(int i) const { return children_.at(size_t(i)); }
  const std::vector<Ref<DisplayObject>>& children() const { return children_; }
  int indexOf(const DisplayObject* child) const;
  void listPictures(std::vector<std::string>& out) const override;

  void draw(Canvas& canvas, const Affine& parentWorld, float parentAlpha) const override;
  bool hitLocal(Vec2 local) const override;  // true where any visible child is hit

 protected:
  void markRemoved() override;

 private:
  friend class DisplayObject;
  void detach(DisplayObject* child);
  std::vector<Ref<DisplayObject>> children_;
};

// Creates a group inside `parent`; with no parent it goes on the current engine's stage.
Ref<Group> newGroup(Group* parent = nullptr);

// The group that new objects without a parent go into (the stage of the running engine).
// Set by the engine; null when no engine runs (objects then stay parentless).
Group* defaultParent();
void setDefaultParent(Group* g);

// True when the object and all its ancestors are visible with alpha above 0 and none is removed.
bool effectivelyVisible(const DisplayObject& o);

}  // namespace eng
