/*
 * Turns the JSON files of one folder into typed tables and refuses any file that breaks a rule.
 * Each loader parses its file into a `Doc`, walks it through `Node` cursors that type-check every
 * value they hand out, and fills a struct of its own. It then checks the finished table for clips,
 * sizes and, where needed, repeats or order. The first failure throws `ContentError` with the file
 * name and usually the JSON path, so a caller never sees a half-filled table. Cursors only borrow
 * from the `Doc`, which therefore has to outlive them, while the returned structs own their data.
 */
#include "core/content.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace core::content {

using nlohmann::json;

namespace {

// Content files are a few kilobytes; anything far larger is not one of ours.
constexpr std::streamoff kMaxFileBytes = 4 * 1024 * 1024;

// A position inside one file's JSON, carrying its path for error messages.
class Node {
 public:
  Node(const json& j, std::string path, const std::string& file) : j_(&j), path_(std::move(path)), file_(&file) {}

  // Leaves by exception, so code after a failed check may rely on the value. A message reads like
  // "spelling.json: lists[0].length: expected a whole number"; the root has an empty path and is
  // called "top level".
  [[noreturn]] void fail(const std::string& what) const {
    throw ContentError(*file_, (path_.empty() ? std::string("top level") : path_) + ": " + what);
  }

  // Steps to a member that has to be there: a missing key throws at once. A field is optional only
  // where the caller asks `has` first. A member whose value is null counts as present.
  Node operator[](const char* key) const {
    if (!j_->is_object()) fail("expected an object");
    auto it = j_->find(key);
    std::string p = path_.empty() ? key : path_ + "." + key;
    if (it == j_->end()) throw ContentError(*file_, p + ": missing");
    return Node(*it, p, *file_);
  }
  // Reports a member that does not exist and so has no `Node` of its own, such as "clips.drag:
  // missing".
  [[noreturn]] void failChild(const std::string& key, const std::string& what) const {
    throw ContentError(*file_, (path_.empty() ? key : path_ + "." + key) + ": " + what);
  }
  // Answers false instead of throwing when this value is not an object.
  bool has(const char* key) const { return j_->is_object() && j_->contains(key); }
  bool isNull() const { return j_->is_null(); }

  std::string str() const {
    if (!j_->is_string()) fail("expected a string");
    return j_->get<std::string>();
  }
  // Takes only numbers written as integers, so 3.0 is refused. The limit of a thousand million
  // either way is tested in long long, before the narrowing to int could change the value.
  int integer() const {
    if (!j_->is_number_integer()) fail("expected a whole number");
    auto v = j_->get<long long>();
    if (v < -1000000000LL || v > 1000000000LL) fail("number out of range");
    return static_cast<int>(v);
  }
  // Integers pass too, so an offset may be written 0 as well as 0.0.
  double number() const {
    if (!j_->is_number()) fail("expected a number");
    return j_->get<double>();
  }
  bool boolean() const {
    if (!j_->is_boolean()) fail("expected true or false");
    return j_->get<bool>();
  }

  // Maps an array to a vector whose element type is whatever `each` returns. File order is kept,
  // and tables that look up value v at [v - 1] depend on that. The index goes into the path, as in
  // "words[3]", so an error points at its row. An empty array gives an empty vector; minimum sizes
  // are the loaders' business.
  template <class F>
  auto list(F&& each) const -> std::vector<decltype(each(std::declval<Node>()))> {
    if (!j_->is_array()) fail("expected a list");
    std::vector<decltype(each(std::declval<Node>()))> out;
    out.reserve(j_->size());
    for (size_t i = 0; i < j_->size(); ++i) out.push_back(each(Node((*j_)[i], path_ + "[" + std::to_string(i) + "]", *file_)));
    return out;
  }
  // The same walk as `list` for callbacks that store their results themselves, as `loadSpelling`
  // does with its map by length.
  template <class F>
  void forEach(F&& each) const {
    if (!j_->is_array()) fail("expected a list");
    for (size_t i = 0; i < j_->size(); ++i) each(Node((*j_)[i], path_ + "[" + std::to_string(i) + "]", *file_));
  }
  std::vector<std::string> strings() const {
    return list([](const Node& n) { return n.str(); });
  }
  std::vector<int> ints() const {
    return list([](const Node& n) { return n.integer(); });
  }

