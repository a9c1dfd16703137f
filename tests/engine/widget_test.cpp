// Widgets driven through the headless engine: buttons, scroll views, progress rings, sprites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/canvas.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/display/text.h"
#include "engine/input/input.h"
#include "engine/testing/harness.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/progress_ring.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"

namespace eng {
namespace {

using testing::Harness;

// Runs widgets inside a headless engine: touches and frames go in through Harness, and the tests
// read widget state, callback records or recorded drawing. ButtonProbe counts releases and notes
// phases through callbacks that hold its address, so a probe must stay in place while its buttons
// are in use. ScrollFixture builds one horizontal view with a button inside, which the drag, fling
// and scrollTo tests share. RecordingCanvas takes the place of a real canvas and keeps the bounds
// and clip depth of what is drawn. The harness is created before any widget.
struct ButtonProbe {
  int releases = 0;
  std::string phases;
  ButtonOpts opts(float w = 100, float h = 100) {
    ButtonOpts o;
    o.image = "images/button.png";
    o.w = w;
    o.h = h;
    o.pressedW = w - 4;
    o.pressedH = h - 4;
    o.onRelease = [this](const TouchEvent&) { ++releases; };
    o.onPhase = [this](const TouchEvent& e) {
      // Keeps the first letter of each phase name, so a whole touch reads as a short string such
      // as bmme for Began, Moved, Moved, Ended.
      phases += std::string(phaseName(e.phase)).substr(0, 1);
      return false;
    };
    return o;
  }
};

// ---- image button ---------------------------------------------------------------------

struct Step {
  Phase phase;
  float x, y;
};
struct ButtonRow {
  const char* name;
  std::vector<Step> steps;
  int releases;
};

class ButtonRelease : public ::testing::TestWithParam<ButtonRow> {};

TEST_P(ButtonRelease, FiresOnlyForEndedInside) {
  Harness h;
  ButtonProbe p;
  auto b = newImageButton(nullptr, p.opts(), 300, 300);  // covers 250..350
  for (auto& s : GetParam().steps) {
    h.touch(1, s.phase, s.x, s.y);
    h.frames(1);
  }
  EXPECT_EQ(p.releases, GetParam().releases);
  EXPECT_FALSE(b->pressed());
  EXPECT_EQ(h.engine().input().focusOf(1), nullptr);
}

// The button spans 250 to 350, so x 400 is off it and 340 is on it again: leaving does not end the
// touch, and the place of the lift decides. A touch that began at 100, 100 never belonged to the
// button, so lifting over it counts for nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, ButtonRelease,
    ::testing::Values(
        ButtonRow{"tap", {{Phase::Began, 300, 300}, {Phase::Ended, 300, 300}}, 1},
        ButtonRow{"slideOffAndLift", {{Phase::Began, 300, 300}, {Phase::Moved, 400, 300}, {Phase::Ended, 400, 300}}, 0},
        ButtonRow{"slideOffAndBack",
                  {{Phase::Began, 300, 300}, {Phase::Moved, 400, 300}, {Phase::Moved, 340, 300}, {Phase::Ended, 340, 300}},
                  1},
        ButtonRow{"endedWithoutBegan", {{Phase::Began, 100, 100}, {Phase::Moved, 300, 300}, {Phase::Ended, 300, 300}}, 0},
        ButtonRow{"cancelled", {{Phase::Began, 300, 300}, {Phase::Cancelled, 300, 300}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageButton, PressedLookFollowsTheFingerAndPhasesAreSeen) {
  Harness h;
  ButtonProbe p;
  auto b = newImageButton(nullptr, p.opts(), 300, 300);
  h.touch(1, Phase::Began, 300, 300);
  h.frames(1);
  EXPECT_TRUE(b->pressed());
  EXPECT_TRUE(b->pressedImage().isVisible);
  EXPECT_FALSE(b->defaultImage().isVisible);
  EXPECT_EQ(h.engine().input().focusOf(1), b.get());
  h.touch(1, Phase::Moved, 500, 300);  // focus keeps the touch ours outside
  h.frames(1);
  EXPECT_FALSE(b->pressed());
  EXPECT_TRUE(b->defaultImage().isVisible);
  h.touch(1, Phase::Moved, 310, 300);
  h.frames(1);
  EXPECT_TRUE(b->pressed());
  h.touch(1, Phase::Ended, 310, 300);
  h.frames(1);
  EXPECT_EQ(p.phases, "bmme");
  EXPECT_EQ(p.releases, 1);
}

TEST(ImageButton, LabelAndEmboss) {
  Harness h;
  ButtonProbe p;
  ButtonOpts o = p.opts();
  o.label = "Save";
  o.emboss = true;
  auto b = newImageButton(nullptr, o, 300, 300);
  ASSERT_NE(b->labelText(), nullptr);
  EXPECT_EQ(b->labelText()->text(), "Save");
  auto* labels = b->labelText()->parent();
  ASSERT_NE(labels, nullptr);
  EXPECT_EQ(labels->numChildren(), 3);  // highlight, shadow, face last
  EXPECT_EQ(labels->child(2).get(), b->labelText());
  b->setLabel("On");
  // All three copies must change together, or the old word would show behind the new one. The cast
  // relies on each child being a Text.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(std::static_pointer_cast<Text>(labels->child(i))->text(), "On");
  // The label does not widen the button's touch area.
  EXPECT_EQ(b->width(), 100);
}

TEST(ImageButton, RemovedWhileHeldFiresNothing) {
  Harness h;
  ButtonProbe p;
  auto b = newImageButton(nullptr, p.opts(), 300, 300);
  h.touch(1, Phase::Began, 300, 300);
  h.frames(1);
  // The test still holds a reference, so the button object is alive when the finger lifts; leaving
  // the tree is enough to silence it.
  b->removeSelf();
  h.touch(1, Phase::Ended, 300, 300);
  h.frames(1);
  EXPECT_EQ(p.releases, 0);
}

// ---- scroll view ------------------------------------------------------------------------

class ScrollFixture : public ::testing::Test {
 protected:
  // A 400 x 300 view at the origin that scrolls sideways only. The button spans 50 to 150 in x and
  // 100 to 200 in y, which decides whether a touch starts on it (x 100) or on the view itself (x
  // 200 or 350).
  void SetUp() override {
    ScrollOpts o;
    o.left = 0;
    o.top = 0;
    o.width = 400;
    o.height = 300;
    o.vertical = false;
    view = newScrollView(nullptr, o);
    marker = std::make_shared<Text>(TextOpts{.text = "", .size = 20});
    marker->x = 1200;  // an empty text extends the content to 1200
    marker->y = 150;
    view->insert(marker);
    button = std::make_shared<ImageButton>(probe.opts());
    button->x = 100;
    button->y = 150;
    view->insert(button);
  }
  Harness h;
  ButtonProbe probe;
  Ref<ScrollView> view;
  Ref<Text> marker;
  Ref<ImageButton> button;
};

TEST_F(ScrollFixture, ExtentGrowsToTheContentIncludingEmptyTexts) {
  // The content reaches x 1200 and the view shows 400 of it, which leaves 800 to scroll.
  EXPECT_FLOAT_EQ(view->maxScrollX(), 800);
  EXPECT_FLOAT_EQ(view->maxScrollY(), 0);
}

TEST_F(ScrollFixture, ADragScrollsAndTheButtonIsCancelledNotReleased) {
  // Six moves of 10 units. The first still belongs to the button; once the view takes over, the
  // button gets Cancelled instead of Ended. Up to 20 of the 60 units may go by before that, so at
  // least 40 must show as scrolling.
  h.drag(1, {100, 150}, {40, 150}, 6);
  EXPECT_EQ(probe.releases, 0);
  EXPECT_NE(probe.phases.find('c'), std::string::npos) << probe.phases;
  EXPECT_EQ(probe.phases.find('e'), std::string::npos) << probe.phases;
  EXPECT_FALSE(button->pressed());
  EXPECT_GE(view->scrollX(), 40);  // follows the finger from the hand-off on, then glides
  h.frames(200);
  EXPECT_FALSE(view->moving());
  EXPECT_GT(view->scrollX(), 40);
  EXPECT_LE(view->scrollX(), view->maxScrollX());
  EXPECT_EQ(h.engine().input().focusOf(1), nullptr);
}

TEST_F(ScrollFixture, ATapBelowTheThresholdReachesTheButton) {
  h.touch(1, Phase::Began, 100, 150);
  h.frames(1);
  // 8 units across and 2 down stay below the drag threshold, and 108, 152 is still on the button.
  h.touch(1, Phase::Moved, 108, 152);
  h.frames(1);
  h.touch(1, Phase::Ended, 108, 152);
  h.frames(1);
  EXPECT_EQ(probe.releases, 1);
  EXPECT_EQ(view->scrollX(), 0);
}

TEST_F(ScrollFixture, ContentOutsideTheRectangleIsNotHit) {
  auto far = std::make_shared<ImageButton>(probe.opts());
  far->x = 500;  // content x 500 lies right of the 400-wide view
  far->y = 150;
  view->insert(far);
  h.frames(1);
  EXPECT_NE(h.topmostAt(500, 150), far.get());
  // Both buttons share one probe, so a release of either would be counted here.
  h.tap(500, 150);
  EXPECT_EQ(probe.releases, 0);
  // A time of 0 moves the view at once, with no frame in between: far goes from 500 to 200 and
  // button from 100 to -200.
  view->scrollTo(300, std::nullopt, 0);
  EXPECT_EQ(h.topmostAt(200, 150), far.get());
  EXPECT_NE(h.topmostAt(100, 150), button.get());  // scrolled out to the left
}

TEST_F(ScrollFixture, PastTheEdgeItGivesThenSpringsBack) {
  h.touch(1, Phase::Began, 200, 150);  // on the view itself
  h.frames(1);
  h.touch(1, Phase::Moved, 300, 150);
  h.frames(1);
  // The finger pulls 100 units to the right from scroll 0, so the content gives past its left edge
  // and scrollX turns negative.
  EXPECT_LT(view->scrollX(), 0);
  EXPECT_GE(view->scrollX(), -100);  // at most a quarter of the width
  h.frames(10);                      // the finger rests: no glide
  h.touch(1, Phase::Ended, 300, 150);
  h.frames(30);
  EXPECT_FLOAT_EQ(view->scrollX(), 0);
  EXPECT_FALSE(view->moving());
}

TEST_F(ScrollFixture, AFlingGlidesWithFrictionAndStopsInsideTheExtent) {
  h.drag(1, {350, 150}, {50, 150}, 3);  // 100 units a frame
  float atRelease = view->scrollX();
  h.frames(1);
  float next = view->scrollX();
  EXPECT_GT(next, atRelease);
  h.frames(1);
  // The second frame's step must not exceed the first one's; the small tolerance absorbs float
  // rounding.
  EXPECT_LT(view->scrollX() - next, next - atRelease + 1e-3f);  // slowing down
  h.frames(300);
  EXPECT_FALSE(view->moving());
  EXPECT_GE(view->scrollX(), 0);
  EXPECT_LE(view->scrollX(), view->maxScrollX());
}

struct ScrollToRow {
  const char* name;
  float to;
  float expected;
};

// ScrollFixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class ScrollTo : public ScrollFixture, public ::testing::WithParamInterface<ScrollToRow> {};

TEST_P(ScrollTo, ArrivesClampedAfterItsTime) {
  view->scrollTo(GetParam().to, std::nullopt, 800);
  h.frames(12);
  EXPECT_TRUE(view->moving());
  h.frames(12);  // 800 ms
  EXPECT_NEAR(view->scrollX(), GetParam().expected, 1e-3);
  // Checks where the content lands as well as the number: the button sits at content x 100, so
  // with scroll 300 its centre is at -200.
  EXPECT_NEAR(button->toContent({0, 0}).x, 100 - GetParam().expected, 1e-3);
}

// The range is 0 to 800. Unlike a finger's pull, scrollTo does not come to rest past an edge: 5000
// stops at 800 and -50 at 0.
INSTANTIATE_TEST_SUITE_P(Rows, ScrollTo,
                         ::testing::Values(ScrollToRow{"inside", 300, 300}, ScrollToRow{"pastTheEnd", 5000, 800},
                                           ScrollToRow{"beforeTheStart", -50, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollFixture, AListenerMayHandItsTouchToTheView) {
  // A tile with its own listener asks the view to take the touch once it has moved far enough.
  auto tile = std::make_shared<Group>();
  auto face = std::make_shared<ImageButton>(ButtonOpts{.image = "t.png", .w = 80, .h = 80});
  // Without its listeners the button only gives the tile something to hit, and the touch is left
  // to the tile's own listener.
  face->removeAllListeners();
  tile->insert(face);
  tile->x = 250;
  tile->y = 150;
  view->insert(tile);
  std::string seen;
  tile->onTouch([&](const TouchEvent& e) {
    seen += std::string(phaseName(e.phase)).substr(0, 1);
    // With the focus set, the tile gets the later phases until claim() passes the touch on, which
    // it sees as Cancelled.
    if (e.phase == Phase::Began) h.engine().input().setFocus(tile.get(), e.id);
    if (e.phase == Phase::Moved && std::abs(e.x - e.xStart) > 9) view->claim(e);
    return true;
  });
  h.drag(1, {250, 150}, {150, 150}, 5);
  EXPECT_EQ(seen, "bmc");  // 20 units on the first move: handed over at once
  EXPECT_GE(view->scrollX(), 80 - 1e-3);  // 80 by the finger, then a glide
}

// ---- progress ring ----------------------------------------------------------------------

TEST(ProgressRing, GoToAnimatesOnTheFrameClock) {
  Harness h;
  auto ring = newProgressRing(nullptr, 600, 400, 120, 1, {1, 0, 0, 0.25f}, {1, 0, 0, 1});
  EXPECT_FLOAT_EQ(ring->bandWidth(), 24);
  EXPECT_EQ(ring->value(), 0);
  ring->goTo(0.5f, 1200);
  // 18 frames are 600 of 1200 ms, so the ring is half of the way to 0.5. The ten frames run after
  // the end must not carry it further.
  h.frames(18);
  EXPECT_NEAR(ring->value(), 0.25f, 1e-4);
  h.frames(18);
  EXPECT_NEAR(ring->value(), 0.5f, 1e-4);
  h.frames(10);
  EXPECT_NEAR(ring->value(), 0.5f, 1e-4);
  // Values above 1 are clamped to a full ring, for the target as well as the shown value, and a
  // time of 0 applies them at once.
  ring->goTo(1.7f, 0);
  EXPECT_EQ(ring->value(), 1);
  EXPECT_EQ(ring->target(), 1);
}

// ---- sprites ----------------------------------------------------------------------------

struct SpriteRow {
  const char* name;
  int loops;
  int startAt;  // setFrame before play (0: none)
  int frames;   // engine frames after play()
  int expected;
};

class SpriteFrames : public ::testing::TestWithParam<SpriteRow> {};

TEST_P(SpriteFrames, FrameAfterSomeFrames) {
  Harness h;
  // 13 frames of 64 x 48 in rows of 5; one loop is 1300 ms, so each frame shows 100 ms (3 frames).
  auto sheet = SpriteSheet::grid("sprites/butterfly/sprites.png", 64, 48, 13, 5);
  auto s = newSprite(nullptr, sheet, {{"do", 1, 13, 1300, GetParam().loops}});
  s->setSequence("do");
  if (GetParam().startAt) s->setFrame(GetParam().startAt);
  s->play();
  h.frames(GetParam().frames);
  EXPECT_EQ(s->frame(), GetParam().expected);
}

// A loop count of 0 repeats without end. In aSecond, 30 engine frames are 1000 ms, ten steps on
// from 1, so 11; in wrapsAround, 39 are one whole loop; in startedOnThree, 6 are two steps on from
// 3. With one loop the sprite stays on 13 and does not go back to 1.
INSTANTIATE_TEST_SUITE_P(Rows, SpriteFrames,
                         ::testing::Values(SpriteRow{"atOnce", 0, 0, 0, 1}, SpriteRow{"twoFramesIn", 0, 0, 2, 1},
                                           SpriteRow{"oneFrameTime", 0, 0, 3, 2}, SpriteRow{"aSecond", 0, 0, 30, 11},
                                           SpriteRow{"wrapsAround", 0, 0, 39, 1}, SpriteRow{"startedOnThree", 0, 3, 6, 5},
                                           SpriteRow{"oneLoopHoldsTheLast", 1, 0, 300, 13}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Sprite, PauseHoldsTheFrameAndTheSourceRectangleFollows) {
  Harness h;
  auto sheet = SpriteSheet::grid("sheet.png", 64, 48, 13, 5);
  auto s = newSprite(nullptr, sheet, {{"do", 1, 13, 1300, 0}});
  EXPECT_FALSE(s->isPlaying());
  s->play();
  h.frames(21);  // 700 ms: frame 8
  s->pause();
  h.frames(30);
  EXPECT_EQ(s->frame(), 8);
  EXPECT_FALSE(s->isPlaying());
  const Box& f = sheet->frame(s->sheetFrame());
  // Counted from 0, frame 8 is index 7, and 7 = 1 * 5 + 2 gives the row and the column.
  EXPECT_EQ(f.xMin, 2 * 64);  // frame 8: column 2 of row 1
  EXPECT_EQ(f.yMin, 48);
  EXPECT_EQ(s->width(), 64);
  // Three more frames are one step, from 8 to 9. Had the 30 paused frames counted, the sprite
  // would have moved ten steps more.
  s->play();
  h.frames(3);
  EXPECT_EQ(s->frame(), 9);
}

struct FramesTextRow {
  const char* name;
  const char* text;
  int frames;  // -1: rejected
};

class FramesText : public ::testing::TestWithParam<FramesTextRow> {};

TEST_P(FramesText, Parses) {
  auto f = SpriteSheet::parseFrames(GetParam().text);
  if (GetParam().frames < 0) {
    EXPECT_FALSE(f.has_value());
  } else {
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(int(f->size()), GetParam().frames);
  }
}

// 1e39 is beyond the float maximum of about 3.4e38. Near 1e11 neighbouring floats lie 8192 apart,
// so adding a height of 64 changes nothing and the frame would have no extent. The spaced row also
// shows that keys may come in another order.
INSTANTIATE_TEST_SUITE_P(
    Rows, FramesText,
    ::testing::Values(
        FramesTextRow{"two", R"({"frames":[{"x":0,"y":0,"width":64,"height":64},{"x":64,"y":0,"width":64,"height":64}],"sheetContentWidth":128})", 2},
        FramesTextRow{"spaced", "{ \"frames\" : [ { \"width\": 10, \"height\": 5, \"x\": 0, \"y\": 0 } ] }", 1},
        FramesTextRow{"missingHeight", R"({"frames":[{"x":0,"y":0,"width":64}]})", -1},
        FramesTextRow{"negative", R"({"frames":[{"x":-1,"y":0,"width":64,"height":64}]})", -1},
        FramesTextRow{"empty", R"({"frames":[]})", -1}, FramesTextRow{"unclosed", R"({"frames":[{"x":0)", -1},
        FramesTextRow{"noFrames", "hello", -1},
        // Kept as float: a width beyond float's range, or a frame so far out that its size is lost.
        FramesTextRow{"floatOverflow", R"({"frames":[{"x":0,"y":0,"width":1e39,"height":64}]})", -1},
        FramesTextRow{"sizeLostFarOut", R"({"frames":[{"x":0,"y":99999999990,"width":64,"height":64}]})", -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Sprite, LoadRejectsPathsOutsideTheResources) {
  Harness h;
  EXPECT_EQ(loadSpriteSheet("../x.png", "sprites/a/sprites.json"), nullptr);
  EXPECT_EQ(loadSpriteSheet("sprites/a/sprites.png", "/etc/passwd"), nullptr);
  // This path is relative and does not climb out; a sheet that cannot be loaded gives null in the
  // same way.
  EXPECT_EQ(loadSpriteSheet("sprites/a/sprites.png", "sprites/none/sprites.json"), nullptr);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Records what a tree draws, in content space.
struct RecordingCanvas : Canvas {
  struct Item {
    std::string what;
    Box where;
    int clipDepth;
  };
  std::vector<Item> items;
  // A stack of the clips open right now, whose size is the depth stored with each item. The list
  // below is never popped, so a test can still look at a clip after drawing has finished.
  std::vector<Box> clips;
  std::vector<Box> pushed;
  void image(const std::string& path, const Affine& world, const Box& local, Color, const Box*) override {
    items.push_back({path, box(world, local), int(clips.size())});
  }
  void triangles(const Affine& world, const std::vector<Vec2>& pts, Color fill) override {
    // Starts inside out so that the first point replaces all four sides; with no points the box
    // stays that way.
    Box b{1e9, 1e9, -1e9, -1e9};
    for (auto& p : pts) {
      Vec2 q = world.apply(p);
      b = {std::min(b.xMin, q.x), std::min(b.yMin, q.y), std::max(b.xMax, q.x), std::max(b.yMax, q.y)};
    }
    items.push_back({"triangles", b, int(clips.size())});
  }
  void pushClip(const Box& c) override {
    clips.push_back(c);
    pushed.push_back(c);
  }
  void popClip() override { clips.pop_back(); }
  float pxPerUnit() const override { return 1; }
  // Maps two opposite corners and sorts them, which is exact for moves, scaling, mirroring and
  // quarter turns. At other angles two corners do not bound the shape: a 10 x 10 square centred on
  // the origin and turned by 45 degrees gives a box with no width.
  static Box box(const Affine& m, const Box& l) {
    Vec2 a = m.apply({l.xMin, l.yMin}), b = m.apply({l.xMax, l.yMax});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }
};

TEST(ScrollViewDrawing, ContentIsDrawnInsideTheViewsClip) {
  Harness h;
  ScrollOpts o;
  o.left = 100;
  o.top = 50;
  o.width = 400;
  o.height = 300;
  auto view = newScrollView(nullptr, o);
  view->insert(newImage(nullptr, "a.png", 100, 100));
  RecordingCanvas c;
  view->draw(c, Affine{}, 1);
  ASSERT_EQ(c.pushed.size(), 1u);
  EXPECT_FLOAT_EQ(c.pushed[0].xMin, 100);
  EXPECT_FLOAT_EQ(c.pushed[0].yMin, 50);
  EXPECT_FLOAT_EQ(c.pushed[0].xMax, 500);
  EXPECT_FLOAT_EQ(c.pushed[0].yMax, 350);
  ASSERT_EQ(c.items.size(), 1u);
  // Depth 1 means the picture was drawn between pushClip and popClip. The recorder cuts nothing
  // off, so the bounds it reports may reach left of the clip.
  EXPECT_EQ(c.items[0].clipDepth, 1);
  EXPECT_FLOAT_EQ(c.items[0].where.xMin, 50);  // the picture's centre sits on the view's corner
}

TEST(ScrollViewVertical, ADragUpScrollsDown) {
  Harness h;
  ScrollOpts o;
  o.width = 400;
  o.height = 300;
  o.horizontal = false;
  auto view = newScrollView(nullptr, o);
  auto marker = newRect(nullptr, 200, 1000, 10, 10);
  view->insert(marker);
  // The marker is 10 high and centred on 1000, so it ends at 1005; less the 300 of the view that
  // leaves 705.
  EXPECT_FLOAT_EQ(view->maxScrollY(), 705);
  h.touch(1, Phase::Began, 200, 250);
  h.frames(1);
  // The touch started on the view itself, so the first move scrolls by its full 100 units, with
  // nothing spent on a hand-off from a button.
  h.touch(1, Phase::Moved, 260, 150);
  h.frames(1);
  EXPECT_FLOAT_EQ(view->scrollY(), 100);
  EXPECT_FLOAT_EQ(view->scrollX(), 0);  // not a horizontal view
}

TEST(ProgressRingDrawing, BackgroundIsTheWholeBandAndTheArcStartsAtTwelve) {
  Harness h;
  auto ring = newProgressRing(nullptr, 600, 400, 120, 1, {0, 0, 1, 0.25f}, {0, 0, 1, 1});
  ring->goTo(0.25f, 0);
  RecordingCanvas c;
  ring->draw(c, Affine{}, 1);
  // Two items in drawing order: the full background band, then the arc. Radius 120 around 600, 400
  // puts the band's left edge at 480 and its lower edge at 520.
  ASSERT_EQ(c.items.size(), 2u);
  EXPECT_NEAR(c.items[0].where.xMin, 480, 0.01);
  EXPECT_NEAR(c.items[0].where.yMax, 520, 0.01);
  // A quarter turn clockwise from 12 o'clock: the upper-right quadrant of the band.
  EXPECT_NEAR(c.items[1].where.xMin, 600, 0.01);
  EXPECT_NEAR(c.items[1].where.xMax, 720, 0.01);
  EXPECT_NEAR(c.items[1].where.yMin, 280, 0.01);
  EXPECT_NEAR(c.items[1].where.yMax, 400, 0.01);
}

}  // namespace
}  // namespace eng
