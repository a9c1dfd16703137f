/*
 * Runs a word bingo board: it lays out cards over pictures, speaks a word, judges the tapped card
 * and looks for a full line. The rules are free functions on cell numbers that start at 1, while
 * the scene keeps its cells in a vector that starts at 0, so each crossing adds or subtracts one.
 * A round goes from startRound through armCall and callWord to tapCard, then testLines either arms
 * the next call or hands over to winBoard. The controls must exist before the first round, because
 * startRound uses them unchecked. Balloons run on their own beside the board and do not affect its
 * result.
 */
#include "games/language/bingo.h"

#include <algorithm>
#include <functional>

#include "core/content.h"
#include "core/file_handler.h"
#include "core/hooks.h"
#include "core/log.h"
#include "core/profile.h"
#include "core/screen_metrics.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/device/device.h"
#include "games/base/play_kit.h"
#include "kit/celebrations.h"
#include "kit/effects.h"
#include "kit/particles.h"
#include "kit/utilities.h"
#include "kit/voices.h"

namespace pellux::games {
namespace {

constexpr const char* kBalloonColors[] = {"blue", "green", "orange", "pink", "purple", "red", "yellow"};
constexpr int kBalloonPairs = 11;
constexpr float kBalloonW = 144, kBalloonH = 202, kBalloonReach = 300;
// Pairs start 1000 ms apart and a rise takes 10000 ms, so pair 0 begins its second rise at about
// the time pair 10 makes its first. Changing the count or the time alone opens a gap or an overlap
// in the stream.
constexpr eng::Ms kBalloonRiseMs = 10000;

constexpr eng::Ms kFirstCallMs = 500, kNextCallMs = 1400;
// The delay and the growth add up to kPictureMs (200 + 800 = 1000), so the pictures take their
// full size just when the cards over them are fully grown. Change these three together.
constexpr eng::Ms kGrowDelayMs = 200, kGrowMs = 800, kPictureMs = 1000;
// A matched word flies out, waits and returns in 300 + 500 + 300 = 1100 ms, which ends before the
// next call at kNextCallMs, 1400 ms after the same tap.
constexpr eng::Ms kFlyMs = 300, kFlyWaitMs = 500, kShortCongratsMs = 300;
// The banner finishes growing at 500 + 1200 = 1700 ms. The voice starts during the growth, and the
// owl comes 150 ms after it ends.
constexpr eng::Ms kBannerDelayMs = 500, kBannerMs = 1200, kBingoVoiceMs = 1350, kOwlMs = 1850;
constexpr float kHidden = 0.01f;

constexpr float kRestartSide = 210, kRestartPressed = 207, kRestartCaptionH = 31.5f, kRestartCaptionGap = 8;
constexpr float kSizeSide = 110, kSizePressed = 108, kSizeCaptionW = 144, kSizeCaptionH = 22.5f;
constexpr float kSpeakerSide = 80, kSpeakerPressed = 78, kSpeakerGap = 28, kSpeakerDrop = 3;
constexpr float kTitleSize = 62, kTitleBorder = -2, kTitleLeft = 30, kWordBorder = -2;
// Where the size button stands, from the top left corner.
constexpr float kSizeInsetX = 90, kSizeInsetY = 80;

// Enough words for the largest board when the content file cannot be read.
constexpr const char* kBuiltInWords[] = {"one",  "two",  "three", "four", "five",  "six",    "seven",
                                         "eight", "nine", "ten",   "cat",  "dog",   "bear",   "pig",
                                         "cow",  "frog", "owl",   "fox",  "bee",   "apple",  "banana",
                                         "star", "sun",  "moon",  "tree"};

eng::Engine& engine() { return eng::Engine::current(); }

}  // namespace

// ---- The table ---------------------------------------------------------------------------------

BingoTable BingoTable::builtIn() {
  BingoTable t;
  for (const char* w : kBuiltInWords)
    t.words.push_back({w, std::string("images/stickers/") + w + ".png", std::string("spelling/") + w});
  return t;
}

BingoTable BingoTable::load(const std::string& contentFolder) {
  BingoTable t;
  // An exception from reading the file or looking up a clip drops the half-filled table and
  // returns the whole built-in one, so words from one source are never paired with clips from the
  // other.
  try {
    const auto b = core::content::loadBingo(contentFolder);
    for (const auto& w : b.words) t.words.push_back({w.word, w.picture, w.clip.name()});
    t.findClip = b.clips.at("findtheword").name();
    t.bingoClips.clear();
    for (const char* k : {"bingo1", "bingo2", "bingo3", "bingo4"}) t.bingoClips.push_back(b.clips.at(k).name());
  } catch (const std::exception& e) {
    core::logWarning(std::string("bingo: built-in words, ") + e.what());
    return builtIn();
  }
  return t;
}

// ---- The board's rules -------------------------------------------------------------------------

BoardMetrics boardMetrics(int n) {
  // Two relations hold in each row and must be kept for a new size: lines is 2n + 2 (rows,
  // columns, two diagonals) and k is (n - 1) / 2, the number of cells from the middle to the
  // outermost centre.
  switch (n) {
    case 3: return {3, 210.f, 47.5f, 8, 1.f};
    case 5: return {5, 137.76f, 31.98f, 12, 2.f};
    default: return {4, 174.66f, 39.36f, 10, 1.5f};
  }
}

int validBoardSize(int stored) { return stored >= 3 && stored <= 5 ? stored : kDefaultBoardSize; }

int nextBoardSize(int n) {
  switch (n) {
    case 4: return 5;
    case 5: return 3;
    case 3: return 4;
    default: return 4;
  }
}

std::string boardSizeKey(int learnerId) { return "size_" + std::to_string(learnerId); }

std::string boardSizePicture(int n) {
  // The size is validated first, so the path names one of the three sizes: 9 gives the 4x4
  // picture.
  const std::string s = std::to_string(validBoardSize(n));
  return "images/bingo/" + s + "x" + s + ".png";
}

// Cells are numbered row by row from 1. For n = 3 the first row is 1, 2, 3, the first column 1, 4,
// 7, the main diagonal 1, 5, 9 and the anti-diagonal 3, 5, 7. The order of the lines matters,
// since winBoard looks a line up again by its index.
std::vector<BoardLine> boardLines(int n) {
  std::vector<BoardLine> out;
  if (n < 1) return out;
  for (int r = 0; r < n; ++r) {
    BoardLine l{LineKind::Row, {}};
    for (int c = 0; c < n; ++c) l.cells.push_back(r * n + c + 1);
    out.push_back(std::move(l));
  }
  for (int c = 0; c < n; ++c) {
    BoardLine l{LineKind::Column, {}};
    for (int r = 0; r < n; ++r) l.cells.push_back(r * n + c + 1);
    out.push_back(std::move(l));
  }
  BoardLine main{LineKind::MainDiagonal, {}}, anti{LineKind::AntiDiagonal, {}};
  for (int i = 0; i < n; ++i) {
    main.cells.push_back(i * n + i + 1);
    anti.cells.push_back(i * n + (n - 1 - i) + 1);
  }
  out.push_back(std::move(main));
  out.push_back(std::move(anti));
  return out;
}

// When one tap completes two lines, the earlier one in boardLines order is reported, so a row is
// preferred to a column and a column to a diagonal.
std::optional<size_t> firstFullLine(int n, const std::vector<bool>& matched) {
  const auto lines = boardLines(n);
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool full = std::all_of(lines[i].cells.begin(), lines[i].cells.end(), [&](int cell) {
      // A cell beyond the end of the flags counts as unmatched, so a short vector cannot complete
      // a line or be read out of bounds.
      return size_t(cell - 1) < matched.size() && matched[size_t(cell - 1)];
    });
    if (full) return i;
  }
  return std::nullopt;
}

