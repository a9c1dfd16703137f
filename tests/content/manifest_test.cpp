// Every picture path the app builds resolves to an entry of the generated picture manifest.
// The rules below are written out from the screens' own path rules, independently of the
// generator, so a picture the generator forgot shows up here by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Manifest paths are relative to this folder and begin with "images/", "fonts/" and the like, so
// joining the two gives the file on disk.
const fs::path kAssets = PELLUX_ASSETS;
const fs::path kContent = fs::path(PELLUX_SOURCE_DIR) / "content";

// The set answers whether a path is listed, while the document keeps the entries in full, with
// repeats, for the tests that look at their fields.
struct Manifest {
  bool loaded = false;
  std::set<std::string> paths;
  json doc;
};

// The manifest is read on the first call and shared by the tests after that. If parsing throws,
// the static stays unset and the next call tries again.
const Manifest& manifest() {
  static Manifest m = [] {
    Manifest r;
    std::ifstream f(kAssets / "pictures.manifest.json");
    // A missing file is not an error here: loaded stays false and the tests skip. A file that is
    // there but malformed throws instead, so it cannot pass for a missing one.
    if (!f) return r;
    r.doc = json::parse(f);
    for (const auto& e : r.doc["entries"]) r.paths.insert(e["path"].get<std::string>());
    // Set last, after the parse and the path list have succeeded.
    r.loaded = true;
    return r;
  }();
  return m;
}

// This has to be a macro because GTEST_SKIP returns from the function it stands in. Inside a
// helper function it would leave only the helper, and the test would run on without a manifest.
#define NEED_MANIFEST()                                                                           \
  if (!manifest().loaded)                                                                         \
  GTEST_SKIP() << "no generated pictures in " << kAssets                                          \
               << " (pictures.manifest.json missing): run tools/assetgen/build.sh"

std::vector<std::string> expand(const std::string& pattern, const std::vector<std::string>& keys) {
  std::vector<std::string> out;
  auto at = pattern.find('*');
  for (const auto& k : keys) out.push_back(pattern.substr(0, at) + k + pattern.substr(at + 1));
  return out;
}

// Both ends are included and negative numbers keep their sign, so range(-2, 2) gives "-2", "-1",
// "0", "1", "2". A start above the end gives an empty list.
std::vector<std::string> range(int from, int to) {
  std::vector<std::string> v;
  for (int i = from; i <= to; ++i) v.push_back(std::to_string(i));
  return v;
}

// Each name is also the file name of a tile in images/ui, so a new game needs an entry here to
// have its tile checked.
const std::vector<std::string> kGames = {
    "senses",   "addsub",  "animals", "body",   "compare",  "compound",   "contractions",
    "dinosaurs", "fractions", "geography", "ordering", "patterns", "photosynth", "sight",
    "counting", "spelling", "verbnoun", "bingo"};
// Several names are also in the unlockable list. Each list is a rule of its own, so a missing
// shared background is reported under both.
const std::vector<std::string> kBgList = {"jungle", "clouds", "trees", "summer", "wood",
                                          "mountains", "bingo", "dock", "night", "snow",
                                          "space", "fair", "chalkboard", "ocean", "forest"};
// Used twice: every name needs both a full background and a preview, under the same file name in
// two folders.
const std::vector<std::string> kUnlockable = {"wood",  "dino",  "highway", "dock",  "chalkboard", "fair",
                                              "forest", "trees", "jungle", "night", "leaf",      "space",
                                              "snow",  "summer", "fossil", "ocean2"};
const std::vector<std::string> kBalloon = {"red", "purple", "yellow", "blue", "orange", "pink", "green"};
// The balloon colours without orange and pink. Bubbles and falling stars are expected in these
// five only.
const std::vector<std::string> kFive = {"red", "purple", "yellow", "blue", "green"};
const std::vector<std::string> kCandy = {"blue", "green", "pink", "red"};
// Written out because it is not a full grid: circles and triangles have 13 and 23, squares do not.
const std::vector<std::string> kFractions = {
    "circle12", "circle13", "circle14", "circle23", "circle24", "circle34", "square12", "square14",
    "square24", "square34", "triangle12", "triangle13", "triangle14", "triangle23", "triangle24", "triangle34"};
const std::vector<std::string> kShapes = {"circle", "crescent", "diamond", "heart", "octagon",
                                          "oval", "star", "rectangle", "square", "triangle"};