  // Visits members in the order of the JSON object type, which sorts by key, so callers can't rely
  // on the order in the file.
  template <class F>
  void forEachMember(F&& each) const {
    if (!j_->is_object()) fail("expected an object");
    for (auto it = j_->begin(); it != j_->end(); ++it)
      each(it.key(), Node(it.value(), path_.empty() ? it.key() : path_ + "." + it.key(), *file_));
  }

  const std::string& path() const { return path_; }

 private:
  // Neither pointer owns anything: both lead into the `Doc` the walk began from. Only the path is
  // held by value, because each step builds a new one.
  const json* j_;
  std::string path_;
  const std::string* file_;
};

// One parsed file; its root node and its name for errors.
struct Doc {
  // The bare name, such as "spelling.json", without the folder.
  std::string file;
  json root;
  // The cursor points at this object's own `root` and `file`, so keep the `Doc` as a named local
  // for as long as any node is in use; calling this on a temporary would leave the cursor
  // dangling.
  Node top() const { return Node(root, "", file); }
  [[noreturn]] void fail(const std::string& what) const { throw ContentError(file, what); }
};

// Reads the whole file into memory and parses it. Every failure on the way, including the parser's
// own exceptions, comes out as `ContentError`, so callers have one type to catch. An empty folder
// means the current directory.
Doc read(const std::string& folder, const char* name) {
  Doc d;
  d.file = std::string(name) + ".json";
  std::string path = folder.empty() ? d.file : folder + "/" + d.file;
  std::ifstream in(path, std::ios::binary);
  if (!in) d.fail("cannot open " + path);
  // The size is taken from the end position and checked before the buffer is allocated, so an
  // oversized file costs no memory. `tellg` gives -1 on failure, which the same check catches. The
  // stream is binary so that this position counts the bytes that `read` will deliver.
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxFileBytes) d.fail("unreadable or too large");
  in.seekg(0, std::ios::beg);
  std::string text(static_cast<size_t>(size), '\0');
  // An empty file skips the read and is then refused by the parser as bad JSON.
  if (size > 0 && !in.read(text.data(), size)) d.fail("read failed");
  try {
    d.root = json::parse(text);
  } catch (const json::exception& e) {
    d.fail(std::string("bad JSON: ") + e.what());
  }
  // From here on the loaders can index the top node knowing it is an object.
  if (!d.root.is_object()) d.fail("top level: expected an object");
  return d;
}

// An empty string is let through and stands for "no picture", as with a dinosaur without a fossil
// or a text answer. Anything else has to begin with "images/" and may not contain ".." anywhere,
// so it can't climb out of that folder. Whether the picture exists is not looked at.
std::string picturePath(const Node& n) {
  std::string p = n.str();
  if (p.empty()) return p;
  if (p.rfind("images/", 0) != 0 || p.find("..") != std::string::npos) n.fail("expected a path under images/");
  return p;
}

// Reads the clip fields straight from `n`, so a row can carry them beside its own: a word row
// holds "word", "clip" and "say" in one object. Where a row has several clips, each sits in a
// nested object and the caller passes that child.
Clip clipOf(const Node& n) {
  Clip c;
  c.path = n["clip"].str();
  // "voices/" takes 7 characters and ".mp3" 4, so a length of at least 12 leaves one or more for
  // the name. The length test also has to stand before `compare`, whose start position `size() -
  // 4` would wrap round on a shorter string.
  if (c.path.rfind("voices/", 0) != 0 || c.path.size() < 12 || c.path.compare(c.path.size() - 4, 4, ".mp3") != 0 ||
      c.path.find("..") != std::string::npos)
    n["clip"].fail("expected voices/<folder>/<name>.mp3");
  c.say = n["say"].str();
  if (c.say.empty()) n["say"].fail("empty");
  // Optional: when absent, the field keeps 0, which means no budget. A written 0 or less is
  // refused, so "no budget" is expressed only by leaving the field out.
  if (n.has("maxSeconds")) {
    c.maxSeconds = n["maxSeconds"].number();
    if (c.maxSeconds <= 0) n["maxSeconds"].fail("must be above 0");
  }
  return c;
}

Clips clipsOf(const Node& n) {
  Clips out;
  n.forEachMember([&](const std::string& key, const Node& c) { out[key] = clipOf(c); });
  return out;
}

// Checks the clips a game asks for by name. Additional clips in the file are allowed and stay in
// the map.
void needClips(const Node& top, const Clips& clips, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (!clips.count(name)) top["clips"].failChild(name, "missing");
}

