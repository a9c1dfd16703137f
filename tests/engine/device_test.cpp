/*
 * Exercises the scripted device, which answers alerts from a list and records addresses and mail
 * instead of opening them, and the address filter of the desktop device. Alert results arrive
 * through a callback, and the tests read them straight after the calls without running a frame.
 */
#include <gtest/gtest.h>

#include "engine/device/device.h"

namespace eng {
namespace {

TEST(FakeDevice, AnswersAlertsFromTheScriptInOrder) {
  FakeDevice d;
  // Answers are button numbers counted from 1, used up one per alert: 2 picks "No", 1 picks "OK".
  d.alertAnswers = {2, 1, 5};
  std::vector<AlertResult> got;
  auto ask = [&](std::vector<std::string> buttons) {
    d.alert("Title", "Message?", buttons, [&](AlertResult r) { got.push_back(r); });
  };
  ask({"Yes", "No"});
  ask({"OK"});
  ask({"Yes", "No"});  // 5 is no button: dismissed
  ask({"Yes", "No"});  // script ran out: dismissed
  ASSERT_EQ(got.size(), 4u);
  struct Row { bool clicked; int index; };
  const Row want[] = {{true, 2}, {true, 1}, {false, 0}, {false, 0}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(got[i].clicked, want[i].clicked) << i;
    EXPECT_EQ(got[i].index, want[i].index) << i;
  }
  ASSERT_EQ(d.alerts.size(), 4u);
  EXPECT_EQ(d.alerts[0].message, "Message?");
  EXPECT_EQ(d.alerts[1].buttons, std::vector<std::string>{"OK"});
}

TEST(FakeDevice, RecordsUrlsAndPercentEncodedMail) {
  FakeDevice d;
  EXPECT_TRUE(d.openUrl("https://example.org/a"));
  d.urlsOpen = false;
  EXPECT_FALSE(d.openUrl("https://example.org/b"));
  // The refused address is recorded too, hence two entries.
  EXPECT_EQ(d.openedUrls.size(), 2u);
  EXPECT_TRUE(d.composeMail("help@example.org", "Pellux & more?"));
  ASSERT_EQ(d.mails.size(), 1u);
  // A bare & would end the subject field, so it has to become %26.
  EXPECT_EQ(d.mails[0], "mailto:help@example.org?subject=Pellux%20%26%20more%3F");
}

TEST(DesktopDevice, RefusesSchemesOtherThanWebAndMail) {
  auto d = makeDesktopDevice();
  EXPECT_EQ(d->platform(), "linux");
  struct Row { const char* url; bool ok; };
  const Row rows[] = {
      {"https://example.org/privacy", true}, {"http://example.org", true}, {"mailto:a@b.org", true},
      {"file:///etc/passwd", false},         {"javascript:alert(1)", false}, {"https://a b", false},
      {"", false},
  };
  for (const Row& r : rows) EXPECT_EQ(d->canOpenUrl(r.url), r.ok) << r.url;
  EXPECT_FALSE(d->openUrl("file:///etc/passwd"));
}

}  // namespace
}  // namespace eng
