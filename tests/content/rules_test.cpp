// The rules each game's tables must meet: counts, distinct entries, relations between lists,
// and the clip and picture paths the games build from them.
#include "core/content.h"
#include "engine/display/fonts.h"
#include "engine/display/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace cc = core::content;

namespace {

// Loads the whole content tree and holds it against fixed expectations: how many entries each
// table has, which ones may repeat, and how names, pictures and clip paths are built from each
// other. The tests read one shared, unchanging library, loaded on the first call of lib() and kept
// for the rest of the run, so they need no order among themselves. The tests across files walk one
// flat list of clips gathered from the tables, while the tests for single games compare a table
// with literals written here, so a change of content often needs the matching literal changed too.
// The last test measures texts with the real font and so also needs the built assets.
const cc::Library& lib() {
  static const cc::Library l = cc::loadAll(PELLUX_SOURCE_DIR "/content");
  return l;
}

// The test for emptiness is needed because all_of is true for an empty range. A capital, digit,
// space, hyphen or apostrophe fails the word, so "can't" and "T" are both refused.
bool lowerWord(const std::string& w) {
  return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Works on its own copy, so callers keep their text. The cast to unsigned char is needed because
// tolower is undefined for negative values other than EOF, which a plain char can hold for bytes
// outside ASCII.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Collects f(x) of the entries into a sorted set. Duplicates collapse and the order is lost, so a
// caller that must notice a repeated entry has to compare sizes as well, as the compound halves
// do.
template <class T, class F>
std::set<std::string> keys(const std::vector<T>& v, F f) {
  std::set<std::string> out;
  for (const auto& x : v) out.insert(f(x));
  return out;
}

// Keeps order and duplicates, unlike keys(), so that a caller can compare the list's length with
// the size of a set built from it.
std::vector<std::string> words(const std::vector<cc::Word>& v) {
  std::vector<std::string> out;
  for (const auto& w : v) out.push_back(w.word);
  return out;
}

// Words that sound alike: a game that speaks the word to find must not hold two of a group.
const std::vector<std::set<std::string>> kHomophones = {
    {"to", "too", "two"}, {"for", "four"}, {"one", "won"},   {"eight", "ate"}, {"pear", "pair"},  {"sun", "son"},
    {"bee", "be"},        {"see", "sea"},  {"right", "write"}, {"night", "knight"}, {"here", "hear"}, {"blue", "blew"},
    {"red", "read"},      {"no", "know"},  {"by", "buy", "bye"}, {"there", "their"}, {"flower", "flour"}, {"hi", "high"},
    {"new", "knew"},      {"not", "knot"}, {"sail", "sale"}, {"tail", "tale"},  {"deer", "dear"},  {"road", "rode"},
};
// Counts how many members of each group the list holds and allows one at most. A list with "to"
// and "two" gives n = 2 for the first group and fails; the message names the alphabetically first
// member of the group, which need not be one of the two found. The same word listed twice counts
// once here, so callers test for duplicates separately.
void expectNoHomophones(const std::vector<std::string>& list, const char* what) {
  std::set<std::string> have(list.begin(), list.end());
  for (const auto& group : kHomophones) {
    int n = 0;
    for (const auto& w : group) n += have.count(w) ? 1 : 0;
    EXPECT_LE(n, 1) << what << " holds two words that sound alike: " << *group.begin();
  }
}

// Every clip of the library, with the file it came from.
std::vector<std::pair<std::string, cc::Clip>> allClips() {
  // The tables are walked by hand, so a new clip field is covered by the tests across files only
  // once it is added below.
  const auto& l = lib();
  std::vector<std::pair<std::string, cc::Clip>> out;
  // The tag is more than a label: ClipsLieInTheirGamesFolders compares it with the folder in the
  // clip's name, so it must be spelled exactly like the game's folder.
  auto add = [&](const char* f, const cc::Clip& c) { out.emplace_back(f, c); };
  auto addAll = [&](const char* f, const cc::Clips& m) {
    for (const auto& [k, c] : m) add(f, c);
  };
  addAll("patterns", l.patterns.clips);
  addAll("ordering", l.ordering.clips);
  for (const auto& c : l.ordering.orders) add("ordering", c);
  addAll("compare", l.compare.clips);
  addAll("addsub", l.addsub.clips);
  for (const auto& n : l.addsub.numbers) add("addsub", n.clip);
  for (const auto& s : l.counting.steps) add("counting", s.clip);
  for (const auto& n : l.counting.numbers) add("counting", n.clip);
  addAll("fractions", l.fractions.clips);
  for (const auto& f : l.fractions.fractions) add("fractions", f.clip);
  addAll("bingo", l.bingo.clips);
  for (const auto& w : l.bingo.words) add("bingo", w.clip);
  addAll("compound", l.compound.clips);
  for (const auto& p : l.compound.pairs) add("compound", p.clip);
  for (const auto& h : l.compound.halves) add("compound", h.clip);
  addAll("contractions", l.contractions.clips);
  for (const auto& p : l.contractions.pairs) {
    add("contractions", p.contraction.clip);
    add("contractions", p.longForm.clip);
  }
  addAll("spelling", l.spelling.clips);
  for (const auto& x : l.spelling.letters) add("spelling", x.clip);
  for (const auto& [n, ws] : l.spelling.lists)
    for (const auto& w : ws) add("spelling", w.clip);
  for (const auto& c : l.verbnoun.categories) {
    add("verbnoun", c.find);
    add("verbnoun", c.explain);
    for (const auto& w : c.words) add("verbnoun", w.clip);
  }
  addAll("sight", l.sight.clips);
  for (const auto& w : l.sight.words) add("sight", w.clip);
  addAll("body", l.body.clips);
  for (const auto& m : l.body.modes)
    for (const auto& p : m.parts) add("body", p.clip);
  addAll("dinos", l.dinos.clips);
  for (const auto& d : l.dinos.dinosaurs) {
    add("dinos", d.name);
    add("dinos", d.description);
  }
  addAll("geography", l.geography.clips);
  for (const auto& f : l.geography.landforms) {
    add("geography", f.name);
    add("geography", f.definition);
    // The question is optional, and the Geography test expects it to be absent for the ocean, so
    // it must be tested before it is dereferenced.
    if (f.question) add("geography", *f.question);
  }
  for (const auto& c : l.geography.continents) add("geography", c.clip);
  for (const auto& c : l.geography.oceans) add("geography", c.clip);
  for (const auto& c : l.geography.mapPlaces) add("geography", c.clip);
  addAll("animals", l.animals.clips);
  for (const auto& c : l.animals.classes) {
    add("animals", c.labelClip);
    add("animals", c.which);
    add("animals", c.definition);
  }
  addAll("photo", l.photo.clips);
  for (const auto& p : l.photo.parts) {
    add("photo", p.name);
    add("photo", p.definition);
    add("photo", p.missing);
  }
  for (const auto& q : l.photo.questions) {
    add("photo", q.question);
    add("photo", q.answer);
  }
  addAll("senses", l.senses.clips);
  // The inner list holds pointers into the library, which outlives the loop, so the five clips are
  // copied just once, by add.
  for (const auto& s : l.senses.senses)
    for (const auto* c : {&s.name, &s.definition, &s.which, &s.correctSense, &s.correctPart}) add("senses", *c);
  for (const auto& q : l.senses.questions) add("senses", q.clip);
  return out;
}

}  // namespace

// ---- across files ----

TEST(ContentRules, EachClipFileSaysOneText) {
  // Shared folders (spelling/, numbers/) hold one clip per word: every use must agree.
  std::map<std::string, std::string> says;
  for (const auto& [file, c] : allClips()) {
    // emplace leaves an existing entry alone, so the first text met for a path stays the reference
    // and later uses are compared with it. Bingo comes before spelling in allClips, so for a word
    // in both, the text from bingo is stored and the one from the spelling list must equal it.
    auto [it, fresh] = says.emplace(c.path, c.say);
    EXPECT_TRUE(fresh || it->second == c.say) << c.path << " says both \"" << it->second << "\" and \"" << c.say << "\"";
  }
  // A floor on distinct paths, not on uses. Without it the loop above would pass on an empty or
  // half-loaded library, having nothing to compare.
  EXPECT_GT(says.size(), 800u);
}

TEST(ContentRules, ClipsLieInTheirGamesFolders) {
  // Folders a game may use besides its own. The shared ones exist so that a spoken number or word
  // is one file for several games, which is why the test above demands a single text for each
  // path.
  const std::map<std::string, std::set<std::string>> extra = {
      {"addsub", {"numbers"}}, {"counting", {"numbers"}}, {"bingo", {"spelling"}}, {"verbnoun", {"spelling"}}};
  for (const auto& [file, c] : allClips()) {
    // Takes the part before the first slash, so "compound/airplane" gives "compound". A name
    // without a slash is taken whole, because substr accepts npos as a length, and then matches no
    // folder unless it is itself spelled like one.
    std::string folder = c.name().substr(0, c.name().find('/'));
    // count has to come before at, which throws for a game that has no entry in extra.
    bool ok = folder == file || (extra.count(file) && extra.at(file).count(folder));
    EXPECT_TRUE(ok) << file << ": " << c.path;
  }
}

TEST(ContentRules, BudgetedClipsAreShortEnoughToSay) {
  // A rough ceiling at 200 words a minute; the made clips' real lengths are measured elsewhere.
  int budgeted = 0;
  for (const auto& [file, c] : allClips()) {
    // Zero or less means that the clip has no time limit, so it is left out of both the check and
    // the count.
    if (c.maxSeconds <= 0) continue;
    ++budgeted;
    std::istringstream in(c.say);
    int n = 0;
    for (std::string w; in >> w;) ++n;
    // 200 words a minute is 3.33 words a second, so a text of 10 words needs 3 seconds and fails
    // with a limit of 2.9. Words are split at white space, so a hyphenated word or a number in
    // digits counts as one, however long it takes to say.
    EXPECT_LE(n / (200.0 / 60.0), c.maxSeconds) << c.path << ": " << c.say;
  }
  // Keeps the check from passing idly if the limits were dropped or no longer loaded.
  EXPECT_GE(budgeted, 50);
}

// ---- math ----

TEST(ContentRules, Stickers) {
  const auto& s = lib().stickers;
  ASSERT_EQ(s.stickers.size(), 98u);
  for (const auto& x : s.stickers) {
    EXPECT_TRUE(std::all_of(x.name.begin(), x.name.end(), [](char c) { return std::islower(c) || std::isdigit(c); })) << x.name;
    EXPECT_EQ(x.picture, "images/stickers/" + x.name + ".png");
    EXPECT_FALSE(x.emoji.empty()) << x.name;
  }
  std::map<std::string, int> perFolder;
  for (const auto& g : s.gamePictures) {
    EXPECT_EQ(g.picture, "images/" + g.name + ".png");
    // The folder is the text before the slash, so "photo/germ1" counts under "photo". The map is
    // compared as a whole, which means that a picture in an unlisted folder fails just like a
    // wrong count.
    perFolder[g.name.substr(0, g.name.find('/'))]++;
  }
  EXPECT_EQ(perFolder, (std::map<std::string, int>{{"alphabet", 3}, {"animals", 6}, {"candy", 3}, {"contractions", 5}, {"ocean", 1}, {"photo", 3}}));
  auto offer = s.offerList();
  // 119 is the 98 stickers plus the 21 game pictures counted above (3 + 6 + 3 + 5 + 1 + 3). A new
  // sticker or game picture changes this number and the one on the next line, where equal sizes of
  // list and set show that nothing is offered twice.
  EXPECT_EQ(offer.size(), 119u);
  EXPECT_EQ(std::set<std::string>(offer.begin(), offer.end()).size(), 119u);
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(std::count(offer.begin(), offer.end(), "contractions/asteroid" + std::to_string(i)));
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(std::count(offer.begin(), offer.end(), "photo/germ" + std::to_string(i)));
  // Pictures that other games draw from the sticker folder by name.
  auto names = keys(s.stickers, [](const cc::Sticker& x) { return x.name; });
  for (int i = 1; i <= 6; ++i) EXPECT_TRUE(names.count("fish" + std::to_string(i)));
  // The names gathered above have no folder, so substr(9) drops the nine characters of "stickers/"
  // from the counter's picture name before the lookup. It throws if that name is shorter than nine
  // characters.
  for (const auto& c : lib().addsub.counters) EXPECT_TRUE(names.count(cc::pictureName(c.picture).substr(9))) << c.name;
}

TEST(ContentRules, Patterns) {
  const auto& p = lib().patterns;
  // The rows are compared value by value and in order. They rise by 1 or 2 or fall by 1 and stay
  // within 1 to 10, the range of the ten number pictures checked at the end of this test.
  EXPECT_EQ(p.numberRows, (std::vector<std::vector<int>>{{1, 3, 5, 7, 9}, {2, 4, 6, 8, 10}, {3, 4, 5, 6, 7}, {10, 9, 8, 7, 6}, {5, 4, 3, 2, 1}, {7, 6, 5, 4, 3}}));
  ASSERT_EQ(p.pictureRows.size(), 6u);
  const bool pictureTwo[] = {true, true, false, true, false, false};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(p.pictureRows[i].values.size(), 8u);
    EXPECT_EQ(p.pictureRows[i].twoGaps, pictureTwo[i]) << i;
  }
  ASSERT_EQ(p.shapeRows.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(p.shapeRows[i].twoGaps, i < 2);
  // "purple" stands in the list twice. The comparison is between vectors, so both the repeat and
  // the positions are fixed; a set would hide them.
  EXPECT_EQ(p.colors, (std::vector<std::string>{"red", "green", "blue", "purple", "yellow", "pink", "purple"}));
  EXPECT_EQ(p.shapes.size(), 10u);
  // 62 distinct picture stickers, none of the look-alike fish.
  ASSERT_EQ(p.pictures.size(), 62u);
  // Pattern pictures carry their folder in the name, as in "stickers/" plus the sticker's name, so
  // the keys are built with the same prefix. The bingo test looks up bare words and builds them
  // without it.
  auto stickers = keys(lib().stickers.stickers, [](const cc::Sticker& x) { return "stickers/" + x.name; });
  std::set<std::string> seen;
  for (const auto& x : p.pictures) {
    EXPECT_TRUE(stickers.count(x.name)) << x.name;
    // Any name that contains "fish" is refused, not just the numbered fish, so a name such as
    // "starfish" could not be added here either.
    EXPECT_EQ(x.name.find("fish"), std::string::npos) << x.name;
    EXPECT_EQ(x.picture, "images/" + x.name + ".png");
    EXPECT_TRUE(seen.insert(x.name).second) << x.name;
  }
  ASSERT_EQ(p.numberPictures.size(), 10u);
  // The picture of number n stands at index n - 1, so index 6 must hold 7. This catches a list
  // that starts at 0 or is sorted as text, where "10" would come before "2".
  EXPECT_EQ(p.numberPictures[6], "images/numbers/7.png");
}

TEST(ContentRules, OrderingCompareFractions) {
  const auto& o = lib().ordering;
  const char* orders[] = {"smallesttolargest", "largesttosmallest", "leasttogreatest", "greatesttoleast", "alphabeticalorder"};
  ASSERT_EQ(o.orders.size(), 5u);
  // Compared by position, so swapping two orders in the table fails even though the same five
  // clips are there.
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(o.orders[i].name(), std::string("ordering/") + orders[i]);
  EXPECT_EQ(o.balloons.size(), 7u);
  EXPECT_EQ(lib().compare.boats.size(), 5u);

  const auto& f = lib().fractions;
  auto codes = keys(f.fractions, [](const cc::Fraction& x) { return x.code; });
  EXPECT_EQ(codes, (std::set<std::string>{"12", "13", "14", "23", "24", "34"}));
  for (const auto& x : f.fractions) {
    EXPECT_EQ(x.clip.name(), "fractions/" + x.code);
    // The code is the numerator followed by the denominator, one digit each: "34" splits into "3"
    // and "4" and must be shown as "3/4".
    EXPECT_EQ(x.text, x.code.substr(0, 1) + "/" + x.code.substr(1));
    EXPECT_EQ(x.clip.say.find('/'), std::string::npos) << "say fractions in words: " << x.clip.say;
  }
  ASSERT_EQ(f.shapes.size(), 16u);
  std::map<std::string, int> perCode;
  for (const auto& s : f.shapes) {
    perCode[s.code]++;
    EXPECT_EQ(s.picture, "images/fractions/" + s.kind + s.code + ".png");
  }
  // The counts add up to the 16 shapes required above, and the keys are the same six codes as in
  // the fractions table, so each fraction has at least two shapes to show.
  EXPECT_EQ(perCode, (std::map<std::string, int>{{"12", 3}, {"13", 2}, {"14", 3}, {"23", 2}, {"24", 3}, {"34", 3}}));
}

TEST(ContentRules, EveryReachableNumberHasAClip) {
  // Returns the set of numbers that have a clip and checks each clip's name on the way. The
  // comparisons below are for equality, so a missing number and a surplus one both fail. The check
  // inside must be EXPECT, because ASSERT returns without a value and does not compile in a lambda
  // that returns one.
  auto values = [](const std::vector<cc::NumberClip>& v) {
    std::set<int> s;
    for (const auto& n : v) {
      EXPECT_EQ(n.clip.name(), "numbers/" + std::to_string(n.value));
      s.insert(n.value);
    }
    return s;
  };
  // Operands up to 25 and answers up to 40 (dice sums up to 30).
  std::set<int> addsub;
  for (int i = 1; i <= 40; ++i) addsub.insert(i);
  EXPECT_EQ(values(lib().addsub.numbers), addsub);

  const auto& c = lib().counting;
  ASSERT_EQ(c.steps.size(), 9u);
  std::set<int> reach;
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const auto& s = c.steps[i];
    // Steps run from 2 to 10 without a gap, so index 0 is counting by twos and index 8 counting by
    // tens.
    EXPECT_EQ(s.step, static_cast<int>(i) + 2);
    // Steps 6 to 9 stop after 10 counts; 2 to 5 and 10 go on to 20. Counting by sevens thus ends
    // at 70, counting by fives at 100.
    EXPECT_EQ(s.goal, (s.step >= 6 && s.step <= 9) ? 10 : 20);
    EXPECT_EQ(s.clip.name(), "counting/voice_countby" + std::to_string(s.step));
    // Gathers each multiple a child can land on. Step 7 adds 7, 14 and so on up to 70, and step 10
    // adds 10 up to 200, which is the highest number of all and is checked below. Multiples that
    // several steps share, such as 12, are kept once.
    for (int k = 1; k <= s.goal; ++k) reach.insert(k * s.step);
  }
  EXPECT_EQ(values(c.numbers), reach);
  EXPECT_EQ(*reach.rbegin(), 200);
}

