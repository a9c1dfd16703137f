// Every voice clip and sound the games can ask for exists in the built assets: the paths are built
// here from the same keys the game code joins, so a renamed or missing clip (which would end a
// spoken chain early) shows up as a named failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = PELLUX_ASSETS;
const fs::path kContent = fs::path(PELLUX_SOURCE_DIR) / "content";

// The manifest stands for the whole set of built sounds: without it the tests that need clips are
// skipped, with it a missing clip is a failure.
bool soundsBuilt() { return fs::exists(kAssets / "sounds.manifest"); }

// The app names clips ".mp3"; the builder may write the .ogg or .wav beside that name.
bool clipExists(const std::string& mp3) {
  fs::path p = kAssets / mp3;
  if (fs::exists(p)) return true;
  // The extension is replaced on a fresh copy each time, so "voices/a.mp3" is tried as
  // "voices/a.ogg" and then "voices/a.wav".
  for (const char* ext : {".ogg", ".wav"})
    if (fs::exists(fs::path(p).replace_extension(ext))) return true;
  return false;
}

// Keeps the order of the input, and a path listed twice is reported twice.
std::vector<std::string> missing(const std::vector<std::string>& paths) {
  std::vector<std::string> out;
  for (const auto& p : paths)
    if (!clipExists(p)) out.push_back(p);
  return out;
}

// Prints at most 20 paths to keep a failure readable: with 25 missing, 20 are listed, followed by
// "... and 5 more".
std::string join(const std::vector<std::string>& v) {
  std::string s;
  for (size_t i = 0; i < v.size() && i < 20; ++i) s += v[i] + "\n";
  if (v.size() > 20) s += "... and " + std::to_string(v.size() - 20) + " more\n";
  return s;
}

// Has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave the helper and the test would carry on.
#define SKIP_WITHOUT_SOUNDS()                                                                  \
  if (!soundsBuilt())                                                                          \
  GTEST_SKIP() << "no sounds built in " << kAssets                                             \
               << " (run tools/assetgen/audio/build.sh " << kAssets.string() << ")"

