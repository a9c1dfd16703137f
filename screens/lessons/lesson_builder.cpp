#include "screens/lessons/lesson_builder.h"

#include <algorithm>
#include <optional>

#include "app/globals.h"
#include "core/profile.h"
#include "engine/core/engine.h"
#include "engine/display/image.h"
#include "engine/display/stage.h"
#include "engine/display/text.h"
#include "engine/input/input.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/scroll_view.h"
#include "kit/text.h"

namespace screens {

namespace {

constexpr const char* kFont = "PoetsenOne-Regular";
constexpr float kStripH = 200;
constexpr float kActivityW = 260.87f, kActivityH = 164.35f;
constexpr float kCardW = 200, kCardH = 126;

void playClick() {
  auto it = sounds.find("click");
  if (it != sounds.end() && it->second) eng::Engine::current().audio().play(it->second);
}

// The open Builder; shared so that a close from inside one of its own callbacks can keep it alive
// until the next frame.
std::shared_ptr<LessonBuilder>& owner() {
  static std::shared_ptr<LessonBuilder> b;
  return b;
}

eng::Ref<zarn::StyledText> label(eng::Group& g, const std::string& text, float size, float border, float x, float y) {
  auto t = zarn::makeCustomText(text, kFont, size, border);
  g.insert(t);
  t->x = x;
  t->y = y;
  return t;
}

eng::Ref<eng::ImageButton> blueButton(eng::Group& g, const std::string& text, float x, float y,
                                      std::function<void(const eng::TouchEvent&)> onRelease) {
  eng::ButtonOpts o;
  o.image = "images/button_blue.png";
  o.w = 216;
  o.h = 102.6f;
  o.pressedW = 212.4f;
  o.pressedH = 100.8f;
  o.label = text;
  o.font = zarn::fontFile(kFont);
  o.fontSize = 30;
  o.emboss = true;
  o.onRelease = std::move(onRelease);
  return eng::newImageButton(&g, o, x, y);
}

// A sideways-scrolling strip across the whole screen, its top edge at `top`.
eng::Ref<eng::ScrollView> sideStrip(eng::Group& g, float top, std::optional<eng::Color> background) {
  eng::ScrollOpts o;
  o.left = screenLeft;
  o.top = top;
  o.width = screenWidth;
  o.height = kStripH;
  o.vertical = false;
  o.background = background;
  return eng::newScrollView(&g, o);
}

}  // namespace

float LessonBuilder::cardX(int n) { return 300.f * float(n - 1) + (extraWideScreen ? 180.f : 150.f); }

float LessonBuilder::activityX(int k) {
  return 300.f * float(k - 1) + kActivityW / 2 + 20 + (extraWideScreen ? 80.f : 0.f);
}

LessonBuilder::LessonBuilder() : engine_(&eng::Engine::current()) {
  eng::Stage& stage = engine_->stage();
  group_ = eng::newGroup(&stage);
  group_->name = "lessonBuilder";
  eng::Group& g = *group_;

  auto backdrop = eng::newImage(&g, "images/core/bg.jpg", bg_sizes.splash_w / 1.5f, bg_sizes.splash_h / 1.5f);
  backdrop->name = "lessonBuilderBackdrop";
  backdrop->x = screenMiddleX;
  backdrop->y = screenMiddleY;
  backdrop->onTouch(catchTouch, &scope_);

  // The close handler: acts on "ended" only and always consumes the touch.
  core::CloseHandler closeHandler = [this](const eng::TouchEvent& e) {
    if (e.phase == eng::Phase::Ended) close();
    return true;
  };
  auto exit = eng::newImage(&g, "images/exit.png", 90, 90);
  exit->name = "lessonBuilderExit";
  exit->x = screenLeft + 75;
  exit->y = screenTop + 75;
  exit->onTouch(closeHandler, &scope_);

  label(g, "Lesson Builder", 56, 4, screenMiddleX, screenTop + 60)->name = "lessonBuilderTitle";
  const float lessonLabelY = screenTop + 120;
  label(g, "Lesson", 28, 2, screenMiddleX, lessonLabelY);

  lessonStrip_ = sideStrip(g, lessonLabelY + 20, eng::Color{1, 1, 1, 0.5f});
  lessonStrip_->name = "lessonStrip";
  const float lessonMid = lessonLabelY + 20 + kStripH / 2;

  // Room past the last card, so that a card can be scrolled to the middle of the screen.
  lessonEnd_ = eng::newText(&lessonStrip_->content(), "", 0, kStripH / 2, "", 28);
  lessonEnd_->name = "lessonEnd";

  hint_ = label(g, "Tap an activity below to add it to the lesson.", 28, 2, screenMiddleX, lessonMid);
  hint_->name = "lessonHint";

  const float availableY = lessonMid + 130;
  label(g, "Available Activities", 28, 2, screenMiddleX, availableY);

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
  blueButton(g, "Load Previous", screenMiddleX + 180, buttonsY, [this](const eng::TouchEvent&) {
    loadPrevious();
  })->name = "loadPrevious";
  blueButton(g, "Run Lesson", screenMiddleX - 180, buttonsY, [this](const eng::TouchEvent&) {
    runLesson();
  })->name = "runLesson";
  label(g, "Current User: " + core::profile::currentName, 24, 2, screenMiddleX - 180, buttonsY + 70)->name =
      "lessonBuilderUser";

  entry_ = core::BackEntry(closeHandler);
}

LessonBuilder::~LessonBuilder() = default;

std::vector<core::lesson::PlanLine> LessonBuilder::lines() const {
  std::vector<core::lesson::PlanLine> out;
  for (const auto& c : cards_) out.push_back({c.what, c.count});
  return out;
}

bool LessonBuilder::hintShown() const { return hint_ && hint_->isVisible; }

void LessonBuilder::tapActivity(const std::string& what, bool replay) {
  if (closed_ || !core::lesson::isSupported(what)) return;
  if (!replay) playClick();
  hint_->isVisible = false;
  std::vector<core::lesson::PlanLine> model = lines();
  if (!core::lesson::addActivity(model, what)) {
    cards_.back().count = model.back().count;
    showCount(cards_.back());
    return;
  }
  addCard(what, 1);
  const float x = cardX(int(cards_.size()));
  if (x > screenWidth) lessonStrip_->scrollTo(x - screenWidth / 2, std::nullopt, 800);
}

void LessonBuilder::plus(int i) {
  if (closed_ || i < 1 || i > int(cards_.size())) return;
  playClick();
  LessonCard& c = cards_[size_t(i - 1)];
  c.count = std::min(c.count + 1, core::lesson::kMaxCount);
  showCount(c);
}

void LessonBuilder::minus(int i) {
  if (closed_ || i < 1 || i > int(cards_.size())) return;
  playClick();
  LessonCard& c = cards_[size_t(i - 1)];
  if (--c.count <= 0) {
    removeCard(i);
    return;
  }
  showCount(c);
}

void LessonBuilder::loadPrevious() {
  if (closed_) return;
  playClick();
  std::optional<std::vector<core::lesson::PlanLine>> file = core::lesson::loadPlanFile();
  if (!file) return;
  clearCards();
  // Replaying each line as count taps gives these cards.
  for (const auto& c : core::lesson::replayLines(*file)) addCard(c.what, c.count);
  hint_->isVisible = false;
  const float x = cardX(int(cards_.size()));
  if (!cards_.empty() && x > screenWidth) lessonStrip_->scrollTo(x - screenWidth / 2, std::nullopt, 800);
}

void LessonBuilder::runLesson() {
  if (closed_ || cards_.empty()) return;
  const std::vector<core::lesson::PlanLine> plan = lines();
  core::lesson::savePlanFile(core::lesson::planFilePath(), plan);
  core::lesson::setPlan(plan);
  close();
  core::back();  // the parents' view beneath
  core::lesson::start();
}

void LessonBuilder::close() {
  if (closed_) return;
  closed_ = true;
  group_->removeSelf();
  playClick();
  entry_.remove();
  scope_.reset();
  // This may run inside one of the Builder's own callbacks: it goes at the next frame.
  if (owner().get() == this) {
    std::shared_ptr<LessonBuilder> keep = std::move(owner());
    engine_->input().post([keep] {});
  }
}

void LessonBuilder::addCard(const std::string& what, int count) {
  eng::Group& strip = lessonStrip_->content();
  LessonCard c;
  c.what = what;
  c.count = count;
  c.picture = eng::newImage(&strip, "images/ui/" + what + ".png", kCardW, kCardH);
  c.subtitle = eng::newText(&strip, std::to_string(count), 0, 0, "", 38);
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
  lessonEnd_->x = cards_.empty() ? 0 : cardX(int(cards_.size())) + screenWidth / 2;
}

void LessonBuilder::showCount(LessonCard& c) {
  const std::string s = std::to_string(c.count);
  if (c.subtitle->text() != s) c.subtitle->setText(s);
}

LessonBuilder* openLessonBuilder() {
  std::shared_ptr<LessonBuilder>& b = owner();
  if (!b) return nullptr;
  eng::Engine* e = eng::Engine::currentOrNull();
  // A Builder left from an engine that has gone is dropped without touching its display.
  if (!e || b->engine() != e || b->closed() || e->stage().indexOf(&b->group()) < 0) {
    b.reset();
    return nullptr;
  }
  return b.get();
}

void showLessonBuilder() {
  if (openLessonBuilder() || !eng::Engine::currentOrNull()) return;
  owner() = std::make_shared<LessonBuilder>();
}

}  // namespace screens
