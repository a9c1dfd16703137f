// The in-engine text field: what it lets in, the events it reports, the keyboard keys while it
// edits, one field editing at a time, and removal while editing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/stage.h"
#include "engine/testing/harness.h"
#include "engine/widgets/text_field.h"

namespace {

using eng::TextField;
using eng::UserInput;

struct Filtered {
  std::string typed;
  bool ascii;
  std::string kept;
};

TEST(TextFieldFilter, KeepsWhatTheKeyboardMayType) {
  const std::vector<Filtered> cases = {
      {"Anna Lee", true, "Anna Lee"},
      {"ab\ncd\t\r", true, "abcd"},
      {"Zo\xC3\xAB", true, "Zo"},                         // no letters beyond ASCII
      {"Zo\xC3\xAB", false, "Zo\xC3\xAB"},                // kept as whole characters
      {"a\xF0\x9F\x98\x80z", true, "az"},                 // emoji
      {"a\xF0\x9F\x98\x80z", false, "a\xF0\x9F\x98\x80z"},
      {"x\xC3y\xFFz", false, "xyz"},                      // broken UTF-8
      {std::string("a\0b", 3), true, "ab"},
      {"~\x7F!", true, "~!"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextField::filter(c.typed, c.ascii), c.kept) << c.typed;
}

class TextFieldTest : public ::testing::Test {
 protected:
  TextFieldTest() {
    field = eng::newTextField(&h.engine().stage(), 600, 300, 300, 64);
    field->onInput([this](const UserInput& u) { log.push_back(u); });
  }
  ~TextFieldTest() override { TextField::hideKeyboard(); }
  std::string kinds() const {
    std::string s;
    for (const auto& u : log) s += "BEXS"[u.kind];
    return s;
  }
  eng::testing::Harness h;
  eng::Ref<TextField> field;
  std::vector<UserInput> log;
};

TEST_F(TextFieldTest, ATapBeginsEditingAndTypingReportsEachChange) {
  EXPECT_FALSE(field->editing());
  field->typeText("ignored");  // not editing yet
  EXPECT_EQ(field->text(), "");
  h.tap(600, 300);
  ASSERT_TRUE(field->editing());
  EXPECT_EQ(TextField::focused(), field.get());
  EXPECT_TRUE(TextField::deliverText("Ab"));
  field->typeText("\n");  // nothing kept: no change reported
  EXPECT_TRUE(TextField::deliverText("c"));
  ASSERT_EQ(kinds(), "BEE");
  EXPECT_EQ(log[1].text, "Ab");
  EXPECT_EQ(log[2].text, "Abc");
  EXPECT_EQ(field->text(), "Abc");
}

TEST_F(TextFieldTest, BackspaceAndReturnComeThroughTheKeys) {
  auto wide = eng::newTextField(&h.engine().stage(), 600, 500, 300, 64, false);
  wide->beginEditing();
  EXPECT_FALSE(field->editing());
  wide->typeText("a\xC3\xAB");
  EXPECT_TRUE(h.key("backspace"));  // the whole two-byte letter goes
  EXPECT_EQ(wide->text(), "a");
  std::vector<UserInput> wideLog;
  wide->onInput([&](const UserInput& u) { wideLog.push_back(u); });
  EXPECT_TRUE(h.key("return"));
  ASSERT_EQ(wideLog.size(), 2u);
  EXPECT_EQ(wideLog[0].kind, UserInput::Submitted);
  EXPECT_EQ(wideLog[1].kind, UserInput::Ended);
  EXPECT_FALSE(wide->editing());
  EXPECT_EQ(TextField::focused(), nullptr);
  EXPECT_FALSE(h.key("backspace"));  // no field edits: the key is not taken
  EXPECT_FALSE(TextField::deliverText("x"));
}

TEST_F(TextFieldTest, SetTextReportsNothingAndHideKeyboardEndsEditing) {
  field->beginEditing();
  field->setText("kept");
  EXPECT_EQ(kinds(), "B");
  EXPECT_EQ(field->describe(), "kept");
  TextField::hideKeyboard();
  EXPECT_EQ(kinds(), "BX");
  EXPECT_FALSE(field->editing());
  TextField::hideKeyboard();  // nothing edits: nothing reported
  EXPECT_EQ(kinds(), "BX");
}

TEST_F(TextFieldTest, ARemovedFieldGivesUpTheKeyboardWithoutReporting) {
  field->beginEditing();
  field->removeSelf();
  EXPECT_EQ(TextField::focused(), nullptr);
  EXPECT_FALSE(TextField::deliverText("x"));
  EXPECT_EQ(kinds(), "B");
  std::weak_ptr<TextField> weak = field;
  field.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_FALSE(h.key("backspace"));
}

TEST_F(TextFieldTest, TheWholeRectangleTakesTouches) {
  EXPECT_EQ(h.topmostAt(600 - 149, 300 + 31), field.get());
  EXPECT_EQ(h.topmostAt(600 + 151, 300), nullptr);
}

}  // namespace

namespace {

TEST(TextFieldFont, BeyondAsciiOnlyWhatTheFontCanDrawGetsIn) {
  eng::testing::Harness h;
  auto field = eng::newTextField(&h.engine().stage(), 600, 300, 300, 64, false);
  field->beginEditing();
  // ë and ñ are letters the fallback font draws; an emoji is no letter; 中 is a letter it lacks.
  for (const char* typed : {"Z", "o", "\xC3\xAB", "\xF0\x9F\x98\x80", "\xC3\xB1", "\xE4\xB8\xAD", "\xC3\x97"})
    field->typeText(typed);
  EXPECT_EQ(field->text(), "Zo\xC3\xAB\xC3\xB1");
  TextField::hideKeyboard();
}

}  // namespace
