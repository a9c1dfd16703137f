/*
 * Shows one learner's progress as subject rings and a scrolling list of lessons, with a second
 * overlay for the history of a tapped lesson. The report is built once per chosen learner and kept
 * in report_; drawContent() turns it into objects and is run again after each choice in the
 * dropdown. All that belongs to one drawing (timers, fades, row touches) hangs on contentScope_,
 * which is reset before the old objects go and when the report closes. The detail overlay draws
 * itself once from the lesson it is given, and closes with the report.
 */
#include "screens/report/progress_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/file_handler.h"
#include "core/profile.h"
#include "core/screen_metrics.h"
#include "engine/anim/timers.h"
#include "engine/anim/tweens.h"
#include "engine/core/engine.h"
#include "engine/display/image.h"
#include "engine/display/stage.h"
#include "engine/display/text.h"
#include "engine/input/input.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/progress_ring.h"
#include "engine/widgets/scroll_view.h"
#include "kit/text.h"
#include "screens/overlay_parts.h"

namespace screens {

namespace {

using namespace overlay;
namespace pf = core::profile;

// kDropH is also the step between the choices of the open list, so they sit edge to edge.
constexpr float kDropW = 310, kDropH = 88;
// The height of a row's picture; rows are placed 5 units closer than this, so neighbours overlap
// slightly.
constexpr float kRowH = 140;

// Null while no store is installed; callers test it before reading names.
core::KeyStore* store() { return core::fileHandler::installed(); }

eng::Ref<eng::ScrollView> verticalView(eng::Group& g, float top, float height, float claim) {
  StripOpts o;
  o.top = top;
  // Callers subtract fixed amounts from the screen height, so a low screen could otherwise give
  // zero or less.
  o.height = std::max(1.f, height);
  o.vertical = true;
  o.claimThreshold = claim;
  return addStrip(g, o);
}

// Shows the objects 250 ms from now, unless the scope has gone by then.
void appearLater(eng::Engine& e, std::vector<eng::Ref<eng::DisplayObject>> objs, const eng::Scope* scope) {
  // The timer holds its own copy of the references, so the objects still exist when it fires even
  // if they have left the screen. If the scope ends first they stay hidden.
  for (auto& o : objs) o->isVisible = false;
  e.timers().after(250, [objs](const eng::TimerEvent&) {
    for (auto& o : objs) o->isVisible = true;
  }, scope);
}

// images/core/dropdown.png at 0.9 opacity; its label is laid over it separately.
eng::Ref<eng::ImageButton> dropButton(eng::Group& g, float x, float y, std::function<void()> onTap) {
  eng::ButtonOpts o;
  o.image = "images/core/dropdown.png";
  o.w = kDropW;
  o.h = kDropH;
  o.pressedW = 308;
  o.pressedH = 86;
  o.onRelease = [onTap = std::move(onTap)](const eng::TouchEvent&) { onTap(); };
  auto b = eng::newImageButton(&g, o, x, y);
  b->alpha = 0.9f;
  return b;
}

// Indexed by a subject's place in core::subjectNames, so that list may not grow past three without
// a colour added here.
const eng::Color kRingColors[3] = {eng::Color::rgb255(9, 190, 242), eng::Color::rgb255(254, 190, 16),
                                   eng::Color::rgb255(166, 206, 57)};

}  // namespace

// ---- Texts ------------------------------------------------------------------------------------------

std::string scoreText(double score) {
  // Infinity and NaN count as 0, so neither can reach the text.
  if (!std::isfinite(score)) score = 0;
  // Rounds to tenths first and then decides on the decimal, so a whole number never shows ".0":
  // 87.25 becomes 873 tenths and "87.3%", while 90.04 becomes 900 tenths and "90%".
  const double tenths = std::floor(score * 10 + 0.5);
  char buf[48];
  if (std::fmod(tenths, 10) == 0)
    std::snprintf(buf, sizeof buf, "%.0f%%", tenths / 10);
  else
    std::snprintf(buf, sizeof buf, "%.1f%%", tenths / 10);
  return buf;
}

// Empty when nothing was answered right, even if there were wrong answers, so 0 right and 5 wrong
// yields no figure rather than 0.
std::optional<int64_t> correctPercent(int64_t right, int64_t wrong) {
  // Summed as long double because two large int64 counts could overflow.
  const long double n = (long double)right + (long double)wrong;
  if (right <= 0 || n <= 0) return std::nullopt;
  // Rounds half up: 7 right and 2 wrong give 78, and 199 right with 1 wrong gives 99.5 and so 100.
  // The clamp matters when a negative wrong count pushes the share above 100: 5 and -2 would give
  // 167.
  const long double p = std::floor(100.0L * (long double)right / n + 0.5L);
  return int64_t(std::clamp(p, 0.0L, 100.0L));
}

std::string lastPlayedText(const std::string& date) {
  // Text that is no date is shown as it stands.
  const std::optional<int64_t> day = core::dayNumber(date);
  if (!day) return date;
  // Starts at Sunday to fit the sum below, where day 0 gives 4, "Thu". The added 7 keeps days
  // before 1970 from a negative index: day -1 gives (-1 + 7 + 4) % 7 = 3, "Wed".
  static const char* const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Calendar arithmetic, free of time zones: 1970-01-01 was a Thursday.
  const int weekday = int(((*day % 7) + 7 + 4) % 7);
  // The fixed positions rely on dayNumber() having accepted the text. The month is turned into a
  // number for the table, while the day is copied as written and keeps its leading zero, as in
  // "Mar 05".
  const int month = std::stoi(date.substr(5, 2));
  return std::string(kDays[weekday]) + ", " + kMonths[month - 1] + " " + date.substr(8, 2);
}

// ---- The report ----------------------------------------------------------------------------------------

ProgressReport::ProgressReport() : Overlay("progressReport") {
  eng::Group& g = group();
  backdropPicture()->name = "reportBackdrop";
  addLabel(g, "Progress Report", 56, 4, screenMiddleX, screenTop + 60)->name = "reportTitle";

  // Set before anything is drawn: the rows are stamped with this id, and the name list leaves it
  // out.
  shown_ = pf::currentId;
  report_ = core::stats::buildReport(shown_);

  const float dropY = screenTop + 150;
  content_ = verticalView(g, dropY + 50, screenHeight - 150, 8);
  content_->name = "reportContent";

  dropdown_ = dropButton(g, screenMiddleX, dropY, [this] { toggleList(); });
  dropdown_->name = "reportDropdown";
  dropdownLabel_ = addLabel(g, report_.name, 38, -2, screenMiddleX, dropY);
  dropdownLabel_->name = "reportDropdownLabel";

  // Must exist before drawContent(), which hides it and brings it back together with the rows.
  exit_ = exitPicture();
  exit_->name = "reportExit";

  drawContent();
  pushBackEntry();
}

// Looks the detail up among the open overlays instead of keeping a pointer, which could outlive
// it.
LessonDetail* ProgressReport::detail() const { return closed() ? nullptr : Overlay::find<LessonDetail>(); }

std::vector<int> ProgressReport::buildNames() const {
  std::vector<int> ids;
  if (!store()) return ids;
  for (int id = 1; id <= pf::kSlotCount; ++id) {
    const std::string name = pf::readName(*store(), id, pf::kEmptySlotName);
    // Unused slots are skipped, whether their name is empty, the placeholder or "NA", and so is
    // the learner already shown.
    if (name.empty() || name == pf::kEmptySlotName || name == "NA" || id == shown_) continue;
    ids.push_back(id);
  }
  return ids;
}

void ProgressReport::closeList() {
  // list_ holds the group, not the single choices; they are its children and leave the screen with
  // it.
  for (auto& b : list_) b->removeSelf();
  list_.clear();
  listedIds_.clear();
}

void ProgressReport::toggleList() {
  if (closed()) return;
  playClick();
  if (listOpen()) {
    closeList();
    return;
  }
  // Read afresh at each opening, so learners added or renamed since then appear correctly.
  listedIds_ = buildNames();
  // An empty list is still "open": the next tap closes it.
  list_.push_back(eng::newGroup(&group()));
  list_.back()->name = "reportList";
  eng::Group& lg = static_cast<eng::Group&>(*list_.back());
  for (size_t k = 0; k < listedIds_.size(); ++k) {
    const int id = listedIds_[k];
    // The first choice lies one button height (88) below the dropdown, the second 176.
    const float y = dropdown_->y + kDropH * float(k + 1);
    // The handler keeps the learner's id rather than the position, so it does not depend on
    // listedIds_ staying as it is.
    auto b = dropButton(lg, dropdown_->x, y, [this, id] { choose(id); });
    b->name = "reportChoice_" + std::to_string(id);
    addLabel(lg, store() ? pf::readName(*store(), id, pf::kEmptySlotName) : "", 38, -2, dropdown_->x, y);
  }
}

void ProgressReport::choose(int uid) {
  if (closed() || !pf::validId(uid)) return;
  shown_ = uid;
  // This removes the button whose release led here; uid is a copy, so it stays good afterwards.
  closeList();
  report_ = core::stats::buildReport(uid);
  zarn::setCustomText(dropdownLabel_, report_.name);
  drawContent();
  playClick();
}

void ProgressReport::drawContent() {
  // Comes first so that no pending timer, fade or touch handler of the old drawing acts on objects
  // about to be removed.
  contentScope_.reset();
  eng::Group& c = content_->content();
  while (c.numChildren() > 0) c.child(c.numChildren() - 1)->removeSelf();
  // Back to the top at once; otherwise a new learner's report would open wherever the last one had
  // been scrolled to.
  content_->scrollTo(std::nullopt, 0, 0);

  const float cx = screenWidth / 2;  // the screen's middle in the view's content
  const float totalsY = 40;
  addLabel(c, "Topics Mastered: " + report_.mastered, 22, 1, cx - 380, totalsY)->name = "reportMastered";
  addLabel(c, "Total Time: " + core::formatMinutes(report_.totalTime), 22, 1, cx, totalsY)->name = "reportTime";
  addLabel(c, "Questions Answered: " + std::to_string(report_.totalAnswered), 22, 1, cx + 380, totalsY)->name =
      "reportAnswered";

  const float ringY = totalsY + 175;
  for (size_t k = 0; k < core::subjectNames.size(); ++k) {
    // Three columns around the middle, at offsets -380, 0 and 380, in line with the totals above
    // them.
    const float x = cx + 380.f * (float(k) - 1);
    eng::Color bg = kRingColors[k];
    bg.a = 0.25f;
    auto ring = eng::newProgressRing(&c, x, ringY, 120, 1, bg, kRingColors[k]);
    const std::string& subject = core::subjectNames[k];
    ring->name = "ring_" + subject;
    // A report with fewer scores than subjects shows 0 for the rest instead of reading past the
    // end.
    const double score = k < report_.subjectScore.size() ? report_.subjectScore[k] : 0;
    // The ring takes a share from 0 to 1, so a score of 75 fills it to 0.75; a value that is not
    // finite leaves it empty, matching the "0%" of its label.
    ring->goTo(float(std::isfinite(score) ? score / 100 : 0), 1200);
    auto pct = addLabel(c, scoreText(score), 50, 4, x, ringY);
    pct->name = "score_" + subject;
    auto name = addLabel(c, subject, 42, 3, x, ringY + 154);
    name->name = "subject_" + subject;
    for (auto& t : {pct, name}) {
      t->alpha = 0;
      eng::Tween tw;
      tw.alpha = 1;
      tw.time = 400;
      tw.delay = 200;
      // Ties the fade to this drawing, so choosing another learner midway ends it with the labels
      // it works on.
      tw.scope = &contentScope_;
      engine().tweens().to(t, tw);
    }
  }

  const float headY = totalsY + 460;
  std::vector<eng::Ref<eng::DisplayObject>> later;
  later.push_back(addLabelLeft(c, "LESSON", 48, 3, cx - 550, headY));
  later.push_back(addLabelLeft(c, "GRADE", 48, 3, cx - 160, headY));
  later.push_back(addLabelLeft(c, "STATUS", 48, 3, cx + 50, headY));
  later.push_back(addLabel(c, "TREND", 48, 3, cx + 475, headY));
  later.front()->name = "reportHeadings";

  float y = headY + 100;
  int index = 0;
  // Follows the app's lesson order rather than the order of the report's map. A lesson absent from
  // the report takes neither space nor an index, so the row shades keep alternating without a gap.
  for (const std::string& id : core::lessonIds()) {
    auto it = report_.lessons.find(id);
    if (it == report_.lessons.end()) continue;
    makeLessonRow(c, it->second, y, index++);
    // makeLessonRow() returns nothing, so the row is picked up as the newest child. It must
    // therefore go on adding exactly one object to the parent, its own group.
    later.push_back(c.child(c.numChildren() - 1));
    y += kRowH - 5;
  }
  // Lets the view scroll to the end of the last row.
  eng::newText(&c, "", cx, y - (kRowH - 5) + kRowH / 2 + 10, "", 22)->name = "reportEnd";
  // The exit picture appears with every drawing, also after another learner was chosen.
  if (exit_) later.push_back(exit_);
  // When another learner is chosen within the 250 ms, the reset drops this timer while exit_ is
  // still hidden; it shows again only because the next drawing lists it too.
  appearLater(engine(), later, &contentScope_);
}

void ProgressReport::makeLessonRow(eng::Group& parent, core::LessonReport& lesson, float y, int index) {
  // `lesson` is the entry inside report_, so the id written here stays there and goes along when
  // the detail is opened.
  lesson.uid = shown_;
  const float cx = screenWidth / 2;
  auto row = eng::newGroup(&parent);
  row->name = "row_" + lesson.name;
  row->x = cx;
  row->y = y;
  // Even rows are a little denser than odd ones. The touch handler needs the value again, to fade
  // back to the right shade after a tap.
  const float rest = index % 2 == 0 ? 0.5f : 0.4f;
  auto back = eng::newImage(row.get(), "images/core/row.png", screenWidth + 100, kRowH);
  back->alpha = rest;
  back->name = "rowBack_" + lesson.name;
  addLabelLeft(*row, lesson.pretty, 34, 3, -550, 0)->name = "rowTitle_" + lesson.name;
  addLabelLeft(*row, lesson.grade, 60, 3, -160, 0)->name = "rowGrade_" + lesson.name;
  addLabelLeft(*row, lesson.mastery, 34, 3, 50, 0)->name = "rowStatus_" + lesson.name;
  // Pictures are named by the number, from -2 to 2; the clamp keeps a steeper trend, say 5, on
  // "2.png".
  const int trend = std::clamp(lesson.trend, -2, 2);
  auto pic = eng::newImage(row.get(), "images/core/trend/" + std::to_string(trend) + ".png", 100, 100);
  pic->x = 475;
  pic->name = "rowTrend_" + lesson.name;

  // The name is copied because choose() replaces report_, which would leave a reference to the
  // lesson dangling.
  const std::string game = lesson.name;
  // A raw pointer, since a counted reference held by the picture's own handler would keep the
  // picture alive for good.
  eng::Image* backRaw = back.get();
  back->onTouch([this, game, backRaw, rest](const eng::TouchEvent& e) {
    eng::Input& in = engine().input();
    switch (e.phase) {
      case eng::Phase::Began:
        in.setFocus(backRaw, e.id);
        break;
      case eng::Phase::Moved:
        // The focused row gets the moves, so it has to pass a vertical drag of more than 8 units
        // on to the view; otherwise the list could not be scrolled by its rows.
        if (std::fabs(e.y - e.yStart) > 8) content_->claim(e);
        break;
      case eng::Phase::Ended: {
        in.setFocus(nullptr, e.id);
        const eng::Box b = backRaw->bounds();
        const eng::Box v = content_->bounds();
        // Counts as a tap only if the finger lifts on the row and within the view's height,
        // because a row can reach beyond the visible part of the list.
        if (e.x < b.xMin || e.x > b.xMax || e.y < b.yMin || e.y > b.yMax || e.y < v.yMin || e.y > v.yMax) break;
        // Flashes the row brighter, then lets it fade back to its resting shade.
        backRaw->alpha = 0.8f;
        eng::Tween tw;
        tw.alpha = rest;
        tw.time = 400;
        tw.delay = 200;
        tw.scope = &contentScope_;
        engine().tweens().to(backRaw->shared_from_this(), tw);
        playClick();
        showLessonDetail(game);
        break;
      }
      case eng::Phase::Cancelled:
        in.setFocus(nullptr, e.id);
        break;
    }
    return true;
  }, &contentScope_);
}

void ProgressReport::showLessonDetail(const std::string& game) {
  // One detail at a time: a second tap while one is open does nothing.
  if (closed() || detail()) return;
  auto it = report_.lessons.find(game);
  if (it == report_.lessons.end()) return;
  make<LessonDetail>(it->second, shown_);
}

void ProgressReport::onClosed() {
  // Searches directly, since detail() answers null once the report is closed and the detail would
  // be left standing alone.
  if (LessonDetail* d = Overlay::find<LessonDetail>()) d->close();
  playClick();
  contentScope_.reset();
}

// ---- The lesson detail ---------------------------------------------------------------------------------

LessonDetail::LessonDetail(const core::LessonReport& lesson, int uid) : Overlay("lessonDetail") {
  eng::Group& g = group();
  backdropPicture()->name = "detailBackdrop";

  const float mx = screenMiddleX;
  const float titleY = screenTop + 60;
  const std::string learner = store() ? pf::readName(*store(), uid, pf::kEmptySlotName) : pf::kEmptySlotName;
  addLabel(g, learner + " - " + lesson.pretty, 52, 4, mx, titleY)->name = "detailTitle";

  const float gradeY = titleY + 75;
  const std::optional<int64_t> pct = correctPercent(lesson.right, lesson.wrong);
  // The grade moves 200 left only when a percentage stands beside it; alone it is centred.
  addLabel(g, "Grade: " + lesson.grade, 48, 4, pct ? mx - 200 : mx, gradeY)->name = "detailGrade";
  if (pct) addLabel(g, "Correct: " + std::to_string(*pct) + "%  ", 48, 4, mx + 200, gradeY)->name = "detailCorrect";

  const float timeY = gradeY + 75;
  addLabel(g, "Time Played: " + core::formatMinutes(lesson.min_played), 22, 1, mx, timeY)->name = "detailTime";
  if (lesson.lastPlayed)
    addLabel(g, "Last Played: " + lastPlayedText(*lesson.lastPlayed), 22, 1, mx, timeY + 40)->name = "detailLast";

  const float historyY = timeY + 150;
  addLabel(g, "History", 48, 3, mx, historyY)->name = "detailHistory";
  const float headY = historyY + 60;
  // Offsets from the middle, shared by the headings and the lines below. The headings add them to
  // the screen's middle, the lines to half the width within the scrolling content, so the columns
  // line up.
  const float cols[4] = {-450, -150, 150, 450};
  const char* const heads[4] = {"DATE", "PLAYED", "RIGHT/WRONG", "GRADE"};
  for (int k = 0; k < 4; ++k) addLabel(g, heads[k], 32, 1, mx + cols[k], headY);

  history_ = verticalView(g, headY + 20, screenHeight - historyY - 50, 10);
  history_->name = "detailLines";
  eng::Group& c = history_->content();
  const float cx = screenWidth / 2;
  float y = 20;
  int n = 0;
  for (const core::HistoryEntry& h : lesson.history) {
    // The grade is worked out for each entry from its own counts, so it can differ from the
    // overall grade above.
    const std::string texts[4] = {h.date, core::formatMinutes(h.min_played),
                                  std::to_string(h.right) + "/" + std::to_string(h.wrong),
                                  core::gradeFor(h.right, h.wrong)};
    for (int k = 0; k < 4; ++k)
      addLabel(c, texts[k], 24, 1, cx + cols[k], y)->name = "line" + std::to_string(n) + "_" + std::to_string(k);
    y += 40;
    ++n;
  }
  // An empty text one step past the last line extends the content, so that line can be scrolled
  // clear of the edge. With no history it sits at the start.
  eng::newText(&c, "", cx, y, "", 24)->name = "detailEnd";

  exitPicture()->name = "detailExit";
  pushBackEntry();
}

void LessonDetail::onClosed() { playClick(); }

// ---- Entry points -----------------------------------------------------------------------------------------

ProgressReport* openProgressReport() { return Overlay::find<ProgressReport>(); }

void showProgressReport() { Overlay::openOnce<ProgressReport>(); }

}  // namespace screens