// Clip paths under voices/, built from keys as the games build them.
std::vector<std::string> gameClips() {
  std::vector<std::string> v;
  // Prefix and suffix go around the key, inside the folder: folder "verbnoun", key "verbs" and
  // prefix "find_" give voices/verbnoun/find_verbs.mp3.
  auto add = [&](const std::string& folder, std::initializer_list<std::string> keys,
                 const std::string& prefix = "", const std::string& suffix = "") {
    for (const auto& k : keys) v.push_back("voices/" + folder + "/" + prefix + k + suffix + ".mp3");
  };
  add("general", {"awesome", "correct", "correctgoodjob", "goodjob", "nice", "right", "waytogo",
                  "welldone", "yeswaytogo", "youreright", "almost", "keeptrying", "notquite",
                  "soclose", "tryagain"});
  add("stickers", {"pickanewsticker", "pickanewsticker2", "playgamestoget", "newbackground"});
  add("core", {"unlockbackgrounds"});
  add("patterns", {"pickyourcar", "long_intro", "short_intro"});
  add("ordering", {"poptheballoons", "smallesttolargest", "largesttosmallest", "leasttogreatest",
                   "greatesttoleast", "alphabeticalorder"});
  add("compare", {"instructions", "drag"});
  add("addsub", {"dice", "drag"});
  // Nine clips, voice_countby2 to voice_countby10; there is none for counting by one.
  for (int s = 2; s <= 10; ++s) v.push_back("voices/counting/voice_countby" + std::to_string(s) + ".mp3");
  add("fractions", {"taptheshape", "12", "13", "14", "23", "24", "34"});
  add("bingo", {"findtheword", "bingo1", "bingo2", "bingo3", "bingo4"});
  add("verbnoun", {"adjectives", "nouns", "verbs"});
  add("verbnoun", {"adjectives", "nouns", "verbs"}, "find_");
  add("spelling", {"spelltheword"});
  for (char c = 'a'; c <= 'z'; ++c) v.push_back(std::string("voices/spelling/") + c + ".mp3");
  add("sight", {"tapontheword"});
  add("compound", {"instructions"});
  add("contractions", {"instructions"});
  add("body", {"label", "head", "neck", "chest", "arm", "tummy", "waist", "hand", "knee", "shin",
               "foot", "shoulder", "back", "elbow", "bottom", "palm", "finger", "calf", "ankle",
               "heel", "hair", "eyebrow", "eye", "ear", "nose", "teeth", "tongue", "chin"});
  add("dinos", {"intro", "describes_an1", "describes_a1", "describes_a2", "tap_carno", "tap_herbo",
                "correct", "right", "yes", "is_carn", "is_herb", "label", "tap_fossil", "yes_thatsan",
                "right_thatsan", "yes_thatsa", "correct_thatsa", "fossil"});
  for (const char* d : {"ankylosaurus", "brachiosaurus", "iguanodon", "plesiosaurus", "pterodactyl",
                        "spinosaurus", "stegosaurus", "trex", "triceratops", "velociraptor"}) {
    std::string k = d;
    v.push_back("voices/dinos/" + k + ".mp3");
    // The stegosaurus description file is named with a double s.
    v.push_back("voices/dinos/" + (k == "stegosaurus" ? std::string("stegosauruss") : k) + "_desc.mp3");
  }
  // Held in a named list because the same keys are used three times: plain, with "_def" and in the
  // question names. The strings live as long as the list itself, so reusing it is fine.
  const std::initializer_list<std::string> landforms = {
      "canyon", "desert", "hills", "island", "jungle", "marsh", "mountains", "ocean", "plains",
      "river", "volcano", "waterfall"};
  add("geography", landforms);
  add("geography", landforms, "", "_def");
  // No question clip is expected for the ocean, so the twelve landforms give eleven questions.
  for (const auto& l : landforms)
    if (l != "ocean") v.push_back("voices/geography/question_" + l + ".mp3");
  add("geography", {"africa", "antarctica", "northamerica", "southamerica", "asia", "australia",
                    "europe", "indian", "southern", "arctic", "atlantic", "pacific", "label_conts",
                    "label_oceans", "label_landforms", "usethemap", "airport", "bus", "courthouse",
                    "gas", "harbor", "hospital", "police", "streetcar"});
  add("animals", {"draglabels", "mammals", "reptiles", "birds", "fish", "amphibians", "which_cold",
                  "which_warm", "cold_win1", "cold_win2", "warm_win1", "warm_win2"});
  // The question and definition clips use the singular, unlike the plural group names above;
  // "fish" is the same in both. This gives which_bird and bird_def beside birds.
  add("animals", {"mammal", "reptile", "bird", "fish", "amphibian"}, "which_");
  add("animals", {"mammal", "reptile", "bird", "fish", "amphibian"}, "", "_def");
  add("photo", {"intro", "long", "short", "sunlight_fun", "water_fun", "co2_fun", "oops1", "oops2",
                "started", "draglabels", "whatmissing"});
  const std::initializer_list<std::string> parts = {"co2", "water", "oxygen", "sunlight", "glucose"};
  add("photo", parts);
  add("photo", parts, "", "_def");
  add("photo", parts, "", "_missing");
  // Questions and answers come in pairs, so adding a ninth means recording two clips.
  for (int i = 1; i <= 8; ++i) {
    v.push_back("voices/photo/question_" + std::to_string(i) + ".mp3");
    v.push_back("voices/photo/answer_" + std::to_string(i) + ".mp3");
  }
  const std::initializer_list<std::string> senses = {"taste", "smell", "hearing", "sight", "touch"};
  add("senses", {"intro", "drag_senses", "which_sense"});
  add("senses", senses);
  add("senses", senses, "which_");
  add("senses", senses, "correct_");
  add("senses", senses, "", "_def");
  // The "correct_" prefix is used with the senses and also with the parts of the body, so
  // correct_sight and correct_eyes are separate clips.
  add("senses", {"eyes", "mouth", "nose", "ears", "hands"}, "correct_");
  for (int i = 1; i <= 13; ++i) v.push_back("voices/senses/" + std::to_string(i) + ".mp3");
  return v;
}

// Every number the arithmetic games can say: operands to 25, answers and dice sums to 40, and
// each multiple that skip counting reaches for its step.
std::vector<std::string> numberClips() {
  // The set removes the many overlaps, such as 60, which is a multiple of six of the steps below,
  // so each clip is asked for once.
  std::set<int> n;
  for (int i = 1; i <= 40; ++i) n.insert(i);
  // Each pair is a step and the last multiple it reaches: {7, 70} adds 7, 14 and so on up to 70.
  // If a game counts further, its row must grow too.
  const int reach[][2] = {{2, 40}, {3, 60}, {4, 80}, {5, 100}, {6, 60},
                          {7, 70}, {8, 80}, {9, 90}, {10, 200}};
  for (const auto& r : reach)
    for (int m = r[0]; m <= r[1]; m += r[0]) n.insert(m);
  std::vector<std::string> v;
  for (int i : n) v.push_back("voices/numbers/" + std::to_string(i) + ".mp3");
  for (const char* w : {"plus", "minus", "equals"}) v.push_back(std::string("voices/numbers/") + w + ".mp3");
  return v;
}

