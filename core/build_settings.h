#pragma once
// The settings of the build, fixed for the run: start-up sets them once (app/build_settings.cpp
// holds the values); everything else reads them by their names, which give const access only.
#include <string>

namespace core {

struct BuildSettings {
  std::string deviceBuild = "generic";
  bool schoolVersion = false;
  bool disableExternalLinking = false;
  std::string reviewLink;
  std::string moreGamesLink;
  // The grown-ups' area and the credits.
  std::string supportMail;       // where support mail goes
  std::string privacyLink;       // the privacy-policy page
  std::string attributionsLink;  // the attributions page
  std::string socialAppLink;     // the social network app's link to the page
  std::string socialWebLink;     // the same page on the web
  std::string musicCredit;       // the credits' music line
  std::string musicLicenseLink;
  std::string companionAppKey;   // the promotion panel's store button `what`
  // The master PIN's salted slow hash (crypto_pwhash_str); empty: the build has no master PIN.
  std::string masterPinHash;
};

const BuildSettings& buildSettings();
// Start-up only (and a test's set-up).
void setBuildSettings(const BuildSettings& s);

}  // namespace core

extern const std::string& deviceBuild;
extern const bool& schoolVersion;
extern const bool& disableExternalLinking;
extern const std::string& reviewLink;
extern const std::string& moreGamesLink;
extern const std::string& supportMail;
extern const std::string& privacyLink;
extern const std::string& attributionsLink;
extern const std::string& socialAppLink;
extern const std::string& socialWebLink;
extern const std::string& musicCredit;
extern const std::string& musicLicenseLink;
extern const std::string& companionAppKey;
extern const std::string& masterPinHash;
