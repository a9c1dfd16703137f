#pragma once
// Experience points and the experience bar. The current learner's points live in the key
// `exp_<id>` (default 10); the bar (the global `xpbar`, built by the splash) shows them in
// quarters of 13 points. A full bar turns into a level-up at the next round hook.
#include <optional>
#include <string>

namespace zarn {

// Points for a full bar; a level-up is due from this many on.
inline constexpr int kPointsPerLevel = 13;
// The value a new learner starts with.
inline constexpr int kNewLearnerPoints = 10;

// The fill drawn for a number of points without animation: the points over 13 rounded down to
// a quarter. An empty bar is drawn at scale 0.001 with `amt` 0.
struct XpFill {
  float scale;
  double amt;
};
XpFill xpFillFor(double points);

// The level the bar rises to when the points become `points` while it shows `shownAmt`: the
// highest quarter reached, if it is above what is shown; otherwise nothing.
std::optional<double> xpRiseFor(double points, double shownAmt);

// "exp_<id>".
std::string expKey(int learnerId);
// The current learner's points: a stored whole number (default 10; a negative one reads as 0,
// anything else that is not a whole number as 10).
int currentExp();
// The current learner may earn points: "May Earn Rewards" reads exactly "true" (default true).
bool mayEarnRewards();

// Adds points for the current learner and, when the fill reaches a higher quarter than it shows,
// raises the bar to that quarter. Does nothing when the learner may not earn rewards; negative
// points count as none.
void addExp(int points);

// True when a level-up is due (more than 12 points): the points become 0 and the fill empties at
// once, without showing the bar. Ignores "May Earn Rewards".
bool checkLevelUp();

// Raises the bar, fills it to `level` and lowers it again (2.85 s in all). The bar belongs to no
// scene, so its animation is not tied to one: it ends on its own even when the game is left. A new
// call takes over from one still running.
void showXpBar(double level);

}  // namespace zarn
