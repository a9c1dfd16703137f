// The session script's `open` command and the classroom options: what may be named, and what the
// command opens in the real app.
#include <gtest/gtest.h>

#include <memory>

#include "app/options.h"
#include "app/script.h"
#include "app/startup.h"
#include "engine/scene/scenes.h"
#include "engine/testing/harness.h"
#include "screens/legacy/legacy_settings.h"
#include "screens/moregames/moregames.h"
#include "screens/overlay.h"

namespace app {
namespace {

TEST(OpenCommand, NamesOutsideTheListAreErrorsNamingTheLine) {
  for (const char* good : {"parentsMenu", "showProgress", "moregames", "compound_old", "contractions_old"}) {
    auto cmds = parseScript(std::string("wait 10\nopen ") + good + "\n");
    ASSERT_EQ(cmds.size(), 2u) << good;
    EXPECT_EQ(cmds[1].kind, ScriptCommand::Open);
    EXPECT_EQ(cmds[1].text, good);
  }
  // The names here include scenes that exist but may not be opened, a path, a wrong letter case, a
  // missing name and one name too many.
  for (const char* bad : {"open selectLevel", "open patterns", "open splash", "open ../compound_old",
                          "open ParentsMenu", "open", "open parentsMenu showProgress"}) {
    try {
      parseScript(std::string("wait 10\n") + bad + "\n");
      // Reached only when parseScript() did not throw.
      ADD_FAILURE() << bad << " was taken";
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line, 2) << bad;
      // Searching backwards from position 0 can match only at the start, so the message must begin
      // with the line number.
      EXPECT_EQ(std::string(e.what()).rfind("line 2: ", 0), 0u) << e.what();
    }
  }
}

// Starts the real app on a test engine. The harness is declared before the session and is
// therefore destroyed after it.
class OpenInTheApp : public ::testing::Test {
 protected:
  OpenInTheApp() { session = start(h.engine(), {}); }
  ~OpenInTheApp() override {
    // Panels and the moregames state are cleared while the session still exists, so that nothing
    // open is carried into the next test.
    for (auto* o : screens::Overlay::open()) o->close();
    moregames::reset();
    session.reset();
  }
  // Only failures while running land in err; a script that does not parse throws ScriptError out
  // of this call.
  bool run(const std::string& text, std::string* err) { return runScript(h.engine(), parseScript(text), err); }
  eng::testing::Harness h;
  std::unique_ptr<Session> session;
};

TEST_F(OpenInTheApp, OpensTheOlderPanelsAndThePanelOfMoreGames) {
  std::string err;
  ASSERT_TRUE(run("wait 100\nopen parentsMenu\nopen showProgress\nopen moregames\n", &err)) << err;
  EXPECT_NE(screens::Overlay::find<zarn::ParentsMenu>(), nullptr);
  EXPECT_NE(screens::Overlay::find<zarn::ProgressTable>(), nullptr);
  EXPECT_TRUE(moregames::isBuilt());
}

TEST_F(OpenInTheApp, GoesToAListedSceneOnlyWhenTheBuildHasIt) {
  std::string err;
  // The second wait gives the change of scene time to finish before the current scene is read.
  ASSERT_TRUE(run("wait 100\nopen compound_old\nwait 600\n", &err)) << err;
  EXPECT_EQ(h.engine().scenes().current(), "compound_old");
  h.engine().scenes().add("contractions_old", {});  // a build without it
  EXPECT_FALSE(run("wait 100\n\nopen contractions_old\n", &err));
  EXPECT_EQ(err, "line 3: this build has no scene \"contractions_old\"");
}

TEST(ClassroomOptions, LogFileAndOneLink) {
  Options o = parseOptions({"--headless", "--classroom-log", "ck.txt", "pellux://patterns"});
  EXPECT_EQ(o.classroomLog, "ck.txt");
  EXPECT_EQ(o.link, "pellux://patterns");
  EXPECT_EQ(parseOptions({"pellux://bingo", "--headless"}).link, "pellux://bingo");
  // The cases are a missing value, an empty value, two links and an argument of 3000 characters.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"--classroom-log"}, {"--classroom-log", ""}, {"pellux://a", "pellux://b"}, {std::string(3000, 'a')}}) {
    EXPECT_THROW(parseOptions(bad), UsageError) << bad[0];
  }
}

}  // namespace
}  // namespace app
