#pragma once
// The Progress Report: the grown-ups' view of one learner's totals, a score ring per subject and a
// row per game (grade, mastery, trend), with a detail page per game listing every visit. It opens
// for the current learner; a drop-down shows any other named learner without changing the
// current one. All figures come from core::stats::buildReport; the screen only lays them out.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/stats.h"
#include "engine/anim/scope.h"
#include "engine/core/types.h"
#include "screens/overlay.h"

namespace eng {
class Image;
class ImageButton;
class ProgressRing;
class ScrollView;
}  // namespace eng
namespace zarn {
class StyledText;
}

namespace screens {

// Texts of the figures as the report shows them.
// A subject score with at most one decimal and no trailing zero, and "%": "16.7%", "100%".
std::string scoreText(double score);
// The rounded share of right answers (halves upwards), 0 to 100; none without a right answer.
std::optional<int64_t> correctPercent(int64_t right, int64_t wrong);
// "%a, %b %d" of a stored "%Y-%m-%d" date ("Mon, Jun 01"); a date that does not parse as stored.
std::string lastPlayedText(const std::string& date);

class LessonDetail;

class ProgressReport : public Overlay {
 public:
  ProgressReport();  // builds the screen for the current learner and pushes its close handler

  // The named learners other than the one shown, in slot order (not "", "NA_TBD" or "NA").
  std::vector<int> buildNames() const;
  // The drop-down's tap: opens the list when closed, closes it when open.
  void toggleList();
  // A learner chosen from the list becomes the one shown.
  void choose(int uid);
  // Opens the detail page of one game for the learner shown.
  void showLessonDetail(const std::string& game);

  int shown() const { return shown_; }
  const core::LearnerReport& report() const { return report_; }
  bool listOpen() const { return !list_.empty(); }
  const std::vector<int>& listed() const { return listedIds_; }
  eng::ScrollView& content() { return *content_; }
  // The open detail page, or null.
  LessonDetail* detail() const;

 private:
  void drawContent();
  void makeLessonRow(eng::Group& parent, core::LessonReport& lesson, float y, int index);
  void closeList();
  void onClosed() override;

  eng::Scope contentScope_;
  eng::Ref<eng::ImageButton> dropdown_;
  eng::Ref<zarn::StyledText> dropdownLabel_;
  std::vector<eng::Ref<eng::DisplayObject>> list_;
  std::vector<int> listedIds_;
  eng::Ref<eng::ScrollView> content_;
  eng::Ref<eng::Image> exit_;
  int shown_ = 1;
  core::LearnerReport report_;
};

// One game's page for one learner: grade, share right, time, last played and every visit.
class LessonDetail : public Overlay {
 public:
  LessonDetail(const core::LessonReport& lesson, int uid);
  eng::ScrollView& history() { return *history_; }

 private:
  void onClosed() override;
  eng::Ref<eng::ScrollView> history_;
};

// Opens the report over whatever shows (the parents' view's "Progress Report" button). While one
// is open, nothing more opens.
void showProgressReport();
// The open report of the running engine, or null.
ProgressReport* openProgressReport();

}  // namespace screens
