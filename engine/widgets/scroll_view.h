#pragma once
// A rectangle that scrolls its content. Content coordinates start at the view's top-left corner;
// the scrollable extent grows to the content's bounds (empty texts count as end markers). Content
// outside the rectangle is neither drawn nor hit. A drag scrolls it, a release glides on with
// friction, and the edges give a little before springing back. Controls inside hand a touch over
// with claim(): the control receives "cancelled" and the view scrolls from then on.
#include <optional>
#include <vector>

#include "engine/anim/scope.h"
#include "engine/display/display_object.h"

namespace eng {

class Rect;

struct ScrollOpts {
  float left = 0, top = 0, width = 300, height = 300;
  bool horizontal = true, vertical = true;
  float friction = 0;  // share of the glide speed kept each frame; 0: 0.972
  std::optional<Color> background;
  float claimThreshold = 10;  // units a touch on a child button moves along a scroll axis before the view takes it
  bool bounce = true;         // give at the edges, then spring back
};

class ScrollView : public Group {
 public:
  explicit ScrollView(ScrollOpts o);
  ~ScrollView() override;
  const char* kind() const override { return "scrollView"; }

  // Into the content (its origin is the view's top-left corner).
  void insert(const Ref<DisplayObject>& child);
  Group& content() { return *content_; }

  // Takes the touch from whoever holds its focus (who receives "cancelled") and scrolls with it.
  void claim(const TouchEvent& e);
  // True when a touch on a child has moved far enough along a scroll axis to be handed over.
  bool wantsClaim(const TouchEvent& e) const;

  // Scrolls so that the content point (x, y) sits at the view's top-left corner, clamped to the
  // extent; an axis left empty stays. time 0: at once.
  void scrollTo(std::optional<float> x, std::optional<float> y, Ms time);
  float scrollX() const;  // the content x at the view's left edge
  float scrollY() const;
  float maxScrollX() const;
  float maxScrollY() const;
  bool dragging() const { return dragging_; }
  bool moving() const;  // dragging, gliding or scrolling to a point

  float width() const override { return opts_.width; }
  float height() const override { return opts_.height; }
  Box localBox() const override;
  std::optional<Box> clipLocal() const override { return localBox(); }
  bool hitLocal(Vec2 local) const override;  // the whole rectangle

 private:
  bool onTouchEvent(const TouchEvent& e);
  void beginDrag(const TouchEvent& e);
  void dragTo(float x, float y);
  void release();
  void stopMotion();
  void frameStep();
  void settle(Ms time);
  void animateTo(float sx, float sy, Ms time);
  void setScroll(float sx, float sy);
  Vec2 localOf(float x, float y) const;
  float rubber(float raw, float max, float size) const;

  ScrollOpts opts_;
  Ref<Rect> background_;
  Ref<Group> content_;
  Scope scope_;  // its glide listener and scroll tweens

  bool dragging_ = false;
  int touchId_ = 0;
  Vec2 dragStartLocal{};
  Vec2 dragStartScroll{};
  struct Sample {
    Ms t;
    Vec2 scroll;
  };
  std::vector<Sample> samples_;
  Vec2 velocity_{};  // units per ms
  uint64_t frameListener_ = 0;
  Ms lastStep_ = 0;
  std::vector<uint64_t> tweens_;
};

// (left, top) of the options place the view; afterwards x, y are its centre like any object's.
Ref<ScrollView> newScrollView(Group* parent, ScrollOpts o);

}  // namespace eng
