#pragma once
// The grown-ups' links: the credits panel, the mail to support, the social page, the review page,
// the one-time review invitation and the promotion panel. With `disableExternalLinking` no link
// leaves the app: the credits show "Not Available" alerts and the link operations do nothing.
#include <string>

#include "engine/core/types.h"
#include "screens/overlay.h"

namespace eng {
class DisplayObject;
class Group;
}  // namespace eng

namespace zarn {

// Opens the credits panel (nothing while one is open).
void showCredits();
// The mail sheet to the support address, subject "Pellux" and the build's suffix.
bool sendEmail();
// The social page: on "ios" the social app's link first, else (or when it cannot open) the web page.
bool gotoFacebook();
// What the credits' "rate", "fb" and "privacy" buttons do, without their sound (also the older
// settings grid's).
void creditsLink(const std::string& what);
// Ends the menu's review counting (`timesopened` = -1) and opens `reviewLink`.
bool reviewGame();
// Lays the one-time review invitation over the menu (inside `group`) and keeps the review button
// and its label usable in front of it. Returns the invitation's overlay (also kept as the menu
// gate's `reviewGroup`).
eng::Ref<eng::Group> askForReview(eng::Group& group, eng::DisplayObject& button, eng::DisplayObject* label);
// Opens the promotion panel (nothing while one is open).
void showPromo();
// Closes the promotion panel as its close button does, without its sound (the store button's gate
// action); false when none is open.
bool closePromo();

// The privacy page's host and path, without the scheme.
std::string withoutScheme(const std::string& url);
// The attribution lines of the bundled pictures and fonts (<resources>/ATTRIBUTIONS.txt without its
// title line, one line per paragraph); empty when the file is missing.
std::string attributionText(const std::string& resourcesDir);

class CreditsPanel : public screens::Overlay {
 public:
  CreditsPanel();
  // The shared button handler by key: "rate", "fb" or "privacy".
  void press(const std::string& what);
  void attributions();

 private:
  void onClosed() override;
};

class PromoPanel : public screens::Overlay {
 public:
  PromoPanel();
  bool closeQuietly();

 private:
  void onClosed() override;
  eng::Ref<eng::DisplayObject> store_;
  bool quiet_ = false;
  int activeTouches_ = 0;
};

}  // namespace zarn