// ---- language ----

TEST(ContentRules, Bingo) {
  const auto& b = lib().bingo;
  ASSERT_EQ(b.words.size(), 94u);
  auto stickers = keys(lib().stickers.stickers, [](const cc::Sticker& x) { return x.name; });
  std::vector<std::string> numbers, list;
  for (const auto& w : b.words) {
    list.push_back(w.word);
    EXPECT_TRUE(lowerWord(w.word)) << w.word;
    EXPECT_EQ(w.clip.name(), "spelling/" + w.word);
    EXPECT_EQ(w.picture, "images/stickers/" + w.word + ".png");
    // Checks both directions: a word with a sticker of its name must be flagged, and one without
    // must not be. The picture path has the same form in either case, so the flag is what tells
    // the two apart.
    EXPECT_EQ(w.sticker, stickers.count(w.word) == 1) << w.word;
    EXPECT_TRUE(w.kind == "noun" || w.kind == "verb" || w.kind == "number") << w.word;
    if (w.kind == "number") numbers.push_back(w.word);
  }
  // The numbers are collected in table order, so this demands all ten and also that they are
  // listed from one to ten.
  EXPECT_EQ(numbers, (std::vector<std::string>{"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"}));
  EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), 94u);
  // Since the ten number words are required above, this keeps out "won", "to", "too", "for" and
  // "ate" for good.
  expectNoHomophones(list, "bingo");
}

