#pragma once
// The app-wide hooks that lower layers call and upper ones fill (each does nothing until its
// owner defines it), and the main menu's state that the back key and the learner screens share.
#include <functional>

#include "engine/input/input.h"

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

// True while the main menu shows (the back key leaves the app only there).
inline bool onSelectLevel = false;
// Set when a learner's stars may have changed; the menu rebuilds its stars and clears it.
inline bool needStarUpdate = false;
