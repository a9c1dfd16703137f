/*
 * Runs a listening game in which a spoken word has to be matched to one of five floating balloons.
 * startRound fills every column through launch, then draws the target from the words on the board
 * and speaks it. A right tap locks the round, empties its column and counts the find; a timer then
 * refills the column, draws the next target and unlocks, until the last find leads to endRound.
 * Balloons move by legs that restart each other, so each launch gets a serial number and each
 * round a round number, and late callbacks compare these before they touch the shared columns.
 */
#include "games/language/sight.h"

#include <algorithm>
#include <iterator>

#include "core/content.h"
#include "core/hooks.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "engine/anim/tweens.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "kit/effects.h"
#include "kit/particles.h"
#include "kit/utilities.h"
#include "kit/voices.h"

namespace pellux::games {
namespace {

constexpr const char* kBalloonColors[] = {"blue", "green", "orange", "pink", "purple", "red", "yellow"};
constexpr const char* kSpeakerPicture = "images/speak.png";
constexpr float kSpeakerSide = 90, kSpeakerPressed = 88, kSpeakerInset = 75;
constexpr float kWordSize = 64, kWordBorder = -1;
constexpr float kStreakSize = 44, kStreakBorder = -1, kStreakDrop = 50;
constexpr float kCaptionSize = 122, kCaptionShadow = 4, kCaptionAbove = 200;
constexpr eng::Ms kCaptionMs = 600;
constexpr int kRightDots = 15, kBurstDots = 8;
constexpr float kRockAngle = 5;
constexpr double kRockMs = 1000;

// Enough words for a board and the word just found when the content file cannot be read.
constexpr const char* kBuiltInWords[] = {"a", "and", "the", "see", "go", "up", "we", "my", "can", "is"};

}  // namespace

// ---- The table ---------------------------------------------------------------------------------

SightTable SightTable::builtIn() {
  SightTable t;
  for (const char* w : kBuiltInWords) t.words.push_back({w, std::string("sight/") + w});
  return t;
}

// An exception while reading the words or looking up the intro clip drops the partly filled table,
// so the result is either all from the file or all built in.
SightTable SightTable::load(const std::string& contentFolder) {
  SightTable t;
  try {
    const auto s = core::content::loadSight(contentFolder);
    for (const auto& w : s.words) t.words.push_back({w.word, w.clip.name()});
    t.intro = s.clips.at("tapontheword").name();
  } catch (const std::exception& e) {
    core::logWarning(std::string("sight: built-in words, ") + e.what());
    return builtIn();
  }
  return t;
}

// ---- Rules -------------------------------------------------------------------------------------

float sightColumnX(int c) { return screenMiddleX - 720 + 240 * float(c); }

size_t drawSightWord(const std::vector<SightTable::Word>& words, const std::vector<std::string>& taken,
                     eng::Random& random) {
  // An empty list leaves nothing to draw from, so it is answered before the draw; the 0 is then
  // not a usable index.
  if (words.empty()) return 0;
  const auto isTaken = [&](size_t i) { return std::find(taken.begin(), taken.end(), words[i].word) != taken.end(); };
  for (int tries = 0; tries <= zarn::kMaxRedraws; ++tries) {
    const size_t i = size_t(random.range(1, int(words.size())) - 1);
    if (!isTaken(i)) return i;
  }
  // Random draws may keep hitting taken words when few are free. This scan ends the search for
  // certain and finds a free word if one exists.
  for (size_t i = 0; i < words.size(); ++i)
    if (!isTaken(i)) return i;
  return 0;
}

// ---- The scene ---------------------------------------------------------------------------------

SightScene::SightScene() : GameScene({"sight", ExitAt::Did, ""}) {
  eng::Engine* e = eng::Engine::currentOrNull();
  table_ = SightTable::load(core::content::folderIn(e ? e->resourcesDir() : std::string()));
}

SightScene::SightScene(SightTable table) : GameScene({"sight", ExitAt::Did, ""}), table_(std::move(table)) {
  // Five different words on the board and one just found need six at least.
  if (table_.words.size() < size_t(kSightColumns + 1)) table_ = SightTable::builtIn();
}

void SightScene::onShowWill() {
  if (speaker_) return;  // laid once per visit
  // The balloon layer goes in before the streak and the speaker, so balloons float behind both.
  balloonLayer_ = eng::newGroup(&view());
  balloons_.assign(kSightColumns, {});
  // Launch serials start at 1, so 0 matches no balloon.
  serials_.assign(kSightColumns, 0);

  streak_ = std::make_unique<StreakText>(&view(), screenMiddleX, screenTop + kStreakDrop, kStreakSize, kStreakBorder);

  eng::ButtonOpts sp;
  sp.image = sp.pressedImage = kSpeakerPicture;
  sp.w = sp.h = kSpeakerSide;
  sp.pressedW = sp.pressedH = kSpeakerPressed;
  // No lock: the target can be heard again at any time, also after the round's last find.
  sp.onRelease = [this](const eng::TouchEvent&) { sayTarget(); };
  speaker_ = eng::newImageButton(&view(), sp, screenLeft + kSpeakerInset, screenTop + kSpeakerInset);
  speaker_->name = "speaker";
}

void SightScene::clearBalloons() {
  for (auto& b : balloons_) {
    if (b.image) b.image->removeSelf();
    if (b.text) b.text->removeSelf();
    b = {};
  }
}

void SightScene::startRound() {
  if (!sceneActive()) return;
  // Timers set in an earlier round hold the old number and do nothing when they fire.
  ++roundNo_;
  if (caption_) caption_->removeSelf();
  caption_.reset();
  // Must come before the launches, because launch keeps away from the words of balloons that are
  // still in their columns.
  clearBalloons();
  found_ = 0;
  for (int c = 1; c <= kSightColumns; ++c) launch(c);
  streak_->object()->toFront();
  speaker_->toFront();
  // drawTarget picks a column without checking that it is filled, so all five launches must be
  // done by now.
  drawTarget();
  sayTarget();
}

// Fills one column. At a refill the other four words and the word just found are taken, five in
// all, which is why the table needs a sixth.
void SightScene::launch(int column) {
  std::vector<std::string> taken{lastFound_};
  for (const auto& b : balloons_)
    if (b.image) taken.push_back(b.word);
  const auto& w = table_.words[drawSightWord(table_.words, taken, random())];
  const std::string color = kBalloonColors[random().range(1, int(std::size(kBalloonColors))) - 1];

  Balloon b;
  b.word = w.word;
  b.clip = w.clip;
  b.color = "balloon_" + color;
  // Starts half a balloon height, about 144, under the bottom edge. Columns are 240 apart: column
  // 1 stands 480 left of the middle, column 3 on it and column 5 480 right of it.
  const float x = sightColumnX(column), y = screenBottom + kSightBalloonH / 2;
  b.image = eng::newImage(balloonLayer_.get(), "images/balloon/balloon_" + color + ".png", kSightBalloonW,
                          kSightBalloonH);
  b.image->x = x;
  b.image->y = y;
  b.image->name = "balloon";
  b.image->field("word") = w.word;
  // The word has no listener of its own: a touch on it reaches the balloon below.
  b.text = zarn::makeCustomText(w.word, kGameFont, kWordSize, kWordBorder);
  b.text->x = x;
  b.text->y = y - kSightWordRaise;
  b.text->name = "balloonWord";
  balloonLayer_->insert(b.text);

  // The touch listener and the float legs keep this number, which is not used again, so they can
  // tell their own balloon from a later one in the same column.
  const uint64_t serial = ++nextSerial_;
  serials_[size_t(column - 1)] = serial;
  listen(*b.image, [this, column, serial](const eng::TouchEvent& e) {
    if (e.phase == eng::Phase::Ended) tapBalloon(column, serial);
    return true;
  });
  zarn::rock(b.image, kRockAngle, kRockMs, &scope());
  // The balloon has to be in its column before floatLeg runs, since floatLeg finds it there by
  // column and serial.
  balloons_[size_t(column - 1)] = std::move(b);

  // The first leg rises from below the screen to either end of the float, by an even draw.
  const bool up = random().range(1, 2) == 1;
  // The upper end lies 320 farther from the start than the lower one, so a first leg to it gets
  // 7000 ms instead of 5000.
  floatLeg(column, serial, up, up ? kSightRiseMs : kSightLegMs);
}

// One leg to an end of the float, then to the other, for as long as the balloon lives.
void SightScene::floatLeg(int column, uint64_t serial, bool up, eng::Ms ms) {
  if (serials_[size_t(column - 1)] != serial) return;
  auto& b = balloons_[size_t(column - 1)];
  // A popped column keeps its serial until the refill, so the serial alone does not show that the
  // balloon is gone.
  if (!b.image) return;
  eng::Tween leg;
  leg.y = up ? screenMiddleY - kSightFloat : screenMiddleY + kSightFloat;
  leg.time = ms;
  leg.onComplete = [this, column, serial, up](eng::DisplayObject&) { floatLeg(column, serial, !up, kSightLegMs); };
  tweenTo(b.image, leg);
  // The word flies the same leg 20 higher. Its completion is cleared because the balloon's own
  // tween starts the next leg; with both set, each leg would start two more.
  eng::Tween word = leg;
  word.y = *leg.y - kSightWordRaise;
  word.onComplete = nullptr;
  tweenTo(b.text, word);
}

// Word and clip are copied, so the target outlives the balloon it came from.
void SightScene::drawTarget() {
  const auto& b = balloons_[size_t(random().range(1, kSightColumns) - 1)];
  target_ = b.word;
  targetClip_ = b.clip;
}

void SightScene::sayTarget() {
  if (target_.empty() || !playing()) return;
  // The intro is spoken once per scene, before the first target. The flag falls only when
  // something is really said, so a call while not playing does not use up the intro.
  if (firstTargetPending_) {
    firstTargetPending_ = false;
    say({table_.intro, targetClip_});
  } else {
    say({targetClip_});
  }
}

void SightScene::tapBalloon(int column, uint64_t serial) {
  if (!playing() || roundLocked || serials_[size_t(column - 1)] != serial) return;
  Balloon& b = balloons_[size_t(column - 1)];
  if (!b.image || b.burst) return;
  // A wrong tap costs the streak but changes neither board nor target and sets no lock, so the
  // child can try again at once.
  if (b.word != target_) {
    streak_->reset();
    playEffect("spring");
    recordAnswer(false);
    zarn::playTryAgain();
    return;
  }

  // Locks out further taps until the refill has brought a new target; otherwise a quick second tap
  // would be judged against the word already found.
  roundLocked = true;
  popAt(&view(), &scope(), b.color, b.image->x, b.image->y, kRightDots, true);
  b.image->removeSelf();
  b.text->removeSelf();
  b = {};
  lastFound_ = target_;
  recordAnswer(true);
  streak_->inc();
  zarn::playShortCongrats();
  ++found_;

  // The tenth find gets no refill, so four balloons are left to burst.
  if (found_ >= kSightWordsPerRound) {
    endRound();
    return;
  }
  after(kSightRefillMs, [this, column, round = roundNo_] {
    if (round != roundNo_) return;
    launch(column);
    drawTarget();
    sayTarget();
    roundLocked = false;
  });
}

// Both timers count from the last find: the caption and the bursts come at 1200 ms, the next round
// at 4200 ms, which leaves 3000 ms to watch them.
void SightScene::endRound() {
  // The round stays locked until the next one is built.
  after(kSightBurstMs, [this, round = roundNo_] {
    if (round != roundNo_) return;
    caption_ = slideText(&view(), &scope(), zarn::playCongrats(), kCaptionSize, kCaptionShadow, screenMiddleX,
                         screenTop - kCaptionAbove, screenMiddleY, kCaptionMs);
    caption_->name = "caption";
    playEffect(random().range(1, 2) == 1 ? "squish_quiet1" : "squish_quiet2");
    for (auto& b : balloons_) {
      if (!b.image) continue;
      // Burst balloons are only hidden here; clearBalloons removes them when the next round
      // starts.
      b.burst = true;
      zarn::createParticles(&view(), "dots", b.color, kBurstDots, b.image->x, b.image->y, &scope());
      zarn::createSplatter(&view(), b.color, b.image->x, b.image->y, &scope());
      b.image->isVisible = false;
      b.text->isVisible = false;
    }
  });
  after(kSightNextMs, [this] { nextGame(); });
}

// Lists the balloons by column number from 1, with the last value true for the one carrying the
// target. While the round is locked no balloon is listed, as a tap would do nothing.
std::vector<ProbeItem> SightScene::probe() const {
  std::vector<ProbeItem> out;
  for (size_t i = 0; i < balloons_.size(); ++i) {
    const auto& b = balloons_[i];
    if (b.image && !b.burst && !roundLocked) out.push_back({"balloon", b.image, double(i + 1), b.word == target_});
  }
  if (speaker_) out.push_back({"speaker", speaker_, 0, !target_.empty()});
  return out;
}

}  // namespace pellux::games