TEST(ContentRules, Spelling) {
  const auto& s = lib().spelling;
  const std::map<int, size_t> counts = {{3, 38}, {4, 50}, {5, 38}, {6, 32}};
  ASSERT_EQ(s.lists.size(), 4u);
  for (const auto& [len, n] : counts) {
    // at throws if there is no list for this length. Together with the size of 4 tested above, the
    // lengths can be just 3, 4, 5 and 6.
    const auto& list = s.lists.at(len);
    EXPECT_EQ(list.size(), n) << len;
    std::set<std::string> seen;
    for (const auto& w : list) {
      EXPECT_EQ(w.word.size(), static_cast<size_t>(len)) << w.word;
      EXPECT_TRUE(lowerWord(w.word)) << w.word;
      // Asks for two different letters at least: cards that all show the same letter could be laid
      // in any order and would spell the word without a choice to make.
      EXPECT_GE(std::set<char>(w.word.begin(), w.word.end()).size(), 2u) << w.word;
      EXPECT_TRUE(seen.insert(w.word).second) << w.word;
      EXPECT_EQ(w.clip.name(), "spelling/" + w.word);
    }
  }
  // The word is only heard and its cards hold its letters: no word whose letters also spell
  // another word that sounds the same ("bear" laid out as "bare" would count as misses).
  const std::set<std::string> sameLettersSameSound = {"bear", "bare", "pear", "pare", "great", "grate", "break",
                                                      "brake", "steak", "stake", "tear", "tare", "wear", "ware"};
  for (const auto& [len, list] : s.lists)
    for (const auto& w : list) EXPECT_FALSE(sameLettersSameSound.count(w.word)) << w.word;
  ASSERT_EQ(s.letters.size(), 26u);
  for (int i = 0; i < 26; ++i) {
    std::string l(1, static_cast<char>('a' + i));
    EXPECT_EQ(s.letters[i].letter, l);
    EXPECT_EQ(s.letters[i].clip.name(), "spelling/" + l);
    // The file is named by the small letter but the text is the capital, so letter "a" has the
    // clip "spelling/a" that says "A". The listed words have three letters or more, so their clips
    // cannot share a file with a single letter.
    EXPECT_EQ(s.letters[i].clip.say, std::string(1, static_cast<char>('A' + i)));
  }
}

