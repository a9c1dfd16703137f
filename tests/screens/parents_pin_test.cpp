// The parents' PIN: its stored one-way form, the older plain form and its migration, the master
// PIN, the entry pad, setting and clearing a PIN, and what the pads never show or leave behind.
#include <gtest/gtest.h>

#include <sodium.h>

#include <filesystem>
#include <functional>

#include "core/file_handler.h"
#include "screens/parents/parents_view.h"
#include "screens/parents/pin.h"
#include "screens/parents/pin_pad.h"
#include "tests/fixtures/core/build_settings.h"
#include "tests/fixtures/parents/parents_fixture.h"

namespace {

namespace fs = std::filesystem;
using parentstest::ParentsTest;
using screens::Overlay;
using screens::PinPad;
namespace pin = screens::pin;


// Checks the PIN at three levels: the stored key file, the pad that guards the parents' view, and
// the set pad opened from inside that view. The storage tests write or read the key file directly
// and restart the services to see what holds from disk alone. The pad tests tap the keys on the
// stage and then advance the clock, because the step after the fourth digit is delayed. Entry pad
// and set pad are the same type, so a test tells them apart by mode, and the size of the back
// history shows which pages are stacked.
class PinTest : public ParentsTest {
 protected:
  // Goes through the keys on the stage, one tap per character: "12" taps pinKey1 and then pinKey2.
  void type(const std::string& digits) {
    for (char c : digits) tapObj(std::string("pinKey") + c);
  }
  // Looked up afresh at every call, as a pad may have closed or been replaced since the last one.
  // Null when none is open.
  PinPad* pad() { return Overlay::find<PinPad>(); }
  // No text on the stage, no key file and no log line holds the digits.
  void expectNowhere(const std::string& digits) {
    // A plain substring search, so the digits a test picks must not occur by chance in other text
    // on the stage, in the files or in the log.
    EXPECT_EQ(allText().find(digits), std::string::npos) << "the stage shows " << digits;
    // Looks at the files directly in the documents folder and does not go down into subfolders.
    for (const auto& e : fs::directory_iterator(h.documents())) {
      if (!e.is_regular_file()) continue;
      std::ifstream f(e.path(), std::ios::binary);
      std::stringstream ss;
      ss << f.rdbuf();
      EXPECT_EQ(ss.str().find(digits), std::string::npos) << e.path() << " holds " << digits;
    }
    for (const auto& l : logLines) EXPECT_EQ(l.find(digits), std::string::npos) << l;
  }
};

// ---- The stored form ---------------------------------------------------------------------------

TEST_F(PinTest, StoredFormIsASaltedSlowHashThatDiffersEachTime) {
  ASSERT_TRUE(pin::store("1234"));
  const std::string first = readKeyFile("pin");
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(first.rfind("$argon2id$", 0), 0u) << first;
  EXPECT_EQ(first.find("1234"), std::string::npos);
  // Not a single fast digest of the digits either.
  unsigned char sha[crypto_hash_sha256_BYTES];
  // The length is 4: the digits alone, without the string's closing zero.
  crypto_hash_sha256(sha, reinterpret_cast<const unsigned char*>("1234"), 4);
  // Two hex characters for each byte and one for the closing zero: 32 bytes need 65.
  char hex[2 * crypto_hash_sha256_BYTES + 1];
  sodium_bin2hex(hex, sizeof hex, sha, sizeof sha);
  EXPECT_EQ(first.find(hex), std::string::npos);

  ASSERT_TRUE(pin::store("1234"));
  EXPECT_NE(readKeyFile("pin"), first) << "same PIN, same salt";
  EXPECT_TRUE(pin::verify("1234"));
  EXPECT_FALSE(pin::verify("1235"));
  // After the restart the PIN has to be recognised from what was written to disk.
  restartServices();
  EXPECT_TRUE(pin::verify("1234"));
}

TEST_F(PinTest, StoredValuesTable) {
  const std::string good = pin::hash("2468");
  struct Row {
    std::string file;
    pin::State state;
    std::string right;  // digits that open ("" none)
  };
  // "tbd" means no PIN, and a line break after it is accepted. Exactly four digits are the older
  // plain form, while five digits or a letter among them are Broken. Text that starts like a hash
  // counts as Set even when it is cut short or malformed: the area stays locked, but no digits
  // match it.
  const std::vector<Row> rows = {
      {"tbd", pin::State::None, ""},
      {"tbd\r\n", pin::State::None, ""},
      {good, pin::State::Set, "2468"},
      {"4821", pin::State::Set, "4821"},
      {"", pin::State::Broken, ""},
      {"tbdx", pin::State::Broken, ""},
      {"12345", pin::State::Broken, ""},
      {"12a4", pin::State::Broken, ""},
      {"true", pin::State::Broken, ""},
      {"$argon2id$v=19$m=65536,t=2,p=1$broken", pin::State::Set, ""},
      {good.substr(0, good.size() - 3), pin::State::Set, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("stored: " + r.file);
    writeKeyFile("pin", r.file);
    restartServices();
    EXPECT_EQ(pin::state(), r.state);
    // The empty entry is tried too and must never open. For the row holding "4821" the four tries
    // give false, true, false, false.
    for (const std::string& tryDigits : {std::string("2468"), std::string("4821"), std::string("0000"), std::string("")})
      EXPECT_EQ(pin::verify(tryDigits), !r.right.empty() && tryDigits == r.right) << tryDigits;
  }
}

// A pin.txt that is damaged or cannot be read keeps the area shut (only the master PIN opens it), and
// the log names the file and the way back, never what it holds.
TEST_F(PinTest, ADamagedOrUnreadablePinFileFailsClosedAndSaysWhichFile) {
  const fs::path file = fs::path(h.documents()) / "pin.txt";
  // Each make leaves something else at the path of pin.txt. The link points at a target that isn't
  // there, and the last file is one byte over the store's limit.
  struct Row {
    const char* what;
    std::function<void()> make;
  } rows[] = {
      {"empty", [&] { writeKeyFile("pin", ""); }},
      {"garbage", [&] { writeKeyFile("pin", "SECRETgarbage\x01"); }},
      {"a folder", [&] { fs::create_directories(file); }},
      {"a link", [&] { fs::create_symlink("/nonexistent/pin", file); }},
      {"too large", [&] { writeKeyFile("pin", std::string(core::KeyStore::kMaxFileBytes + 1, 't')); }},
  };
  // The master hash is a build setting and not part of pin.txt, so it is set once and holds
  // through every row and restart.
  buildtest::set(&core::BuildSettings::masterPinHash, pin::hash("9753"));
  for (auto& r : rows) {
    SCOPED_TRACE(r.what);
    std::error_code ec;
    // The previous row may have left a folder or a link, which a plain file write would not
    // replace. The error code keeps a missing file from throwing.
    fs::remove_all(file, ec);
    r.make();
    restartServices();
    // Cleared after the restart, so the line looked for below has to come from the reads that
    // follow.
    logLines.clear();
    EXPECT_EQ(pin::state(), pin::State::Broken);
    EXPECT_FALSE(pin::verify("0000"));
    EXPECT_TRUE(pin::verify("9753"));
    bool named = false;
    for (const auto& l : logLines) {
      // Both words must stand in the same log line. Two lines with one word each would not count.
      named = named || (l.find("pin.txt") != std::string::npos && l.find("README") != std::string::npos);
      EXPECT_EQ(l.find("SECRET"), std::string::npos) << l;
    }
    EXPECT_TRUE(named);
  }
  fs::remove_all(file);
}

TEST_F(PinTest, OlderPlainPinIsMigratedToItsHashAtFirstRead) {
  writeKeyFile("pin", "4821");
  restartServices();
  // This is the first read after the restart, and it has to rewrite the file: the next line
  // already expects the hash.
  EXPECT_TRUE(pin::isSet());
  const std::string now = readKeyFile("pin");
  EXPECT_EQ(now.rfind("$argon2id$", 0), 0u) << now;
  EXPECT_EQ(now.find("4821"), std::string::npos);
  // By now the plain digits are gone from the file, so this restart shows that the hash alone
  // still accepts them.
  restartServices();
  EXPECT_TRUE(pin::verify("4821"));
  EXPECT_FALSE(pin::verify("4822"));
  expectNowhere("4821");
}

TEST_F(PinTest, MasterPinOpensWhateverIsStored) {
  buildtest::set(&core::BuildSettings::masterPinHash, pin::hash("7391"));
  // Covers no PIN, another PIN and damaged files. 7392 differs from the master PIN in the last
  // digit only and has to fail for each of them.
  for (const std::string& stored : {std::string("tbd"), pin::hash("1234"), std::string("garbage"), std::string("")}) {
    writeKeyFile("pin", stored);
    restartServices();
    EXPECT_TRUE(pin::verify("7391")) << stored;
    EXPECT_FALSE(pin::verify("7392")) << stored;
  }
  // A setting that is no valid hash must match nothing, not even the digits that opened a moment
  // ago.
  buildtest::set(&core::BuildSettings::masterPinHash, "not a hash");
  EXPECT_FALSE(pin::verify("7391"));
  buildtest::set(&core::BuildSettings::masterPinHash, "");
  EXPECT_FALSE(pin::verify("7391"));
}

// ---- The gate ----------------------------------------------------------------------------------

TEST_F(PinTest, NoPinOpensTheParentsViewAtOnce) {
  screens::showParentsViewPIN();
  h.frames(1);
  EXPECT_TRUE(Overlay::find<screens::ParentsView>());
  EXPECT_FALSE(pad());
  // The single entry belongs to the view, so no pad was opened and left behind on the way.
  EXPECT_EQ(core::backHistory().size(), 1u);
}

TEST_F(PinTest, EntryPadMasksDigitsAndOpensOnTheRightPin) {
  ASSERT_TRUE(pin::store("1234"));
  int called = 0;
  struct Case {
    std::string typed;
    bool opens;
    bool callback;
  };
  // The right PIN opens the view when no callback was given and runs the callback instead of the
  // view when there is one. A wrong PIN does neither and plays the spring.
  for (const Case& c : {Case{"1234", true, false}, Case{"1234", true, true}, Case{"4321", false, false}}) {
    SCOPED_TRACE(c.typed);
    called = 0;
    // plays() keeps counting through the whole test, so each case compares against its own
    // starting value.
    const int springs = plays("spring");
    screens::showParentsViewPIN(c.callback ? std::function<void()>([&] { ++called; }) : std::function<void()>());
    h.frames(1);
    ASSERT_TRUE(pad());
    EXPECT_TRUE(shown("pinNote1"));
    EXPECT_NE(allText().find("email us at help@pellux.test"), std::string::npos);
    type(c.typed.substr(0, 3));
    // Typed digits show as stars and open places as dashes: three of four typed gives three stars
    // and one dash.
    EXPECT_EQ(pad()->slots(), (std::vector<std::string>{"*", "*", "*", "-"}));
    type(c.typed.substr(3));
    // The fourth digit does not close the pad at once. It stays up until the delayed check, which
    // is over within the 150 ms below.
    ASSERT_TRUE(pad());
    pad()->press(9);  // a fifth key is ignored
    EXPECT_EQ(pad()->typed(), 4);
    expectNowhere(c.typed);
    h.advance(150);
    EXPECT_FALSE(pad());
    EXPECT_EQ(bool(Overlay::find<screens::ParentsView>()), c.opens && !c.callback);
    EXPECT_EQ(called, c.opens && c.callback ? 1 : 0);
    EXPECT_EQ(plays("spring") - springs, c.opens ? 0 : 1);
    // The first case leaves the view open. It has to go, or its back entry would still be there
    // for the check below and for the next case.
    if (auto* v = Overlay::find<screens::ParentsView>()) v->close();
    h.frames(1);
    EXPECT_TRUE(core::backHistory().empty());
  }
}

TEST_F(PinTest, BackdropTapClosesThePadButNotALiftFromBeforeItOpened) {
  ASSERT_TRUE(pin::store("1234"));
  // The finger that held the gate open lifts on the backdrop: the pad stays.
  h.touch(1, eng::Phase::Began, 20, 20);
  h.frames(1);
  screens::showParentsViewPIN();
  // This touch began before the pad existed, so its end alone must not count as a tap on the
  // backdrop. The tap further down has its own beginning and does close the pad.
  h.touch(1, eng::Phase::Ended, 20, 20);
  h.frames(1);
  ASSERT_TRUE(pad());
  h.tap(20, 20);
  EXPECT_FALSE(pad());
  EXPECT_TRUE(core::backHistory().empty());
}

TEST_F(PinTest, CloseDuringTheDelayedStepDoesNothingMore) {
  ASSERT_TRUE(pin::store("1234"));
  // Entry pad: backdrop tap 50 ms after the fourth digit.
  screens::showParentsViewPIN();
  h.frames(1);
  type("1234");
  h.tap(20, 20);
  // Runs well past the delay. The pending step finds its pad closed and must not open the view,
  // although the PIN was right.
  h.advance(300);
  EXPECT_FALSE(pad());
  EXPECT_FALSE(Overlay::find<screens::ParentsView>());
  EXPECT_TRUE(core::backHistory().empty());

  // Set pad over the parents' view: back key 50 ms after the fourth digit.
  screens::showParentsView();
  h.frames(1);
  tapObj("parents_pin");
  type("5678");
  EXPECT_TRUE(h.key("back"));
  h.advance(300);
  EXPECT_FALSE(pad());
  EXPECT_FALSE(Overlay::find<screens::PinConfirmation>());
  // One entry, the view's. A late step to the next page would have added another.
  ASSERT_EQ(core::backHistory().size(), 1u);
  EXPECT_TRUE(Overlay::find<screens::ParentsView>());
  EXPECT_TRUE(h.key("back"));
  EXPECT_TRUE(core::backHistory().empty());
  // The PIN in force is still the first one, because 5678 was never confirmed.
  EXPECT_TRUE(pin::verify("1234"));
}

// ---- Setting and clearing ----------------------------------------------------------------------

class SetPinTest : public PinTest {
 protected:
  // The base fixture is complete before this body runs, so the view can open here and each test
  // starts with it on the stage.
  SetPinTest() {
    screens::showParentsView();
    h.frames(1);
  }
  // A failed ASSERT in here ends only this helper, not the test that called it.
  void openSetPad() {
    tapObj("parents_pin");
    ASSERT_TRUE(pad());
    ASSERT_EQ(pad()->mode(), PinPad::Mode::Set);
  }
};

TEST_F(SetPinTest, SetTypeTwiceConfirmThenTheNewPinIsRequired) {
  openSetPad();
  EXPECT_TRUE(shown("pinNote1"));  // no PIN yet: the warning lines, no Clear PIN
  EXPECT_FALSE(h.find("clearPin"));
  type("1234");
  EXPECT_EQ(pad()->slots(), (std::vector<std::string>(4, "*")));
  expectNowhere("1234");
  // The first typing turns into the second after a delay. The pad is looked up again afterwards
  // because the old pointer may no longer hold.
  h.advance(250);
  ASSERT_TRUE(pad());
  EXPECT_EQ(pad()->mode(), PinPad::Mode::Confirm);
  type("1234");
  expectNowhere("1234");
  h.advance(250);
  ASSERT_TRUE(Overlay::find<screens::PinConfirmation>());
  EXPECT_NE(allText().find("Set this PIN?"), std::string::npos);
  // The view and the confirmation: the pad has taken its own entry away.
  EXPECT_EQ(core::backHistory().size(), 2u);
  EXPECT_FALSE(pin::isSet());  // nothing stored before Set
  tapObj("pinSet");
  EXPECT_NE(allText().find("PIN set."), std::string::npos);
  expectNowhere("1234");
  // The success message shows first, and the page closes by itself within this time.
  h.advance(100);
  EXPECT_FALSE(Overlay::find<screens::PinConfirmation>());
  EXPECT_EQ(core::backHistory().size(), 1u);
  restartServices();
  EXPECT_TRUE(pin::verify("1234"));
  EXPECT_FALSE(pin::verify("0000"));
}

TEST_F(SetPinTest, MismatchOrCancelStoresNothing) {
  // A known PIN is stored first, so the test can tell "nothing changed" from "nothing stored".
  ASSERT_TRUE(pin::store("1111"));
  const std::string before = readKeyFile("pin");
  // A second typing that differs: spring, back to the set pad.
  openSetPad();
  type("1234");
  h.advance(250);
  const int springs = plays("spring");
  // The same digits as 1234 in another order, so the two typings must be compared place by place.
  type("1243");
  h.advance(250);
  EXPECT_EQ(plays("spring") - springs, 1);
  ASSERT_TRUE(pad());
  EXPECT_EQ(pad()->mode(), PinPad::Mode::Set);
  EXPECT_EQ(pad()->typed(), 0);
  // The view and one pad: going back to the first typing must not stack a further entry.
  EXPECT_EQ(core::backHistory().size(), 2u);
  // Then Cancel on the confirmation.
  type("5555");
  h.advance(250);
  type("5555");
  h.advance(250);
  tapObj("pinCancel");
  EXPECT_FALSE(Overlay::find<screens::PinConfirmation>());
  // Each store uses a new salt, so identical text shows that the file was not rewritten at all,
  // not even with the same PIN.
  EXPECT_EQ(readKeyFile("pin"), before);
  EXPECT_TRUE(pin::verify("1111"));
  EXPECT_FALSE(pin::verify("5555"));
  EXPECT_EQ(core::backHistory().size(), 1u);
}

TEST_F(SetPinTest, ClearPinAlertAnswers) {
  struct Case {
    std::vector<int> answers;
    bool cleared;
  };
  // The answers are button numbers counted from 1: 1 is Yes, 2 is No, and an empty list leaves the
  // alert without an answer. Only Yes clears.
  for (const Case& c : {Case{{1}, true}, Case{{2}, false}, Case{{}, false}}) {
    // Stored anew for each case, since the first one clears it.
    ASSERT_TRUE(pin::store("1111"));
    h.device().alerts.clear();
    h.device().alertAnswers = c.answers;
    openSetPad();
    ASSERT_TRUE(h.find("clearPin"));
    EXPECT_FALSE(h.find("pinNote1"));
    tapObj("clearPin");
    ASSERT_EQ(h.device().alerts.size(), 1u);
    EXPECT_EQ(h.device().alerts[0].title, "Clear PIN");
    EXPECT_EQ(h.device().alerts[0].message,
              "Clear current PIN?  Access to the Options area will no longer require a PIN.");
    EXPECT_EQ(h.device().alerts[0].buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_FALSE(pad()) << "the pad closes on either answer";
    EXPECT_EQ(pin::isSet(), !c.cleared);
    EXPECT_EQ(allText().find("PIN Cleared.") != std::string::npos, c.cleared);
    EXPECT_TRUE(Overlay::find<screens::ParentsView>());
    // If it stayed, the next case would find "PIN Cleared." on the stage although nothing was
    // cleared.
    h.advance(2500);  // the toast goes
  }
}

TEST_F(SetPinTest, AFailedWriteKeepsTheOldPinAndThePageOpen) {
  ASSERT_TRUE(pin::store("1111"));
  const std::string before = readKeyFile("pin");
  openSetPad();
  type("2222");
  h.advance(250);
  type("2222");
  h.advance(250);
  // Set only after both typings, so the one thing that fails is the save behind the Set button.
  services->store().setWriteFault(core::WriteFault{std::nullopt, true});
  tapObj("pinSet");
  EXPECT_NE(allText().find("Could not save, please try again"), std::string::npos);
  EXPECT_EQ(allText().find("PIN set."), std::string::npos);
  EXPECT_TRUE(Overlay::find<screens::PinConfirmation>());
  // Asked while writing still fails and before any restart, so the PIN held in memory must not
  // have moved on either.
  EXPECT_TRUE(pin::verify("1111")) << "a PIN that did not reach disk is not in force";
  EXPECT_FALSE(pin::verify("2222"));
  services->store().setWriteFault(std::nullopt);
  EXPECT_EQ(readKeyFile("pin"), before);
  restartServices();
  EXPECT_TRUE(pin::verify("1111"));
}

// ---- Back key ----------------------------------------------------------------------------------

TEST_F(SetPinTest, BackKeyClosesThePadThenTheView) {
  openSetPad();
  EXPECT_EQ(core::backHistory().size(), 2u);
  EXPECT_TRUE(h.key("back"));
  EXPECT_FALSE(pad());
  EXPECT_TRUE(Overlay::find<screens::ParentsView>());
  // Closing the pad alone does not check the stars. That happens once, when the view itself
  // closes.
  EXPECT_EQ(starChecks, 0);
  const int clicks = plays("click");
  EXPECT_TRUE(h.key("back"));
  EXPECT_FALSE(Overlay::find<screens::ParentsView>());
  EXPECT_TRUE(core::backHistory().empty());
  EXPECT_EQ(plays("click") - clicks, 1);
  EXPECT_EQ(starChecks, 1);
}

}  // namespace
