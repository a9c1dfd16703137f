#pragma once
// The app-wide globals that every screen and game reads. Header-only (inline variables) so that
// each layer can read them without linking against the app; only app/ start-up and the screens
// that own a value write to it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/display/display_object.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"

namespace eng {
class ClassKit;
}

// Build settings, fixed for the run.
inline std::string deviceBuild = "generic";
inline bool schoolVersion = false;
inline bool disableExternalLinking = false;
inline std::string reviewLink;
inline std::string moreGamesLink;
// The classroom-progress service; unset on every device that has none.
inline eng::ClassKit* classKit = nullptr;

// Screen metrics in content units: the visible part of the content area.
inline float screenLeft = 0, screenTop = 0, screenRight = 1200, screenBottom = 800;
inline float screenMiddleX = 600, screenMiddleY = 400, screenWidth = 1200, screenHeight = 800;
inline bool extraWideScreen = false;

struct BgSizes {
  float splash_w = 2134, splash_h = 1352, w = 1800, h = 1200;
};
inline BgSizes bg_sizes;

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

// The grown-ups' area and the credits: settings of the build, filled at start-up from
// app/build_settings.cpp.
inline std::string supportMail;       // where support mail goes
inline std::string privacyLink;       // the privacy-policy page
inline std::string attributionsLink;  // the attributions page
inline std::string socialAppLink;     // the social network app's link to the page
inline std::string socialWebLink;     // the same page on the web
inline std::string musicCredit;       // the credits' music line
inline std::string musicLicenseLink;
inline std::string companionAppKey;   // the promotion panel's store button `what`
// The master PIN's salted slow hash (crypto_pwhash_str); empty: the build has no master PIN.
inline std::string masterPinHash;
