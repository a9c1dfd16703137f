/*
 * Turns an activity link into a one-lesson plan and reports its progress and score to the class
 * service. A link waits in a single slot until polling finds the app loaded; after a short delay
 * the kit creates the activity, and its callback starts the lesson. From then on the lesson hooks
 * and the answer counter, which share the lesson namespace's globals, drive progress and the final
 * score.
 */
#include "core/classroom.h"

#include <algorithm>
#include <cctype>

#include "core/core.h"
#include "core/lesson.h"
#include "core/stats.h"
#include "engine/anim/timers.h"
#include "engine/core/engine.h"

namespace core::classroom {

namespace {
eng::ClassKit* service = nullptr;
}  // namespace

void setClassKit(eng::ClassKit* kit) { service = kit; }

namespace {

constexpr double kServiceFrom = 11.4, kCompleteFrom = 12.2;
constexpr float kNarrowBelow = 1.46f;
constexpr int kPollMs = 1000, kHandDelayMs = 500, kStartingMs = 2000;

bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

}  // namespace

// Built on first use: each lesson gets 10 rounds, then the listed ids drop to 5. An id listed here
// but absent from lessonIds() would gain a row without a title.
const std::map<std::string, CkLesson>& ckLessonData() {
  static const std::map<std::string, CkLesson> rows = [] {
    std::map<std::string, CkLesson> m;
    const char* five[] = {"addsub", "contractions", "fractions", "geography", "patterns", "counting", "verbnoun", "bingo"};
    for (const auto& id : lessonIds()) m[id] = {lessonTitles().at(id), 10};
    for (const char* id : five) m[id].rounds = 5;
    return m;
  }();
  return rows;
}

std::vector<eng::ClassActivity> activityList(const Settings& s) {
  std::vector<eng::ClassActivity> out;
  for (const auto& key : lessonIds())
    out.push_back({"exercise", ckLessonData().at(key).title, s.uniqueDN + key, s.scheme + "://" + key});
  return out;
}

// The shape test admits squarer screens: 1024x768 gives 1.33 and passes, 1422x800 gives 1.78 and
// does not.
bool serviceWanted(const std::string& build, float screenW, float screenH, double platformVersion) {
  return build == "ios" && screenH > 0 && screenW / screenH < kNarrowBelow && platformVersion >= kServiceFrom;
}

// Must run before a link is handled, because activity ids are built from kit.uniqueDN and have to
// match those registered from the settings.
void setUp(eng::ClassKit& kit, const Settings& s, double platformVersion) {
  kit.canMarkComplete = platformVersion >= kCompleteFrom;
  kit.uniqueDN = s.uniqueDN;
}

std::string activityKey(const std::string& link) {
  for (size_t p = link.find("://"); p != std::string::npos; p = link.find("://", p + 1)) {
    size_t start = p;
    while (start > 0 && isLetter(link[start - 1])) --start;
    if (start < p) return link.substr(0, start) + link.substr(p + 3);
  }
  return link;
}

// 7 right and 2 wrong give 77.8, so 78; no answers give 0 instead of dividing by zero.
int scoreFor(int right, int wrong) {
  if (right < 0 || wrong < 0 || right + wrong == 0) return 0;
  return int(roundHalfUp(100.0 * right / double(right + wrong)).value_or(0));
}

Runtime::Runtime(eng::Engine& engine, eng::ClassKit& kit, const Settings& settings, StatsDb* stats)
    : engine_(engine), kit_(kit), stats_(stats) {
  kit_.registerActivities(activityList(settings));
  auto& hooks = lesson::classroomHooks();
  hooks.roundCounted = [this] { roundCounted(); };
  hooks.finished = [this] { finished(); };
  if (stats_) {
    // Only answers inside an activity's plan count towards its score.
    stats_->onAnswer = [](bool right) {
      if (!lesson::fromClasskit) return;
      ++(right ? lesson::ckRight : lesson::ckWrong);
    };
  }
  poll();
  engine_.timers().every(kPollMs, [this](const eng::TimerEvent&) { poll(); }, 0, &scope_);
}

// The hooks capture this and are one shared set, so they are cleared here; stats_ must outlive the
// Runtime.
Runtime::~Runtime() {
  lesson::classroomHooks() = {};
  if (stats_) stats_->onAnswer = nullptr;
}

bool Runtime::offerLink(const std::string& link) {
  if (pending_) return false;
  pendingLink_ = link;
  pending_ = true;
  return true;
}

void Runtime::poll() {
  if (!pending_ || !core::loaded) return;
  pending_ = false;
  // Copied because the slot is already free, and a new offerLink() may overwrite pendingLink_
  // during the delay.
  std::string link = pendingLink_;
  engine_.timers().after(kHandDelayMs, [this, link](const eng::TimerEvent&) { handleActivityLink(link); }, &scope_);
}

void Runtime::handleActivityLink(const std::string& link) {
  const std::string key = activityKey(link);
  // The running activity's own link is ignored, which keeps its counts from being reset.
  if (lesson::fromClasskit && lesson::ckName == key) return;
  if (!lesson::isSupported(key)) return;
  kit_.createActivity(kit_.uniqueDN + key, [this, key] { startActivityLesson(key); });
}

void Runtime::startActivityLesson(const std::string& key) {
  kit_.startActivity();
  // starting_ holds off a second start for two seconds.
  if (starting_ || !lesson::isSupported(key)) return;
  starting_ = true;
  lesson::idx = 1;
  lesson::plan = {{key, ckLessonData().at(key).rounds, 0}};
  lesson::ckName = key;
  lesson::fromClasskit = true;
  // A plan that replaces another activity's starts its own count.
  lesson::ckRight = lesson::ckWrong = 0;
  lesson::start();
  engine_.timers().after(kStartingMs, [this](const eng::TimerEvent&) { starting_ = false; }, &scope_);
}

void Runtime::roundCounted() {
  const lesson::LessonPlanEntry* e = lesson::currentEntry();
  auto row = ckLessonData().find(lesson::ckName);
  if (!e || row == ckLessonData().end()) return;
  // With 5 rounds, roundsDone 3 reports 0.4; a roundsDone of 0 would go negative and is clamped to
  // 0.
  double f = double(e->roundsDone - 1) / double(row->second.rounds);
  kit_.setProgress(std::clamp(f, 0.0, 1.0));
  kit_.save();
}

void Runtime::finished() {
  const std::string id = kit_.uniqueDN + lesson::ckName;
  kit_.addScore("Score", scoreFor(lesson::ckRight, lesson::ckWrong), 100, id);
  kit_.setProgress(1);
  if (kit_.canMarkComplete) kit_.markComplete(id);
  kit_.stopActivity();
  kit_.save();
}

}  // namespace core::classroom

// Bound to the pointer itself, so it follows setClassKit() and is null until then.
eng::ClassKit* const& classKit = core::classroom::service;
