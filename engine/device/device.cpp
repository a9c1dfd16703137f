/*
 * Provides the desktop device on top of SDL and uname(), and the recording device that answers
 * from a script. Both build mail links with mailtoUrl() and turn a button number into a result
 * with answerFor(), so they agree on what counts as a click. Both also run the alert callback
 * before alert() returns, so a caller must be ready for its callback to run inside the call.
 */
#include "engine/device/device.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <cctype>
#include <cstdio>
#include <cstring>

namespace eng {

namespace {

// Only web pages and mail leave the app; any other scheme (file:, custom handlers) is refused.
bool allowedUrl(const std::string& url) {
  auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
  if (!(starts("https://") || starts("http://") || starts("mailto:"))) return false;
  for (unsigned char c : url)
    if (c < 0x21 || c == 0x7F) return false;  // no spaces or control characters
  return true;
}

// Works byte by byte: a space becomes %20, and a UTF-8 letter of two bytes becomes two escapes.
// Characters in `keep` pass unchanged besides letters, digits and "-._~".
std::string percentEncode(const std::string& s, const char* keep) {
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || std::strchr("-._~", c) || std::strchr(keep, c)) {
      out += char(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

// The subject keeps no extra characters, so an '&' in it becomes %26 and cannot start another
// header field.
std::string mailtoUrl(const std::string& to, const std::string& subject) {
  return "mailto:" + percentEncode(to, "@+") + "?subject=" + percentEncode(subject, "");
}

// With two buttons, 2 gives {true, 2}, while 0, -1 and 3 all count as dismissed.
AlertResult answerFor(int index, size_t buttons) {
  // The lower bound is tested first, because a negative index cast to size_t would become huge.
  if (index >= 1 && size_t(index) <= buttons) return {true, index};
  return {false, 0};
}

class DesktopDevice : public Device {
 public:
  std::string platform() const override {
    std::string p = SDL_GetPlatform();
    if (p == "Linux") return "linux";
    if (p == "Windows") return "win32";
    if (p == "Mac OS X") return "macos";
    if (p == "iOS") return "ios";
    if (p == "Android") return "android";
    // The cast matters: tolower() is undefined for negative char values.
    for (char& c : p) c = char(std::tolower(static_cast<unsigned char>(c)));
    return p;
  }

  std::string versionText() const override {
    struct utsname u {};
    return ::uname(&u) == 0 ? std::string(u.release) : std::string();
  }

  std::string model() const override {
    struct utsname u {};
    return ::uname(&u) == 0 ? std::string(u.machine) : std::string("desktop");
  }

  bool canOpenUrl(const std::string& url) const override { return allowedUrl(url); }

  bool openUrl(const std::string& url) override {
    // Checked again here, so a caller that skipped canOpenUrl() is still refused.
    if (!allowedUrl(url)) {
      SDL_Log("device: refused to open a link with an unsupported scheme");
      return false;
    }
    return SDL_OpenURL(url.c_str()) == 0;
  }

  // SDL message boxes block until answered; the answer is delivered before alert() returns.
  void alert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
             std::function<void(AlertResult)> done) override {
    static const std::vector<std::string> kOk{"OK"};
    const auto& labels = buttons.empty() ? kOk : buttons;  // a box without buttons cannot be answered
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < labels.size(); ++i) {
      SDL_MessageBoxButtonData b{};
      b.buttonid = int(i) + 1;  // ids, not screen order, identify the answer
      // Only the pointer is stored, so `labels` must outlive the message box; it does, as the box
      // blocks.
      b.text = labels[i].c_str();
      if (i == 0) b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
      data.push_back(b);
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = int(data.size());
    box.buttons = data.data();
    int hit = -1;
    AlertResult r;
    // If the box cannot be shown, or is closed without a button, r keeps its default and the
    // callback still hears of a dismissal.
    if (SDL_ShowMessageBox(&box, &hit) == 0) r = answerFor(hit, labels.size());
    if (done) done(r);
  }

  bool composeMail(const std::string& to, const std::string& subject) override {
    return SDL_OpenURL(mailtoUrl(to, subject).c_str()) == 0;
  }

  void quit() override {
    // Only queues the event; the program ends when the event loop handles it.
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  }
};

}  // namespace

bool FakeDevice::openUrl(const std::string& url) {
  openedUrls.push_back(url);
  return urlsOpen;
}

void FakeDevice::alert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                       std::function<void(AlertResult)> done) {
  // Recorded before the callback runs, so alerts raised inside it are listed after this one.
  alerts.push_back({title, message, buttons});
  int answer = 0;
  if (!alertAnswers.empty()) {
    answer = alertAnswers.front();
    // Taken off before `done` runs, so a nested alert gets the next scripted answer.
    alertAnswers.erase(alertAnswers.begin());
  }
  if (done) done(answerFor(answer, buttons.size()));
}

bool FakeDevice::composeMail(const std::string& to, const std::string& subject) {
  mails.push_back(mailtoUrl(to, subject));
  return true;
}

std::unique_ptr<Device> makeDesktopDevice() { return std::make_unique<DesktopDevice>(); }

}  // namespace eng
