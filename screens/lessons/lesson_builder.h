#pragma once
// The Lesson Builder: an overlay over the parents' area where a grown-up puts games on a strip of
// cards, each with a round count, and runs them as a lesson plan. On the back stack while open.
#include <memory>
#include <string>
#include <vector>

#include "core/lesson.h"
#include "engine/core/types.h"
#include "screens/overlay.h"

namespace eng {
class Image;
class ImageButton;
class ScrollView;
class Text;
}  // namespace eng

namespace screens {

class LessonBuilder : public Overlay {
 public:
  // One card on the lesson strip.
  struct LessonCard {
    std::string what;  // the game id
    int count = 1;     // 1 to 99
    int i = 1;         // 1-based place on the strip
    eng::Ref<eng::Image> picture;
    eng::Ref<eng::Text> subtitle;  // the count as shown
    eng::Ref<eng::ImageButton> plus, minus;
  };

  LessonBuilder();  // builds the overlay on the stage and pushes its close handler

  // A released activity button; `replay` (Load Previous) plays no click.
  void tapActivity(const std::string& what, bool replay = false);
  // Plus and minus of the card at 1-based place i.
  void plus(int i);
  void minus(int i);
  void loadPrevious();
  void runLesson();

  const std::vector<LessonCard>& cards() const { return cards_; }
  std::vector<core::lesson::PlanLine> lines() const;
  eng::ScrollView& lessonStrip() { return *lessonStrip_; }
  eng::ScrollView& activityStrip() { return *activityStrip_; }
  bool hintShown() const;

  // Where the n-th card and the k-th activity stand in their strips' content.
  static float cardX(int n);
  static float activityX(int k);

 private:
  void addCard(const std::string& what, int count);
  void removeCard(int i);
  void placeCards();
  void showCount(LessonCard& c);
  void clearCards();
  void onClosed() override;  // the click

  eng::Ref<eng::ScrollView> lessonStrip_, activityStrip_;
  eng::Ref<eng::DisplayObject> hint_;
  eng::Ref<eng::Text> lessonEnd_;
  std::vector<LessonCard> cards_;
};

// Opens the Lesson Builder over whatever shows (`core::lesson::show` reaches it through its slot).
// While one is open, nothing more opens.
void showLessonBuilder();
// The open Builder of the running engine, or null.
LessonBuilder* openLessonBuilder();

}  // namespace screens