// Walks the whole tree and picks up clips by the look of the value, whatever its key. Only strings
// that are direct members of an object are taken: {"clip": "voices/a.mp3"} is found, while the
// same string as an array element is passed over.
void collectClips(const nlohmann::json& j, std::vector<std::string>& out) {
  if (j.is_object()) {
    for (const auto& [k, v] : j.items()) {
      if (v.is_string()) {
        const auto s = v.get<std::string>();
        // The search from position 0 accepts the prefix only at the start of the string, so
        // ordinary text that mentions a clip further in is left out.
        if (s.rfind("voices/", 0) == 0 && s.size() > 4 && s.substr(s.size() - 4) == ".mp3") out.push_back(s);
      } else {
        collectClips(v, out);
      }
    }
  } else if (j.is_array()) {
    for (const auto& v : j) collectClips(v, out);
  }
}

TEST(Clips, EveryClipTheGamesBuildExists) {
  SKIP_WITHOUT_SOUNDS();
  auto paths = gameClips();
  // An empty list would have nothing missing and would pass, so the size is checked as well.
  EXPECT_GT(paths.size(), 280u);
  auto gone = missing(paths);
  EXPECT_TRUE(gone.empty()) << gone.size() << " clips missing:\n" << join(gone);
}

TEST(Clips, EveryReachableNumberIsSpoken) {
  SKIP_WITHOUT_SOUNDS();
  auto paths = numberClips();
  // 1 to 40 make 40 numbers, the multiples above 40 add 37 different ones (42, 44, 45 and so on up
  // to 200), and the three words bring the total to 80. Changing a row of the reach table usually
  // changes this figure.
  EXPECT_EQ(paths.size(), 80u);
  auto gone = missing(paths);
  EXPECT_TRUE(gone.empty()) << join(gone);
}

TEST(Clips, EveryWordTheContentSpeaksHasItsClip) {
  SKIP_WITHOUT_SOUNDS();
  if (!fs::exists(kContent)) GTEST_SKIP() << "no content folder at " << kContent;
  // Counts the JSON files so that a folder without any fails at the end instead of passing with
  // nothing checked.
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(kContent)) {
    if (e.path().extension() != ".json") continue;
    ++files;
    std::ifstream in(e.path());
    // With exceptions turned off, text that does not parse gives a discarded value. The assertion
    // below then ends the test at that file, whereas missing clips are only recorded and the next
    // file is still checked.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << e.path();
    std::vector<std::string> clips;
    collectClips(j, clips);
    auto gone = missing(clips);
    EXPECT_TRUE(gone.empty()) << e.path().filename() << ": " << gone.size() << " of " << clips.size()
                              << " clips missing:\n" << join(gone);
  }
  EXPECT_GT(files, 0u);
}

TEST(Clips, EverySoundEffectExists) {
  SKIP_WITHOUT_SOUNDS();
  std::vector<std::string> v;
  // A list of its own, not tied to the table the splash screen loads from: it holds those 24 names
  // and five more, so a sound added there must be added here to be covered.
  for (const char* s : {"owl1", "owl2", "rustle", "bonus1", "bonus2", "bonus3", "bonus4", "bonus5",
                        "bonus6", "bonus7", "click", "pop", "spring", "launch", "explode", "cheer",
                        "thud", "fw1", "fw2", "fw3", "fw4", "hotair", "squish_quiet1", "squish_quiet2",
                        "accel", "brake", "dice", "splash", "music"})
    v.push_back(std::string("sounds/") + s + ".mp3");
  auto gone = missing(v);
  EXPECT_TRUE(gone.empty()) << join(gone);
}

// Needs no built sounds and so does not skip: the file is absent either way.
TEST(Clips, MissingClipIsReportedAsMissing) {
  // Guards the lookup itself: an absent name must not resolve through the extension fallback.
  EXPECT_FALSE(clipExists("voices/general/no_such_clip_here.mp3"));
}

}  // namespace