TEST(ContentRules, VerbsNounsAdjectives) {
  const auto& v = lib().verbnoun;
  struct Want {
    const char* category;
    size_t count;
    int long7;  // words of 7 or more letters
    const char* article;
  };
  // The number of long words is compared for equality, not as a limit: swapping a noun of seven
  // letters for one of six needs the 8 changed to 7, even if the total stays at 59.
  const Want wants[] = {{"adjectives", 25, 1, "an adjective"}, {"nouns", 59, 8, "a noun"}, {"verbs", 25, 0, "a verb"}};
  std::map<std::string, std::string> owner;
  for (const auto& w : wants) {
    const auto* c = v.category(w.category);
    // Must be ASSERT, since the lines below go through the pointer and a null would crash the run
    // instead of failing this test.
    ASSERT_NE(c, nullptr) << w.category;
    EXPECT_EQ(c->words.size(), w.count) << w.category;
    EXPECT_EQ(c->find.name(), std::string("verbnoun/find_") + w.category);
    EXPECT_EQ(c->explain.name(), std::string("verbnoun/") + w.category);
    EXPECT_NE(lower(c->find.say).find(w.article), std::string::npos) << c->find.say;
    int long7 = 0;
    for (const auto& x : c->words) {
      EXPECT_TRUE(lowerWord(x.word)) << x.word;
      EXPECT_EQ(x.clip.name(), "spelling/" + x.word);
      long7 += x.word.size() >= 7 ? 1 : 0;
      // Remembers which category first claimed a word. A word listed again fails, whether in
      // another category or twice in the same one; in the second case the message names that
      // category twice.
      auto [it, fresh] = owner.emplace(x.word, w.category);
      EXPECT_TRUE(fresh) << x.word << " is in " << it->second << " and " << w.category;
    }
    EXPECT_EQ(long7, w.long7) << w.category;
  }
}

TEST(ContentRules, SightWords) {
  const auto& s = lib().sight;
  ASSERT_EQ(s.words.size(), 41u);
  for (const auto& w : s.words) {
    EXPECT_TRUE(lowerWord(w.word)) << w.word;
    // These clips lie in "sight/", not in the shared "spelling/" folder, so a sight word that
    // another game also speaks has a separate file and its text need not agree with the other one.
    EXPECT_EQ(w.clip.name(), "sight/" + w.word);
  }
  auto list = words(s.words);
  EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), 41u);
  expectNoHomophones(list, "sight");
}

TEST(ContentRules, CompoundWords) {
  const auto& c = lib().compound;
  ASSERT_EQ(c.pairs.size(), 39u);
  std::map<std::string, int> firsts, seconds;
  std::set<std::string> pairs, halves;
  for (const auto& p : c.pairs) {
    EXPECT_TRUE(lowerWord(p.first) && lowerWord(p.second)) << p.word;
    EXPECT_EQ(p.word, p.first + p.second);
    EXPECT_EQ(p.clip.name(), "compound/" + p.word);
    EXPECT_TRUE(pairs.insert(p.word).second) << p.word;
    firsts[p.first]++;
    seconds[p.second]++;
    halves.insert(p.first);
    halves.insert(p.second);
  }
  // Gives the highest number of pairs that share one half, or 0 for an empty map. The results are
  // compared exactly, so a fourth pair starting with the same word fails, and so does taking away
  // pairs until no first half is left with three.
  auto most = [](const std::map<std::string, int>& m) {
    int n = 0;
    for (const auto& [k, v] : m) n = std::max(n, v);
    return n;
  };
  EXPECT_EQ(most(firsts), 3);
  EXPECT_EQ(most(seconds), 4);
  // One clip per distinct half; none of them is also a whole compound's clip.
  EXPECT_EQ(keys(c.halves, [](const cc::CompoundHalf& h) { return h.half; }), halves);
  // The comparison above works on sets and would not notice a half listed twice; the equal size
  // does.
  EXPECT_EQ(c.halves.size(), halves.size());
  for (const auto& h : c.halves) {
    EXPECT_EQ(h.clip.name(), "compound/" + h.half);
    // Halves and whole words share the folder "compound/", so a half spelled like a compound would
    // claim the same file as that compound.
    EXPECT_FALSE(pairs.count(h.half)) << h.half;
  }
}

