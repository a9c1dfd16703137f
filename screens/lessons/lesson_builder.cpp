/*
 * Lets a grown-up compose a lesson as a row of cards, each an activity with a repeat count, and
 * start it. Taps on the lower strip, plus, minus and Load Previous all change cards_, which is the
 * plan itself; lines() copies it out when it has to be merged, saved or run. Adding or removing a
 * card goes through placeCards, which renumbers and repositions the whole row, since card numbers
 * are positions and start at 1. runLesson stores the plan, closes the overlay and starts the
 * lesson.
 */
#include "screens/lessons/lesson_builder.h"

#include <algorithm>
#include <optional>

#include "core/profile.h"
#include "core/screen_metrics.h"
#include "engine/core/engine.h"
#include "engine/display/image.h"
#include "engine/display/stage.h"
#include "engine/display/text.h"
#include "engine/input/input.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/scroll_view.h"
#include "kit/text.h"
#include "screens/overlay_parts.h"

namespace screens {

namespace {

using namespace overlay;

constexpr float kStripH = 200;
constexpr float kActivityW = 260.87f, kActivityH = 164.35f;
constexpr float kCardW = 200, kCardH = 126;
constexpr eng::Color kCountColor{0.1f, 0.15f, 0.3f, 1};
constexpr ButtonSize kBlue{216, 102.6f, 212.4f, 100.8f, 30};

// A sideways-scrolling strip across the whole screen, its top edge at `top`.
eng::Ref<eng::ScrollView> sideStrip(eng::Group& g, float top, std::optional<eng::Color> background) {
  StripOpts o;
  o.top = top;
  o.height = kStripH;
  o.background = background;
  return addStrip(g, o);
}

}  // namespace

// Cards stand 300 apart from n = 1: centres at 150, 450, 750, or 30 further right on an extra-wide
// screen.
float LessonBuilder::cardX(int n) { return 300.f * float(n - 1) + (extraWideScreen ? 180.f : 150.f); }

// Half the picture's width plus 20 puts the left edge of picture 1 at 20, or at 100 on an
// extra-wide screen.
float LessonBuilder::activityX(int k) {
  return 300.f * float(k - 1) + kActivityW / 2 + 20 + (extraWideScreen ? 80.f : 0.f);
}

LessonBuilder::LessonBuilder() : Overlay("lessonBuilder") {
  eng::Group& g = group();
  backdropPicture()->name = "lessonBuilderBackdrop";
  exitPicture()->name = "lessonBuilderExit";

  addLabel(g, "Lesson Builder", 56, 4, screenMiddleX, screenTop + 60)->name = "lessonBuilderTitle";
  const float lessonLabelY = screenTop + 120;
  addLabel(g, "Lesson", 28, 2, screenMiddleX, lessonLabelY);

  lessonStrip_ = sideStrip(g, lessonLabelY + 20, eng::Color{1, 1, 1, 0.5f});
  lessonStrip_->name = "lessonStrip";
  const float lessonMid = lessonLabelY + 20 + kStripH / 2;

  // Room past the last card, so that a card can be scrolled to the middle of the screen.
  lessonEnd_ = eng::newText(&lessonStrip_->content(), "", 0, kStripH / 2, "", 28);
  lessonEnd_->name = "lessonEnd";

  hint_ = addLabel(g, "Tap an activity below to add it to the lesson.", 28, 2, screenMiddleX, lessonMid);
  hint_->name = "lessonHint";

  const float availableY = lessonMid + 130;
  addLabel(g, "Available Activities", 28, 2, screenMiddleX, availableY);

  activityStrip_ = sideStrip(g, availableY + 20, std::nullopt);
  activityStrip_->name = "activityStrip";
  const auto& ids = core::lesson::supportedLessons();
  for (size_t k = 0; k < ids.size(); ++k) {
    const std::string what = ids[k];
    eng::ButtonOpts b;
    b.image = "images/ui/" + what + ".png";
    b.w = kActivityW;
    b.h = kActivityH;
    b.pressedW = 255.32f;
    b.pressedH = 160.85f;
    b.onRelease = [this, what](const eng::TouchEvent&) { tapActivity(what); };
    auto button = eng::newImageButton(&activityStrip_->content(), b, activityX(int(k) + 1), kStripH / 2);
    button->name = "activity_" + what;
  }
  // Lets the strip scroll to its end.
  eng::newText(&activityStrip_->content(), "", 300.f * 18 + 105, kStripH / 2, "", 28)->name = "activityEnd";

  const float buttonsY = screenMiddleY + 270;
  addButton(g, false, "Load Previous", kBlue, screenMiddleX + 180, buttonsY, [this] { loadPrevious(); })->name =
      "loadPrevious";
  addButton(g, false, "Run Lesson", kBlue, screenMiddleX - 180, buttonsY, [this] { runLesson(); })->name =
      "runLesson";
  addLabel(g, "Current User: " + core::profile::currentName, 24, 2, screenMiddleX - 180, buttonsY + 70)->name =
      "lessonBuilderUser";

  pushBackEntry();
}

std::vector<core::lesson::PlanLine> LessonBuilder::lines() const {
  std::vector<core::lesson::PlanLine> out;
  for (const auto& c : cards_) out.push_back({c.what, c.count});
  return out;
}

bool LessonBuilder::hintShown() const { return hint_ && hint_->isVisible; }

void LessonBuilder::tapActivity(const std::string& what, bool replay) {
  if (closed() || !core::lesson::isSupported(what)) return;
  if (!replay) playClick();
  hint_->isVisible = false;
  std::vector<core::lesson::PlanLine> model = lines();
  // False means the last line took the tap, so that card only needs the new count; true means a
  // new line, which gets a card of its own. model is a scratch copy, so the result has to be
  // carried over to the cards.
  if (!core::lesson::addActivity(model, what)) {
    cards_.back().count = model.back().count;
    showCount(cards_.back());
    return;
  }
  addCard(what, 1);
  const float x = cardX(int(cards_.size()));
  // A card whose centre lies beyond the first screenful is brought to the middle: at width 1024
  // card 4 stands at 1050, so the strip scrolls to 538, while card 3 at 750 causes no scroll.
  if (x > screenWidth) lessonStrip_->scrollTo(x - screenWidth / 2, std::nullopt, 800);
}

// i counts from 1; 0, which a button passes when its card is gone, is refused. At kMaxCount the
// click still plays but the count stays.
void LessonBuilder::plus(int i) {
  if (closed() || i < 1 || i > int(cards_.size())) return;
  playClick();
  LessonCard& c = cards_[size_t(i - 1)];
  c.count = std::min(c.count + 1, core::lesson::kMaxCount);
  showCount(c);
}

void LessonBuilder::minus(int i) {
  if (closed() || i < 1 || i > int(cards_.size())) return;
  playClick();
  LessonCard& c = cards_[size_t(i - 1)];
  // A count of 1 falls to 0 and the card goes. removeCard erases the element c refers to, so c
  // must not be used afterwards.
  if (--c.count <= 0) {
    removeCard(i);
    return;
  }
  showCount(c);
}

void LessonBuilder::loadPrevious() {
  if (closed()) return;
  playClick();
  std::optional<std::vector<core::lesson::PlanLine>> file = core::lesson::loadPlanFile();
  // Without a loaded plan the present cards stay; they are cleared only after the load has
  // succeeded.
  if (!file) return;
  clearCards();
  // Replaying each line as count taps gives these cards.
  for (const auto& c : core::lesson::replayLines(*file)) addCard(c.what, c.count);
  hint_->isVisible = false;
  const float x = cardX(int(cards_.size()));
  if (!cards_.empty() && x > screenWidth) lessonStrip_->scrollTo(x - screenWidth / 2, std::nullopt, 800);
}

void LessonBuilder::runLesson() {
  if (closed() || cards_.empty()) return;
  // The plan is copied out and stored before the overlay goes. close() has to come before back(),
  // so that back() acts on the parents' view and not on this overlay.
  const std::vector<core::lesson::PlanLine> plan = lines();
  core::lesson::savePlanFile(core::lesson::planFilePath(), plan);
  core::lesson::setPlan(plan);
  close();
  core::back();  // the parents' view beneath
  core::lesson::start();
}

void LessonBuilder::onClosed() { playClick(); }

void LessonBuilder::addCard(const std::string& what, int count) {
  eng::Group& strip = lessonStrip_->content();
  LessonCard c;
  c.what = what;
  c.count = count;
  c.picture = eng::newImage(&strip, "images/ui/" + what + ".png", kCardW, kCardH);
  c.subtitle = eng::newText(&strip, std::to_string(count), 0, 0, "", 38);
  c.subtitle->setFillColor(kCountColor);  // white would vanish on the half-white strip
  // The picture's address stays the same when cards_ grows or closes a gap, whereas an index
  // caught here would go stale.
  eng::Image* key = c.picture.get();
  eng::ButtonOpts p;
  p.image = "images/ui/plus.png";
  p.w = p.h = 56;
  p.pressedW = p.pressedH = 54;
  eng::ButtonOpts m = p;
  m.image = "images/ui/minus.png";
  // Places change as cards go: the buttons find their card by its picture.
  auto placeOf = [this, key] {
    for (size_t n = 0; n < cards_.size(); ++n)
      if (cards_[n].picture.get() == key) return int(n) + 1;
    return 0;
  };
  p.onRelease = [this, placeOf](const eng::TouchEvent&) { plus(placeOf()); };
  m.onRelease = [this, placeOf](const eng::TouchEvent&) { minus(placeOf()); };
  c.plus = eng::newImageButton(&strip, p);
  c.minus = eng::newImageButton(&strip, m);
  cards_.push_back(std::move(c));
  placeCards();
}

// i must be in range; the callers see to that. The parts are taken off the strip before the erase,
// which drops just the list's references. Removing card 2 of 3 turns card 3 into card 2 and moves
// it from 750 to 450.
void LessonBuilder::removeCard(int i) {
  LessonCard& c = cards_[size_t(i - 1)];
  for (eng::DisplayObject* o : {static_cast<eng::DisplayObject*>(c.picture.get()),
                                static_cast<eng::DisplayObject*>(c.subtitle.get()),
                                static_cast<eng::DisplayObject*>(c.plus.get()),
                                static_cast<eng::DisplayObject*>(c.minus.get())})
    o->removeSelf();
  cards_.erase(cards_.begin() + (i - 1));
  placeCards();
}

void LessonBuilder::clearCards() {
  while (!cards_.empty()) removeCard(int(cards_.size()));
}

void LessonBuilder::placeCards() {
  // Heights within the 200-high strip: picture centres at 70, counts and buttons at 70 + 63 + 32 =
  // 165.
  const float y = kStripH / 2 - 30;
  const float countY = y + kCardH / 2 + 32;
  for (size_t n = 0; n < cards_.size(); ++n) {
    LessonCard& c = cards_[n];
    c.i = int(n) + 1;
    const float x = cardX(c.i);
    const std::string tag = "card_" + std::to_string(c.i);
    c.picture->x = x;
    c.picture->y = y;
    c.picture->name = tag;
    c.subtitle->x = x;
    c.subtitle->y = countY;
    c.subtitle->name = tag + "_count";
    c.plus->x = x + 60;
    c.plus->y = countY;
    c.plus->name = tag + "_plus";
    c.minus->x = x - 60;
    c.minus->y = countY;
    c.minus->name = tag + "_minus";
    showCount(c);
  }
  // Half a screen past the last card lets that card reach the middle: for card 4 at width 1024 the
  // end is 1050 + 512 = 1562, the right edge of the view when scrolled to 538.
  lessonEnd_->x = cards_.empty() ? 0 : cardX(int(cards_.size())) + screenWidth / 2;
}

// placeCards calls this for each card, so labels whose count is unchanged are left without a
// setText.
void LessonBuilder::showCount(LessonCard& c) {
  const std::string s = std::to_string(c.count);
  if (c.subtitle->text() != s) c.subtitle->setText(s);
}

LessonBuilder* openLessonBuilder() { return Overlay::find<LessonBuilder>(); }

void showLessonBuilder() { Overlay::openOnce<LessonBuilder>(); }

}  // namespace screens
