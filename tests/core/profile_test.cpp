/*
 * Checks how learner profiles are loaded, switched, saved, deleted and stripped of rewards, with
 * each value held in a small text file of its own. Tests plant raw files or go through a KeyStore,
 * call the profile functions, then look at the files again or open a second KeyStore on the same
 * folder to act as a restart. The current learner lives in globals, which the fixture sets before
 * each test. Deleting and resetting also work on a StatsDb in the same folder, so key files and
 * database rows are checked together.
 */
#include "core/core.h"
#include "core/hooks.h"
#include "core/profile.h"
#include "core/stats.h"
#include "core_test_util.h"

namespace profile = core::profile;
using core::KeyStore;

namespace {

// The current learner and the star flag are globals that outlive a test, so they are put back to
// the first learner's values each time; otherwise the outcome would depend on the order of the
// tests.
class ProfileTest : public coretest::DocsTest {
 protected:
  void SetUp() override {
    DocsTest::SetUp();
    profile::currentId = 1;
    profile::currentName = "Student";
    profile::currentAvatar = 28;
    needStarUpdate = false;
  }
  coretest::TzClock clock{1700000000};
};

// Loading from an empty folder does two things: it fills the globals with defaults and stores
// those defaults, so the files exist afterwards.
TEST_F(ProfileTest, FreshInstallationStartsWithStudentAndAvatar28) {
  KeyStore store(docs);
  profile::load(store);
  EXPECT_EQ(profile::currentId, 1);
  EXPECT_EQ(profile::currentName, "Student");
  EXPECT_EQ(profile::currentAvatar, 28);
  EXPECT_EQ(read("profile_last_user.txt"), "1");
  EXPECT_EQ(read("profile_name_1.txt"), "Student");
  EXPECT_EQ(read("profile_avatar_1.txt"), "28");
}

// Blanks, a Windows line end and a leading zero are tolerated around a number from 1 to 6.
// Everything else falls back to learner 1, including 7, 0, "2.0" and texts that look like paths.
TEST_F(ProfileTest, StoredLastUserIsReadStrictly) {
  struct {
    const char* text;
    int id;
  } cases[] = {{"3", 3}, {"3\r\n", 3}, {"03", 3}, {" 6 ", 6}, {"7", 1},  {"0", 1},
               {"-1", 1}, {"abc", 1}, {"1\\..\\..\\x", 1}, {"../x", 1}, {"", 1}, {"2.0", 1}};
  for (auto& c : cases) {
    write("profile_last_user.txt", c.text);
    // The name is planted under the expected id, so the loaded name shows which learner's files
    // were really read.
    write("profile_name_" + std::to_string(c.id) + ".txt", "Kid" + std::to_string(c.id));
    KeyStore store(docs);
    profile::load(store);
    EXPECT_EQ(profile::currentId, c.id) << "'" << c.text << "'";
    EXPECT_EQ(profile::currentName, "Kid" + std::to_string(c.id));
    EXPECT_EQ(read("profile_last_user.txt"), c.text);  // not rewritten
  }
  // Only canonical key files were made.
  for (auto& e : coretest::fs::directory_iterator(docs)) {
    // Taking off the four characters of ".txt" leaves the key.
    std::string n = e.path().filename().string();
    EXPECT_TRUE(KeyStore::validKey(n.substr(0, n.size() - 4))) << n;
    // A "_0" would mean that a key was built from the stored text, such as "03", and not from the
    // number 3.
    EXPECT_EQ(n.find("_0"), std::string::npos) << n;
  }
}

TEST_F(ProfileTest, SwitchingIsKeptAcrossARestart) {
  KeyStore store(docs);
  profile::load(store);
  int menuCalls = 0, xpCalls = 0;
  core::slots().updateSelectLevelAvatarAndName = [&] { ++menuCalls; };
  core::slots().resizeXP = [&] { ++xpCalls; };
  EXPECT_TRUE(profile::switchTo(store, 4));
  // The hooks are global and refer to this test's local counters, so they are cleared before those
  // go out of scope.
  core::slots().updateSelectLevelAvatarAndName = nullptr;
  core::slots().resizeXP = nullptr;
  EXPECT_EQ(profile::currentId, 4);
  EXPECT_EQ(profile::currentName, "Child");  // the re-read's default
  EXPECT_EQ(profile::currentAvatar, 1);
  EXPECT_EQ(menuCalls, 1);
  EXPECT_EQ(xpCalls, 1);
  EXPECT_TRUE(needStarUpdate);
  // 7 lies outside the six slots; the refused switch must leave the current learner alone.
  EXPECT_FALSE(profile::switchTo(store, 7));
  EXPECT_EQ(profile::currentId, 4);

  // A new store on the same folder has only the files to go by, so this proves that the switch was
  // written out.
  KeyStore restarted(docs);
  profile::load(restarted);
  EXPECT_EQ(profile::currentId, 4);
}

// Reading a slot stores defaults for missing keys but leaves a bad stored value as it is: avatar
// 99 is read as 1 while its file keeps 99.
TEST_F(ProfileTest, SlotListsReadEmptySlotsAndStoreTheirDefaults) {
  write("profile_avatar_2.txt", "99");
  write("profile_setting2_2.txt", "FALSE");
  write("profile_setting3_2.txt", "false");
  KeyStore store(docs);
  auto s = profile::readSlot(store, 2);
  EXPECT_EQ(s.name, "NA_TBD");
  EXPECT_FALSE(profile::isNamed(s.name));
  EXPECT_EQ(s.avatar, 1);  // 99 is no avatar
  // The first setting is missing and gets true. "FALSE" in capitals is not recognised and also
  // gives true; only the exact text "false" turns a setting off.
  EXPECT_EQ(s.settings, (std::array<bool, 3>{true, true, false}));
  EXPECT_EQ(read("profile_name_2.txt"), "NA_TBD");
  EXPECT_EQ(read("profile_setting1_2.txt"), "true");
  EXPECT_EQ(read("profile_avatar_2.txt"), "99");
}

// Up to 8 bytes give size 36, 9 and 10 give 31, and 11 to 13 give 29.
TEST_F(ProfileTest, MenuFontSizeByByteLength) {
  struct {
    std::string name;
    int size;
  } cases[] = {{"", 36}, {"12345678", 36}, {"123456789", 31}, {"1234567890", 31},
               {"12345678901", 29}, {"1234567890123", 29}, {"Zo\xC3\xAB" "123456", 31}};
  for (auto& c : cases) {
    profile::currentName = c.name;
    EXPECT_EQ(profile::getMenuFontSize(), c.size) << c.name;
  }
}

// A name keeps at most 13 bytes, but never half a character. In the second case 12 bytes are used
// when the two-byte U-umlaut comes, which would need 14, so it is dropped whole. Control
// characters and broken UTF-8 are taken out.
TEST_F(ProfileTest, NamesAreCutAtCharacterBoundaries) {
  struct {
    std::string typed, kept;
  } cases[] = {
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLM"},
      {"Zo\xC3\xAB-\xC3\x89lise-\xC3\x9Cnal", "Zo\xC3\xAB-\xC3\x89lise-"},  // the cut falls inside the U-umlaut
      {"abcdefghijk\xF0\x9F\x98\x80", "abcdefghijk"},                    // 4-byte emoji from byte 12
      {"ab\ncd", "abcd"},
      {"a\tb\rc\x7F", "abc"},
      {"ok\xFF\xC3", "ok"},  // broken UTF-8 dropped
      {"true", "true"},
  };
  for (auto& c : cases) {
    std::string kept = profile::cutName(c.typed);
    EXPECT_EQ(kept, c.kept);
    EXPECT_LE(kept.size(), 13u);
  }
  EXPECT_EQ(profile::cutName("Zo\xC3\xAB-\xC3\x89lise-\xC3\x9Cnal").size(), 12u);
  // NA_TBD marks an empty slot, so a learner may not bear it as a name. The comparison is exact,
  // which is why "Null" passes.
  for (const char* bad : {"", "NA_TBD", "nil", "null"}) EXPECT_FALSE(profile::isValidName(bad)) << bad;
  EXPECT_TRUE(profile::isValidName("Null"));
}

// Settings are stored as the words true and false, so a name spelled like one of them must still
// come back as text.
TEST_F(ProfileTest, ANameTrueReadsBackAsText) {
  {
    KeyStore store(docs);
    profile::LearnerSlot s;
    s.name = "true";
    s.avatar = 5;
    EXPECT_EQ(profile::saveSlot(store, 1, s, true), profile::SaveResult::Saved);
  }
  KeyStore restarted(docs);
  profile::load(restarted);
  EXPECT_EQ(profile::currentName, "true");
  EXPECT_EQ(profile::getMenuFontSize(), 36);
  EXPECT_EQ(profile::currentAvatar, 5);
}

TEST_F(ProfileTest, SaveRefusesInvalidNamesAndStoresNothing) {
  KeyStore store(docs);
  profile::LearnerSlot s;
  s.name = "null";
  EXPECT_EQ(profile::saveSlot(store, 2, s, false), profile::SaveResult::InvalidName);
  EXPECT_FALSE(exists("profile_name_2.txt"));
  // This name is too long but not invalid: it is cut to 13 bytes and saved.
  s.name = "A very long name indeed";
  s.settings = {false, true, false};
  EXPECT_EQ(profile::saveSlot(store, 2, s, false), profile::SaveResult::Saved);
  EXPECT_EQ(read("profile_name_2.txt"), "A very long n");
  EXPECT_EQ(read("profile_setting1_2.txt"), "false");
  EXPECT_EQ(read("profile_setting2_2.txt"), "true");
  // With the rename made to fail, the save has to report it.
  store.setWriteFault(core::WriteFault{std::nullopt, true});
  s.name = "Other";
  EXPECT_EQ(profile::saveSlot(store, 2, s, false), profile::SaveResult::WriteFailed);
}

TEST_F(ProfileTest, DeleteUserEmptiesTheSlotAndItsRowsButKeepsPointsAndOptions) {
  KeyStore store(docs);
  core::StatsDb db(docs, clock);
  profile::load(store);
  profile::LearnerSlot s{"Mia", 7, {false, false, false}};
  profile::saveSlot(store, 3, s, false);
  store.setValue("exp_3", 9);
  store.setValue("size_3", 5);
  store.setValue("bg_unlock_idx_3", 6);
  write("stickers_3.txt", "stickers/star,1,2\n");
  db.startLesson(3, "addsub");
  db.addStat(3, "addsub", "correct");
  // Learner 2 gets a row and a sticker as well, to show at the end that deleting learner 3 touches
  // nobody else.
  db.startLesson(2, "addsub");
  core::StickerObject st{"stickers/star", 10, 20, std::nullopt};
  db.newSticker(3, st, 1);
  db.newSticker(2, st, 1);

  // Loading made learner 1 the current one, and the current learner cannot be deleted.
  EXPECT_EQ(profile::deleteUser(store, db, 1), profile::DeleteResult::RefusedCurrent);
  EXPECT_EQ(profile::deleteUser(store, db, 3), profile::DeleteResult::Deleted);

  KeyStore restarted(docs);
  auto slot = profile::readSlot(restarted, 3);
  EXPECT_EQ(slot.name, "NA_TBD");
  EXPECT_EQ(slot.avatar, 1);
  EXPECT_EQ(slot.settings, (std::array<bool, 3>{true, true, true}));
  EXPECT_EQ(read("stickers_3.txt"), "");
  EXPECT_EQ(read("bg_exp_3.txt"), "4");
  EXPECT_EQ(read("bg_selected_3.txt"), "1");
  EXPECT_EQ(read("bg_unlock_idx_3.txt"), "1");
  // Points and size survive the deletion, while the background values above return to their
  // starting figures.
  EXPECT_EQ(read("exp_3.txt"), "9");
  EXPECT_EQ(read("size_3.txt"), "5");
  EXPECT_TRUE(db.getStickers(3).empty());
  EXPECT_EQ(db.buildReport(3).totalAnswered, 0);
  EXPECT_EQ(db.getStickers(2).size(), 1u);
  EXPECT_EQ(db.buildReport(2).lessons.at("addsub").history.size(), 1u);
}

TEST_F(ProfileTest, ResetRewardsKeepsAnswers) {
  KeyStore store(docs);
  core::StatsDb db(docs, clock);
  db.startLesson(2, "sight");
  db.addStat(2, "sight", "correct");
  core::StickerObject st{"stickers/star", 1, 2, std::nullopt};
  db.newSticker(2, st, 1);
  EXPECT_EQ(profile::resetRewards(store, db, 2), profile::ResetResult::Done);
  EXPECT_TRUE(db.getStickers(2).empty());
  // The sticker is gone but the answer row is not: the one right answer still counts towards the
  // stars.
  EXPECT_EQ(db.getStarsSpecificLesson(2, "sight").right, 1);
  EXPECT_EQ(read("bg_exp_2.txt"), "4");
}

}  // namespace