int drawUnmatchedCell(const std::vector<bool>& matched, eng::Random& random) {
  // Finding an unmatched cell first settles the full and the empty board, which both give 0, and
  // keeps a fallback ready for when the draws run out.
  const auto first = std::find(matched.begin(), matched.end(), false);
  if (first == matched.end()) return 0;
  const int count = int(matched.size());
  // Redrawing over all cells keeps the choice uniform among the unmatched ones. The loop makes one
  // first draw and up to kMaxRedraws more.
  for (int tries = 0; tries <= zarn::kMaxRedraws; ++tries) {
    const int cell = random.range(1, count);
    if (!matched[size_t(cell - 1)]) return cell;
  }
  return int(first - matched.begin()) + 1;
}

eng::Vec2 cellCentre(int n, int r, int c) {
  const auto m = boardMetrics(n);
  // The pitch is 2 less than the side, so neighbouring cards overlap by 2. For n = 3 the middle
  // cell lies at -210 + 208 + 4 = 2 right of the screen's middle and -210 + 208 + 44 = 42 below
  // it.
  const float pitch = m.side - 2;
  return {screenMiddleX - m.k * m.side + float(c) * pitch + 4, screenMiddleY - m.k * m.side + float(r) * pitch + 44};
}

float titleDrop(const std::string& deviceModel) { return deviceModel == "iPad" ? 50.f : 42.f; }

