// The loader: it reads every shipped file, and turns every kind of bad file into a ContentError
// that names the file, never a crash.
#include "core/content.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
namespace cc = core::content;
using nlohmann::json;

namespace {

// The macros expand to string literals, so each path is joined by the compiler. The first names
// the shipped files, the second the deliberately bad ones.
const std::string kContent = PELLUX_SOURCE_DIR "/content";
const std::string kFixtures = PELLUX_FIXTURES "/content";

// The stream is not checked here: a file that cannot be opened makes json::parse throw its own
// error, which no ContentError handler catches, so the calling test fails.
json readJson(const std::string& path) {
  std::ifstream in(path);
  return json::parse(in);
}

// A fresh folder holding one file: the shipped one after `mutate`.
std::string mutated(const std::string& name, const std::function<void(json&)>& mutate) {
  // The counter gives each call its own folder, so one case never reads the file another case
  // changed.
  static int n = 0;
  fs::path dir = fs::path(testing::TempDir()) / ("pellux_content_" + std::to_string(++n));
  // The counter starts at 1 again in every run, so a folder left by an earlier run may have the
  // same name and is cleared first.
  fs::remove_all(dir);
  fs::create_directories(dir);
  json j = readJson(kContent + "/" + name + ".json");
  mutate(j);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before a loader opens it.
  std::ofstream(dir / (name + ".json")) << j.dump(1);
  return dir.string();
}

// Drops entries from the end, so the indexes of those that stay do not move. A list of n or fewer
// is left as it is.
void keepFirst(json& list, size_t n) {
  while (list.size() > n) list.erase(list.size() - 1);
}

// Runs the load and returns the error it throws ("" when it loads).
std::string errorOf(const std::function<void()>& load) {
  // Only ContentError is caught. Any other exception passes through to the test and fails it,
  // which is how the promise of a single error type is held.
  try {
    load();
  } catch (const cc::ContentError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(ContentLoader, LoadsEveryShippedFile) {
  cc::Library lib;
  // The library is declared outside the macro so that it outlives the statement. The assertion
  // stops the test on a failed load, because the lookups below need filled lists.
  ASSERT_NO_THROW(lib = cc::loadAll(kContent));
  // The key is the word length, not a position: list 3 holds the three-letter words.
  EXPECT_EQ(lib.spelling.lists.at(3).front().word, "ant");
  EXPECT_EQ(lib.spelling.lists.at(3).front().clip.name(), "spelling/ant");
  EXPECT_EQ(lib.sight.clips.at("tapontheword").path, "voices/sight/tapontheword.mp3");
  EXPECT_FALSE(lib.geography.landforms.empty());
  EXPECT_EQ(lib.stickers.offerList().size(), 119u);
}

TEST(ContentLoader, NameHelpers) {
  // One input goes through three helpers, and each column holds the result of one. A helper
  // returns input that is not in its own form unchanged: the voice path is shortened by name() but
  // comes back whole from pictureName().
  struct Case {
    std::string in, clipName, pictureName, contraction;
  };
  const Case cases[] = {
      {"voices/spelling/cat.mp3", "spelling/cat", "voices/spelling/cat.mp3", "voices/spelling/cat.mp3"},
      {"images/stickers/cat.png", "images/stickers/cat.png", "stickers/cat", "images/stickers/cat.png"},
      {"I'm", "I'm", "I'm", "im"},
      {"I am", "I am", "I am", "iam"},
      {"shouldn't", "shouldn't", "shouldn't", "shouldnt"},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    // The second member is only a filler, as name() is the only thing asked of the clip.
    cc::Clip clip{c.in, "x"};
    EXPECT_EQ(clip.name(), c.clipName) << c.in;
    EXPECT_EQ(cc::pictureName(c.in), c.pictureName) << c.in;
    EXPECT_EQ(cc::contractionClipName(c.in), c.contraction) << c.in;
  }
  EXPECT_EQ(cc::folderIn("/opt/pellux/assets"), "/opt/pellux/assets/content");
}

TEST(ContentLoader, MissingFileNamesTheFile) {
  // The fixture folder has sight.json only.
  std::string err = errorOf([] { cc::loadSpelling(kFixtures + "/bad_json"); });
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix
  // and leaves the rest of the message free.
  EXPECT_EQ(err.rfind("spelling.json: cannot open", 0), 0u) << err;
  // With no folder at all every file is missing, so the one named is the first that loadAll reads.
  // Changing its reading order changes the expected name.
  err = errorOf([] { cc::loadAll(PELLUX_FIXTURES "/no_such_folder"); });
  EXPECT_EQ(err.rfind("patterns.json:", 0), 0u) << err;
}

TEST(ContentLoader, BrokenFilesAreErrors) {
  struct Case {
    const char* folder;
    const char* expect;
  };
  // The first folder holds text that does not parse, the second holds valid JSON of the wrong
  // shape, so both stages of reading are covered.
  const Case cases[] = {
      {"bad_json", "sight.json: bad JSON"},
      {"not_object", "sight.json: top level: expected an object"},
  };
  for (const auto& c : cases) {
    std::string err = errorOf([&] { cc::loadSight(kFixtures + "/" + c.folder); });
    EXPECT_EQ(err.rfind(c.expect, 0), 0u) << err;
  }
}

TEST(ContentLoader, BadFieldsAreErrorsWithTheirPlace) {
  using Loader = std::function<void(const std::string&)>;
  // Each case takes a good shipped file, breaks one thing in it and loads it with the loader for
  // that file, so the error must come from the broken place.
  struct Case {
    const char* file;
    std::function<void(json&)> mutate;
    Loader load;
    const char* expect;  // the start of the message
  };
  // These wrappers drop whatever the loader returns, which lets all nine share the one Loader
  // type.
  const Loader sight = [](const std::string& d) { cc::loadSight(d); };
  const Loader spelling = [](const std::string& d) { cc::loadSpelling(d); };
  const Loader compound = [](const std::string& d) { cc::loadCompound(d); };
  const Loader verbnoun = [](const std::string& d) { cc::loadVerbNoun(d); };
  const Loader geography = [](const std::string& d) { cc::loadGeography(d); };
  const Loader photo = [](const std::string& d) { cc::loadPhoto(d); };
  const Loader patterns = [](const std::string& d) { cc::loadPatterns(d); };
  const Loader contractions = [](const std::string& d) { cc::loadContractions(d); };
  const Loader senses = [](const std::string& d) { cc::loadSenses(d); };
  // The edits rely on the order of the shipped files: lists[0] in spelling must be the
  // three-letter list and lists[3] the six-letter one. Counts sit just below the limit, so five
  // sight words fail a minimum of six. "i'm" is refused as a second "im" because contractions are
  // compared in their clip-name form.
  const Case cases[] = {
      {"sight", [](json& j) { j["words"][2].erase("say"); }, sight, "sight.json: words[2].say: missing"},
      {"sight", [](json& j) { j.erase("clips"); }, sight, "sight.json: clips: missing"},
      {"sight", [](json& j) { j["clips"].erase("tapontheword"); }, sight, "sight.json: clips.tapontheword: missing"},
      {"sight", [](json& j) { j["words"] = "a all and"; }, sight, "sight.json: words: expected a list"},
      {"sight", [](json& j) { j["words"][0]["word"] = 7; }, sight, "sight.json: words[0].word: expected a string"},
      {"sight", [](json& j) { j["words"][0]["clip"] = "voices/../../etc/passwd.mp3"; }, sight, "sight.json: words[0].clip: expected"},
      {"sight", [](json& j) { j["words"][0]["clip"] = "sight/a"; }, sight, "sight.json: words[0].clip: expected"},
      {"sight", [](json& j) { j["words"][1]["word"] = "a"; }, sight, "sight.json: words: \"a\" stands twice"},
      {"sight", [](json& j) { keepFirst(j["words"], 5); }, sight, "sight.json: words: needs at least 6"},
      {"spelling", [](json& j) { j["lists"][0]["words"][0]["word"] = "aaa"; }, spelling,
       "spelling.json: lists[0].words: \"aaa\" needs two different letters"},
      {"spelling", [](json& j) { j["lists"][0]["words"][0]["word"] = "cats"; }, spelling,
       "spelling.json: lists[0].words: \"cats\" is not 3 letters long"},
      {"spelling", [](json& j) { j["lists"].erase(3); }, spelling, "spelling.json: lists: no list of length 6"},
      {"spelling", [](json& j) { j["lists"][0]["length"] = "3"; }, spelling, "spelling.json: lists[0].length: expected a whole number"},
      {"compound", [](json& j) { j["pairs"][0]["word"] = "sunflour"; }, compound,
       "compound.json: pairs: \"sunflour\" is not its two halves joined"},
      {"compound", [](json& j) { j["halves"].erase(0); }, compound, "compound.json: halves: no clip for a half"},
      {"verbnoun", [](json& j) { keepFirst(j["categories"][2]["words"], 8); }, verbnoun,
       "verbnoun.json: categories[2].words: needs at least 9"},
      {"verbnoun", [](json& j) { j["categories"].erase(1); }, verbnoun, "verbnoun.json: categories: no category nouns"},
      {"geography", [](json& j) { j["landforms"][0]["wait"] = 4.5; }, geography,
       "geography.json: landforms[0].wait: expected a whole number"},
      {"photo", [](json& j) { j["questions"][0]["answers"].erase(3); }, photo, "photo.json: questions[0].answers: expected four"},
      {"photo", [](json& j) { j["questions"][0]["answers"][1]["picture"] = ""; }, photo, "photo.json: questions[0].answers: picture"},
      {"photo", [](json& j) { j["questions"][0]["answers"][1]["picture"] = "../x.png"; }, photo,
       "photo.json: questions[0].answers[1].picture: expected a path under images/"},
      {"patterns", [](json& j) { keepFirst(j["pictures"], 3); }, patterns, "patterns.json: pictureRows: value 4 has no entry"},
      {"contractions", [](json& j) { j["pairs"][1]["contraction"]["text"] = "i'm"; }, contractions,
       "contractions.json: pairs: \"im\" stands twice"},
      {"senses", [](json& j) { std::swap(j["questions"][0], j["questions"][1]); }, senses,
       "senses.json: questions: numbers must run"},
  };
  for (const auto& c : cases) {
    // The folder holds only the changed file, so each loader has to reach its error without the
    // other content files.
    std::string dir = mutated(c.file, c.mutate);
    std::string err = errorOf([&] { c.load(dir); });
    EXPECT_EQ(err.rfind(c.expect, 0), 0u) << "got: " << err << "\nwanted: " << c.expect;
  }
}

// errorOf gives back only the text, so this test catches the exception itself to reach file(),
// which holds the bare file name without its folder.
TEST(ContentLoader, ErrorKeepsTheFileName) {
  try {
    cc::loadSight(kFixtures + "/bad_json");
    // Reached only when the load returns normally. FAIL also leaves the test.
    FAIL() << "no error";
  } catch (const cc::ContentError& e) {
    EXPECT_EQ(e.file(), "sight.json");
  }
}
