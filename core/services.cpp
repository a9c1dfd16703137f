/*
 * Ties the key/value store and the statistics database to the lifetime of one object and publishes
 * both through process-wide slots. The free functions in `stats` forward to whichever database is
 * installed at that moment, some of them adding the current learner's id. With none installed,
 * writes do nothing and reads give empty or zero results. The import of older data needs both
 * slots filled, so it must run after construction.
 */
#include "core/services.h"

#include "core/core.h"
#include "core/import.h"
#include "core/log.h"
#include "core/profile.h"

namespace core {
namespace {
const eng::WallClock*& installedClock() {
  static const eng::WallClock* c = nullptr;
  return c;
}
}  // namespace

Services::Services(const std::string& documentsDir, const eng::WallClock& clock)
    : clock_(clock), store_(documentsDir) {
  fileHandler::install(&store_);
  profile::load(store_);
  stats_ = std::make_unique<StatsDb>(documentsDir, clock);
  stats::install(stats_.get());
  installedClock() = &clock_;
}

Services::~Services() {
  // Each slot is emptied only while it still points to this object's own part, so a later instance
  // that has replaced it stays installed. The slots are cleared before the database is destroyed,
  // so that no call reaches it through them while it closes.
  if (stats::installed() == stats_.get()) stats::install(nullptr);
  if (fileHandler::installed() == &store_) fileHandler::install(nullptr);
  if (installedClock() == &clock_) installedClock() = nullptr;
  stats_.reset();
}

void init(const std::vector<std::string>& sceneNames) {
  KeyStore* store = fileHandler::installed();
  StatsDb* db = stats::installed();
  if (!store || !db) {
    logWarning("import: the core services are not installed");
    return;
  }
  importOlderData(*store, *db, sceneNames);
}

// ---- core::stats over the installed database and the current learner -----------------------------
namespace stats {
namespace {
StatsDb*& slot() {
  static StatsDb* s = nullptr;
  return s;
}
}  // namespace

void install(StatsDb* db) { slot() = db; }
StatsDb* installed() { return slot(); }

// The learner's id is read at each call, so a change of learner applies from the next call on.
int64_t startLesson(const std::string& lesson) { return slot() ? slot()->startLesson(profile::currentId, lesson) : 0; }
void endLesson() {
  if (slot()) slot()->endLesson();
}
void addStat(const std::string& lesson, const std::string& kind) {
  if (slot()) slot()->addStat(profile::currentId, lesson, kind);
}
void init(int uid, const std::string& lesson, const std::string& date, int64_t minutes, int64_t right,
          int64_t wrong) {
  if (slot()) slot()->init(uid, lesson, date, minutes, right, wrong);
}
void deleteUser(int uid) {
  if (slot()) slot()->deleteUser(uid);
}
std::vector<StickerRow> getStickers(int uid) { return slot() ? slot()->getStickers(uid) : std::vector<StickerRow>{}; }
void newSticker(int uid, StickerObject& sticker, int64_t ord) {
  if (slot()) slot()->newSticker(uid, sticker, ord);
}
void writeSticker(int uid, std::vector<StickerEntry>& list) {
  if (slot()) slot()->writeSticker(uid, list);
}
void updateSticker(int uid, std::vector<StickerEntry>& list) {
  if (slot()) slot()->updateSticker(uid, list);
}
void clearStickers(int uid) {
  if (slot()) slot()->clearStickers(uid);
}
StarRecord getStarsSpecificLesson(const std::string& lesson) {
  return slot() ? slot()->getStarsSpecificLesson(profile::currentId, lesson) : StarRecord{};
}
std::map<std::string, StarRecord> getStars() {
  return slot() ? slot()->getStars(profile::currentId) : std::map<std::string, StarRecord>{};
}
LearnerReport buildReport(int uid) {
  LearnerReport r;
  if (slot()) r = slot()->buildReport(uid);
  // Set after the database's report has replaced the whole struct, so the id is right even when no
  // database is installed.
  r.uid = uid;
  if (KeyStore* store = fileHandler::installed()) {
    r.name = profile::readName(*store, uid, "Child");
    r.avatar = profile::readAvatar(*store, uid, 1);
  } else {
    r.name = "Child";
  }
  return r;
}
}  // namespace stats

}  // namespace core