// These row readers fill aggregates by position, so the order in the braces has to follow the
// order of the struct's members. Swapping two string fields would still compile. The fields are
// read from left to right, so the first bad one is the one reported.
NamedPicture namedPicture(const Node& n) { return {n["name"].str(), picturePath(n["picture"])}; }
ColorPicture colorPicture(const Node& n) { return {n["color"].str(), picturePath(n["picture"])}; }
NumberClip numberClip(const Node& n) { return {n["value"].integer(), clipOf(n)}; }
Word word(const Node& n) { return {n["word"].str(), clipOf(n)}; }
PatternRow patternRow(const Node& n) { return {n["values"].ints(), n["twoGaps"].boolean()}; }
Slide slide(const Node& n) { return {picturePath(n["picture"]), n["ms"].integer(), n["offset"].number(), n["say"].str()}; }

// Guards that keep the games' redraw loops finite whatever the file says.
void needAtLeast(const Node& n, size_t have, size_t need) {
  // The count comes separately from the node because it need not be the size of that one list:
  // `loadStickers` passes the sum of two tables and uses the node only to place the error.
  if (have < need) n.fail("needs at least " + std::to_string(need) + " entries, has " + std::to_string(have));
}
// Compares the strings that `key` makes of the items, exactly and with case, and fails at the
// first repeat. The caller thereby decides what counts as the same.
template <class T, class Key>
void needDistinct(const Node& n, const std::vector<T>& items, Key key) {
  std::set<std::string> seen;
  for (const auto& it : items)
    if (!seen.insert(key(it)).second) n.fail("\"" + key(it) + "\" stands twice");
}
// Holds every letter against the first: "aab" passes, "aaa" and "a" do not. For an empty word the
// lambda never runs, so `front()` is not touched and the answer is false.
bool twoDifferentLetters(const std::string& w) {
  return std::any_of(w.begin(), w.end(), [&](char c) { return c != w.front(); });
}

}  // namespace

// Each end is cut only if it is there, so a name already in short form comes back unchanged. The
// length test keeps `size() - 4` from wrapping round.
std::string Clip::name() const {
  std::string n = path;
  if (n.rfind("voices/", 0) == 0) n.erase(0, 7);
  if (n.size() >= 4 && n.compare(n.size() - 4, 4, ".mp3") == 0) n.erase(n.size() - 4);
  return n;
}

// Only ".png" is cut; another extension stays part of the name. An empty path gives an empty name.
std::string pictureName(const std::string& picturePath) {
  std::string n = picturePath;
  if (n.rfind("images/", 0) == 0) n.erase(0, 7);
  if (n.size() >= 4 && n.compare(n.size() - 4, 4, ".png") == 0) n.erase(n.size() - 4);
  return n;
}

std::string contractionClipName(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '\'') continue;
    // `tolower` is undefined for negative values other than EOF, and a plain char may be negative
    // for bytes outside ASCII, hence the cast to unsigned char first.
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// The pointer leads into `halves` and is good only while this object lives and that vector is
// unchanged. It is null when no half has exactly this text, which `loadCompound` uses as its test.
const CompoundHalf* Compound::half(const std::string& text) const {
  for (const auto& h : halves)
    if (h.half == text) return &h;
  return nullptr;
}

// Null when there is no such category; otherwise a pointer into `categories`, with the same limits
// as `Compound::half`.
const WordCategory* VerbNoun::category(const std::string& name) const {
  for (const auto& c : categories)
    if (c.category == name) return &c;
  return nullptr;
}

// Stickers come first, then game pictures. A sticker is offered by its shortened picture path, not
// by its `name`, while a game picture's `name` is used as it stands.
std::vector<std::string> Stickers::offerList() const {
  std::vector<std::string> out;
  for (const auto& s : stickers) out.push_back(pictureName(s.picture));
  for (const auto& g : gamePictures) out.push_back(g.name);
  return out;
}

