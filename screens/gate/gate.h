#pragma once
// The hold-to-open gate of the main menu's grown-up buttons and the menu's review and promotion
// prompts. The parents' button must be held for 2.4 s; the review and promotion buttons are held
// or tapped depending on the build. Both handlers end in one gate action.
#include <string>

#include "engine/display/display_object.h"

namespace screens {

constexpr eng::Ms kHoldTime = 2400;       // how long a hold lasts before it opens
constexpr eng::Ms kSwallowTime = 1000;    // the swallow flag is cleared at the latest after this
constexpr float kHoldSlideLimit = 140;    // a sideways slide this far cancels (not on the parents' button)
constexpr float kHoldInset = 10, kTapInset = 8;  // a finger this far inside the edges is still on it

// The hold handler: on "began" the focus, the hint and the 2.4 s timer; leaving the button, lifting
// or a cancelled touch before then opens nothing. Consumes every event.
bool threeSecTouch(const eng::TouchEvent& e);
// The tap handler: a release on the button runs the gate action at once. Consumes every event.
bool threeSecTouchOverride(const eng::TouchEvent& e);
// What a hold or a tap opens, by the target's `what`: "parents", "review" or the companion app's key.
void gateAction(eng::DisplayObject& target);

// The review and promotion prompts, by the stored counters `timesopened`, `review_prompted_once`
// and `promo`; run by the menu at every show "did".
void runMenuPrompts();

// The companion app's page in the build's store; empty for builds without one.
std::string companionStoreLink(const std::string& build);

// Sets the global handlers `threeSecTouch`, `threeSecTouchOverride` and the menu's prompts.
void installGate();

}  // namespace screens