TEST(ContentRules, NoBoardCanDealACrossingCompound) {
  // Real words, compound or not, that a child may make from two halves.
  const std::set<std::string> real = {
      "airball", "airbrush", "airdrop", "airman", "airplane", "airport", "airship", "backbone", "backpack",
      "baseball", "baseman", "basketball", "bathroom", "bathtub", "bedbug", "bedroom", "bedtime", "birdhouse",
      "blackbird", "bluebird", "bookcase", "bookshelf", "butterball", "buttercup", "butterfish", "butterfly",
      "campfire", "catfish", "classroom", "cowbell", "cowboy", "cowfish", "cowman", "crossbow", "cupboard",
      "cupcake", "daylight", "doghouse", "doorbell", "doorman", "dragonfish", "dragonfly", "eggbox", "eggcup",
      "eggplant", "eggshell", "firefly", "fireman", "fireworks", "fishbowl", "football", "footboy", "footman",
      "footprint", "footstep", "goldbug", "goldfish", "grasshopper", "haircut", "handbag", "homework", "horseshoe",
      "jellyfish", "ladybird", "ladyboy", "ladybug", "ladyfish", "lunchbox", "mailbox", "mailman", "moonlight",
      "notebook", "pancake", "panfish", "peanut", "pineapple", "pinecone", "playground", "playroom", "popcorn",
      "raincoat", "raindrop", "rainbow", "rainfall", "rattlebox", "rattlesnake", "sandbox", "sandman", "seabed",
      "seafish", "seahorse", "seaman", "seaplane", "seashell", "seasnake", "seaweed", "snowball", "snowdrop",
      "snowflake", "snowman", "starfish", "starflower", "starlight", "starshine", "sunbow", "sundrop", "sunfish",
      "sunflower", "sunlight", "sunroom", "sunset", "sunshine", "teapot", "toolbox", "toolroom", "toolset",
      "toothbrush", "toothfish", "toothpaste", "toothpick", "waterboy", "waterbug", "waterdrop", "waterfall",
      "waterman", "watermelon", "watersnake", "weekend",
  };
  const auto& c = lib().compound;
  // The words allowed to come out of a crossing: those listed as cross words and, added in the
  // loop below, the proper compounds themselves.
  std::set<std::string> kept(c.crossWords.begin(), c.crossWords.end());
  for (const auto& p : c.pairs) {
    EXPECT_TRUE(real.count(p.word)) << p.word << " is not in the list of real words";
    kept.insert(p.word);
  }
  // Any first half of one pair with the second half of another: the right pairing (halves that
  // read alike), or a word the deal keeps apart, or no word at all.
  for (const auto& a : c.pairs)
    for (const auto& b : c.pairs) {
      // With equal first halves a.first + b.second is simply b's own word, and with equal second
      // halves it is a's, so there is nothing crossed to test. This also skips a pair met with
      // itself. The loops visit both orders of two pairs, so each first half is tried with the
      // other's second.
      if (a.first == b.first || a.second == b.second) continue;
      const std::string w = a.first + b.second;
      // If the pairs held "sunflower" and "rainbow", one order would make "sunbow", which is in
      // the list of real words and so must be among the cross words; the other order makes
      // "rainflower", which is not listed and passes. A made word counts as real only if the list
      // has it, so a new pair calls for adding the real words its halves form with the others.
      if (real.count(w)) EXPECT_TRUE(kept.count(w)) << a.word << " and " << b.word << " make \"" << w << "\"";
    }
  // Every listed cross word is one.
  std::set<std::string> firsts, seconds;
  for (const auto& p : c.pairs) firsts.insert(p.first), seconds.insert(p.second);
  // Tries each first half as a prefix, with rfind at position 0 meaning "starts with", and looks
  // up the rest among the second halves: "sunbow" passes when "sun" is a first half and "bow" a
  // second one. This catches cross words left behind after a pair is removed.
  for (const auto& w : c.crossWords) {
    bool made = false;
    for (const auto& f : firsts)
      made = made || (w.rfind(f, 0) == 0 && seconds.count(w.substr(f.size())));
    EXPECT_TRUE(made) << w << " is no first half and second half";
  }
}

TEST(ContentRules, Contractions) {
  const auto& c = lib().contractions;
  ASSERT_EQ(c.pairs.size(), 47u);
  const std::set<std::string> pronouns = {"i", "you", "he", "she", "it", "we", "they", "what", "where", "who", "how", "that", "why"};
  const std::set<std::string> verbs = {"is", "are", "was", "were", "do", "does", "did", "can", "could", "will", "would", "should",
                                       "have", "has", "had", "must"};
  // "I'd" reads as "I had" as often as "I would": a child cannot tell which is meant, so 'd only
  // joins a question word with "did".
  const std::map<std::string, std::set<std::string>> joined = {
      {"m", {"am"}}, {"re", {"are"}}, {"s", {"is"}}, {"ll", {"will"}}, {"ve", {"have"}}, {"d", {"did"}}};
  std::set<std::string> clips;
  for (const auto& p : c.pairs) {
    const std::string& k = p.contraction.text;
    const std::string& l = p.longForm.text;
    EXPECT_EQ(std::count(k.begin(), k.end(), '\''), 1) << k;
    EXPECT_EQ(k.find(' '), std::string::npos) << k;
    EXPECT_EQ(l.find('\''), std::string::npos) << l;
    // One space at most, not exactly one, because "cannot" is a long form without any.
    EXPECT_LE(std::count(l.begin(), l.end(), ' '), 1) << l;
    EXPECT_EQ(p.contraction.clip.name(), "contractions/" + cc::contractionClipName(k));
    EXPECT_EQ(p.longForm.clip.name(), "contractions/" + cc::contractionClipName(l));
    EXPECT_EQ(p.contraction.clip.say, k);
    EXPECT_EQ(p.longForm.clip.say, l);
    clips.insert(p.contraction.clip.path);
    clips.insert(p.longForm.clip.path);

    // Well formed: "<word>'<ending>" expands to "<word> <ending's word>", "<verb>n't" to "<verb> not".
    std::string lk = lower(k), ll = lower(l);
    // Splits at the apostrophe, which was checked above to occur once. "they're" gives head "they"
    // and tail "re"; "don't" gives head "don" and tail "t", and the n is taken off below to leave
    // "do".
    std::string head = lk.substr(0, lk.find('\'')), tail = lk.substr(lk.find('\'') + 1);
    if (tail == "t") {
      ASSERT_EQ(head.back(), 'n') << k;
      std::string verb = head.substr(0, head.size() - 1);
      // These two do not follow the rule: taking off the n leaves "ca" and "wo", which are no
      // verbs, so their long forms are written out.
      if (lk == "can't") EXPECT_EQ(ll, "cannot");
      else if (lk == "won't") EXPECT_EQ(ll, "will not");
      else EXPECT_EQ(ll, verb + " not") << k;
      // Looks up the verb at the start of the long form, "do" for "do not". "cannot" has no space
      // to cut at, so its first three letters, "can", are used instead.
      EXPECT_TRUE(verbs.count(ll.substr(0, ll.find(' ') == std::string::npos ? 3 : ll.find(' ')))) << l;
    } else {
      ASSERT_TRUE(joined.count(tail)) << k;
      EXPECT_TRUE(pronouns.count(head)) << k;
      // The word after the space is looked up under the ending: "they're" needs "are" under "re".
      // Without a space find returns npos, and adding 1 wraps it to 0, so the whole text is taken
      // and finds no match.
      std::string second = ll.substr(ll.find(' ') + 1);
      EXPECT_EQ(ll.substr(0, ll.find(' ')), head) << k;
      EXPECT_TRUE(joined.at(tail).count(second)) << k << " = " << l;
    }
  }
  // 47 pairs with two clips each make 94 paths. Fewer would mean that two texts share a file, for
  // example two contractions with the same long form.
  EXPECT_EQ(clips.size(), 94u);
}

// ---- science ----

