#pragma once
// Learning content: the word lists, pairs, questions and pools of the games, read from the JSON
// files of the content folder (one per game, see content/README.md) into typed tables.
//
// The app copies <source>/content next to its assets and passes that folder; tests read the
// source folder directly. Loading never crashes on a bad file: a missing file, broken JSON, a
// missing or mistyped field, or a table too small for its game to terminate throws
// `ContentError`, whose message starts with the file name.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace core::content {

class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, const std::string& what)
      : std::runtime_error(file + ": " + what), file_(std::move(file)) {}
  // The file name inside the content folder, such as "spelling.json".
  const std::string& file() const { return file_; }

 private:
  std::string file_;
};

// A voice clip: "voices/spelling/cat.mp3" and the text it says.
struct Clip {
  std::string path;
  std::string say;
  double maxSeconds = 0;  // 0: no time budget
  // The name that zarn::sayWords takes: "spelling/cat".
  std::string name() const;
};
using Clips = std::map<std::string, Clip>;

// "images/stickers/cat.png" -> "stickers/cat" (the form sticker rows and picture lists use).
std::string pictureName(const std::string& picturePath);

struct NamedPicture {
  std::string name;     // "stickers/cat"
  std::string picture;  // "images/stickers/cat.png"
};
struct ColorPicture {
  std::string color;
  std::string picture;
};
struct NumberClip {
  int value = 0;
  Clip clip;
};
struct Word {
  std::string word;
  Clip clip;
};

// ---- math ----
struct PatternRow {
  std::vector<int> values;
  bool twoGaps = false;
};
struct Patterns {
  Clips clips;
  std::vector<std::vector<int>> numberRows;
  std::vector<std::string> numberPictures;  // value v at [v - 1]
  std::vector<PatternRow> pictureRows;
  std::vector<NamedPicture> pictures;  // value v at [v - 1] after the race's shuffle
  std::vector<PatternRow> shapeRows;
  std::vector<NamedPicture> shapes;
  std::vector<std::string> colors;
};

struct Ordering {
  Clips clips;
  std::vector<Clip> orders;  // orderKind k at [k - 1]
  std::vector<ColorPicture> balloons;
};

struct CompareSymbol {
  std::string meaning;  // "leftGreater", "equal", "rightGreater"
  std::string picture;
  int rotation = 0;
};
struct Compare {
  Clips clips;
  std::vector<std::string> boats;  // boat n at [n - 1]
  std::vector<CompareSymbol> symbols;
};

struct AddSub {
  Clips clips;  // dice, drag, plus, minus, equals
  std::vector<NamedPicture> counters;
  std::vector<std::string> dice;  // value v at [v - 1]
  std::vector<NumberClip> numbers;
};

struct CountStep {
  int step = 0;
  int goal = 0;
  std::string button;
  Clip clip;
};
struct Counting {
  std::vector<CountStep> steps;
  std::vector<int> firstSteps;  // the steps a visit's first round is drawn from: easy ones
  std::string randomButton;
  std::vector<ColorPicture> bubbles;
  std::vector<NumberClip> numbers;
};

struct Fraction {
  std::string code;  // "34"
  std::string text;  // "3/4"
  Clip clip;
};
struct FractionShape {
  std::string kind;
  std::string code;
  std::string picture;
};
struct Fractions {
  Clips clips;
  std::vector<Fraction> fractions;
  std::vector<FractionShape> shapes;
  std::vector<std::string> colors;
};

// ---- language ----
struct BingoWord {
  std::string word;
  std::string kind;  // "number", "verb", "noun"
  Clip clip;
  std::string picture;
  std::string emoji;
  bool sticker = false;  // its picture is also a picture sticker
};
struct Bingo {
  Clips clips;
  std::vector<BingoWord> words;
};

struct CompoundPair {
  std::string first, second, word;
  Clip clip;
};
struct CompoundHalf {
  std::string half;
  Clip clip;
};
struct Compound {
  Clips clips;
  std::vector<CompoundPair> pairs;
  std::vector<CompoundHalf> halves;
  // Real words that a first half of one pair and the second half of another make: the board
  // would mark them wrong, so no board deals such two pairs together.
  std::vector<std::string> crossWords;
  // The clip of a half as the board plays it ("compound/" + text).
  const CompoundHalf* half(const std::string& text) const;
};

struct SpokenText {
  std::string text;
  Clip clip;
};
struct ContractionPair {
  SpokenText contraction;
  SpokenText longForm;
};
struct Contractions {
  Clips clips;
  std::vector<ContractionPair> pairs;
};
// The clip name of a text: lower case, blanks and apostrophes removed ("I'm" -> "im").
std::string contractionClipName(const std::string& text);

struct Letter {
  std::string letter;
  Clip clip;
};
struct Spelling {
  Clips clips;
  std::vector<Letter> letters;              // a to z
  std::map<int, std::vector<Word>> lists;  // by word length 3 to 6
};

struct WordCategory {
  std::string category;  // "adjectives", "nouns", "verbs"
  Clip find;             // verbnoun/find_<category>
  Clip explain;          // verbnoun/<category>
  std::vector<Word> words;
};
struct VerbNoun {
  std::vector<WordCategory> categories;
  const WordCategory* category(const std::string& name) const;
};