// ---- The scene ---------------------------------------------------------------------------------

BingoScene::BingoScene() : GameScene({"bingo", ExitAt::Did, "images/bg/rays.jpg"}) {
  eng::Engine* e = eng::Engine::currentOrNull();
  table_ = BingoTable::load(core::content::folderIn(e ? e->resourcesDir() : std::string()));
  // The layers are made from back to front: a card has to cover its picture until it is matched,
  // and the banner has to lie over the cards.
  balloonLayer_ = eng::newGroup(&view());
  pictureLayer_ = eng::newGroup(&view());
  cardLayer_ = eng::newGroup(&view());
  bannerLayer_ = eng::newGroup(&view());
  controlLayer_ = eng::newGroup(&view());
}

void BingoScene::onCreate() {
  // Stored per learner. The controls and the board are both built from n_, so it has to be set
  // before either of them.
  n_ = core::fileHandler::getInt(boardSizeKey(core::profile::currentId), kDefaultBoardSize, 3, 5);
}

void BingoScene::onShowDid() { buildControls(); }

void BingoScene::startPlay() {
  nextGame();
  // startRound leaves the balloons alone, so they keep rising while boards change. Each call
  // appends 22 more images to balloons_.
  buildBalloons();
}

namespace {

// A square picture button (the same picture pressed, a little smaller) in the controls' layer.
eng::Ref<eng::ImageButton> squareButton(eng::Group* layer, const std::string& picture, float side, float pressed,
                                        const char* name, std::function<void()> action) {
  eng::ButtonOpts o;
  o.image = o.pressedImage = picture;
  o.w = o.h = side;
  o.pressedW = o.pressedH = pressed;
  o.onRelease = [action = std::move(action)](const eng::TouchEvent&) { action(); };
  auto b = eng::newImageButton(layer, o);
  b->name = name;
  return b;
}

}  // namespace

