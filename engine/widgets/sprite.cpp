/*
 * Cuts a picture into frames and works out which one a sprite shows. Frame rectangles come from a
 * grid or from a scan of the definition text, and the constructor clamps each sequence to the
 * sheet, so later lookups stay in range. Playback keeps just a base index and a start time; at()
 * derives the current index from these and the clock, and size, description and drawing follow
 * from it. Methods that change playback rewrite that pair instead of stepping frames.
 */
#include "engine/widgets/sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/device/files.h"
#include "engine/display/canvas.h"

namespace eng {

namespace {
// A plain relative path: no parent steps, not absolute.
bool plainRelative(const std::string& p) {
  if (p.empty() || p[0] == '/' || p[0] == '\\') return false;
  return p.find("..") == std::string::npos && p.find(':') == std::string::npos;
}

// A text scan, not a JSON parser: the first quoted match of the key must be followed by a colon
// and a finite number. The quotes keep "x" from matching inside a longer key such as "max".
std::optional<float> numberAfterKey(const std::string& obj, const char* key) {
  std::string k = std::string("\"") + key + "\"";
  size_t at = obj.find(k);
  if (at == std::string::npos) return std::nullopt;
  at = obj.find_first_not_of(" \t\r\n", at + k.size());
  if (at == std::string::npos || obj[at] != ':') return std::nullopt;
  const char* s = obj.c_str() + at + 1;
  char* end = nullptr;
  double v = std::strtod(s, &end);
  if (end == s || !std::isfinite(v)) return std::nullopt;
  return float(v);
}
}  // namespace

SpriteSheet::SpriteSheet(std::string image, std::vector<Box> frames) : image_(std::move(image)), frames_(std::move(frames)) {
  // With at least one frame, the clamp ranges in frame() and in Sprite's constructor are never
  // empty.
  if (frames_.empty()) frames_.push_back({0, 0, 1, 1});
}

Ref<SpriteSheet> SpriteSheet::grid(const std::string& image, float frameW, float frameH, int count, int columns) {
  std::vector<Box> frames;
  // Zero columns would divide by zero below.
  columns = std::max(1, columns);
  for (int i = 0; i < count; ++i) {
    // With 4 columns of 64 x 32 frames, i = 5 is column 1, row 1, so its corner is (64, 32).
    float fx = float(i % columns) * frameW, fy = float(i / columns) * frameH;
    frames.push_back({fx, fy, fx + frameW, fy + frameH});
  }
  return std::make_shared<SpriteSheet>(image, std::move(frames));
}

std::optional<std::vector<Box>> SpriteSheet::parseFrames(const std::string& text) {
  size_t at = text.find("\"frames\"");
  if (at == std::string::npos) return std::nullopt;
  at = text.find_first_not_of(" \t\r\n", at + 8);
  if (at == std::string::npos || text[at] != ':') return std::nullopt;
  at = text.find_first_not_of(" \t\r\n", at + 1);
  if (at == std::string::npos || text[at] != '[') return std::nullopt;
  std::vector<Box> frames;
  ++at;
  while (true) {
    // Commas are skipped like blanks, so a missing or trailing one is accepted.
    at = text.find_first_not_of(" \t\r\n,", at);
    if (at == std::string::npos) return std::nullopt;
    if (text[at] == ']') break;
    if (text[at] != '{') return std::nullopt;
    // The object ends at the first closing brace, so a frame entry can't hold a nested object.
    size_t end = text.find('}', at);
    if (end == std::string::npos) return std::nullopt;
    std::string obj = text.substr(at, end - at);
    auto fx = numberAfterKey(obj, "x"), fy = numberAfterKey(obj, "y");
    auto fw = numberAfterKey(obj, "width"), fh = numberAfterKey(obj, "height");
    if (!fx || !fy || !fw || !fh || *fw <= 0 || *fh <= 0 || *fx < 0 || *fy < 0) return std::nullopt;
    // Checked in float, as the frame is kept: a huge number overflows, a far one loses its size.
    Box b{float(*fx), float(*fy), float(*fx + *fw), float(*fy + *fh)};
    // At x = 16777216 a width of 1 is lost in float: xMax equals xMin and the whole text is
    // refused.
    if (!std::isfinite(b.xMax) || !std::isfinite(b.yMax) || !(b.xMax > b.xMin) || !(b.yMax > b.yMin))
      return std::nullopt;
    frames.push_back(b);
    at = end + 1;
  }
  if (frames.empty()) return std::nullopt;
  return frames;
}

const Box& SpriteSheet::frame(int n) const { return frames_[size_t(std::clamp(n, 1, frameCount()) - 1)]; }

Ref<SpriteSheet> loadSpriteSheet(const std::string& image, const std::string& framesFile) {
  // Both paths are checked before anything is read. Just the definitions are opened here, not the
  // picture.
  if (!plainRelative(image) || !plainRelative(framesFile)) return nullptr;
  Engine* e = Engine::currentOrNull();
  if (!e) return nullptr;
  auto text = e->files().read(e->files().resourcePath(framesFile));
  if (!text) return nullptr;
  auto frames = SpriteSheet::parseFrames(*text);
  if (!frames) return nullptr;
  return std::make_shared<SpriteSheet>(image, std::move(*frames));
}

// ---- Sprite ------------------------------------------------------------------------------

Sprite::Sprite(Ref<SpriteSheet> sheet, std::vector<Sequence> sequences)
    : sheet_(sheet ? std::move(sheet) : std::make_shared<SpriteSheet>("", std::vector<Box>{})), seqs_(std::move(sequences)) {
  // A null sheet has by now become a one-frame sheet without a picture, which drawSelf skips.
  if (seqs_.empty()) seqs_.push_back({"default", 1, sheet_->frameCount(), 1000, 0});
  for (auto& s : seqs_) {
    s.start = std::clamp(s.start, 1, sheet_->frameCount());
    // Needs the clamped start: on 8 frames, start 6 with count 10 becomes count 3.
    s.count = std::clamp(s.count, 1, sheet_->frameCount() - s.start + 1);
    s.loops = std::max(0, s.loops);
  }
}

Ms Sprite::clock() {
  Engine* e = Engine::currentOrNull();
  return e ? e->now() : 0;
}

// Index and end state at a given time. With 4 frames in 1000 ms a frame lasts 250 ms, so 600 ms
// after a start at index 0 the index is 2. A time of 0 or less holds the base frame.
Sprite::State Sprite::at(Ms now) const {
  const Sequence& s = seq();
  int total = s.loops > 0 ? s.loops * s.count : 0;
  if (!playing_) return {baseIndex_, false};
  Ms frameMs = s.time > 0 ? s.time / s.count : 0;
  long long k = baseIndex_;
  // The small addition keeps a quotient that rounding left just under a whole number from showing
  // the previous frame.
  if (frameMs > 0) k += (long long)std::floor((now - playStart_) / frameMs + 1e-6);
  // A finished run holds its last frame: 2 loops of 4 frames stop at index 7.
  if (total > 0 && k >= total) return {total - 1, true};
  return {int(k % (total > 0 ? total : 1 << 30)), false};
}

// The first sequence of that name wins; an unknown name changes nothing.
void Sprite::setSequence(const std::string& name) {
  for (size_t i = 0; i < seqs_.size(); ++i)
    if (seqs_[i].name == name) {
      cur_ = i;
      playing_ = false;
      baseIndex_ = 0;
      return;
    }
}

const std::string& Sprite::sequence() const { return seq().name; }

void Sprite::play() {
  if (playing_ && !at(clock()).done) return;
  State st = at(clock());
  // A finished run starts over; a paused one resumes at its frame, but completed loops are
  // forgotten, so index 5 of 4 frames resumes at 1.
  baseIndex_ = st.done ? 0 : st.index % seq().count;
  playStart_ = clock();
  playing_ = true;
}

void Sprite::pause() {
  if (!playing_) return;
  // Must come before playing_ is cleared, as at() then returns the old base index.
  baseIndex_ = at(clock()).index;
  playing_ = false;
}

void Sprite::setFrame(int n) {
  baseIndex_ = std::clamp(n, 1, seq().count) - 1;
  // Restarting the clock keeps time already played from being added to the new frame. A finished
  // run still has playing_ set, so it plays on from here.
  playStart_ = clock();
}

int Sprite::frame() const { return at(clock()).index % seq().count + 1; }
int Sprite::sheetFrame() const { return seq().start + frame() - 1; }
bool Sprite::isPlaying() const { return playing_ && !at(clock()).done; }

float Sprite::width() const { return sheet_->frame(sheetFrame()).width(); }
float Sprite::height() const { return sheet_->frame(sheetFrame()).height(); }

std::string Sprite::describe() const { return sheet_->image() + "#" + std::to_string(sheetFrame()); }

void Sprite::drawSelf(Canvas& c, const Affine& world, float alpha) const {
  Color tint = fill_;
  tint.a *= alpha;
  if (tint.a <= 0 || sheet_->image().empty()) return;
  Box src = sheet_->frame(sheetFrame());
  c.image(sheet_->image(), world, localBox(), tint, &src);
}

Ref<Sprite> newSprite(Group* parent, const Ref<SpriteSheet>& sheet, std::vector<Sequence> sequences) {
  auto s = std::make_shared<Sprite>(sheet, std::move(sequences));
  if (!parent) parent = defaultParent();
  if (parent) parent->insert(s);
  return s;
}

}  // namespace eng