struct Sight {
  Clips clips;
  std::vector<Word> words;
};

// ---- science ----
struct BodyPart {
  std::string name;
  double x = 0, y = 0;  // goal box offset from the picture's centre
  Clip clip;
};
struct BodyMode {
  int mode = 0;
  std::string name;
  std::string picture;
  double width = 0, height = 0, dy = 0;
  std::vector<BodyPart> parts;
};
struct Body {
  Clips clips;
  std::vector<BodyMode> modes;  // mode m at [m - 1]
};

struct Dinosaur {
  std::string key, caption, labelCaption, article, diet;  // diet "" when in neither set
  std::string picture, fossil;                             // fossil "" when there is none
  Clip name, description;
};
struct Slide {
  std::string picture;
  int ms = 0;
  double offset = 0;
  std::string say;  // the intro clip's words for this slide
};
struct Dinos {
  Clips clips;
  std::vector<Dinosaur> dinosaurs;
  std::vector<Slide> slides;
};

struct Landform {
  std::string key, picture;
  int wait = 0;
  Clip name, definition;
  std::optional<Clip> question;  // none for "ocean"
};
struct MapLabel {
  std::string label;
  double dx = 0, dy = 0;
  Clip clip;
};
struct MapPlace {
  std::string key, caption, icon;
  double dx = 0, dy = 0;
  Clip clip;
};
struct Geography {
  Clips clips;
  std::vector<Landform> landforms;
  std::vector<MapLabel> continents, oceans;
  std::vector<MapPlace> mapPlaces;
};

struct AnimalClass {
  std::string key, label, picture;
  int wait = 0;
  Clip labelClip, which, definition;
  std::vector<std::string> pool;  // picture names under images/animals/
};
struct Animal {
  std::string name, picture, emoji;
};
struct Animals {
  Clips clips;
  std::vector<AnimalClass> classes;
  std::vector<Animal> animals;
  std::vector<std::string> warmPool, coldPool;
};

struct DiagramPart {
  std::string key, caption, label;
  double dx = 0, dy = 0;
  Clip name, definition, missing;
  std::string missingPicture;
};
struct GrowItem {
  std::string item, picture;
  bool feeds = false;
};
struct Answer {
  std::string text;     // a caption, or for picture answers the path under images/ without ".png"
  std::string picture;  // "" for text answers
};
struct Question {
  int id = 0;
  std::string kind;  // "text" or "img"
  std::string text;
  std::vector<Answer> answers;  // the right one first
  Clip question, answer;
};
struct Photo {
  Clips clips;
  std::vector<DiagramPart> parts;
  std::vector<GrowItem> items;
  std::vector<Question> questions;
  std::vector<Slide> slides;
};

struct PoolPicture {
  std::string name, picture, emoji;
};
struct Sense {
  std::string sense, bodyPart, picture, bodyPicture;
  Clip name, definition, which, correctSense, correctPart;
  std::vector<PoolPicture> pool;
};
struct SenseQuestion {
  int number = 0;
  std::string text, sense;
  Clip clip;
};
struct Senses {
  Clips clips;
  std::vector<Sense> senses;
  std::vector<SenseQuestion> questions;  // question n at [n - 1]
};

struct Sticker {
  std::string name, picture, emoji;
};
struct Stickers {
  std::vector<Sticker> stickers;          // the picture stickers under images/stickers/
  std::vector<NamedPicture> gamePictures;  // game pictures that are also offered
  // The offer list of picture paths under images/ without ".png".
  std::vector<std::string> offerList() const;
};

// Each reads <folder>/<file>.json; all throw ContentError.
Patterns loadPatterns(const std::string& folder);
Ordering loadOrdering(const std::string& folder);
Compare loadCompare(const std::string& folder);
AddSub loadAddSub(const std::string& folder);
Counting loadCounting(const std::string& folder);
Fractions loadFractions(const std::string& folder);
Bingo loadBingo(const std::string& folder);
Compound loadCompound(const std::string& folder);
Contractions loadContractions(const std::string& folder);
Spelling loadSpelling(const std::string& folder);
VerbNoun loadVerbNoun(const std::string& folder);
Sight loadSight(const std::string& folder);
Body loadBody(const std::string& folder);
Dinos loadDinos(const std::string& folder);
Geography loadGeography(const std::string& folder);
Animals loadAnimals(const std::string& folder);
Photo loadPhoto(const std::string& folder);
Senses loadSenses(const std::string& folder);
Stickers loadStickers(const std::string& folder);

struct Library {
  Patterns patterns;
  Ordering ordering;
  Compare compare;
  AddSub addsub;
  Counting counting;
  Fractions fractions;
  Bingo bingo;
  Compound compound;
  Contractions contractions;
  Spelling spelling;
  VerbNoun verbnoun;
  Sight sight;
  Body body;
  Dinos dinos;
  Geography geography;
  Animals animals;
  Photo photo;
  Senses senses;
  Stickers stickers;
};
// Every file of the folder; throws on the first bad one.
Library loadAll(const std::string& folder);

// The folder the app reads: <assetRoot>/content.
std::string folderIn(const std::string& assetRoot);

}  // namespace core::content
