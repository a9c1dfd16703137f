/*
 * Plays a queue of games through module state (`plan`, the 1-based `idx` and the classroom fields)
 * and turns such queues into a small text file and back. Control goes round in a loop: a game's
 * round hook counts through `checkLessonPlan`, which moves `idx` on, and `nextLesson` then changes
 * scene or ends the plan through `finish`. Later steps hang on `moduleScope`, and their callbacks
 * look the engine up again when they fire. The file half works on card lists alone; `setPlan`
 * turns such a list into a running plan.
 */
#include "core/lesson.h"

#include <algorithm>
#include <filesystem>

#include "core/core.h"
#include "core/file_handler.h"
#include "core/hooks.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "core/stats.h"
#include "engine/anim/scope.h"
#include "engine/anim/timers.h"
#include "engine/anim/tweens.h"
#include "engine/core/engine.h"
#include "engine/device/files.h"
#include "engine/display/image.h"
#include "engine/display/stage.h"
#include "engine/physics/physics.h"
#include "engine/scene/scenes.h"

namespace core::lesson {

namespace {

// Owns the module's delayed steps; `reset` drops them.
eng::Scope& moduleScope() {
  static eng::Scope scope;
  return scope;
}

constexpr const char* kMenuScene = "selectLevel";

bool hasScene(eng::Scenes& scenes, const std::string& name) { return scenes.has(name) || scenes.exists(name); }

// Banner pictures are named by the code, never by stored text; still, only plain names make a path.
bool plainPictureName(const std::string& name) {
  // With no dot or slash among the allowed characters, the name stays a single path component
  // under images/core.
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// The result is a view into the caller's text, which must outlive it.
std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Digits only; a huge number stops at one above the largest count, so it cannot overflow.
std::optional<int> parseCount(std::string_view s) {
  if (s.empty()) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    // The limit is applied at each digit: "1234" goes 1, 12, 123 cut to 100, then 1004 cut to 100,
    // so the sum never passes 1009. A result of 100 therefore means "more than 99".
    v = std::min(v * 10 + (c - '0'), kMaxCount + 1);
  }
  return v;
}

// The game left behind goes once it has faded out (never the menu, nor the one showing).
void removeLater(eng::Engine& engine, const std::string& from, eng::Ms delay) {
  if (from.empty() || from == kMenuScene) return;
  engine.timers().after(
      delay,
      [from](const eng::TimerEvent&) {
        eng::Engine* e = eng::Engine::currentOrNull();
        if (!e) return;
        eng::Scenes& s = e->scenes();
        // The player may have come back to this game, or it may already be gone, by the time the
        // delay ends.
        if (from == s.current() || !s.exists(from)) return;
        if (s.transitioning() && from == s.previous()) {
          removeLater(*e, from, 300);  // still fading out of another move
          return;
        }
        s.remove(from);
      },
      &moduleScope());
}

}  // namespace

// One shared instance, handed out by reference so that filling it changes what `checkLessonPlan`
// and `finish` call.
ClassroomHooks& classroomHooks() {
  static ClassroomHooks hooks;
  return hooks;
}

const std::vector<std::string>& supportedLessons() { return core::lessonIds(); }

const std::vector<std::string>& lessonTitles() {
  static const std::vector<std::string> titles = [] {
    std::vector<std::string> t;
    // Looking the ids up in order keeps the two lists parallel. `at` throws for an id without a
    // title, so a new game needs an entry in both tables.
    for (const auto& id : core::lessonIds()) t.push_back(core::lessonTitles().at(id));
    return t;
  }();
  return titles;
}

bool isSupported(std::string_view id) {
  const auto& ids = supportedLessons();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The pointer leads into the storage of `plan`; fetch it again after anything that may add, remove
// or replace entries.
LessonPlanEntry* currentEntry() {
  if (idx < 1 || idx > int(plan.size())) return nullptr;
  return &plan[size_t(idx - 1)];
}

bool checkLessonPlan(const std::string& /*scene*/) {
  LessonPlanEntry* entry = currentEntry();
  if (!entry) return false;
  ++entry->roundsDone;
  if (fromClasskit && classroomHooks().roundCounted) {
    classroomHooks().roundCounted();
    entry = currentEntry();  // the hook may have changed the plan
    if (!entry) return false;
  }
  // The call before the first round counts too, so the test is "greater than". With 5 rounds
  // wanted, calls 1 to 5 answer false and let rounds 1 to 5 start; the sixth makes the count 6 and
  // moves on.
  if (entry->roundsDone > entry->roundsWanted) {
    ++idx;
    return true;
  }
  return false;
}

void nextLesson() {
  eng::Engine* engine = eng::Engine::currentOrNull();
  if (!engine) return;
  eng::Scenes& scenes = engine->scenes();
  const eng::Scope* scope = &moduleScope();

  // A plan whose game has no scene in this build would stop on the screen it is leaving.
  while (currentEntry() && !hasScene(scenes, currentEntry()->sceneName)) {
    logWarning("lesson plan: no scene for a planned game; the entry is skipped");
    // Stepping past the last entry makes `currentEntry` null, which ends the loop and leads to
    // `finish` below.
    ++idx;
  }
  if (!currentEntry()) {
    // The plan is emptied before the move, so `hideExitButton` already answers false when the menu
    // opens.
    finish();
    scenes.go(kMenuScene, eng::Effect::CrossFade, 500);
    return;
  }

  // A copy, since `plan` may be changed before the timer below has fired.
  const std::string target = currentEntry()->sceneName;
  const std::string from = scenes.current();
  if (target == from) {
    // Going to the scene that shows does nothing. The classroom path lets the running round go
    // on; a Builder plan starts the new entry's first round through the game's own hook, which
    // counts it.
    if (fromClasskit) return;
    const int entryIdx = idx;
    engine->timers().after(
        200,
        [target, entryIdx](const eng::TimerEvent&) {
          eng::Engine* e = eng::Engine::currentOrNull();
          // In these 200 ms the plan may have been cleared, replaced or moved on; a round started
          // then would be counted for the wrong entry.
          if (!e || idx != entryIdx || !currentEntry() || currentEntry()->sceneName != target) return;
          if (e->scenes().current() != target) return;
          nextGame(false);
        },
        scope);
    return;
  }

  // A game left less than a second ago still exists, hidden; every visit starts a fresh one.
  if (scenes.exists(target)) scenes.remove(target);
  engine->physics().setGravity(0, 4);
  scenes.go(target, eng::Effect::CrossFade, 200);
  // The 1000 ms outlast the 200 ms cross-fade, so the old game has normally faded out by then.
  removeLater(*engine, from, 1000);
}

// `plan` must be filled first: with an empty one `nextLesson` goes straight to `finish` and the
// menu.
void start() {
  toastImg("lesson_start", 600, 140);
  nextLesson();
}

void finish() {
  const bool classroom = fromClasskit;
  idx = 1;
  plan.clear();
  if (classroom) {
    // The hook runs with `plan` already empty but `ckRight` and `ckWrong` still holding the
    // activity's results, so it has to read them before it returns.
    if (classroomHooks().finished) classroomHooks().finished();
    ckRight = ckWrong = 0;
    fromClasskit = false;
  }
  if (eng::Engine* engine = eng::Engine::currentOrNull())
    engine->timers().after(500, [](const eng::TimerEvent&) { toastImg("lesson_finish", 600, 140); }, &moduleScope());
}

bool hideExitButton() { return !plan.empty(); }

eng::Ref<eng::Image> toastImg(const std::string& name, float width, float height) {
  eng::Engine* engine = eng::Engine::currentOrNull();
  if (!engine || !plainPictureName(name)) return nullptr;
  auto banner = eng::newImage(&engine->stage(), "images/core/" + name + ".png", width, height);
  banner->name = "banner_" + name;
  banner->x = screenMiddleX;
  // For a banner 140 high this is 80 below the bottom edge, which leaves its upper edge 10 below
  // the screen.
  banner->y = screenBottom + height / 2 + 10;

  eng::Tween in;
  in.y = screenMiddleY;
  in.delay = 50;
  in.time = 400;
  in.ease = eng::Ease::OutBack;
  in.scope = &moduleScope();
  // The fade is chained to the arrival instead of being timed from the start. A banner lasts 50 +
  // 400 + 1200 + 400 = 2050 ms in all, then removes itself.
  in.onComplete = [](eng::DisplayObject& o) {
    eng::Engine* e = eng::Engine::currentOrNull();
    if (!e) return;
    eng::Tween out;
    out.alpha = 0;
    out.delay = 1200;
    out.time = 400;
    out.scope = &moduleScope();
    out.onComplete = [](eng::DisplayObject& gone) { gone.removeSelf(); };
    // The callback gets a plain reference, while the tween call is given a shared one.
    e->tweens().to(o.shared_from_this(), out);
  };
  engine->tweens().to(banner, in);
  return banner;
}

std::function<void()>& showSlot() {
  static std::function<void()> slot;
  return slot;
}

void show() {
  if (showSlot()) showSlot()();
}

// Unlike `finish`, this calls no hook and shows no banner, and it clears `ckName` as well.
void reset() {
  plan.clear();
  idx = 1;
  fromClasskit = false;
  ckRight = ckWrong = 0;
  ckName.clear();
  moduleScope().reset();
}

// ---- The plan file -----------------------------------------------------------------------------

std::optional<PlanLine> parsePlanLine(std::string_view line, bool first) {
  // `substr` stops at the end of the text, so a line shorter than three bytes simply does not
  // match.
  if (first && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  const std::vector<std::string> fields = splitText(line, ",");
  if (fields.size() < 2) return std::nullopt;
  const std::string_view id = trimBlanks(fields[0]);
  if (!isSupported(id)) return std::nullopt;
  const std::optional<int> count = parseCount(trimBlanks(fields[1]));
  if (!count || *count < 1) return std::nullopt;
  // The id is still a view into `fields` and is copied here before that goes away. A line "sight ,
  // 250" gives {"sight", 99}.
  return PlanLine{std::string(id), std::min(*count, kMaxCount)};
}

std::vector<PlanLine> parsePlanFile(std::string_view text) {
  std::vector<PlanLine> out;
  bool first = true;
  size_t start = 0;
  // With "<=" an empty rest after the last line break is still looked at, and `start` then becomes
  // size + 1, which ends the loop. CR and LF each end a piece, so CRLF leaves an empty piece
  // between them, which `parsePlanLine` refuses for want of a second field.
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    if (auto l = parsePlanLine(text.substr(start, end - start), first)) out.push_back(std::move(*l));
    first = false;
    start = end + 1;
  }
  return out;
}

std::string formatPlanFile(const std::vector<PlanLine>& lines) {
  std::string out;
  for (const auto& l : lines) out += l.what + "," + std::to_string(l.count) + "\n";
  return out;
}

// On a last card already at 99 a further tap of the same game changes nothing: no second card is
// opened and the answer is false.
bool addActivity(std::vector<PlanLine>& cards, const std::string& what) {
  if (!cards.empty() && cards.back().what == what) {
    cards.back().count = std::min(cards.back().count + 1, kMaxCount);
    return false;
  }
  cards.push_back({what, 1});
  return true;
}

// Lines {sight, 2}, {sight, 3}, {body, 1} become {sight, 5}, {body, 1}; two neighbouring lines of
// 60 become a single card of 99. A line with a count below 1 leaves no card.
std::vector<PlanLine> replayLines(const std::vector<PlanLine>& lines) {
  std::vector<PlanLine> cards;
  for (const auto& l : lines)
    for (int k = 0; k < std::min(l.count, kMaxCount); ++k) addActivity(cards, l.what);
  return cards;
}

std::string planFilePath() {
  if (KeyStore* store = fileHandler::installed())
    return (std::filesystem::path(store->documents()) / kPlanFileName).string();
  if (eng::Engine* engine = eng::Engine::currentOrNull()) return engine->files().documentPath(kPlanFileName);
  // `loadPlanFile` and `savePlanFile` take the empty path as "no file" and do nothing.
  return {};
}

std::optional<std::vector<PlanLine>> loadPlanFile(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  // The error-code form does not throw; a check that fails counts as a missing file and is not
  // logged.
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  std::optional<std::string> text = readFile(path, kMaxPlanFileBytes);
  if (!text) {
    logWarning("lesson plan file: unreadable or too large; ignored");
    return std::nullopt;
  }
  std::vector<PlanLine> lines = parsePlanFile(*text);
  if (lines.empty()) {
    logWarning("lesson plan file: no usable line; ignored");
    return std::nullopt;
  }
  return lines;
}

bool savePlanFile(const std::string& path, const std::vector<PlanLine>& lines, const WriteFault* fault) {
  if (path.empty()) return false;
  // Filtered by the parser's own rules, so each line written can be read back. When no line is
  // good an empty file is still written, and `loadPlanFile` answers nullopt for it.
  std::vector<PlanLine> good;
  for (const auto& l : lines)
    if (isSupported(l.what) && l.count >= 1) good.push_back({l.what, std::min(l.count, kMaxCount)});
  if (!writeFileAtomic(path, formatPlanFile(good), fault)) {
    logWarning("lesson plan file: could not be written; the old one stays");
    return false;
  }
  return true;
}

void setPlan(const std::vector<PlanLine>& cards) {
  plan.clear();
  // Ids are not checked here; `nextLesson` skips an entry that has no scene. A count of 0 becomes
  // 1.
  for (const auto& c : cards) plan.push_back({c.what, std::clamp(c.count, 1, kMaxCount), 0});
  idx = 1;
}

}  // namespace core::lesson
