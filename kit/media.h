#pragma once
// The media tables, made by the splash and kept for the whole run, and the experience bar that
// the kit draws above every scene.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/display/display_object.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"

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
