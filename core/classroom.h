#pragma once
// Classroom activities: each game offered as an exercise activity to the classroom-progress
// service (`classKit`), so that a teacher can assign it. An activity's link starts a one-game
// lesson plan; while it runs the service hears the progress after every round and, at its end,
// the score and completion. Without a service nothing here runs.
//
// Links come from outside the app: only the key after the scheme is used, and only when it is
// one of the game ids; it never reaches a path or a statement.
#include <map>
#include <string>
#include <vector>

#include "engine/anim/scope.h"
#include "engine/device/classkit.h"

namespace eng {
class Engine;
}

namespace core {
class StatsDb;
}

// The classroom-progress service for the run; unset on every device that has none. Only start-up
// sets it (`core::classroom::setClassKit`).
extern eng::ClassKit* const& classKit;

namespace core::classroom {

void setClassKit(eng::ClassKit* kit);

struct Settings {
  std::string scheme;    // letters only; a link is scheme + "://" + key
  std::string uniqueDN;  // reverse-domain identifier ending in a dot
};

struct CkLesson {
  std::string title;
  int rounds = 5;
};
// One row per game id: its title and the rounds of its activity (5 or 10).
const std::map<std::string, CkLesson>& ckLessonData();
// One "exercise" per game, in title order.
std::vector<eng::ClassActivity> activityList(const Settings& s);

// The service is used only on the "ios" build, on a screen narrower than 1.46 : 1, from platform
// version 11.4 on.
bool serviceWanted(const std::string& build, float screenW, float screenH, double platformVersion);
// The fields the app sets on the service: completion marks from version 12.2 on, and the prefix.
void setUp(eng::ClassKit& kit, const Settings& s, double platformVersion);

// The link without its first run of letters followed by "://".
std::string activityKey(const std::string& link);
// The whole percentage (halves upwards) of right answers; 0 when none was judged.
int scoreFor(int right, int wrong);

// The runtime of one launch: registers the activities, watches for links (at once, then every
// second) and answers the lesson module's classroom hooks and the statistics' answer hook. Needs
// `classKit` set; everything stops with the object.
class Runtime {
 public:
  Runtime(eng::Engine& engine, eng::ClassKit& kit, const Settings& settings, StatsDb* stats);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // A link from the launch arguments or a system event: taken only while none is pending.
  bool offerLink(const std::string& link);
  bool pending() const { return pending_; }

  void handleActivityLink(const std::string& link);
  void startActivityLesson(const std::string& key);

 private:
  void poll();
  void roundCounted();
  void finished();

  eng::Engine& engine_;
  eng::ClassKit& kit_;
  StatsDb* stats_;
  std::string pendingLink_;
  bool pending_ = false;
  bool starting_ = false;
  eng::Scope scope_;
};

}  // namespace core::classroom