TEST(ContentRules, BodyParts) {
  const auto& b = lib().body;
  ASSERT_EQ(b.modes.size(), 3u);
  const size_t counts[] = {10, 10, 8};
  const char* pictures[] = {"images/body/front.png", "images/body/back.png", "images/body/face.png"};
  for (size_t i = 0; i < 3; ++i) {
    // Modes are numbered from 1 while the table counts from 0, so mode 2, the back, stands at
    // index 1.
    EXPECT_EQ(b.modes[i].mode, static_cast<int>(i) + 1);
    EXPECT_EQ(b.modes[i].parts.size(), counts[i]);
    EXPECT_EQ(b.modes[i].picture, pictures[i]);
    for (const auto& p : b.modes[i].parts) EXPECT_EQ(p.clip.name(), "body/" + p.name);
  }
  // The knee stands in both the front and the back mode, at different positions, and both parts
  // use the clip "body/knee", so their texts have to agree.
  EXPECT_EQ(b.modes[0].parts[7].name, "knee");
  EXPECT_EQ(b.modes[1].parts[6].name, "knee");
}

TEST(ContentRules, Dinosaurs) {
  const auto& d = lib().dinos;
  const std::vector<std::string> order = {"ankylosaurus", "brachiosaurus", "iguanodon", "plesiosaurus", "pterodactyl",
                                          "spinosaurus", "stegosaurus", "trex", "triceratops", "velociraptor"};
  ASSERT_EQ(d.dinosaurs.size(), 10u);
  std::set<std::string> carn, herb;
  for (size_t i = 0; i < 10; ++i) {
    const auto& x = d.dinosaurs[i];
    EXPECT_EQ(x.key, order[i]);
    EXPECT_EQ(x.article, (x.key == "iguanodon" || x.key == "ankylosaurus") ? "an" : "a") << x.key;
    // Compares two conditions, so it fails both if another dinosaur lacks a fossil picture and if
    // the ankylosaurus gains one. The caption check below works the same way for trex.
    EXPECT_EQ(x.fossil.empty(), x.key == "ankylosaurus") << x.key;
    if (!x.fossil.empty()) EXPECT_EQ(x.fossil, "images/dino/" + x.key + "_fossil.png");
    EXPECT_EQ(x.picture, "images/dino/" + x.key + ".png");
    EXPECT_EQ(x.name.name(), "dinos/" + x.key);
    // The stegosaurus clip is spelled with a double s at its end, unlike its key. Renaming it
    // means changing the table, the file and this line together.
    EXPECT_EQ(x.description.name(), x.key == "stegosaurus" ? "dinos/stegosauruss_desc" : "dinos/" + x.key + "_desc");
    EXPECT_EQ(x.caption != x.labelCaption, x.key == "trex") << x.key;
    EXPECT_LT(x.labelCaption.size(), 14u) << x.key;  // fits the label
    // A diet other than these two goes into neither set. The sets below hold four names each, so
    // the iguanodon and the plesiosaurus must have some other value.
    if (x.diet == "carnivore") carn.insert(x.key);
    if (x.diet == "herbivore") herb.insert(x.key);
  }
  EXPECT_EQ(carn, (std::set<std::string>{"pterodactyl", "spinosaurus", "trex", "velociraptor"}));
  EXPECT_EQ(herb, (std::set<std::string>{"ankylosaurus", "triceratops", "stegosaurus", "brachiosaurus"}));
  ASSERT_EQ(d.slides.size(), 6u);
  // The six slides last 69000 ms together, which is the limit of 69 seconds set for the intro clip
  // below. Changing one time means adjusting the limit too, so that speech and pictures still end
  // together.
  const int ms[] = {8000, 12000, 12000, 21000, 5000, 11000};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(d.slides[i].ms, ms[i]);
  EXPECT_EQ(d.clips.at("intro").maxSeconds, 69);
}

TEST(ContentRules, Geography) {
  const auto& g = lib().geography;
  const std::map<std::string, int> waits = {{"canyon", 4500}, {"desert", 4500},    {"hills", 5000},  {"island", 3500},
                                            {"jungle", 5500}, {"marsh", 5500},     {"mountains", 4250}, {"ocean", 3500},
                                            {"plains", 4500}, {"river", 3750},     {"volcano", 5500}, {"waterfall", 4200}};
  ASSERT_EQ(g.landforms.size(), 12u);
  std::set<std::string> questions;
  for (const auto& f : g.landforms) {
    ASSERT_TRUE(waits.count(f.key)) << f.key;
    EXPECT_EQ(f.wait, waits.at(f.key));
    EXPECT_EQ(f.picture, "images/geography/" + f.key + ".png");
    EXPECT_EQ(f.name.name(), "geography/" + f.key);
    EXPECT_EQ(f.definition.name(), "geography/" + f.key + "_def");
    // The definition must end 0.3 seconds before its wait is over: the canyon's 4500 ms leave 4.2
    // seconds, which at 200 words a minute is about 14 words. A shorter wait therefore also
    // tightens the limit on the text.
    EXPECT_DOUBLE_EQ(f.definition.maxSeconds, f.wait / 1000.0 - 0.3) << f.key;
    EXPECT_EQ(f.question.has_value(), f.key != "ocean") << f.key;
    // The ocean leaves here, since the lines below dereference the question. That is why 11
    // questions, not 12, are expected after the loop.
    if (!f.question) continue;
    EXPECT_EQ(f.question->name(), "geography/question_" + f.key);
    // Deserts, jungles, marshes, rivers and waterfalls are no landforms: the questions ask for a picture.
    EXPECT_EQ(f.question->say.rfind("Which picture shows ", 0), 0u) << f.question->say;
    EXPECT_EQ(f.question->say.back(), '?');
    EXPECT_TRUE(questions.insert(f.question->say).second);
  }
  EXPECT_EQ(questions.size(), 11u);
  auto labels = [](const std::vector<cc::MapLabel>& v) { return keys(v, [](const cc::MapLabel& m) { return m.label; }); };
  EXPECT_EQ(labels(g.continents), (std::set<std::string>{"Africa", "Antarctica", "North America", "South America", "Asia", "Australia", "Europe"}));
  EXPECT_EQ(labels(g.oceans), (std::set<std::string>{"Indian", "Southern", "Arctic", "Atlantic", "Pacific"}));
  for (const auto& c : g.continents) {
    std::string key = lower(c.label);
    // File names have no spaces, so "North America" becomes "northamerica". The ocean labels are
    // single words and need no more than lower case.
    key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
    EXPECT_EQ(c.clip.name(), "geography/" + key);
  }
  for (const auto& o : g.oceans) EXPECT_EQ(o.clip.name(), "geography/" + lower(o.label));
  ASSERT_EQ(g.mapPlaces.size(), 8u);
  for (const auto& m : g.mapPlaces) {
    EXPECT_EQ(m.icon, "images/geography/key_" + m.key + ".png");
    EXPECT_EQ(m.clip.name(), "geography/" + m.key);
    EXPECT_EQ(m.clip.say, m.caption);
  }
}

