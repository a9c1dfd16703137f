#pragma once
// The classroom-progress service: a teacher assigns one of the app's games as an activity, and
// the app reports the activity's progress, score and completion. Only some tablets have such a
// service; everywhere else nothing implements this and the app's `classKit` stays unset.
#include <functional>
#include <string>
#include <vector>

namespace eng {

struct ClassActivity {
  std::string kind;   // "exercise"
  std::string title;  // the game's title
  std::string id;     // reverse-domain identifier + key
  std::string link;   // scheme + "://" + key
};

class ClassKit {
 public:
  virtual ~ClassKit() = default;
  virtual void registerActivities(const std::vector<ClassActivity>& list) = 0;
  // `done` runs once the service has the activity ready (on the main thread).
  virtual void createActivity(const std::string& id, std::function<void()> done) = 0;
  virtual void startActivity() = 0;
  virtual void setProgress(double fraction) = 0;
  virtual void addScore(const std::string& title, int score, int maximum, const std::string& id) = 0;
  virtual void markComplete(const std::string& id) = 0;
  virtual void stopActivity() = 0;
  virtual void save() = 0;

  bool canMarkComplete = false;
  std::string uniqueDN;  // the prefix of every activity id, ending in a dot
};

// Records every call, in order, one line each; optionally appends each line to a file as it
// happens (so a run that stops early still leaves what it did). Reports `createActivity` done at
// once.
class FakeClassKit : public ClassKit {
 public:
  FakeClassKit() = default;
  // False when the log file cannot be opened for writing.
  bool openLog(const std::string& path);

  std::vector<std::string> calls;

  void registerActivities(const std::vector<ClassActivity>& list) override;
  void createActivity(const std::string& id, std::function<void()> done) override;
  void startActivity() override;
  void setProgress(double fraction) override;
  void addScore(const std::string& title, int score, int maximum, const std::string& id) override;
  void markComplete(const std::string& id) override;
  void stopActivity() override;
  void save() override;

 private:
  void record(std::string line);
  std::string logPath_;
};

}  // namespace eng