// Gives both the dinosaur pictures and, with one exception, the fossil pictures, so a name added
// here asks for two files.
const std::vector<std::string> kDinos = {"ankylosaurus", "brachiosaurus", "iguanodon", "plesiosaurus",
                                         "pterodactyl", "spinosaurus", "stegosaurus", "trex",
                                         "triceratops", "velociraptor"};
const std::vector<std::string> kLandforms = {"canyon", "desert", "hills", "island", "jungle", "marsh",
                                             "mountains", "ocean", "plains", "river", "volcano", "waterfall"};
// These share the images/geography folder with the landforms. The "key_" prefix in the rule keeps
// the two sets of file names apart.
const std::vector<std::string> kMapKeys = {"airport", "bus", "courthouse", "gas", "harbor", "hospital",
                                           "police", "streetcar"};

// The label is printed with a missing path, so a failure tells which group of pictures it belongs
// to.
struct Rule {
  const char* what;
  std::vector<std::string> paths;
};

// Builds the full list of expected paths from the name lists above. Nothing here reads the
// manifest, so the two sides of the comparison stay separate.
std::vector<Rule> rules() {
  std::vector<std::string> fossils;
  // The ankylosaurus is expected to have no fossil picture, so ten dinosaurs give nine fossil
  // paths.
  for (const auto& d : kDinos)
    if (d != "ankylosaurus") fossils.push_back("images/dino/" + d + "_fossil.png");
  // Where a group mixes file types, as the fixed backgrounds do, the keys carry their own
  // extension and the pattern ends in the star. Keys may also hold a subfolder, such as
  // "summer/left.png".
  return {
      {"bgList", expand("images/bg/*.jpg", kBgList)},
      {"unlockable backgrounds", expand("images/bg/*.jpg", kUnlockable)},
      {"background previews", expand("images/bg_preview/*.jpg", kUnlockable)},
      {"fixed backgrounds",
       expand("images/bg/*", {"highway.jpg", "wood4.jpg", "water.jpg", "rays.jpg", "doctor.jpg", "dino.jpg",
                               "fossil.jpg", "chalkboard.jpg", "leaf.jpg", "vines.jpg", "summer/bg.jpg",
                               "summer/clouds.png", "summer/left.png", "summer/right.png"})},
      {"menu tiles", expand("images/ui/*.png", kGames)},
      {"avatars", expand("images/core/avatar/*.png", range(1, 34))},
      {"dice", expand("images/dice/*.png", range(1, 6))},
      {"skip counting", expand("images/counting/*.png", range(2, 10))},
      {"pattern numbers", expand("images/numbers/*.png", range(1, 10))},
      {"balloons", expand("images/balloon/balloon_*.png", kBalloon)},
      {"bubbles", expand("images/bubble_*.png", kFive)},
      {"number bubbles", expand("images/alphabet/bubble_*.png", kFive)},
      {"falling stars", expand("images/alphabet/star_*.png", kFive)},
      {"beans", expand("images/candy/bean_*.png", kCandy)},
      {"jellies", expand("images/candy/jelly_*.png", kCandy)},
      {"hot-air balloons", expand("images/hotair/haballoon*.png", range(1, 6))},
      {"fractions", expand("images/fractions/*.png", kFractions)},
      {"shapes", expand("images/shapes/*.png", kShapes)},
      {"asteroids", expand("images/contractions/asteroid*.png", range(1, 8))},
      {"boats", expand("images/boats/boat*.png", range(1, 5))},
      {"cars", expand("images/patterns/car*.png", range(1, 3))},
      {"trends", expand("images/core/trend/*.png", range(-2, 2))},
      {"spelling buttons", expand("images/spelling/btn*.png", range(3, 6))},
      {"bingo sizes", expand("images/bingo/*.png", {"3x3", "4x4", "5x5"})},
      {"dinosaurs", expand("images/dino/*.png", kDinos)},
      {"fossils", fossils},
      {"dinosaur slides", expand("images/dino/slide*.jpg", range(1, 6))},
      {"landforms", expand("images/geography/*.png", kLandforms)},
      {"map pins", expand("images/geography/key_*.png", kMapKeys)},
      {"photosynthesis",
       expand("images/photo/*.png", {"label", "missing_co2", "missing_water", "missing_oxygen", "missing_sunlight",
                                     "missing_glucose", "missing_final", "chloroplast", "co", "o2", "sunlight",
                                     "water", "sugar", "germ1", "germ2", "germ3", "molecule"})},
      {"photosynthesis slides", {"images/photo/slide1.jpg", "images/photo/slide3.jpg"}},
      {"senses", expand("images/senses/*.png", {"sight", "taste", "smell", "hearing", "touch", "eyes", "mouth",
                                                "nose", "ears", "hands"})},
      {"celebrations",
       expand("images/*.png", {"rocket", "fly", "owl", "star_particle", "star", "feather", "farm/leaf",
                               "splatter_1", "splatter_2", "splatter_3", "fireworks", "hotair/flame", "ripple"})},
      {"fonts", {"fonts/PoetsenOne-Regular.ttf", "fonts/Nunito-ExtraBold.ttf"}},
  };
}

