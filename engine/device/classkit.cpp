/*
 * Turns each service call into a short text line through record(), which appends it to the log
 * file once openLog() has succeeded, then to the list in memory. Lines recorded before openLog()
 * are in memory only.
 */
#include "engine/device/classkit.h"

#include <cstdio>
#include <fstream>

namespace eng {

namespace {

// Six significant digits at most and no trailing zeros: 0.5 gives "0.5" and 1.0 gives "1".
std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

bool FakeClassKit::openLog(const std::string& path) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  // Set only after the open succeeded, so a failed call leaves any earlier log in use.
  logPath_ = path;
  return true;
}

void FakeClassKit::record(std::string line) {
  if (!logPath_.empty()) {
    // Opened and closed for each line, so the text has left the stream's buffer before the call
    // returns.
    std::ofstream f(logPath_, std::ios::binary | std::ios::app);
    f << line << '\n';
  }
  calls.push_back(std::move(line));
}

void FakeClassKit::registerActivities(const std::vector<ClassActivity>& list) {
  std::string line = "register " + std::to_string(list.size());
  for (const auto& a : list) line += " " + a.id;
  record(std::move(line));
}

void FakeClassKit::createActivity(const std::string& id, std::function<void()> done) {
  record("create " + id);
  if (done) done();
}

void FakeClassKit::startActivity() { record("start"); }
void FakeClassKit::setProgress(double fraction) { record("progress " + number(fraction)); }
void FakeClassKit::addScore(const std::string& title, int score, int maximum, const std::string& id) {
  record("score " + title + " " + std::to_string(score) + "/" + std::to_string(maximum) + " " + id);
}
void FakeClassKit::markComplete(const std::string& id) { record("complete " + id); }
void FakeClassKit::stopActivity() { record("stop"); }
void FakeClassKit::save() { record("save"); }

}  // namespace eng
