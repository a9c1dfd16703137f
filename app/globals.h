#pragma once
// The app-wide globals that every screen and game reads. Header-only (inline variables) so that
// each layer can read them without linking against the app; only app/ start-up and the screens
// that own a value write to it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/build_settings.h"
#include "core/screen_metrics.h"
#include "engine/audio/audio.h"
#include "engine/display/display_object.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"

inline bool onSelectLevel = false;
inline bool needStarUpdate = false;

// Media tables, made by the splash and kept for the whole run.
inline eng::SoundId music;
inline std::map<std::string, eng::SoundId> sounds;
inline std::map<std::string, std::string> bgList;
inline std::vector<eng::Ref<eng::DisplayObject>> imgCache;

// The experience bar: three objects on the stage above every scene, for the whole run.
struct XpBar {
  eng::Ref<eng::Image> frame;  // images/ui/xpbar.png
  eng::Ref<eng::Rect> bg;      // the blue backing
  eng::Ref<eng::Rect> bar;     // the yellow fill; its xScale is the fill level
  double amt = 0;              // the fill level last drawn: 0, 0.25, 0.5, 0.75 or 1
  float goaly = 0, hidey = 0;  // the frame's shown and hidden y
};
inline XpBar xpbar;

// The eighteen game ids in title order (set when the menu loads).
inline std::vector<std::string> games;

// Swallows a touch (every full-screen overlay backdrop carries it).
inline bool catchTouch(const eng::TouchEvent&) { return true; }
// The round hook; each game scene replaces it while it shows. `skipLesson` rebuilds the round
// without the lesson-plan step.
inline std::function<void(bool skipLesson)> nextGame = [](bool) {};

// The main menu's hooks (each does nothing until the menu, or the gate, defines it).
// Rebuilds the menu's avatar and name from the current learner.
inline std::function<void()> updateSelectLevelAvatarAndName = [] {};
// Rebuilds every tile's stars when `needStarUpdate` is set (and clears it).
inline std::function<void()> checkStarsAndUpdate = [] {};
// The hold-to-open and tap handlers of the menu's grown-up buttons; both consume every touch.
inline std::function<bool(const eng::TouchEvent&)> threeSecTouch = [](const eng::TouchEvent&) { return true; };
inline std::function<bool(const eng::TouchEvent&)> threeSecTouchOverride = [](const eng::TouchEvent&) { return true; };