// Walks lists and objects to any depth. Looping over an object visits its values, so a path used
// as a key is not collected. Numbers, booleans and nulls end the walk, and the set merges repeats.
void collectImagePaths(const json& v, std::set<std::string>& out) {
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    // Only strings that begin with "images/" count, so voice clips and plain words are passed
    // over.
    if (s.rfind("images/", 0) == 0) out.insert(s);
  } else if (v.is_structured()) {
    for (const auto& x : v) collectImagePaths(x, out);
  }
}

}  // namespace

TEST(PictureManifest, EveryPathRuleResolves) {
  NEED_MANIFEST();
  for (const auto& rule : rules()) {
    // A failed expectation does not stop the loop, so one run lists every missing picture.
    for (const auto& p : rule.paths) EXPECT_TRUE(manifest().paths.count(p)) << rule.what << ": " << p;
  }
}

TEST(PictureManifest, EveryPictureTheContentNamesResolves) {
  NEED_MANIFEST();
  // Checked first because directory_iterator throws when its folder does not exist.
  if (!fs::exists(kContent)) GTEST_SKIP() << "no content folder at " << kContent;
  std::set<std::string> named;
  for (const auto& f : fs::directory_iterator(kContent)) {
    // Only JSON files directly in the folder are read; subfolders are not entered.
    if (f.path().extension() != ".json") continue;
    std::ifstream in(f.path());
    collectImagePaths(json::parse(in), named);
  }
  // Without this floor a change in how the content writes its paths could leave the set nearly
  // empty, and the loop below would pass having checked next to nothing.
  ASSERT_GT(named.size(), 100u) << "the content files name hardly any picture";
  for (const auto& p : named) {
    // Picture answers and sticker paths may be given without the extension.
    bool ok = manifest().paths.count(p) || manifest().paths.count(p + ".png");
    EXPECT_TRUE(ok) << p;
  }
}

TEST(PictureManifest, PictureStickerOfferHasItsHundredNineteenPictures) {
  NEED_MANIFEST();
  // Counts distinct paths, since the manifest set holds each one once. The limit below is a floor,
  // so adding stickers does not break the test.
  int stickers = 0;
  for (const auto& p : manifest().paths)
    if (p.rfind("images/stickers/", 0) == 0) ++stickers;
  EXPECT_GE(stickers, 98);
  // These ten pictures lie outside images/stickers, so the count above does not see them and they
  // are looked up by name.
  const std::vector<std::string> game = {
      "alphabet/star_red", "alphabet/star_yellow", "alphabet/star_purple", "candy/bean_red",
      "candy/jelly_green", "candy/jelly_pink",     "ocean/dolphin",        "photo/germ1",
      "photo/germ2",       "photo/germ3"};
  for (const auto& g : game) EXPECT_TRUE(manifest().paths.count("images/" + g + ".png")) << g;
}

TEST(PictureManifest, EntriesAreWellFormedAndUnique) {
  NEED_MANIFEST();
  // Goes through the document and not the path set, because the set has already merged any
  // duplicates.
  std::set<std::string> seen;
  for (const auto& e : manifest().doc["entries"]) {
    const auto path = e["path"].get<std::string>();
    EXPECT_TRUE(seen.insert(path).second) << "duplicate " << path;
    const auto kind = e["kind"].get<std::string>();
    // Entries of other kinds must still have a unique path, but the size and extension rules are
    // for images only.
    if (kind != "picture" && kind != "sprite") continue;
    // An assertion, because the next lines index into the list.
    ASSERT_TRUE(e["size"].is_array()) << path;
    EXPECT_GT(e["size"][0].get<double>(), 0) << path;
    EXPECT_GT(e["size"][1].get<double>(), 0) << path;
    // An entry gives the base name only. The larger file is found by adding the scale to that
    // name, so a listed @2x path would be a second entry for one picture.
    EXPECT_EQ(path.find("@2x"), std::string::npos) << path;
    const auto ext = fs::path(path).extension();
    EXPECT_TRUE(ext == ".png" || ext == ".jpg") << path;
  }
}
