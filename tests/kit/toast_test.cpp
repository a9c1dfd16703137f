/*
 * Follows a toast from creation to removal: it starts 50 below the screen, rises to its resting
 * height within 350 ms, begins to fade when its time is up and leaves the stage 150 ms later. The
 * timeline test samples one toast at moments that must run forward, as the clock does not go back.
 * The other test shows two at once above a touch catcher.
 */
#include "kit/toast.h"

#include "core/screen_metrics.h"
#include "kit/text.h"
#include "kit_fixture.h"

namespace {

using kittest::KitTest;

// The shadow is ceil(size / 16): 72 gives 5, 54 gives 4 and 17 gives 2. Size 16 gives 1, which is
// too small for a copy, so that row expects none.
struct ToastCase {
  const char* text;
  float size;
  double ms;
  float lift;  // < 0: screenMiddleY
  int copies;  // shadow copies for ceil(size / 16)
  float shadow;
};

class ToastTimeline : public KitTest, public ::testing::WithParamInterface<ToastCase> {
 protected:
  // The newest toast: the topmost styled text on the stage itself.
  eng::Ref<zarn::StyledText> newest() {
    for (int i = stage().numChildren() - 1; i >= 0; --i)
      if (auto s = std::dynamic_pointer_cast<zarn::StyledText>(stage().child(i))) return s;
    return nullptr;
  }
};

TEST_P(ToastTimeline, RisesRestsFadesAndGoes) {
  const ToastCase& c = GetParam();
  // The table cannot hold screenMiddleY, which is known only once the test runs, so a negative
  // lift stands for it.
  const float lift = c.lift < 0 ? screenMiddleY : c.lift;
  const int before = stage().numChildren();
  zarn::showToast(c.text, c.size, c.ms, lift);

  auto t = newest();
  ASSERT_TRUE(t);
  EXPECT_EQ(stage().numChildren(), before + 1);
  EXPECT_EQ(stage().child(stage().numChildren() - 1), t) << "above every scene and overlay";
  EXPECT_NE(t->parent(), &stage().sceneLayer());
  EXPECT_FLOAT_EQ(t->x, screenMiddleX);
  EXPECT_FLOAT_EQ(t->y, screenBottom + 50);
  EXPECT_EQ(t->copyCount(), c.copies);
  if (c.copies) {
    EXPECT_FLOAT_EQ(t->child(0)->x, c.shadow);
  }
  EXPECT_EQ(t->face()->text(), c.text);
  EXPECT_TRUE(kittest::sameColor(t->face()->fillColor(), 255, 255, 255));
  EXPECT_FALSE(t->hasTouchListener());

  // The weak reference outlives t and shows at the end whether the object was really freed.
  eng::Weak<eng::DisplayObject> weak = t;
  runUntil(175);
  EXPECT_LT(t->y, screenBottom + 50) << "on its way up";
  runUntil(370);
  EXPECT_NEAR(t->y, screenBottom - lift, 1e-3) << "at rest after 350 ms";
  EXPECT_FLOAT_EQ(t->alpha, 1);

  // The checks keep 34 ms away from the nominal times because changes arrive frame by frame.
  runUntil(c.ms - 34);
  EXPECT_FLOAT_EQ(t->alpha, 1) << "no fade before " << c.ms << " ms";
  EXPECT_FALSE(t->removed());
  runUntil(c.ms + 75);
  EXPECT_GT(t->alpha, 0);
  EXPECT_LT(t->alpha, 1) << "fading";
  runUntil(c.ms + 150 + 34);
  EXPECT_TRUE(t->removed()) << "gone 150 ms after the fade began";
  EXPECT_EQ(stage().numChildren(), before);
  // The test's own reference has to go first, or the object could not expire.
  t.reset();
  h->frames(2);
  EXPECT_TRUE(weak.expired()) << "nothing keeps a finished toast alive";
}

INSTANTIATE_TEST_SUITE_P(Table, ToastTimeline,
                         ::testing::Values(ToastCase{"Music On", 72, 1750, 50, 1, 5},
                                           ToastCase{"Rewards Reset", 54, 2400, -1, 1, 4},
                                           ToastCase{"Tiny", 16, 1000, 50, 0, 0},
                                           ToastCase{"Small", 17, 1000, 80, 1, 2}));

TEST_F(KitTest, ToastsAreNotQueuedAndTakeNoTouches) {
  auto catcher = eng::newRect(&stage().sceneLayer(), screenMiddleX, screenBottom - 50, 2000, 400);
  int touches = 0;
  catcher->onTouch([&](const eng::TouchEvent&) {
    ++touches;
    return true;
  });
  const int before = stage().numChildren();
  zarn::showToast("One");
  zarn::showToast("Two");
  EXPECT_EQ(stage().numChildren(), before + 2) << "both show at once";
  // After 400 ms the rise is over, so the toasts rest over the catcher.
  runUntil(400);
  EXPECT_EQ(h->topmostAt(screenMiddleX, screenBottom - 50), catcher.get()) << "the toast lets touches through";
  h->tap(screenMiddleX, screenBottom - 50);
  h->frames(2);
  EXPECT_GE(touches, 1) << "the touch reaches the object below";
  runUntil(2000);
  EXPECT_EQ(stage().numChildren(), before);
}

}  // namespace
