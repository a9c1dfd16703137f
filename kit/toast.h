#pragma once
// A short message that slides up from below the screen on the stage (above every scene and
// overlay) and fades. Toasts are not queued and take no touches.
#include <string>

namespace zarn {

void showToast(const std::string& text, float size = 72, double ms = 1750, float lift = 50);

}  // namespace zarn
