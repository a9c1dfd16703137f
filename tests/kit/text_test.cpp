/*
 * Tests text built as a stack of members: black copies for a shadow or outline, then the coloured
 * face as the last child. makeCustomText builds the group, setCustomText and fillCustomText change
 * it later, and the tests read the members back. Colour words go through two palettes, one at
 * creation and one for later fills, and the same word can give different colours in them. Helpers
 * for font paths, capital letters and plain fills are checked at the end.
 */
#include "kit/text.h"

#include <vector>

#include "engine/display/image.h"
#include "kit/colors.h"
#include "kit_fixture.h"

namespace {

using kittest::KitTest;
using kittest::sameColor;

// The sign of the border picks the style. Values up to 1 from 0 add no copy, larger ones add a
// single shadow at (border, border), and negative ones add eight copies around the face at that
// distance. So 7 gives one copy at (7, 7), and -3 gives a ring with offsets of -3, 0 and 3.
struct BorderCase {
  float border;
  std::vector<eng::Vec2> copies;  // offsets in member order
};

class StyledTextBorders : public KitTest, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(StyledTextBorders, MembersOffsetsAndFaceOnTop) {
  const BorderCase& c = GetParam();
  auto st = zarn::makeCustomText("Streak: 0", "PoetsenOne-Regular", 44, c.border);
  ASSERT_EQ(st->numChildren(), int(c.copies.size()) + 1);
  EXPECT_EQ(st->parent(), nullptr) << "made, not inserted";

