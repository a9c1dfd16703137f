#pragma once
// A ring that fills clockwise from 12 o'clock: a full band in the background colour under an arc
// in the ring colour covering value() of the turn. The band is 0.2 x radius x depth thick (depth 1:
// a band a fifth of the radius, its outer edge on the radius), capped at the radius.
// goTo animates the fraction linearly on the frame clock.
#include "engine/display/display_object.h"

namespace eng {

class ProgressRing : public DisplayObject {
 public:
  ProgressRing(float radius, float depth, Color background, Color ring);
  const char* kind() const override { return "progressRing"; }
  float width() const override { return 2 * radius_; }
  float height() const override { return 2 * radius_; }
  std::string describe() const override;

  // From the value now to `fraction` (clamped to 0..1) over `time` ms; 0: at once.
  void goTo(float fraction, Ms time);
  float value() const;  // the fraction shown now
  float target() const { return to_; }
  float radius() const { return radius_; }
  float bandWidth() const;

  Color background, ring;

 protected:
  void drawSelf(Canvas& c, const Affine& world, float alpha) const override;

 private:
  static Ms clock();
  float radius_, depth_;
  float from_ = 0, to_ = 0;
  Ms start_ = 0, time_ = 0;
};

// (x, y) is the centre.
Ref<ProgressRing> newProgressRing(Group* parent, float x, float y, float radius, float depth, Color background,
                                  Color ring);

}  // namespace eng
