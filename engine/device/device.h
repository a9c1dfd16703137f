#pragma once
// Device and system services: platform facts, URLs, mail, alerts, window modes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AlertResult {
  bool clicked = false;
  int index = 0;  // 1-based
};

class Device {
 public:
  virtual ~Device() = default;
  virtual std::string platform() const = 0;     // "linux", "android", "ios", "macos", "win32" ...
  virtual std::string versionText() const = 0;  // the OS version
  virtual std::string model() const = 0;
  virtual bool canOpenUrl(const std::string& url) const = 0;
  virtual bool openUrl(const std::string& url) = 0;
  // The answer arrives on the main thread (through Input::post when asynchronous).
  virtual void alert(const std::string& title, const std::string& message,
                     const std::vector<std::string>& buttons, std::function<void(AlertResult)> done) = 0;
  virtual bool composeMail(const std::string& to, const std::string& subject) = 0;
  virtual bool reviewPromptAvailable() const { return false; }
  virtual void requestReview() {}
  virtual void setFullscreen(bool) {}
  virtual void quit() {}
};

// Records everything and answers alerts from a script, for tests and headless runs.
class FakeDevice : public Device {
 public:
  std::string platformName = "linux";
  std::vector<int> alertAnswers;  // 1-based button index per alert, in order; none left: dismissed
  std::vector<std::string> openedUrls, mails;
  struct AlertRecord { std::string title, message; std::vector<std::string> buttons; };
  std::vector<AlertRecord> alerts;
  bool urlsOpen = true;
  int reviewRequests = 0;
  bool quitCalled = false;

  std::string platform() const override { return platformName; }
  std::string versionText() const override { return "1.0"; }
  std::string model() const override { return "test"; }
  bool canOpenUrl(const std::string&) const override { return urlsOpen; }
  bool openUrl(const std::string& url) override;
  void alert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
             std::function<void(AlertResult)> done) override;
  bool composeMail(const std::string& to, const std::string& subject) override;
  void requestReview() override { ++reviewRequests; }
  void quit() override { quitCalled = true; }
};

// The desktop: URLs and mail through SDL_OpenURL, alerts through SDL message boxes.
std::unique_ptr<Device> makeDesktopDevice();

}  // namespace eng