Patterns loadPatterns(const std::string& folder) {
  Doc d = read(folder, "patterns");
  Node t = d.top();
  Patterns p;
  p.clips = clipsOf(t["clips"]);
  needClips(t, p.clips, {"pickyourcar", "long_intro", "short_intro"});
  p.numberRows = t["numberRows"].list([](const Node& n) { return n.ints(); });
  p.numberPictures = t["numberPictures"].list([](const Node& n) { return picturePath(n["picture"]); });
  p.pictureRows = t["pictureRows"].list(patternRow);
  p.pictures = t["pictures"].list(namedPicture);
  p.shapeRows = t["shapeRows"].list(patternRow);
  p.shapes = t["shapes"].list(namedPicture);
  p.colors = t["colors"].strings();
  // Every value a row uses must name an entry.
  auto check = [](const Node& n, const std::vector<PatternRow>& rows, size_t entries) {
    // Values count from 1: with 8 entries, 1 to 8 pass while 0 and 9 fail. Testing `v < 1` first
    // matters, since a negative value cast to size_t would become huge.
    for (const auto& r : rows)
      for (int v : r.values)
        if (v < 1 || static_cast<size_t>(v) > entries) n.fail("value " + std::to_string(v) + " has no entry");
  };
  check(t["pictureRows"], p.pictureRows, p.pictures.size());
  check(t["shapeRows"], p.shapeRows, p.shapes.size());
  // Number rows are bare lists without the `twoGaps` flag, so the lambda above doesn't fit them
  // and the same range test is written out here.
  for (const auto& r : p.numberRows)
    for (int v : r)
      if (v < 1 || static_cast<size_t>(v) > p.numberPictures.size()) t["numberRows"].fail("value without a picture");
  needDistinct(t["pictures"], p.pictures, [](const NamedPicture& x) { return x.name; });
  return p;
}

Ordering loadOrdering(const std::string& folder) {
  Doc d = read(folder, "ordering");
  Node t = d.top();
  Ordering o;
  o.clips = clipsOf(t["clips"]);
  needClips(t, o.clips, {"poptheballoons"});
  Node orders = t["orders"];
  o.orders = orders.list([](const Node& n) { return clipOf(n); });
  // A second walk over the same list. The kinds are needed only for the check below and are not
  // stored, because the position of a clip in `orders` already gives its kind.
  auto kinds = orders.list([](const Node& n) { return n["kind"].integer(); });
  // Entry i has to carry kind i + 1, which makes the lookup at [k - 1] valid. Kinds 1, 2, 4 fail
  // at i = 2, where 3 is expected.
  for (size_t i = 0; i < kinds.size(); ++i)
    if (kinds[i] != static_cast<int>(i) + 1) orders.fail("kinds must run 1, 2, ... in order");
  needAtLeast(orders, o.orders.size(), 5);
  o.balloons = t["balloons"].list(colorPicture);
  needAtLeast(t["balloons"], o.balloons.size(), 5);
  return o;
}

Compare loadCompare(const std::string& folder) {
  Doc d = read(folder, "compare");
  Node t = d.top();
  Compare c;
  c.clips = clipsOf(t["clips"]);
  needClips(t, c.clips, {"instructions", "drag"});
  c.boats = t["boats"].list([](const Node& n) { return picturePath(n["picture"]); });
  needAtLeast(t["boats"], c.boats.size(), 4);
  c.symbols = t["symbols"].list([](const Node& n) {
    return CompareSymbol{n["meaning"].str(), picturePath(n["picture"]), n["rotation"].integer()};
  });
  return c;
}

AddSub loadAddSub(const std::string& folder) {
  Doc d = read(folder, "addsub");
  Node t = d.top();
  AddSub a;
  a.clips = clipsOf(t["clips"]);
  needClips(t, a.clips, {"dice", "drag", "plus", "minus", "equals"});
  a.counters = t["counters"].list(namedPicture);
  needAtLeast(t["counters"], a.counters.size(), 1);
  // A row has no value of its own; its position gives it. Six entries cover the values 1 to 6, and
  // reordering them in the file changes which picture a value shows.
  a.dice = t["dice"].list([](const Node& n) { return picturePath(n["picture"]); });
  needAtLeast(t["dice"], a.dice.size(), 6);
  a.numbers = t["numbers"].list(numberClip);
  return a;
}

// This file has no "clips" table: each step and each number brings its own clip in its row.
Counting loadCounting(const std::string& folder) {
  Doc d = read(folder, "counting");
  Node t = d.top();
  Counting c;
  c.steps = t["steps"].list([](const Node& n) {
    return CountStep{n["step"].integer(), n["goal"].integer(), picturePath(n["button"]), clipOf(n)};
  });
  needAtLeast(t["steps"], c.steps.size(), 1);
  c.firstSteps = t["firstSteps"].ints();
  needAtLeast(t["firstSteps"], c.firstSteps.size(), 1);
  c.randomButton = picturePath(t["randomButton"]);
  c.bubbles = t["bubbles"].list(colorPicture);
  needAtLeast(t["bubbles"], c.bubbles.size(), 1);
  c.numbers = t["numbers"].list(numberClip);
  return c;
}