void BingoScene::buildControls() {
  auto* layer = controlLayer_.get();
  sizeButton_ = squareButton(layer, boardSizePicture(n_), kSizeSide, kSizePressed, "sizeButton", [this] { sizePressed(); });
  sizeButton_->x = screenLeft + kSizeInsetX;
  sizeButton_->y = screenTop + kSizeInsetY;
  sizeButton_->isVisible = false;
  sizeCaption_ = eng::newImage(layer, "images/bingo/changesize.png", kSizeCaptionW, kSizeCaptionH);
  sizeCaption_->x = sizeButton_->x;
  sizeCaption_->y = sizeButton_->y + kSizeSide / 2 + kSizeCaptionH / 2;
  sizeCaption_->name = "sizeCaption";
  sizeCaption_->isVisible = false;

  // Repeats the current word without drawing a new one, and does nothing while no word has been
  // called.
  speaker_ = squareButton(layer, "images/bingo/play.png", kSpeakerSide, kSpeakerPressed, "speakerButton", [this] {
    if (playing()) sayCalledWord();
  });
  speaker_->isVisible = false;

  restart_ = squareButton(layer, "images/bingo/restart.png", kRestartSide, kRestartPressed, "restartButton",
                          [this] { restartPressed(); });
  restartCaption_ = eng::newImage(layer, "images/bingo/playagain.png", kRestartSide, kRestartCaptionH);
  restartCaption_->name = "restartCaption";
  placeRestart();
}

// Hidden (nearly transparent and tiny) and placed midway between the board's right edge and the
// screen's right edge, at mid height.
void BingoScene::placeRestart() {
  const auto m = boardMetrics(n_);
  // For n = 3 the last column's centre is 210 right of the middle, so the board's edge is at 210 +
  // 105 = 315.
  const float boardRight = cellCentre(n_, 0, n_ - 1).x + m.side / 2;
  const eng::Ref<eng::DisplayObject> hidden[] = {restart_, restartCaption_};
  for (const auto& o : hidden) {
    // A growth started by winBoard may still be running and would overwrite the scale set below.
    engine().tweens().cancelAll(o.get());
    o->alpha = kHidden;
    o->xScale = o->yScale = kHidden;
    o->x = (boardRight + screenRight) / 2;
  }
  restart_->y = screenMiddleY;
  restartCaption_->y = screenMiddleY + kRestartSide / 2 + kRestartCaptionGap + kRestartCaptionH / 2;
}