TEST(ContentRules, AnimalPools) {
  const auto& a = lib().animals;
  const std::vector<std::pair<std::string, size_t>> want = {{"mammal", 5}, {"reptile", 3}, {"bird", 2}, {"fish", 2}, {"amphibian", 2}};
  ASSERT_EQ(a.classes.size(), 5u);
  std::map<std::string, std::string> classOf;
  for (size_t i = 0; i < 5; ++i) {
    const auto& c = a.classes[i];
    EXPECT_EQ(c.key, want[i].first);
    EXPECT_EQ(c.pool.size(), want[i].second) << c.key;
    EXPECT_EQ(c.picture, "images/animals/" + c.label + ".png");
    EXPECT_EQ(c.labelClip.name(), "animals/" + c.label);
    EXPECT_EQ(c.which.name(), "animals/which_" + c.key);
    EXPECT_EQ(c.definition.name(), "animals/" + c.key + "_def");
    for (const auto& p : c.pool) {
      // Maps each animal to its class and fails on a second appearance, in another pool or in the
      // same one. The warm and cold sets below are built from this map.
      auto [it, fresh] = classOf.emplace(p, c.key);
      EXPECT_TRUE(fresh) << p << " stands in two pools";
    }
  }
  std::set<std::string> warm, cold, classPictures;
  // The conditional picks one of the two sets by reference and inserts into it. Mammals and birds
  // give 5 + 2 = 7 warm names, and the other three classes give 3 + 2 + 2 = 7 cold ones.
  for (const auto& [p, k] : classOf) (k == "mammal" || k == "bird" ? warm : cold).insert(p);
  EXPECT_EQ(a.warmPool.size(), 7u);
  EXPECT_EQ(std::set<std::string>(a.warmPool.begin(), a.warmPool.end()), warm);
  // Nine are the seven cold names from the class pools plus two extras. includes needs sorted
  // ranges, which sets provide. A warm animal put in here by mistake is caught in the loop below,
  // since it is missing from cold but known to classOf.
  ASSERT_EQ(a.coldPool.size(), 9u);
  std::set<std::string> coldSet(a.coldPool.begin(), a.coldPool.end());
  EXPECT_EQ(coldSet.size(), 9u);
  EXPECT_TRUE(std::includes(coldSet.begin(), coldSet.end(), cold.begin(), cold.end()));
  // The two extras stand in no class pool, and no animal picture is a class picture.
  for (const auto& p : coldSet)
    if (!cold.count(p)) EXPECT_FALSE(classOf.count(p)) << p;
  auto pictures = keys(a.animals, [](const cc::Animal& x) { return x.name; });
  for (const auto& c : a.classes) EXPECT_FALSE(pictures.count(c.label)) << c.label;
  for (const auto& p : coldSet) EXPECT_TRUE(pictures.count(p)) << p;
  for (const auto& p : warm) EXPECT_TRUE(pictures.count(p)) << p;
  for (const auto& x : a.animals) EXPECT_EQ(x.picture, "images/animals/" + x.name + ".png");
}