Fractions loadFractions(const std::string& folder) {
  Doc d = read(folder, "fractions");
  Node t = d.top();
  Fractions f;
  f.clips = clipsOf(t["clips"]);
  needClips(t, f.clips, {"taptheshape"});
  f.fractions = t["fractions"].list([](const Node& n) { return Fraction{n["code"].str(), n["text"].str(), clipOf(n)}; });
  f.shapes = t["shapes"].list([](const Node& n) {
    return FractionShape{n["kind"].str(), n["code"].str(), picturePath(n["picture"])};
  });
  needAtLeast(t["shapes"], f.shapes.size(), 1);
  f.colors = t["colors"].strings();
  needAtLeast(t["colors"], f.colors.size(), 1);
  return f;
}

Bingo loadBingo(const std::string& folder) {
  Doc d = read(folder, "bingo");
  Node t = d.top();
  Bingo b;
  b.clips = clipsOf(t["clips"]);
  needClips(t, b.clips, {"findtheword", "bingo1", "bingo2", "bingo3", "bingo4"});
  b.words = t["words"].list([](const Node& n) {
    return BingoWord{n["word"].str(), n["kind"].str(), clipOf(n), picturePath(n["picture"]), n["emoji"].str(),
                     n["sticker"].boolean()};
  });
  // The largest board takes 25 distinct words.
  needAtLeast(t["words"], b.words.size(), 25);
  // The size check above counts rows, so it takes both to be sure of 25 different words: 25 rows
  // with one repeat would hold only 24.
  needDistinct(t["words"], b.words, [](const BingoWord& w) { return w.word; });
  return b;
}

Compound loadCompound(const std::string& folder) {
  Doc d = read(folder, "compound");
  Node t = d.top();
  Compound c;
  c.clips = clipsOf(t["clips"]);
  needClips(t, c.clips, {"instructions"});
  c.pairs = t["pairs"].list([](const Node& n) {
    return CompoundPair{n["first"].str(), n["second"].str(), n["word"].str(), clipOf(n)};
  });
  c.halves = t["halves"].list([](const Node& n) { return CompoundHalf{n["half"].str(), clipOf(n)}; });
  // The list may be left out, and the vector then stays empty.
  if (t.has("crossWords")) c.crossWords = t["crossWords"].strings();
  needAtLeast(t["pairs"], c.pairs.size(), 5);
  // The plus sign keeps the halves apart: "a" with "bc" and "ab" with "c" would otherwise both
  // give "abc" and be taken for the same pair.
  needDistinct(t["pairs"], c.pairs, [](const CompoundPair& p) { return p.first + "+" + p.second; });
  for (const auto& p : c.pairs) {
    // For example, "sun" and "flower" have to give exactly "sunflower". The next check looks both
    // halves up in `halves`, so that table has to be filled before this loop.
    if (p.word != p.first + p.second) t["pairs"].fail("\"" + p.word + "\" is not its two halves joined");
    if (!c.half(p.first) || !c.half(p.second)) t["halves"].fail("no clip for a half of \"" + p.word + "\"");
  }
  return c;
}

Contractions loadContractions(const std::string& folder) {
  Doc d = read(folder, "contractions");
  Node t = d.top();
  Contractions c;
  c.clips = clipsOf(t["clips"]);
  needClips(t, c.clips, {"instructions"});
  auto spoken = [](const Node& n) { return SpokenText{n["text"].str(), clipOf(n)}; };
  c.pairs = t["pairs"].list([&](const Node& n) { return ContractionPair{spoken(n["contraction"]), spoken(n["long"])}; });
  // A round deals twelve different pairs.
  needAtLeast(t["pairs"], c.pairs.size(), 12);
  needDistinct(t["pairs"], c.pairs, [](const ContractionPair& p) { return contractionClipName(p.contraction.text); });
  return c;
}