void BingoScene::startRound() {
  if (!sceneActive()) return;
  round.clear();
  cells_.clear();
  // The round's objects are cleared above; this drops the scene's own reference, so banner() is
  // null until the next win.
  banner_.reset();
  firstWordPending_ = true;
  won_ = false;
  restartUsed_ = false;

  // The board takes the first n * n words, so shuffling the whole list both picks the words and
  // places them.
  zarn::shuffle(table_.words, random());
  sizeButton_->isVisible = true;
  sizeCaption_->isVisible = true;
  placeRestart();

  const auto m = boardMetrics(n_);
  const float pictureSide = 0.85f * m.side;
  const size_t count = size_t(n_ * n_);
  // A word list shorter than the board leaves its last cells out, and a line through a left-out
  // cell can then never be full.
  for (size_t i = 0; i < count && i < table_.words.size(); ++i) {
    const auto& w = table_.words[i];
    // On a 4 x 4 board i = 6 gives row 1, column 2, which is cell number 7 in the rules above.
    const auto at = cellCentre(n_, int(i) / n_, int(i) % n_);
    Cell cell;
    cell.word = w.word;
    cell.clip = w.clip;
    cell.x = at.x;
    cell.y = at.y;

    cell.picture = round.add(eng::newImage(pictureLayer_.get(), w.picture, pictureSide, pictureSide));
    cell.picture->x = at.x;
    cell.picture->y = at.y;
    // Kept tiny at first, because the card on top also starts tiny and would not hide it.
    cell.picture->xScale = cell.picture->yScale = kHidden;
    cell.picture->name = "bingoPicture";
    cell.picture->field("word") = w.word;
    // The handler keeps the index, not a reference to the cell: cells_ still grows in this loop,
    // and push_back may move its elements.
    listen(*cell.picture, [this, i](const eng::TouchEvent& e) {
      if (e.phase == eng::Phase::Ended) tapPicture(i);
      return true;
    });

    eng::ButtonOpts card;
    card.image = card.pressedImage = "images/bingo/card.png";
    card.w = card.h = m.side;
    card.pressedW = card.pressedH = m.side - 2;
    card.onRelease = [this, i](const eng::TouchEvent&) { tapCard(i); };
    cell.card = round.add(eng::newImageButton(cardLayer_.get(), card, at.x, at.y));
    cell.card->name = "bingoCard";
    cell.card->field("word") = w.word;
    cell.card->xScale = cell.card->yScale = kHidden;

    // Drawn at half size; a word too long for the card's face gets a smaller font instead.
    float wordSize = 2 * m.textSize;
    // Glyph widths do not scale exactly with the size: a few tries settle it.
    for (int tries = 0; tries < 4; ++tries) {
      auto probe = zarn::makeCustomText(w.word, kGameFont, wordSize, kWordBorder);
      // The probe is measured at full size but the word is shown at half, so the room is doubled:
      // 2 * 0.8 * 174.66 = 279.5 on a 4 x 4 board.
      const float width = probe->width(), room = 2 * kWordFace * m.side;
      probe->removeSelf();
      if (width <= room) break;
      // Scales the size by the overshoot and takes 1% more off. A width of 310 in a room of 279.5
      // turns size 78.72 into about 70.25. After the fourth try the last size is used unmeasured.
      wordSize *= 0.99f * room / width;
    }
    cell.text = round.add(zarn::makeCustomText(w.word, kGameFont, wordSize, kWordBorder));
    cell.text->x = at.x;
    cell.text->y = at.y;
    cell.text->xScale = cell.text->yScale = kHidden;
    cell.text->name = "bingoWord";
    cardLayer_->insert(cell.text);

    eng::Tween grow;
    grow.xScale = grow.yScale = 1;
    grow.delay = kGrowDelayMs;
    grow.time = kGrowMs;
    grow.ease = eng::Ease::OutElastic;
    tweenTo(cell.card, grow);
    // The font was made at twice textSize, so a scale of 0.5 brings the word to its intended size.
    grow.xScale = grow.yScale = 0.5f;
    tweenTo(cell.text, grow);
    cells_.push_back(std::move(cell));
  }
  // The capture raises boardNo_ and keeps this board's number, so a callback left from a board
  // replaced within the second finds a different number.
  after(kPictureMs, [this, board = ++boardNo_] {
    if (board != boardNo_) return;  // a later board shows its own pictures
    for (auto& c : cells_) c.picture->xScale = c.picture->yScale = 1;
  });

  auto title = round.add(zarn::makeCustomText("Find the word", kGameFont, kTitleSize, kTitleBorder, "blue"));
  title->x = screenMiddleX - kTitleLeft;
  title->y = screenTop + titleDrop(engine().device().model());
  title->name = "bingoTitle";
  controlLayer_->insert(title);
  // The title is placed by its centre, so half its width leads to its right edge. The speaker's
  // centre lies 28 + 40 = 68 beyond that.
  speaker_->x = title->x + title->textWidth / 2 + kSpeakerGap + kSpeakerSide / 2;
  speaker_->y = title->y + kSpeakerDrop;
  speaker_->isVisible = true;

  armCall(kFirstCallMs);
}

void BingoScene::armCall(eng::Ms ms) {
  // One pending call at a time: a new one replaces the one still waiting.
  if (nextQuestionTimer_) cancelTimer(*nextQuestionTimer_);
  nextQuestionTimer_ = after(ms, [this] {
    // Forgets the id of the timer that has just fired, so callPending() turns false and no later
    // cancel uses a spent id.
    nextQuestionTimer_.reset();
    callWord();
  });
}

void BingoScene::callWord() {
  if (!sceneActive()) return;
  // The cell is drawn when the timer fires, not when it is armed, so matches made while waiting
  // are taken into account.
  const int cell = drawUnmatchedCell(matchedFlags(), random());
  if (cell == 0) return;
  calledWord_ = cells_[size_t(cell - 1)].word;
  calledClip_ = cells_[size_t(cell - 1)].clip;
  sayCalledWord();
}

