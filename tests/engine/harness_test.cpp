/*
 * Checks the harness that drives an engine frame by frame, and through it the engine's clock,
 * frame order, listeners, keys and tree dump. Time moves only when a test asks for frames, so
 * results can be compared exactly. The last test instead queues SDL events and lets the engine's
 * own run loop dispatch them until it quits.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include <filesystem>
#include <fstream>

#include "engine/anim/timers.h"
#include "engine/display/dump_tree.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/display/text.h"
#include "engine/input/input.h"
#include "engine/testing/harness.h"

namespace eng {
namespace {

using testing::Harness;

TEST(Harness, IntegerFrameClock) {
  Harness h;
  h.frames(60);
  EXPECT_EQ(h.engine().frame(), 60);
  // Sixty frames at 30 a second make 2000 ms. Adding up 33.33 sixty times could miss that by a
  // rounding error.
  EXPECT_EQ(h.engine().now(), 2000.0);  // exact: no summed float drift
  struct Row { Ms ms; int frames; };
  // Part of a frame counts as a whole one: 34 ms is just over 33.33 and takes two frames, while
  // 100 ms is exactly three.
  for (Row r : {Row{10, 1}, Row{1000, 30}, Row{100, 3}, Row{34, 2}, Row{0, 0}}) {
    int64_t before = h.engine().frame();
    h.advance(r.ms);
    EXPECT_EQ(h.engine().frame() - before, r.frames) << r.ms << " ms";
  }
}

TEST(Harness, FrameOrderIsEventsTimersThenFrameListeners) {
  Harness h;
  std::vector<std::string> log;
  // Due at 10 ms, so it falls within the first frame of 33.33 ms.
  h.engine().timers().after(10, [&](const TimerEvent&) { log.push_back("timer"); });
  h.engine().onFrame([&] { log.push_back("frame"); });
  h.engine().input().post([&] {
    log.push_back("posted");
    // Work posted while posted work runs waits for the next frame, so a callback that posts itself
    // again cannot keep a frame from ending.
    h.engine().input().post([&] { log.push_back("posted later"); });
  });
  h.frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"posted", "timer", "frame"}));
  h.frames(1);
  EXPECT_EQ(log.back(), "frame");
  EXPECT_EQ(log[3], "posted later");
}

TEST(Harness, ScopedFrameListenerDiesWithItsScope) {
  Harness h;
  int n = 0;
  {
    Scope s;
    h.engine().onFrame([&] { ++n; }, &s);
    h.frames(2);
  }
  // The scope has ended, so these two frames must leave n at 2.
  h.frames(2);
  EXPECT_EQ(n, 2);
  uint64_t id = h.engine().onFrame([&] { ++n; });
  h.frames(1);
  h.engine().removeFrameListener(id);
  h.frames(1);
  EXPECT_EQ(n, 3);
}

TEST(Harness, DocumentsFolderIsFreshKeptOverRestartAndRemoved) {
  std::string docs;
  {
    Harness h;
    docs = h.documents();
    ASSERT_TRUE(std::filesystem::is_directory(docs));
    EXPECT_TRUE(std::filesystem::is_empty(docs));
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // restart.
    std::ofstream(docs + "/key.txt") << "7";
    h.frames(3);
    h.restart();
    EXPECT_EQ(h.engine().frame(), 0);
    EXPECT_TRUE(std::filesystem::exists(docs + "/key.txt"));
    // The restart begins again at frame 0, and the global current engine has to be the one the
    // harness now hands out.
    EXPECT_EQ(&Engine::current(), &h.engine());
  }
  EXPECT_FALSE(std::filesystem::exists(docs));
  EXPECT_EQ(Engine::currentOrNull(), nullptr);
  EXPECT_EQ(defaultParent(), nullptr);
}

TEST(Harness, FixedWallClockAndSeededRandom) {
  Harness a, b;
  EXPECT_EQ(a.clock().now(), 1780308000);  // 2026-06-01 10:00:00 UTC
  // Both harnesses are alive and draw in turn. A generator shared between them would give them
  // successive values instead of equal ones.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a.engine().random().range(1, 1000), b.engine().random().range(1, 1000));
}

TEST(Harness, KeyReportsConsumedAndUnconsumedKeysReachTheDefault) {
  Harness h;
  std::vector<std::string> unconsumed;
  h.engine().input().onUnconsumedKey = [&](const KeyEvent& e) { unconsumed.push_back(e.name + (e.down ? "+" : "-")); };
  EXPECT_FALSE(h.key("back"));
  // One call to key sends both the press and the release.
  EXPECT_EQ(unconsumed, (std::vector<std::string>{"back+", "back-"}));
  Scope s;
  // Takes the press but not the release; that is enough for key to report true.
  h.engine().input().onKey([](const KeyEvent& e) { return e.name == "back" && e.down; }, &s);
  EXPECT_TRUE(h.key("back"));
  EXPECT_FALSE(h.key("a"));
  s.reset();
  EXPECT_FALSE(h.key("back"));
}

TEST(Harness, DumpTreeFindAndTopmost) {
  Harness h;
  auto g = newGroup(nullptr);
  g->name = "box";
  g->x = 100;
  g->y = 50;
  g->xScale = 2;
  auto r = newRect(g.get(), 10, 0, 20, 10);
  r->name = "r";
  r->rotation = 90;
  auto t = newText(g.get(), "Hi \"you\"", 0, 0, "", 20);
  t->isVisible = false;
  t->alpha = 0.5f;
  EXPECT_EQ(h.find("r"), r.get());
  EXPECT_EQ(h.find("nothing"), nullptr);
  std::string d = h.dumpTree(g.get());
  // Centres are in content coordinates: the rectangle's x of 10 is doubled by the group's xScale
  // and added to its 100, giving 120. The group shares that centre because its other child, the
  // text, is hidden.
  EXPECT_EQ(d.substr(0, d.find('\n')), "group #box x=100 y=50 xScale=2 yScale=1 rotation=0 alpha=1 visible=true centre=(120,50)");
  EXPECT_NE(d.find("\n  rect #r x=10 y=0 xScale=1 yScale=1 rotation=90 alpha=1 visible=true centre=(120,50)\n"),
            std::string::npos) << d;
  // Quotes inside a text are dumped with a backslash before them.
  EXPECT_NE(d.find("\n  text \"Hi \\\"you\\\"\" x=0 y=0 xScale=1 yScale=1 rotation=0 alpha=0.5 visible=false"),
            std::string::npos) << d;
  EXPECT_EQ(h.dumpTree().substr(0, 6), "stage ");
  EXPECT_EQ(h.topmostAt(120, 50), nullptr);  // no listener: nothing would take the tap
  r->onTouch([](const TouchEvent&) { return true; });
  EXPECT_EQ(h.topmostAt(120, 50), r.get());
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

TEST(EngineRun, SdlEventsBecomeTouchesKeysAndExitInContentCoordinates) {
  testing::Harness h;
  Engine& e = h.engine();
  // The width sets the scale, 1600 / 1200 = 4/3. The height of 1200 pixels is then 900 units, 100
  // more than the 800 of content, split into two bars.
  e.resized(1600, 1200);  // 4/3 px per unit, bars of 50 units above and below
  h.frames(1);
  std::vector<std::string> got;
  // Reaches well past the content on all sides, so touches in the bars land on it as well.
  auto r = newRect(nullptr, 600, 400, 2000, 2000);
  r->onTouch([&](const TouchEvent& ev) {
    got.push_back(std::string(phaseName(ev.phase)) + " " + std::to_string(ev.id) + " " +
                  std::to_string(int(std::lround(ev.x))) + "," + std::to_string(int(std::lround(ev.y))));
    return true;
  });
  e.input().onKey([&](const KeyEvent& k) { return got.push_back("key " + k.name + (k.down ? " down" : " up")), true; });
  e.input().onSystem([&](const SystemEvent& s) { got.push_back(s.kind == SystemEvent::Exit ? "exit" : "url"); });

  SDL_Event ev{};
  ev.type = SDL_MOUSEBUTTONDOWN;
  ev.button.button = SDL_BUTTON_LEFT;
  // Pixel (800, 600) is 600 units across and 450 - 50 = 400 down. The release at pixel (0, 0) lies
  // in the top bar and comes out as y = -50.
  ev.button.x = 800;
  ev.button.y = 600;
  SDL_PushEvent(&ev);
  // SDL_PushEvent copies the event, so the same variable can be changed and pushed again.
  ev.type = SDL_MOUSEBUTTONUP;
  ev.button.x = 0;
  ev.button.y = 0;
  SDL_PushEvent(&ev);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  // Escape arrives under the name "back".
  k.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&k);
  SDL_Event q{};
  q.type = SDL_QUIT;
  // All events are queued before run starts, with the quit last, because run does not return until
  // it has been handled.
  SDL_PushEvent(&q);
  e.run();  // headless: steps until the exit event has been dispatched
  EXPECT_TRUE(e.quitting());
  EXPECT_EQ(got, (std::vector<std::string>{"began 1 600,400", "ended 1 0,-50", "key back down", "exit"}));
}

}  // namespace
}  // namespace eng