Spelling loadSpelling(const std::string& folder) {
  Doc d = read(folder, "spelling");
  Node t = d.top();
  Spelling s;
  s.clips = clipsOf(t["clips"]);
  needClips(t, s.clips, {"spelltheword"});
  s.letters = t["letters"].list([](const Node& n) { return Letter{n["letter"].str(), clipOf(n)}; });
  Node lists = t["lists"];
  lists.forEach([&](const Node& n) {
    // The length is compared with `size()`, which counts bytes, so the test matches the number of
    // letters only for plain ASCII words.
    int len = n["length"].integer();
    auto words = n["words"].list(word);
    for (const auto& w : words) {
      if (static_cast<int>(w.word.size()) != len) n["words"].fail("\"" + w.word + "\" is not " + std::to_string(len) + " letters long");
      // Shuffling letters until they no longer spell the word never ends on "aaa".
      if (!twoDifferentLetters(w.word)) n["words"].fail("\"" + w.word + "\" needs two different letters");
    }
    // The same word never comes twice in a row, so a list needs two.
    needAtLeast(n["words"], words.size(), 2);
    needDistinct(n["words"], words, [](const Word& w) { return w.word; });
    if (s.lists.count(len)) n.fail("length " + std::to_string(len) + " stands twice");
    // Comes last because the checks above still read `words`, which is empty of use after the
    // move. The test for a repeated length also has to come first, since this assignment would
    // silently replace the earlier list.
    s.lists[len] = std::move(words);
  });
  // Lengths 3 to 6 are compulsory, in any order in the file. Lists of other lengths are accepted
  // and kept.
  for (int len = 3; len <= 6; ++len)
    if (!s.lists.count(len)) lists.fail("no list of length " + std::to_string(len));
  return s;
}

VerbNoun loadVerbNoun(const std::string& folder) {
  Doc d = read(folder, "verbnoun");
  Node t = d.top();
  VerbNoun v;
  v.categories = t["categories"].list([](const Node& n) {
    // "find" and "explain" are nested clip objects, unlike the words, whose clip fields lie in the
    // row itself.
    WordCategory c{n["category"].str(), clipOf(n["find"]), clipOf(n["explain"]), n["words"].list(word)};
    // Eight bubbles on the board, and a refill draws a word not on it: nine words at least.
    needAtLeast(n["words"], c.words.size(), 9);
    return c;
  });
  // The three categories are looked for by name, so their order is free and further ones are
  // allowed.
  for (const char* name : {"adjectives", "nouns", "verbs"})
    if (!v.category(name)) t["categories"].fail(std::string("no category ") + name);
  return v;
}

Sight loadSight(const std::string& folder) {
  Doc d = read(folder, "sight");
  Node t = d.top();
  Sight s;
  s.clips = clipsOf(t["clips"]);
  needClips(t, s.clips, {"tapontheword"});
  s.words = t["words"].list(word);
  // Five on the board plus the word just found.
  needAtLeast(t["words"], s.words.size(), 6);
  needDistinct(t["words"], s.words, [](const Word& w) { return w.word; });
  return s;
}

Body loadBody(const std::string& folder) {
  Doc d = read(folder, "body");
  Node t = d.top();
  Body b;
  b.clips = clipsOf(t["clips"]);
  needClips(t, b.clips, {"label"});
  b.modes = t["modes"].list([](const Node& n) {
    return BodyMode{n["mode"].integer(), n["name"].str(), picturePath(n["picture"]), n["width"].number(), n["height"].number(),
                    n["dy"].number(), n["parts"].list([](const Node& p) {
                      // Paths build up through nested lists, so a bad offset is reported as
                      // "modes[0].parts[2].x: expected a number".
                      return BodyPart{p["name"].str(), p["x"].number(), p["y"].number(), clipOf(p)};
                    })};
  });
  needAtLeast(t["modes"], b.modes.size(), 3);
  return b;
}

Dinos loadDinos(const std::string& folder) {
  Doc d = read(folder, "dinos");
  Node t = d.top();
  Dinos x;
  x.clips = clipsOf(t["clips"]);
  needClips(t, x.clips, {"intro", "describes_an1", "describes_a1", "describes_a2", "tap_carno", "tap_herbo", "correct", "right",
                         "yes", "is_carn", "is_herb", "label", "tap_fossil", "yes_thatsan", "right_thatsan", "yes_thatsa",
                         "correct_thatsa", "fossil"});
  // "name" and "description" are clip objects here, not texts; the text shown comes from the
  // caption fields. The article and diet are checked after the row is built, and an empty diet is
  // a valid value.
  x.dinosaurs = t["dinosaurs"].list([](const Node& n) {
    Dinosaur v{n["key"].str(), n["caption"].str(), n["labelCaption"].str(), n["article"].str(), n["diet"].str(),
               picturePath(n["picture"]), picturePath(n["fossil"]), clipOf(n["name"]), clipOf(n["description"])};
    if (v.article != "a" && v.article != "an") n["article"].fail("expected \"a\" or \"an\"");
    if (!v.diet.empty() && v.diet != "carnivore" && v.diet != "herbivore") n["diet"].fail("expected carnivore, herbivore or \"\"");
    return v;
  });
  needAtLeast(t["dinosaurs"], x.dinosaurs.size(), 4);
  x.slides = t["slides"].list(slide);
  return x;
}

