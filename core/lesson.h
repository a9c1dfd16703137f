#pragma once
// Lesson plans: a sequence of games, each played for a number of rounds, that the app plays
// through by itself. Every game's round hook asks `checkLessonPlan` once before its first round
// and once after each round; a true answer makes it call `nextLesson` instead of starting a round.
// The plan lives in memory only. The Lesson Builder (screens/lessons) keeps the last plan it ran in
// the documents folder as "lastlessonplan.txt", one "<game id>,<count>" line per card.
//
// Delayed steps (the removal of the game left behind, the finish banner, the banners' motion) are
// registered with this module's own scope, which `reset` drops.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/atomic_file.h"
#include "engine/core/types.h"

namespace eng {
class Image;
}

namespace core::lesson {

struct LessonPlanEntry {
  std::string sceneName;  // the game id
  int roundsWanted = 1;   // 1 to 99 from the Builder; 5 or 10 from a classroom link
  int roundsDone = 0;     // rounds counted so far
};

// The running plan, empty when none runs.
inline std::vector<LessonPlanEntry> plan;
// 1-based index of the current entry; only read while `plan` is non-empty (see currentEntry).
inline int idx = 1;

// The classroom activity's fields: set by the classroom launch while its one-game plan runs.
inline bool fromClasskit = false;
inline int ckRight = 0, ckWrong = 0;
inline std::string ckName;
// What the classroom runtime does at the plan's steps (each empty until it fills them).
struct ClassroomHooks {
  std::function<void()> roundCounted;  // after a round of the running activity was counted
  std::function<void()> finished;      // when the activity's plan has finished
};
ClassroomHooks& classroomHooks();

// The 18 game ids in title order, and their titles (parallel to it).
const std::vector<std::string>& supportedLessons();
const std::vector<std::string>& lessonTitles();
bool isSupported(std::string_view id);

// The current entry (`idx` turned into a place in `plan`), or null when `idx` lies outside it.
LessonPlanEntry* currentEntry();

// Counts one round of the current entry; true when that entry has now had its rounds (`idx` then
// points past it). No plan, or `idx` outside it: false. The argument is not used.
bool checkLessonPlan(const std::string& scene);
// Past the last entry: `finish`, then the main menu (500 ms cross-fade). Otherwise gravity (0, 4)
// and the current entry's game (200 ms cross-fade), made afresh when a hidden one is still there;
// the game left behind is removed 1000 ms later unless it is the menu or the one showing. An entry of the game already showing starts its first
// round through that game's round hook 200 ms later (a classroom plan stays and lets the running
// round go on). An entry whose game has no scene is skipped.
void nextLesson();
// The "lesson_start" banner, then `nextLesson`.
void start();
// Empties the plan (`idx` back to 1); after a classroom activity's plan its `finished` hook runs
// and the classroom counters go back to 0; 500 ms later the "lesson_finish" banner.
void finish();
// True while a plan runs: the exit control then refuses to leave the game.
bool hideExitButton();

// A banner: images/core/<name>.png at width x height on the stage above every scene, sliding up
// from below the screen to its middle, fading out 1200 ms after it arrives. It outlives scene
// changes. Null for a name that is not a plain picture name.
eng::Ref<eng::Image> toastImg(const std::string& name, float width, float height);

// Opens the Lesson Builder through `showSlot` (the screens fill it); does nothing while it is empty.
void show();
std::function<void()>& showSlot();

// Forgets the plan and the classroom fields and drops every pending step (start-up, tests).
void reset();

// ---- The plan file -----------------------------------------------------------------------------
inline constexpr const char* kPlanFileName = "lastlessonplan.txt";
inline constexpr int kMaxCount = 99;
// Larger files count as unreadable.
inline constexpr size_t kMaxPlanFileBytes = 64 * 1024;

// One card of the Builder, or one line of the file.
struct PlanLine {
  std::string what;  // a game id of `supportedLessons`
  int count = 1;     // 1 to 99
  bool operator==(const PlanLine&) const = default;
};

// One line as `splitText` fields: the first a supported game id, the second a whole number of 1
// or more (taken as at most 99). Blanks around fields, a trailing CR and, with `first`, a UTF-8
// byte-order mark are ignored; further fields are ignored. Anything else: nullopt.
std::optional<PlanLine> parsePlanLine(std::string_view line, bool first = false);
// Every good line in file order (bad lines skipped).
std::vector<PlanLine> parsePlanFile(std::string_view text);
// "<id>,<count>\n" per line.
std::string formatPlanFile(const std::vector<PlanLine>& lines);

// A tap on an activity: the last card's count goes up (up to 99) when it is of the same game,
// else a new card of count 1 goes at the end. True when a card was added.
bool addActivity(std::vector<PlanLine>& cards, const std::string& what);
// Lines replayed as count taps each, in order (so neighbouring lines of one game merge).
std::vector<PlanLine> replayLines(const std::vector<PlanLine>& lines);

// The file in the documents folder (of the installed key store, else of the running engine).
std::string planFilePath();
// The file's good lines; nullopt when it is missing, unreadable, too large or has no good line.
std::optional<std::vector<PlanLine>> loadPlanFile(const std::string& path);
inline std::optional<std::vector<PlanLine>> loadPlanFile() { return loadPlanFile(planFilePath()); }
// Written afresh, atomically; false (the old file kept) when the write failed.
bool savePlanFile(const std::string& path, const std::vector<PlanLine>& lines, const WriteFault* fault = nullptr);

// Run Lesson's plan: one entry per card, in card order, `idx` 1.
void setPlan(const std::vector<PlanLine>& cards);

}  // namespace core::lesson
