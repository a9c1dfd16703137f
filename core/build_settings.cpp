/*
 * Keeps one settings object for the whole process and exposes it both through buildSettings() and
 * through global const references bound to its members. Setting assigns into that same object, so
 * the references show the new values without being rebound.
 */
#include "core/build_settings.h"

namespace core {
namespace {
BuildSettings settings;
}  // namespace

const BuildSettings& buildSettings() { return settings; }
void setBuildSettings(const BuildSettings& s) { settings = s; }

}  // namespace core

// A reference stays valid after setBuildSettings(), but a c_str() pointer taken earlier may not,
// since the string is assigned anew.
const std::string& deviceBuild = core::settings.deviceBuild;
const bool& schoolVersion = core::settings.schoolVersion;
const bool& disableExternalLinking = core::settings.disableExternalLinking;
const std::string& reviewLink = core::settings.reviewLink;
const std::string& moreGamesLink = core::settings.moreGamesLink;
const std::string& supportMail = core::settings.supportMail;
const std::string& privacyLink = core::settings.privacyLink;
const std::string& attributionsLink = core::settings.attributionsLink;
const std::string& socialAppLink = core::settings.socialAppLink;
const std::string& socialWebLink = core::settings.socialWebLink;
const std::string& musicCredit = core::settings.musicCredit;
const std::string& musicLicenseLink = core::settings.musicLicenseLink;
const std::string& companionAppKey = core::settings.companionAppKey;
const std::string& masterPinHash = core::settings.masterPinHash;