Geography loadGeography(const std::string& folder) {
  Doc d = read(folder, "geography");
  Node t = d.top();
  Geography g;
  g.clips = clipsOf(t["clips"]);
  needClips(t, g.clips, {"label_conts", "label_oceans", "label_landforms", "usethemap"});
  g.landforms = t["landforms"].list([](const Node& n) {
    Landform l{n["key"].str(), picturePath(n["picture"]), n["wait"].integer(), clipOf(n["name"]), clipOf(n["definition"]),
               std::nullopt};
    // The key has to be present even for a landform without a question: an explicit null leaves
    // the optional unset, whereas a missing key throws. That differs from "maxSeconds" and
    // "crossWords", which may simply be left out.
    if (!n["question"].isNull()) l.question = clipOf(n["question"]);
    return l;
  });
  auto label = [](const Node& n) { return MapLabel{n["label"].str(), n["dx"].number(), n["dy"].number(), clipOf(n)}; };
  g.continents = t["continents"].list(label);
  g.oceans = t["oceans"].list(label);
  g.mapPlaces = t["mapPlaces"].list([](const Node& n) {
    return MapPlace{n["key"].str(), n["caption"].str(), picturePath(n["icon"]), n["dx"].number(), n["dy"].number(), clipOf(n)};
  });
  needAtLeast(t["landforms"], g.landforms.size(), 8);
  needAtLeast(t["mapPlaces"], g.mapPlaces.size(), 4);
  return g;
}

Animals loadAnimals(const std::string& folder) {
  Doc d = read(folder, "animals");
  Node t = d.top();
  Animals a;
  a.clips = clipsOf(t["clips"]);
  needClips(t, a.clips, {"draglabels", "which_cold", "which_warm", "cold_win1", "cold_win2", "warm_win1", "warm_win2"});
  a.classes = t["classes"].list([](const Node& n) {
    AnimalClass c{n["key"].str(), n["label"].str(), picturePath(n["picture"]), n["wait"].integer(), clipOf(n["labelClip"]),
                  clipOf(n["which"]), clipOf(n["definition"]), n["pool"].strings()};
    needAtLeast(n["pool"], c.pool.size(), 1);
    return c;
  });
  a.animals = t["animals"].list([](const Node& n) { return Animal{n["name"].str(), picturePath(n["picture"]), n["emoji"].str()}; });
  a.warmPool = t["warmPool"].strings();
  a.coldPool = t["coldPool"].strings();
  // Mode 2 takes one answer from a pool and three from the other.
  needAtLeast(t["warmPool"], a.warmPool.size(), 3);
  // Either pool can be the one that gives three, so both carry the same minimum.
  needAtLeast(t["coldPool"], a.coldPool.size(), 3);
  return a;
}

Photo loadPhoto(const std::string& folder) {
  Doc d = read(folder, "photo");
  Node t = d.top();
  Photo p;
  p.clips = clipsOf(t["clips"]);
  needClips(t, p.clips, {"intro", "long", "short", "sunlight_fun", "water_fun", "co2_fun", "oops1", "oops2", "started",
                         "draglabels", "whatmissing"});
  p.parts = t["parts"].list([](const Node& n) {
    return DiagramPart{n["key"].str(),          n["caption"].str(),       n["label"].str(),
                       n["dx"].number(),        n["dy"].number(),         clipOf(n["name"]),
                       clipOf(n["definition"]), clipOf(n["missing"]),     picturePath(n["missingPicture"])};
  });
  p.items = t["items"].list([](const Node& n) { return GrowItem{n["item"].str(), picturePath(n["picture"]), n["feeds"].boolean()}; });
  p.questions = t["questions"].list([](const Node& n) {
    Question q{n["id"].integer(), n["kind"].str(), n["text"].str(), n["answers"].list([](const Node& a) {
                 return Answer{a["text"].str(), picturePath(a["picture"])};
               }),
               clipOf(n["question"]), clipOf(n["answer"])};
    // Has to stand before the loop over the answers, which treats every kind other than "img" as
    // text.
    if (q.kind != "text" && q.kind != "img") n["kind"].fail("expected \"text\" or \"img\"");
    if (q.answers.size() != 4) n["answers"].fail("expected four answers");
    // The two sides are equal exactly in the bad cases: an "img" question with an empty picture
    // gives true and true, a "text" question with a picture gives false and false.
    for (const auto& a : q.answers)
      if ((q.kind == "img") == a.picture.empty()) n["answers"].fail("picture answers need a picture, text answers none");
    return q;
  });
  needAtLeast(t["questions"], p.questions.size(), 1);
  needAtLeast(t["parts"], p.parts.size(), 5);
  p.slides = t["slides"].list(slide);
  return p;
}