  for (size_t i = 0; i < c.copies.size(); ++i) {
    auto m = std::dynamic_pointer_cast<eng::Text>(st->child(int(i)));
    ASSERT_TRUE(m);
    EXPECT_FLOAT_EQ(m->x, c.copies[i].x) << "copy " << i;
    EXPECT_FLOAT_EQ(m->y, c.copies[i].y) << "copy " << i;
    EXPECT_TRUE(m->flag("border"));
    EXPECT_TRUE(sameColor(m->fillColor(), 0, 0, 0));
    EXPECT_EQ(m->text(), "Streak: 0");
    EXPECT_FLOAT_EQ(m->opts().size, 44);
    EXPECT_EQ(m->opts().font, "fonts/PoetsenOne-Regular.ttf");
  }
  // The face has to be the last child, since later children are drawn over earlier ones.
  auto face = std::dynamic_pointer_cast<eng::Text>(st->child(st->numChildren() - 1));
  ASSERT_TRUE(face);
  EXPECT_EQ(face, st->face());
  // The face carries the field with the value false rather than lacking it, so hasField and flag
  // are both checked.
  EXPECT_TRUE(face->hasField("border"));
  EXPECT_FALSE(face->flag("border"));
  EXPECT_FLOAT_EQ(face->x, 0);
  EXPECT_FLOAT_EQ(face->y, 0);
  EXPECT_EQ(st->copyCount(), int(c.copies.size()));
  EXPECT_FLOAT_EQ(st->textWidth, face->width());
}

// Each ring lists its offsets row by row from the top left, leaving out (0, 0) where the face
// stands. The test compares by index, so a different order of insertion fails even if the picture
// looks the same.
INSTANTIATE_TEST_SUITE_P(
    Table, StyledTextBorders,
    ::testing::Values(BorderCase{0, {}}, BorderCase{0.5f, {}}, BorderCase{1, {}}, BorderCase{1.5f, {{1.5f, 1.5f}}},
                      BorderCase{2, {{2, 2}}}, BorderCase{7, {{7, 7}}},
                      BorderCase{-1, {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}},
                      BorderCase{-3, {{-3, -3}, {0, -3}, {3, -3}, {-3, 0}, {3, 0}, {-3, 3}, {0, 3}, {3, 3}}},
                      BorderCase{-4, {{-4, -4}, {0, -4}, {4, -4}, {-4, 0}, {4, 0}, {-4, 4}, {0, 4}, {4, 4}}}));

// Channels are written on a scale of 0 to 255, so 127.5 is exactly half.
struct ColorCase {
  const char* word;
  float r, g, b;
};

class TextPalette : public KitTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(TextPalette, FaceColourFromTheTextPalette) {
  const ColorCase& c = GetParam();
  // Border 3 gives one shadow, so child 0 is that shadow and the face is child 1.
  auto st = zarn::makeCustomText("Word", "PoetsenOne-Regular", 40, 3, c.word);
  EXPECT_TRUE(sameColor(st->face()->fillColor(), c.r, c.g, c.b));
  EXPECT_TRUE(sameColor(st->child(0)->fillColor(), 0, 0, 0)) << "the shadow stays black";
}

// A word outside this palette gives white. Matching is by exact case, so "Blue" is unknown, and so
// is the empty string.
INSTANTIATE_TEST_SUITE_P(Table, TextPalette,
                         ::testing::Values(ColorCase{"blue", 97, 192, 235}, ColorCase{"yellow", 255, 216, 24},
                                           ColorCase{"orange", 255, 127.5f, 0}, ColorCase{"red", 226, 73, 73},
                                           ColorCase{"green", 114, 190, 125}, ColorCase{"purple", 244, 80, 242},
                                           ColorCase{"", 255, 255, 255}, ColorCase{"pink", 255, 255, 255},
                                           ColorCase{"white", 255, 255, 255}, ColorCase{"Blue", 255, 255, 255},
                                           ColorCase{"candy_red", 255, 255, 255}));

class FillPalette : public KitTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(FillPalette, FillCustomTextPaintsTheFaceOnly) {
  const ColorCase& c = GetParam();
  // The text starts in the creation palette's blue, so a fill that did nothing would be noticed,
  // also for unknown words, which must turn the face white. Border -2 gives eight copies, and the
  // loop below stops short of the last child, the face.
  auto st = zarn::makeCustomText("Word", "PoetsenOne-Regular", 40, -2, "blue");
  zarn::fillCustomText(st, c.word);
  EXPECT_TRUE(sameColor(st->face()->fillColor(), c.r, c.g, c.b));
  for (int i = 0; i < st->numChildren() - 1; ++i) EXPECT_TRUE(sameColor(st->child(i)->fillColor(), 0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FillPalette,
    ::testing::Values(ColorCase{"red", 255, 0, 0}, ColorCase{"green", 0, 255, 0}, ColorCase{"blue", 25, 50, 255},
                      ColorCase{"purple", 160, 32, 160}, ColorCase{"yellow", 255, 255, 0},
                      ColorCase{"pink", 255, 160, 255}, ColorCase{"white", 255, 255, 255},
                      ColorCase{"orange", 255, 127.5f, 0}, ColorCase{"black", 0, 0, 0},
                      ColorCase{"gray", 127.5f, 127.5f, 127.5f}, ColorCase{"brown", 145, 80, 20},
                      ColorCase{"candy_red", 255, 255, 255}, ColorCase{"bubble_blue", 255, 255, 255},
                      ColorCase{"", 255, 255, 255}, ColorCase{"grey", 255, 255, 255}));

TEST_F(KitTest, TheTwoBluesDiffer) {
  auto st = zarn::makeCustomText("Blue", "PoetsenOne-Regular", 40, 0, "blue");
  EXPECT_TRUE(sameColor(st->face()->fillColor(), 97, 192, 235));
  zarn::fillCustomText(st, "blue");
  EXPECT_TRUE(sameColor(st->face()->fillColor(), 25, 50, 255));
}

TEST_F(KitTest, PinkIsOnlyAFillWord) {
  auto st = zarn::makeCustomText("Pink", "PoetsenOne-Regular", 40, 0, "pink");
  EXPECT_TRUE(sameColor(st->face()->fillColor(), 255, 255, 255));
  zarn::fillCustomText(st, "pink");
  EXPECT_TRUE(sameColor(st->face()->fillColor(), 255, 160, 255));
}

// textWidth is measured once, at creation, and keeps that value when the text changes. Code that
// needs the current width has to ask the face.
TEST_F(KitTest, SetCustomTextChangesEveryMemberButNotTextWidth) {
  auto st = zarn::makeCustomText("Hi", "PoetsenOne-Regular", 60, -3);
  const float before = st->textWidth;
  zarn::setCustomText(st, "A much longer text");
  for (int i = 0; i < st->numChildren(); ++i) {
    auto t = std::dynamic_pointer_cast<eng::Text>(st->child(i));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text(), "A much longer text");
  }
  EXPECT_FLOAT_EQ(st->textWidth, before);
  // Without this check a width of 0 would let the next comparison pass for no good reason.
  ASSERT_GT(before, 0) << "the face was measured";
  EXPECT_GT(st->face()->width(), before) << "the face itself did grow";
}

// Both functions accept null, an empty group and an image, and leave them as they are: the group
// gains no member and the image keeps its white fill.
TEST_F(KitTest, FillAndSetLeaveObjectsWithoutMembersAlone) {
  auto empty = eng::newGroup(&stage());
  auto pic = eng::newImage(&stage(), "images/star.png", 40, 40);
  zarn::fillCustomText(empty.get(), "red");
  zarn::fillCustomText(pic.get(), "red");
  zarn::fillCustomText(nullptr, "red");
  zarn::setCustomText(pic.get(), "x");
  zarn::setCustomText(nullptr, "x");
  EXPECT_EQ(empty->numChildren(), 0);
  EXPECT_TRUE(sameColor(pic->fillColor(), 255, 255, 255));
}

TEST(FontFile, NamesMapToFontsFolderOnly) {
  EXPECT_EQ(zarn::fontFile("PoetsenOne-Regular"), "fonts/PoetsenOne-Regular.ttf");
  EXPECT_EQ(zarn::fontFile("Nunito-ExtraBold"), "fonts/Nunito-ExtraBold.ttf");
  // The caller gives a bare name, and the function adds folder and extension. A name with a slash,
  // dot or space, or an empty one, gives an empty string.
  for (const char* bad : {"", "../secret", "fonts/x", "a b", "x.ttf", "..", "/etc/passwd"})
    EXPECT_EQ(zarn::fontFile(bad), "") << bad;
}

TEST(FirstToUpper, OnlyALeadingLowerCaseLetterChanges) {
  struct Row {
    const char* in;
    const char* out;
  };
  // Just the first byte is looked at, and a leading space is not skipped. The last row starts with
  // a two-byte UTF-8 letter, whose bytes must come through unchanged.
  for (const Row& r : {Row{"apple", "Apple"}, Row{"Apple", "Apple"}, Row{"1st", "1st"}, Row{"", ""},
                       Row{"a", "A"}, Row{"zebra crossing", "Zebra crossing"}, Row{" apple", " apple"},
                       Row{"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"}})
    EXPECT_EQ(zarn::firstToUpper(r.in), r.out) << r.in;
}

// An unknown word gives a random colour here, whereas fillCustomText turns the face white for it.
TEST_F(KitTest, FillColorUsesTheFillPaletteElseARandomColour) {
  auto r = box();
  zarn::fillColor(r.get(), "blue");
  EXPECT_TRUE(sameColor(r->fillColor(), 25, 50, 255));
  zarn::fillColor(r.get(), "gray");
  EXPECT_TRUE(sameColor(r->fillColor(), 127.5f, 127.5f, 127.5f));

  // Outside the fill palette (particle words included): whole numbers, green and blue from 1.
  int differing = 0;
  eng::Color last{};
  for (const char* w : {"", "candy_red", "nope", "", "", "", "", ""}) {
    zarn::fillColor(r.get(), w);
    const eng::Color c = r->fillColor();
    // Colours are stored from 0 to 1, so multiplying by 255 must give whole numbers, apart from
    // float rounding.
    for (float v : {c.r, c.g, c.b}) EXPECT_NEAR(v * 255, std::round(v * 255), 1e-3);
    EXPECT_GE(c.g * 255, 1 - 1e-3);
    EXPECT_GE(c.b * 255, 1 - 1e-3);
    EXPECT_FALSE(sameColor(c, 255, 62, 84)) << "candy_red is a particle word only";
    if (!(c == last)) ++differing;
    last = c;
  }
  // Each of the eight colours is compared with the one before it, the first with a default colour.
  // One chance repeat is allowed.
  EXPECT_GE(differing, 7);
  zarn::fillColor(nullptr, "red");
}

}  // namespace