TEST(ContentRules, PhotosynthesisQuestions) {
  const auto& p = lib().photo;
  ASSERT_EQ(p.questions.size(), 8u);
  std::set<int> ids;
  int text = 0;
  auto stickers = keys(lib().stickers.stickers, [](const cc::Sticker& x) { return "stickers/" + x.name; });
  for (const auto& q : p.questions) {
    ids.insert(q.id);
    text += q.kind == "text" ? 1 : 0;
    EXPECT_EQ(q.question.name(), "photo/question_" + std::to_string(q.id));
    EXPECT_EQ(q.answer.name(), "photo/answer_" + std::to_string(q.id));
    EXPECT_EQ(q.question.say, q.text);
    EXPECT_EQ(q.text.back(), '?');
    // Four different texts are required, so a repeated answer fails even if the list itself has
    // four entries.
    EXPECT_EQ(keys(q.answers, [](const cc::Answer& a) { return a.text; }).size(), 4u);
    for (const auto& a : q.answers) {
      if (q.kind != "img") continue;
      EXPECT_EQ(a.picture, "images/" + a.text + ".png");
      EXPECT_TRUE(a.text.rfind("photo/", 0) == 0 || stickers.count(a.text)) << a.text;
    }
    // The explained answer names the first answer and none of the others: the right one is first.
    auto word = [](const cc::Answer& a) {
      std::string w = lower(a.text.substr(a.text.find('/') + 1));
      return w == "leaf" ? std::string("leaves") : w;
    };
    std::string expl = lower(q.answer.say);
    EXPECT_NE(expl.find(word(q.answers[0])), std::string::npos) << q.id << ": " << q.answer.say;
    // The search finds parts of words too: a wrong answer "sun" would fail against an explanation
    // that says "sunlight". Keep this in mind when wording an explanation or choosing wrong
    // answers.
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(expl.find(word(q.answers[i])), std::string::npos) << q.id << ": " << q.answers[i].text;
  }
  // With eight questions and eight different ids, each id from 1 to 8 occurs exactly once, and so
  // do the clip names built from it.
  EXPECT_EQ(ids, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(text, 3);
  // Diagram parts and grow items.
  std::map<std::string, std::string> captions;
  for (const auto& d : p.parts) {
    captions[d.key] = d.caption;
    // The other parts name their clip after the label in lower case, while co2 uses its key. The
    // remaining clips and the picture use the key for all parts.
    EXPECT_EQ(d.name.name(), d.key == "co2" ? "photo/co2" : "photo/" + lower(d.label));
    EXPECT_EQ(d.definition.name(), "photo/" + d.key + "_def");
    EXPECT_EQ(d.missing.name(), "photo/" + d.key + "_missing");
    EXPECT_EQ(d.missingPicture, "images/photo/missing_" + d.key + ".png");
  }
  EXPECT_EQ(captions, (std::map<std::string, std::string>{{"co2", "Carbon Dioxide"}, {"oxygen", "Oxygen"}, {"glucose", "Glucose (Sugar)"},
                                                          {"sunlight", "Sunlight"}, {"water", "Water"}}));
  std::set<std::string> feeding;
  for (const auto& i : p.items)
    if (i.feeds) feeding.insert(i.item);
  EXPECT_EQ(p.items.size(), 8u);
  EXPECT_EQ(feeding, (std::set<std::string>{"co", "sunlight", "water"}));
  ASSERT_EQ(p.slides.size(), 3u);
  // Just the sum of the three times is fixed, so time may be moved from one slide to another as
  // long as the total stays at 19 seconds.
  EXPECT_EQ(p.slides[0].ms + p.slides[1].ms + p.slides[2].ms, 19000);
}

TEST(ContentRules, Senses) {
  const auto& s = lib().senses;
  const std::map<std::string, std::string> parts = {{"sight", "eyes"}, {"taste", "mouth"}, {"smell", "nose"}, {"hearing", "ears"}, {"touch", "hands"}};
  ASSERT_EQ(s.senses.size(), 5u);
  std::set<std::string> pool;
  for (const auto& x : s.senses) {
    ASSERT_TRUE(parts.count(x.sense)) << x.sense;
    EXPECT_EQ(x.bodyPart, parts.at(x.sense));
    EXPECT_EQ(x.name.name(), "senses/" + x.sense);
    EXPECT_EQ(x.definition.name(), "senses/" + x.sense + "_def");
    EXPECT_EQ(x.which.name(), "senses/which_" + x.sense);
    EXPECT_EQ(x.correctSense.name(), "senses/correct_" + x.sense);
    EXPECT_EQ(x.correctPart.name(), "senses/correct_" + x.bodyPart);
    EXPECT_EQ(x.picture, "images/senses/" + x.sense + ".png");
    EXPECT_EQ(x.bodyPicture, "images/senses/" + x.bodyPart + ".png");
    EXPECT_EQ(x.pool.size(), 5u) << x.sense;
    for (const auto& p : x.pool) {
      // One set serves all five senses, so the 25 names must differ across pools as well as within
      // one.
      EXPECT_TRUE(pool.insert(p.name).second) << p.name << " stands in two pools";
      EXPECT_EQ(p.picture, "images/stickers/" + p.name + ".png");
    }
  }
  ASSERT_EQ(s.questions.size(), 13u);
  std::map<std::string, int> perSense;
  for (const auto& q : s.questions) {
    perSense[q.sense]++;
    EXPECT_EQ(q.clip.name(), "senses/" + std::to_string(q.number));
    EXPECT_EQ(q.clip.say, q.text);
    EXPECT_EQ(q.text.back(), '?');
  }
  // The counts add up to the 13 questions, and since the whole map is compared, a misspelled sense
  // fails as an extra key.
  EXPECT_EQ(perSense, (std::map<std::string, int>{{"sight", 3}, {"taste", 3}, {"hearing", 3}, {"smell", 2}, {"touch", 2}}));
}

TEST(ContentRules, EverySensePoolItemFitsItsSenseOnly) {
  // The senses a child would name for each thing: one picture of each pool stands with one of
  // every other, so a thing of two senses makes the drag round a guess.
  const std::map<std::string, std::set<std::string>> sensesOf = {
      {"rainbow", {"sight"}},   {"book", {"sight"}},          {"moon", {"sight"}},         {"star", {"sight"}},
      {"glasses", {"sight"}},   {"fireworks", {"sight", "hearing"}}, {"television", {"sight", "hearing"}},
      {"lollipop", {"taste"}},  {"icecream", {"taste"}},       {"lemon", {"taste"}},        {"watermelon", {"taste"}},
      {"cupcake", {"taste"}},   {"pizza", {"taste", "smell"}}, {"onion", {"taste", "smell"}}, {"coffee", {"taste", "smell"}},
      {"flower", {"smell"}},    {"rose", {"smell"}},           {"tulip", {"smell"}},        {"lavender", {"smell"}},
      {"skunk", {"smell"}},     {"drum", {"hearing"}},         {"bell", {"hearing"}},       {"guitar", {"hearing"}},
      {"trumpet", {"hearing"}}, {"headphones", {"hearing"}},   {"teddy", {"touch"}},        {"cactus", {"touch"}},
      {"feather", {"touch"}},   {"icecube", {"touch"}},        {"hedgehog", {"touch"}},
  };
  for (const auto& x : lib().senses.senses)
    for (const auto& p : x.pool) {
      auto it = sensesOf.find(p.name);
      // Stops the test at an item missing from the table, since the next line would otherwise
      // dereference the end iterator. A new pool item therefore needs an entry above first.
      ASSERT_NE(it, sensesOf.end()) << p.name << ": say which senses it fits in this table";
      // The item's senses must be exactly the one of its pool. "lemon" passes in taste and nowhere
      // else, while "pizza", with taste and smell, fails in either pool; such entries in the table
      // record why a thing was left out.
      EXPECT_EQ(it->second, std::set<std::string>{x.sense}) << p.name << " in the " << x.sense << " pool";
    }
}

// ---- texts on screen ----

namespace {

// Width in content units of a text in the games' font at `size`, outline included.
float shownWidth(const std::string& text, float size, float border) {
  // One font store serves all calls, so it is set up once and not for each of the many texts. It
  // is created on the first call, which comes after the test has made sure that the font file
  // exists.
  static eng::Fonts fonts(PELLUX_ASSETS);
  eng::TextOpts o;
  o.text = text;
  o.font = "fonts/PoetsenOne-Regular.ttf";
  o.size = size;
  // The outline adds its width on the left and on the right, so a border of 2 makes the text 4
  // units wider. abs lets a negative border count by its size.
  return fonts.measure(o).x + 2 * std::abs(border);
}

// One text to measure: where it appears, for the message, then its font size, outline and the
// greatest width it may take, in content units. The values are literals in the test below, so a
// size changed in a game has to be changed there as well.
struct Shown {
  std::string where, text;
  float size, border, room;
};

}  // namespace

TEST(ContentRules, EveryTextFitsWhereItIsShown) {
  ASSERT_TRUE(std::filesystem::exists(std::string(PELLUX_ASSETS) + "/fonts/PoetsenOne-Regular.ttf")) << "build the assets";
  // The narrowest screen is 1200 units wide; a line across it keeps 60 units from each edge, the
  // exit control's corner and a margin that still reads as one.
  const float screen = 1200 - 2 * 60;
  std::vector<Shown> shown;
  const auto& l = lib();
  shown.push_back({"senses", l.senses.clips.at("which_sense").say, 54, 2, screen});
  for (const auto& q : l.senses.questions) shown.push_back({"senses question", q.text, 54, 2, screen});
  // The sentence is put together here around the name of the sense, so a change to its wording in
  // the game must be repeated in this line to be measured.
  for (const auto& s : l.senses.senses) shown.push_back({"senses", "use for your sense of " + s.sense + "?", 68, 2, screen});
  // A half stands between the middle's 60-unit gap and its edge; a joined word grows to 1.3.
  for (const auto& p : l.compound.pairs) {
    // Half of the 1200-unit screen is 600; less the 60-unit gap and 20 at the edge, 520 remain for
    // each half.
    shown.push_back({"compound half", p.first, 92, 3, 600 - 60 - 20});
    shown.push_back({"compound half", p.second, 92, 3, 600 - 60 - 20});
    // The halves are drawn at 92, and 92 times 1.3 is 119.6, so 122 covers the grown word with a
    // little to spare. The outline grows from 3 to 3.9 and is counted as 4. The joined word has
    // the full line of 1080 units.
    shown.push_back({"compound word", p.word, 122, 4, screen});
  }
  // Contractions: the target on the 552-wide ground, long forms on 200-wide asteroids' lanes.
  for (const auto& p : l.contractions.pairs) {
    shown.push_back({"contraction", p.contraction.text, 78, 2, 552 - 40});
    shown.push_back({"long form", p.longForm.text, 48, 1, 400});
  }
  // Labels on their boxes: body parts 200 wide, animal classes 284 wide.
  for (const auto& m : l.body.modes)
    for (const auto& p : m.parts) shown.push_back({"body label", p.name, 40, 2, 200 - 10});
  for (const auto& c : l.animals.classes) shown.push_back({"animal label", c.label, 44, 1, 284 - 10});
  // Measures after all texts are gathered and uses EXPECT, so one run reports each text that is
  // too wide.
  for (const auto& s : shown)
    EXPECT_LE(shownWidth(s.text, s.size, s.border), s.room) << s.where << ": \"" << s.text << "\" at " << s.size;
}