Senses loadSenses(const std::string& folder) {
  Doc d = read(folder, "senses");
  Node t = d.top();
  Senses s;
  s.clips = clipsOf(t["clips"]);
  needClips(t, s.clips, {"intro", "drag_senses", "which_sense"});
  s.senses = t["senses"].list([](const Node& n) {
    Sense x{n["sense"].str(),       n["bodyPart"].str(),      picturePath(n["picture"]), picturePath(n["bodyPicture"]),
            clipOf(n["name"]),      clipOf(n["definition"]), clipOf(n["which"]),         clipOf(n["correctSense"]),
            clipOf(n["correctPart"]), n["pool"].list([](const Node& p) {
              return PoolPicture{p["name"].str(), picturePath(p["picture"]), p["emoji"].str()};
            })};
    needAtLeast(n["pool"], x.pool.size(), 1);
    return x;
  });
  needAtLeast(t["senses"], s.senses.size(), 5);
  Node qs = t["questions"];
  s.questions = qs.list([](const Node& n) { return SenseQuestion{n["number"].integer(), n["text"].str(), n["sense"].str(), clipOf(n)}; });
  // Question n has to stand at [n - 1], so numbers 1, 3 fail at i = 1, where 2 is expected. An
  // empty list skips this loop and is caught by the size check after it.
  for (size_t i = 0; i < s.questions.size(); ++i)
    if (s.questions[i].number != static_cast<int>(i) + 1) qs.fail("numbers must run 1, 2, ... in order");
  needAtLeast(qs, s.questions.size(), 1);
  return s;
}

Stickers loadStickers(const std::string& folder) {
  Doc d = read(folder, "stickers");
  Node t = d.top();
  Stickers s;
  s.stickers = t["stickers"].list([](const Node& n) { return Sticker{n["name"].str(), picturePath(n["picture"]), n["emoji"].str()}; });
  // These names go into the offer list unchanged, so they have to be written in the short form,
  // without "images/" and ".png".
  s.gamePictures = t["gamePictures"].list(namedPicture);
  // The offer draws four different paths.
  needAtLeast(t["stickers"], s.stickers.size() + s.gamePictures.size(), 4);
  needDistinct(t["stickers"], s.stickers, [](const Sticker& x) { return x.name; });
  return s;
}

// The order of the calls decides which error shows when several files are bad. An exception
// discards everything loaded so far, so the caller gets a complete library or none.
Library loadAll(const std::string& folder) {
  Library l;
  l.patterns = loadPatterns(folder);
  l.ordering = loadOrdering(folder);
  l.compare = loadCompare(folder);
  l.addsub = loadAddSub(folder);
  l.counting = loadCounting(folder);
  l.fractions = loadFractions(folder);
  l.bingo = loadBingo(folder);
  l.compound = loadCompound(folder);
  l.contractions = loadContractions(folder);
  l.spelling = loadSpelling(folder);
  l.verbnoun = loadVerbNoun(folder);
  l.sight = loadSight(folder);
  l.body = loadBody(folder);
  l.dinos = loadDinos(folder);
  l.geography = loadGeography(folder);
  l.animals = loadAnimals(folder);
  l.photo = loadPhoto(folder);
  l.senses = loadSenses(folder);
  l.stickers = loadStickers(folder);
  return l;
}

// An empty root gives the relative "content"; joining it with a slash would give "/content", at
// the root of the file system.
std::string folderIn(const std::string& assetRoot) { return assetRoot.empty() ? "content" : assetRoot + "/content"; }

}  // namespace core::content