void BingoScene::callCell(int cellNumber) {
  if (cellNumber < 1 || size_t(cellNumber) > cells_.size() || cells_[size_t(cellNumber - 1)].matched) return;
  // A random call still waiting would soon replace the word chosen here.
  if (nextQuestionTimer_) cancelTimer(*nextQuestionTimer_);
  nextQuestionTimer_.reset();
  calledWord_ = cells_[size_t(cellNumber - 1)].word;
  calledClip_ = cells_[size_t(cellNumber - 1)].clip;
  sayCalledWord();
}

void BingoScene::sayCalledWord() {
  if (calledWord_.empty()) return;
  // The "find the word" clip goes before the first word spoken on a board. The speaker button
  // comes through here too, so its repeats say the word alone.
  if (firstWordPending_) {
    firstWordPending_ = false;
    say({table_.findClip, calledClip_});
  } else {
    say({calledClip_});
  }
}

std::vector<bool> BingoScene::matchedFlags() const {
  std::vector<bool> out;
  out.reserve(cells_.size());
  for (const auto& c : cells_) out.push_back(c.matched);
  return out;
}

void BingoScene::tapCard(size_t index) {
  if (!playing() || won_ || index >= cells_.size() || cells_[index].matched) return;
  Cell& cell = cells_[index];
  // Judged by the word's text, not by the cell's index. A wrong tap leaves the called word and the
  // board as they are, so the child can try again.
  if (calledWord_.empty() || cell.word != calledWord_) {
    zarn::playTryAgain();
    recordAnswer(false);
    return;
  }
  zarn::stopSFX();
  // Has to be set before testLines, which reads the flags afresh. It also makes further taps on
  // this card do nothing.
  cell.matched = true;
  cell.card->isVisible = false;
  flyWord(cell);
  zarn::playBonusSound();
  after(kShortCongratsMs, [] { zarn::playShortCongrats(); });
  recordAnswer(true);
  zarn::createParticles(&view(), "stars", "", 15, cell.x, cell.y, &scope());
  testLines();
}

void BingoScene::flyWord(const Cell& cell) {
  auto text = cell.text;
  // A card tapped during its first second still has a growing word, and that tween would fight the
  // flight.
  engine().tweens().cancelAll(text.get());
  text->toFront();
  eng::Tween out;
  out.x = screenMiddleX;
  out.y = screenMiddleY;
  // Adds 1 to the current scale: a fully grown word goes from 0.5 to 1.5, one tapped earlier ends
  // up smaller.
  out.xScale = out.yScale = text->xScale + 1;
  out.time = kFlyMs;
  // Copied, because cell refers into cells_, which a new board may clear before the flight
  // completes.
  const float homeX = cell.x, homeY = cell.y;
  out.onComplete = [this, homeX, homeY](eng::DisplayObject& o) {
    eng::Tween back;
    back.x = homeX;
    back.y = homeY;
    back.xScale = back.yScale = kHidden;
    back.delay = kFlyWaitMs;
    back.time = kFlyMs;
    back.onComplete = [](eng::DisplayObject& d) { d.isVisible = false; };
    tweenTo(o.shared_from_this(), back);
  };
  tweenTo(text, out);
}

void BingoScene::testLines() {
  // A won board arms no further call; the round then waits for the restart or size button.
  if (const auto line = firstFullLine(n_, matchedFlags())) {
    winBoard(*line);
    return;
  }
  armCall(kNextCallMs);
}

