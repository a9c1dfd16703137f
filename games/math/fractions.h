#pragma once
// Fractions ("fractions"): twelve shapes, each picture showing a fraction of a circle, square or
// triangle, drift and bounce without gravity in a box above the prompt. The prompt shows and says
// a fraction; a tap on a shape that shows it replaces that shape and asks a new fraction. Endless
// mode keeps a streak and never ends; Timed mode (the mode button) counts a score for 30 seconds,
// then praises and gives two points.
#include <string>
#include <vector>

#include "engine/anim/timers.h"
#include "engine/core/types.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "games/base/drift_game.h"
#include "kit/text.h"

namespace eng {
class Random;
}

namespace pellux::games {

inline constexpr int kFractionSlots = 12;
inline constexpr float kShapeSize = 150;

struct ShapeRow {
  std::string kind;  // "circle", "square", "triangle"
  std::string code;  // numerator then denominator: "34"
};
// The 16 rows a new shape is drawn from, uniformly.
const std::vector<ShapeRow>& fractionShapeTable();
// "34" -> "3/4".
std::string fractionText(const std::string& code);
// The voice clip of a code: "fractions/34".
std::string fractionClip(const std::string& code);
// Whether two codes stand for the same value ("12" and "24"): a shape showing half is right
// whenever one half is asked, whatever its parts.
bool sameFraction(const std::string& a, const std::string& b);

class FractionsScene : public DriftGame {
 public:
  FractionsScene();

  struct Shape {
    eng::Ref<eng::Image> image;
    std::string kind, what, color;
    int slot = 0;
    bool tapped = false;
  };

  // State, for scripted sessions.
  const std::string& targetCode() const { return targetCode_; }
  const std::vector<Shape>& shapes() const { return shapes_; }  // slot k at [k - 1]
  std::vector<ProbeItem> probe() const override;

 protected:
  void fillBoard() override;
  void ask() override;
  void clearBoard() override;
  std::vector<eng::DisplayObject*> drifters() const override;

 private:
  void newShape(int slot);
  void removeShape(Shape& s);
  void tap(int slot);

  std::vector<std::string> colors_;
  std::vector<ShapeRow> table_;
  bool firstPrompt_ = true;
  std::string targetCode_;
  std::vector<Shape> shapes_;
};

}  // namespace pellux::games
