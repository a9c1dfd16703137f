/*
 * Checks KeyStore, which keeps each value in memory for the run and in a file named after its key
 * with ".txt". The tests plant files by hand or call setValue, read back through getValue, and
 * build a second KeyStore on the same folder to stand for a restart. Failing writes are staged
 * with setWriteFault, and holdBackgroundWrites pauses the writer thread so that the order of
 * queued and immediate writes can be checked. The last test reaches a store through the module
 * functions, which work on whichever store is installed.
 */
#include <filesystem>

#include "core/file_handler.h"
#include "core_test_util.h"

using core::KeyStore;
using core::Value;

namespace {

class KeyStoreTest : public coretest::DocsTest {};

TEST_F(KeyStoreTest, FileContentsReadAsTextWithTrailingLineEndsRemoved) {
  struct Case {
    const char* file;
    // File content stays text, even "12"; only exactly "true" or "false" after the line ends are
    // cut becomes a bool.
    Value expected;
  } cases[] = {
      {"12\n", Value("12")},
      {"true\r\n", Value(true)},
      {"false", Value(false)},
      {"", Value("")},  // empty file: empty text, not the default
      {"\r\n\r\n", Value("")},
      {"  7  ", Value("  7  ")},  // blanks are kept; only CR/LF at the end go
      {"a\nb\r\nc\n", Value("a\nb\r\nc")},
      {"TRUE", Value("TRUE")},
      {"true ", Value("true ")},
  };
  int i = 0;
  for (auto& c : cases) {
    std::string key = "k" + std::to_string(i++);
    write(key + ".txt", c.file);
  }
  // The length is passed because a plain literal would end at the NUL; of the 4 bytes only the
  // newline is cut.
  write("knul.txt", std::string("a\0b\n", 4));
  KeyStore store(docs);
  i = 0;
  for (auto& c : cases) {
    std::string key = "k" + std::to_string(i++);
    EXPECT_EQ(store.getValue(key, "default"), c.expected) << "file " << key;
  }
  EXPECT_EQ(store.getValue("knul", "d"), Value(std::string("a\0b", 3)));
  // Reading never rewrites a file.
  EXPECT_EQ(read("k0.txt"), "12\n");
}

TEST_F(KeyStoreTest, MissingKeyStoresItsDefault) {
  KeyStore store(docs);
  EXPECT_EQ(store.getValue("mute", false), Value(false));
  EXPECT_EQ(read("mute.txt"), "false");
  // The default is now the stored value for good, even with another default.
  EXPECT_EQ(store.getValue("mute", true), Value(false));
  // A second store has nothing in memory, so this shows that the default reached the file.
  KeyStore restarted(docs);
  EXPECT_EQ(restarted.getValue("mute", true), Value(false));

  EXPECT_EQ(store.getValue("pin", "tbd"), Value("tbd"));
  EXPECT_EQ(read("pin.txt"), "tbd");
  EXPECT_EQ(store.getValue("flagText", "true"), Value(true));  // a text default "true" comes back as true
}

TEST_F(KeyStoreTest, ValuesComeBackAsStoredWithinARunAndAsTextAfterARestart) {
  KeyStore store(docs);
  store.setValue("exp_1", 11);
  EXPECT_EQ(store.getValue("exp_1", 10), Value(11));
  EXPECT_TRUE(store.getValue("exp_1", 10).isNumber());
  EXPECT_EQ(read("exp_1.txt"), "11");

  store.setValue("n", -1);
  store.setValue("half", 2.5);
  store.setValue("b", true);
  store.setValue("t", "true");
  store.setValue("name", "Ann\nLee");
  EXPECT_EQ(read("n.txt"), "-1");
  EXPECT_EQ(read("half.txt"), "2.5");
  EXPECT_EQ(read("b.txt"), "true");
  // Text that spells true turns into a bool within the same run, just as it would when read from
  // the file.
  EXPECT_EQ(store.getValue("t", ""), Value(true));

  store.setValue("count", 3, core::Flush::Soon);  // written at once all the same
  EXPECT_EQ(read("count.txt"), "3");

  KeyStore restarted(docs);
  // The file holds no type, so the number 3 comes back as the text "3" after a restart.
  EXPECT_EQ(restarted.getValue("count", 0), Value("3"));
  EXPECT_EQ(restarted.getValue("exp_1", 10), Value("11"));
  EXPECT_EQ(restarted.getValue("n", 0), Value("-1"));
  EXPECT_EQ(restarted.getValue("b", false), Value(true));
  EXPECT_EQ(restarted.getValue("name", ""), Value("Ann\nLee"));
}

TEST_F(KeyStoreTest, BackgroundWritesLandAndNeverOverwriteANewerValue) {
  {
    KeyStore store(docs);
    store.setBackgroundWrites(true);
    // A Soon value and then a Now one: the writer thread must never put the older Soon text
    // over the Now one that followed it, whether it still queues it or is writing it.
    store.holdBackgroundWrites(true);
    // While the writer is held, 1 stays queued and the next call puts 2 into the file itself. Once
    // released, the writer must not write the 1 any more.
    store.setValue("timesopened", 1, core::Flush::Soon);
    store.setValue("timesopened", 2);
    store.holdBackgroundWrites(false);
    store.settle();
    EXPECT_EQ(read("timesopened.txt"), "2");
    for (int i = 0; i < 200; ++i) {
      store.setValue("timesopened", i, core::Flush::Soon);
      store.setValue("timesopened", std::to_string(i) + "n");
      // There is no settle() before this read: a write without Flush::Soon must be in the file
      // when setValue returns, whatever the writer is doing. The added "n" tells the two values of
      // a round apart.
      EXPECT_EQ(read("timesopened.txt"), std::to_string(i) + "n");
    }
    store.setValue("count", 7, core::Flush::Soon);
    EXPECT_EQ(store.getValue("count", 0), Value(7)) << "the run sees it at once";
    EXPECT_EQ(store.getValue("fresh", 4), Value(4));  // a default, written soon
    store.settle();
    EXPECT_EQ(read("timesopened.txt"), "199n");
    EXPECT_EQ(read("fresh.txt"), "4");
    // Nothing settles after this loop, so the store's destructor has to bring the last value, 100
    // + 49, to the file.
    for (int i = 0; i < 50; ++i) store.setValue("count", 100 + i, core::Flush::Soon);
  }  // the store's end writes what its thread still holds
  EXPECT_EQ(read("count.txt"), "149");
  for (const auto& e : std::filesystem::directory_iterator(docs))
    EXPECT_EQ(e.path().extension(), ".txt") << "no temporary file left: " << e.path();
}

TEST_F(KeyStoreTest, NumbersAreWrittenInShortestForm) {
  struct {
    double v;
    // Negative zero loses its sign and a million is written without an exponent.
    const char* text;
  } cases[] = {{12, "12"}, {-1, "-1"}, {0, "0"}, {-0.0, "0"}, {0.1, "0.1"}, {1e6, "1000000"}, {512.5, "512.5"}};
  for (auto& c : cases) EXPECT_EQ(core::numberText(c.v), c.text);
}

TEST_F(KeyStoreTest, AFileIsReadAtMostOncePerRun) {
  write("promo.txt", "3");
  KeyStore store(docs);
  EXPECT_EQ(store.getValue("promo", 0), Value("3"));
  write("promo.txt", "9");  // changed behind the store's back
  // The first read put "3" in memory, and the run keeps to it although the file now says 9.
  EXPECT_EQ(store.getValue("promo", 0), Value("3"));
}

TEST_F(KeyStoreTest, BadKeysAreRefusedAndWriteNothing) {
  KeyStore store(docs);
  // The 65 letters are one more than the longest valid key; the 64 below must pass. The key with a
  // NUL needs its explicit length, or it would be just "a".
  const std::string bad[] = {"a/b", "..", "a\\b", std::string("a\0b", 3), "", std::string(65, 'a'), "a.b",
                             "../x", "ä", "a b", "C:x"};
  for (const auto& k : bad) {
    EXPECT_FALSE(KeyStore::validKey(k)) << k;
    EXPECT_EQ(store.getValue(k, 5), Value(5));
    // A refused key still gets its default back, converted as for a good key: the text "false"
    // becomes a bool.
    EXPECT_EQ(store.getValue(k, "false"), Value(false));
    EXPECT_FALSE(store.setValue(k, "x"));
  }
  EXPECT_EQ(fileCount(), 0u);
  // The key "../x" would have put its file here, outside the folder that fileCount() looks at.
  EXPECT_FALSE(coretest::fs::exists(coretest::fs::path(docs).parent_path() / "x.txt"));
  EXPECT_FALSE(logs.empty());
  EXPECT_TRUE(KeyStore::validKey(std::string(64, 'a')));
  EXPECT_TRUE(KeyStore::validKey("profile_last_user"));
}

TEST_F(KeyStoreTest, AWriteThatFailsMidwayLeavesTheOldValueReadable) {
  const std::string oldValue = "pbkdf2$old$value";
  const std::string newValue = "pbkdf2$new$longer$value";
  {
    KeyStore store(docs);
    ASSERT_TRUE(store.setValue("pin", oldValue));
  }
  // k is the number of bytes written before the fault. The new value has 23 bytes, so k runs from
  // 0 to 22 for the byte faults, and the fault at the rename is tried once, at k 0.
  for (size_t k = 0; k <= newValue.size(); ++k) {
    for (bool atRename : {false, true}) {
      if (atRename && k > 0) continue;
      KeyStore store(docs);
      core::WriteFault f;
      if (atRename) f.failAtRename = true;
      else f.failAfterBytes = k;
      if (!atRename && k == newValue.size()) continue;  // that one is a complete write
      store.setWriteFault(f);
      EXPECT_FALSE(store.setValue("pin", newValue));
      // The store that failed may hold the new value in memory, so only a new one shows what is on
      // disk.
      KeyStore restarted(docs);
      EXPECT_EQ(restarted.getValue("pin", "tbd"), Value(oldValue)) << "failed after " << k << " bytes";
    }
  }
  // A stray temporary file from a crash does not disturb later reads or writes.
  KeyStore store(docs);
  ASSERT_TRUE(store.setValue("pin", newValue));
  EXPECT_EQ(KeyStore(docs).getValue("pin", "tbd"), Value(newValue));
  // Failed writes may leave temporary files, but none may end in ".txt", where it would look like
  // the file of a key.
  for (auto& e : coretest::fs::directory_iterator(docs)) {
    if (e.path().filename() != "pin.txt") EXPECT_NE(e.path().extension(), ".txt") << e.path();
  }
}

TEST_F(KeyStoreTest, AFailedWriteKeepsTheRunGoingWithTheNewValue) {
  KeyStore store(docs);
  store.setValue("exp_2", 5);
  // The first member is the byte limit, left unset; the second makes the rename fail.
  store.setWriteFault(core::WriteFault{std::nullopt, true});
  EXPECT_FALSE(store.setValue("exp_2", 6));
  // Memory takes the new value although the write failed. The false from setValue is the sign that
  // the file still has the old one.
  EXPECT_EQ(store.getValue("exp_2", 10), Value(6));
  EXPECT_EQ(read("exp_2.txt"), "5");
}

TEST_F(KeyStoreTest, UnreadableFilesGiveTheDefaultInMemoryAndAreLeftAlone) {
  coretest::fs::create_directories(path("folder.txt"));
  // One byte above the limit is enough for the file to be refused.
  write("big.txt", std::string(KeyStore::kMaxFileBytes + 1, 'x'));
  KeyStore store(docs);
  EXPECT_EQ(store.getValue("folder", 3), Value(3));
  EXPECT_TRUE(coretest::fs::is_directory(path("folder.txt")));
  // Unlike a missing key, an unreadable one does not get its default stored: the file keeps its
  // size.
  EXPECT_EQ(store.getValue("big", "d"), Value("d"));
  EXPECT_EQ(coretest::fs::file_size(path("big.txt")), KeyStore::kMaxFileBytes + 1);
}

// The whole text must be a decimal integer, apart from blanks and line ends around it. Text that
// is no number, or is too large for an int, gives the default even with Clamp. A readable number
// outside lo to hi follows the mode: 26 in 5 to 25 is clamped to 25, while 35 in 1 to 34 gives the
// default 28.
TEST_F(KeyStoreTest, StoredNumbersAreParsedStrictly) {
  using core::OutOfRange;
  struct Case {
    const char* text;
    int def, lo, hi;
    OutOfRange mode;
    int expected;
  } cases[] = {
      {"", 10, 0, INT32_MAX, OutOfRange::Clamp, 10},
      {" ", 10, 0, INT32_MAX, OutOfRange::Clamp, 10},
      {"abc", 10, 0, INT32_MAX, OutOfRange::Clamp, 10},
      {"1e3", 10, 0, INT32_MAX, OutOfRange::Clamp, 10},
      {"0x10", 10, 0, INT32_MAX, OutOfRange::Clamp, 10},
      {"3.5", 10, 0, INT32_MAX, OutOfRange::Clamp, 10},
      {"99999999999999999999", 10, 0, INT32_MAX, OutOfRange::Clamp, 10},
      {"\xEF\xBC\x93", 10, 0, INT32_MAX, OutOfRange::Clamp, 10},  // full-width 3
      {"-1", 10, 0, INT32_MAX, OutOfRange::Clamp, 0},             // exp_: negative gives 0
      {"12\r\n", 10, 0, INT32_MAX, OutOfRange::Clamp, 12},
      {" 007 ", 10, 0, INT32_MAX, OutOfRange::Clamp, 7},
      {"26", 25, 5, 25, OutOfRange::Clamp, 25},  // addsub_max
      {"2", 25, 5, 25, OutOfRange::Clamp, 5},
      {"35", 28, 1, 34, OutOfRange::Default, 28},  // avatar
      {"0", 1, 1, 6, OutOfRange::Default, 1},
      {"6", 1, 1, 6, OutOfRange::Default, 6},
  };
  int i = 0;
  for (auto& c : cases) write("n" + std::to_string(i++) + ".txt", c.text);
  KeyStore store(docs);
  i = 0;
  for (auto& c : cases) {
    std::string key = "n" + std::to_string(i++);
    EXPECT_EQ(store.getInt(key, c.def, c.lo, c.hi, c.mode), c.expected) << "text '" << c.text << "'";
    EXPECT_EQ(read(key + ".txt"), c.text);  // a bad value is never written back
  }
  store.setValue("live", 4);
  EXPECT_EQ(store.getInt("live", 1, 1, 6), 4);
  store.setValue("liveHalf", 4.5);
  // A fraction held in memory is treated like "3.5" in a file: it gives the default and is not
  // rounded.
  EXPECT_EQ(store.getInt("liveHalf", 1, 1, 6), 1);
  // The lowest whole number reads the same held in memory as from its file after a restart.
  write("low.txt", "-2147483648");
  EXPECT_EQ(KeyStore(docs).getInt("low", 7, INT32_MIN, 0), INT32_MIN);
  store.setValue("lowLive", -2147483648.0);
  EXPECT_EQ(store.getInt("lowLive", 7, INT32_MIN, 0), INT32_MIN);
}

// Only the exact text false switches off. "FALSE" and an empty file count as on even though they
// exist, and "false" with a line end is off because the line end is cut first.
TEST_F(KeyStoreTest, SwitchesAreOnUnlessTheyReadFalse) {
  write("a.txt", "false");
  write("b.txt", "FALSE");
  write("c.txt", "");
  write("d.txt", "false\r\n");
  KeyStore store(docs);
  EXPECT_FALSE(store.getSwitch("a", true));
  EXPECT_TRUE(store.getSwitch("b", true));
  EXPECT_TRUE(store.getSwitch("c", true));
  EXPECT_FALSE(store.getSwitch("d", true));
  // A missing switch takes its default and stores it, as getValue does.
  EXPECT_FALSE(store.getSwitch("missing", false));
  EXPECT_EQ(read("missing.txt"), "false");
}

TEST_F(KeyStoreTest, TheInstalledStoreServesTheModuleFunctions) {
  // Without an installed store the default comes back, already converted to a bool, and no file is
  // made.
  EXPECT_EQ(core::fileHandler::getValue("x", "true"), Value(true));  // nothing installed
  EXPECT_FALSE(exists("x.txt"));
  KeyStore store(docs);
  core::fileHandler::install(&store);
  EXPECT_TRUE(core::fileHandler::setValue("stickersOn", true));
  EXPECT_EQ(core::fileHandler::getValue("stickersOn", false), Value(true));
  // install() was given the address of a local store, so it is taken out before that store is
  // destroyed.
  core::fileHandler::install(nullptr);
  EXPECT_EQ(read("stickersOn.txt"), "true");
}

}  // namespace