void BingoScene::winBoard(size_t lineIndex) {
  // From here on tapCard ignores the cards and restartPressed accepts its one press.
  won_ = true;
  award(kBingoPoints);

  // A copy is needed: boardLines returns a temporary, and a reference to one of its elements would
  // dangle after this statement.
  const auto line = boardLines(n_)[lineIndex];
  const Cell& first = cells_[size_t(line.cells.front() - 1)];
  const Cell& last = cells_[size_t(line.cells.back() - 1)];
  const bool column = line.kind == LineKind::Column;
  banner_ = column ? eng::newImage(bannerLayer_.get(), "images/bingo/bingo_vert.png", 120, 480)
                   : eng::newImage(bannerLayer_.get(), "images/bingo/bingo.png", 480, 120);
  round.add(banner_);
  banner_->name = "bingoBanner";
  // The midpoint of the end cells is the line's centre for even sizes too, where no cell lies in
  // the middle of the line.
  banner_->x = (first.x + last.x) / 2;
  banner_->y = (first.y + last.y) / 2;
  // A column has its own upright picture, so only the diagonals are turned: 45 degrees for the one
  // falling to the right, -45 for the one rising to the right.
  if (line.kind == LineKind::MainDiagonal) banner_->rotation = 45;
  if (line.kind == LineKind::AntiDiagonal) banner_->rotation = -45;

  eng::Tween grow;
  grow.xScale = grow.yScale = 1;
  grow.delay = kBannerDelayMs;
  grow.time = kBannerMs;
  grow.ease = eng::Ease::OutBounce;
  const eng::Ref<eng::DisplayObject> growing[] = {banner_, restart_, restartCaption_};
  for (const auto& o : growing) {
    o->xScale = o->yScale = kHidden;
    tweenTo(o, grow);
  }
  // The tween changes the scale alone, so the transparency set by placeRestart has to be undone
  // here.
  restart_->alpha = restartCaption_->alpha = 1;
  restart_->toFront();
  restartCaption_->toFront();

  after(kBingoVoiceMs, [this] {
    const auto& clips = table_.bingoClips;
    // The draw runs from 1 to the number of clips, and minus one makes it an index: four clips
    // give 0 to 3. An empty list is skipped, as it has nothing to draw from.
    if (!clips.empty()) say({clips[size_t(random().range(1, int(clips.size())) - 1)]});
  });
  after(kOwlMs, [this] { zarn::doOwlEffects(&view(), &scope()); });
}

void BingoScene::restartPressed() {
  // Hidden, it is only shrunk and faded: it takes no press before the win, and one press per win.
  if (!playing() || !won_ || restartUsed_) return;
  // Blocks a second press until startRound clears the flag for the new board.
  restartUsed_ = true;
  playEffect("pop");
  nextGame();
}

void BingoScene::sizePressed() {
  if (!playing()) return;
  // The waiting call belongs to the board being replaced; armCall sets a new one when the next
  // board is laid out.
  if (nextQuestionTimer_) cancelTimer(*nextQuestionTimer_);
  nextQuestionTimer_.reset();
  n_ = nextBoardSize(n_);
  core::fileHandler::setValue(boardSizeKey(core::profile::currentId), n_, core::Flush::Soon);
  sizeButton_->defaultImage().setPath(boardSizePicture(n_));
  sizeButton_->pressedImage().setPath(boardSizePicture(n_));
  playEffect("pop");
  nextGame(true);
}

void BingoScene::tapPicture(size_t index) {
  // Pictures answer once their card is gone: the tap repeats the word and is not recorded as an
  // answer.
  if (!playing() || index >= cells_.size() || !cells_[index].matched) return;
  zarn::shake(cells_[index].picture, false, &scope());
  say({cells_[index].clip});
}

void BingoScene::presetMatches(const std::vector<int>& cellNumbers) {
  for (int n : cellNumbers) {
    if (n < 1 || size_t(n) > cells_.size()) continue;
    Cell& c = cells_[size_t(n - 1)];
    c.matched = true;
    c.card->isVisible = false;
    c.text->isVisible = false;
    // The step that shows all pictures may not have run yet, so these are brought to full size at
    // once.
    c.picture->xScale = c.picture->yScale = 1;
  }
}

