/*
 * Checks how command-line arguments and session script text are turned into values, and that bad
 * input is refused with UsageError or ScriptError. Both parsers are called directly with literal
 * input, so no engine or app is started.
 */
#include <gtest/gtest.h>

#include "app/options.h"
#include "app/script.h"

namespace app {
namespace {

TEST(Options, ParsesEveryOption) {
  Options o = parseOptions({"--documents", "/tmp/d", "--assets", "/tmp/a", "--size", "1422x800", "--build",
                            "kindle", "--headless", "--seed", "7", "--now", "2026-03-01 08:30:00", "--script", "s.txt"});
  EXPECT_EQ(o.documents, "/tmp/d");
  EXPECT_EQ(o.assets, "/tmp/a");
  EXPECT_EQ(o.width, 1422);
  EXPECT_EQ(o.height, 800);
  EXPECT_EQ(o.build, "kindle");
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.now, "2026-03-01 08:30:00");
  EXPECT_EQ(o.script, "s.txt");
}

TEST(Options, DefaultsToTheGenericBuild) {
  Options o = parseOptions({});
  EXPECT_EQ(o.build, "generic");
  EXPECT_FALSE(o.headless);
}

TEST(Options, BadArgumentsAreUsageErrors) {
  // Some of these have the right form but an unusable value, such as "12x8" or a month of 13.
  // Others have a good start with something left over, such as "12z" and "1200x800x3".
  const std::vector<std::vector<std::string>> bad = {
      {"--size"},          {"--size", "1200"},       {"--size", "12x8"},     {"--size", "axb"},
      {"--size", "1200x800x3"}, {"--build", "amiga"}, {"--seed", "-1"},       {"--seed", "12z"},
      {"--now", "2026-13-01 00:00:00"}, {"--now", "yesterday"}, {"--frobnicate"}, {"--documents", ""},
  };
  for (const auto& args : bad) {
    // Some cases have a single argument, so the second is added to the message only when there is
    // one.
    EXPECT_THROW(parseOptions(args), UsageError) << args[0] << (args.size() > 1 ? " " + args[1] : "");
  }
}

TEST(Script, ParsesEveryCommand) {
  auto cmds = parseScript(
      "# a session\n"
      "wait 1000\n"
      "\n"
      "tap 600 400\n"
      "hold 10 20 2400\n"
      "drag 100 400 900 400 500\n"
      "key back\n"
      "shot first.png\n"
      "tree tree.txt\r\n"
      "quit\n");
  ASSERT_EQ(cmds.size(), 8u);
  EXPECT_EQ(cmds[0].kind, ScriptCommand::Wait);
  EXPECT_EQ(cmds[0].args, std::vector<double>{1000});
  EXPECT_EQ(cmds[3].kind, ScriptCommand::Drag);
  EXPECT_EQ(cmds[3].args.size(), 5u);
  EXPECT_EQ(cmds[5].text, "first.png");
  EXPECT_EQ(cmds[6].text, "tree.txt");
  EXPECT_EQ(cmds[6].line, 9);
}

TEST(Script, ABadLineNamesItsNumber) {
  // "nan" is listed because common number parsers accept it, and a hold of that length would have
  // no meaning.
  const std::vector<std::pair<std::string, int>> cases = {
      {"wait 10\njump 3\n", 2},
      {"wait\n", 1},
      {"wait ten\n", 1},
      {"tap 1\n", 1},
      {"wait 5\n\nkey home\n", 3},
      {"wait -5\n", 1},
      {"hold 1 2 nan\n", 1},
      {"shot\n", 1},
      {"quit now\n", 1},
  };
  for (const auto& [text, line] : cases) {
    try {
      parseScript(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line, line) << text;
      EXPECT_NE(std::string(e.what()).find("line " + std::to_string(line)), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace app
