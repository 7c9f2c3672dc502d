// The flags the browser page takes from its address: a player's and a tester's, never one that
// could change or erase the saved record.
#include "app/page_flags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

TEST(PageFlags, TakesThePlayersAndTestersFlagsAndRefusesTheRest) {
  struct Case {
    std::vector<std::string> args;
    const char* refusal;  // a part of the message; empty: taken
  };
  const Case cases[] = {
      {{"--log", "--seed", "3", "--autoplay", "--skill", "casual", "--mute", "--frames", "60", "--dt", "0.033"}, ""},
      {{"--set", "GameSetting.Build.frameRate=10", "--log-frames"}, ""},
      // A value is not a flag, even when it reads like one.
      {{"--system-language", "--data-dir"}, ""},
      // Unknown flags and missing values are the parser's to report.
      {{"--log", "--no-such-flag", "--data-dir", "x"}, ""},
      {{"--data-dir", "elsewhere"}, "--data-dir is not taken from the page's address: it could change or erase"},
      {{"--log", "--set", "GameSetting.Test.cleanData=false"}, "--set GameSetting.Test.cleanData is not taken"},
      {{"--set", "GameSetting.Test.cleanData"}, "--set GameSetting.Test.cleanData is not taken"},
      {{"--input", "moves.txt"}, "--input is not one of the flags the page takes (--log, "},
      {{"--export-keywords", "k.csv"}, "--export-keywords is not one of the flags"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    if (*c.refusal == '\0') {
      EXPECT_NO_THROW(app::checkPageFlags(c.args));
      continue;
    }
    try {
      app::checkPageFlags(c.args);
      ADD_FAILURE() << "taken";
    } catch (const app::CommandLineError& e) {
      EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
    }
  }
}

}  // namespace