// ---- Balloons ----------------------------------------------------------------------------------

void BingoScene::buildBalloons() {
  auto& r = random();
  for (int k = 0; k < kBalloonPairs; ++k) {
    for (int side = 0; side < 2; ++side) {
      const std::string color = kBalloonColors[r.range(1, int(std::size(kBalloonColors))) - 1];
      Balloon b{eng::newImage(balloonLayer_.get(), "images/balloon/balloon_" + color + ".png", kBalloonW, kBalloonH),
                "balloon_" + color};
      const float reach = float(r.range(0, int(kBalloonReach)));
      b.image->x = side == 0 ? screenLeft + reach : screenRight - reach;
      // Half the height below the edge puts the whole balloon off screen, where later pairs wait
      // for their turn.
      b.image->y = screenBottom + kBalloonH / 2;
      b.image->name = "balloon";
      b.image->field("color") = b.color;
      // Taken before the push_back below, so it is the position this balloon will have. The
      // callbacks keep the index because the vector may move its elements as it grows.
      const size_t index = balloons_.size();
      listen(*b.image, [this, index](const eng::TouchEvent& e) {
        if (e.phase == eng::Phase::Ended) popBalloon(index);
        return true;
      });
      zarn::rock(b.image, 10, double(r.range(1300, 1800)), &scope());
      balloons_.push_back(std::move(b));
      if (k == 0)
        riseBalloon(index);
      else
        after(eng::Ms(k) * 1000, [this, index] { riseBalloon(index); });
    }
  }
}

void BingoScene::riseBalloon(size_t index) {
  if (!sceneActive() || index >= balloons_.size()) return;
  auto& img = balloons_[index].image;
  img->y = screenBottom + kBalloonH / 2;
  // Brings back a popped balloon: it went on rising unseen and becomes visible again at the start
  // of its next rise.
  img->isVisible = true;
  eng::Tween rise;
  rise.y = screenTop - kBalloonH / 2;
  rise.time = kBalloonRiseMs;
  // Each finished rise starts the next one, which repeats until riseBalloon finds the scene
  // inactive.
  rise.onComplete = [this, index](eng::DisplayObject&) { riseBalloon(index); };
  tweenTo(img, rise);
}

void BingoScene::popBalloon(size_t index) {
  if (!playing() || index >= balloons_.size()) return;
  auto& b = balloons_[index];
  if (!b.image->isVisible) return;
  // Only hidden: the rise must go on, since its completion is what returns the balloon. The check
  // above stops a second pop in the meantime.
  b.image->isVisible = false;
  zarn::createParticles(&view(), "dots", b.color, 8, b.image->x, b.image->y, &scope());
  zarn::createSplatter(&view(), b.color, b.image->x, b.image->y, &scope());
  playEffect("pop");
}

// ---- Probe -------------------------------------------------------------------------------------

std::vector<ProbeItem> BingoScene::probe() const {
  std::vector<ProbeItem> out;
  for (size_t i = 0; i < cells_.size(); ++i) {
    const auto& c = cells_[i];
    if (!c.matched)
      out.push_back({"card", c.card, double(i + 1), !won_ && !calledWord_.empty() && c.word == calledWord_});
    else
      out.push_back({"picture", c.picture, double(i + 1), true});
  }
  if (sizeButton_ && sizeButton_->isVisible) out.push_back({"size", sizeButton_, double(n_), true});
  if (speaker_ && speaker_->isVisible) out.push_back({"speaker", speaker_, 0, !calledWord_.empty()});
  if (won_ && !restartUsed_) out.push_back({"restart", restart_, 0, true});
  for (const auto& b : balloons_)
    if (b.image->isVisible) out.push_back({"balloon", b.image, 0, true});
  return out;
}

}  // namespace pellux::games
