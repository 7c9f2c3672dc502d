// Pointer scripts: parsing, errors with line numbers, and the pointer state they produce.
#include <gtest/gtest.h>

#include "host/engine.h"
#include "host/pointer_script.h"
#include "host/ui/ui_setup.h"
#include "game/scenario/game_run.h"
#include "test_support.h"

namespace {

TEST(PointerScript, ParsesEveryActionAndIgnoresComments) {
  const auto events = host::parsePointerScript(
      "# a tap\n0 down 540 960\n\n2 move 10.5 20 # drag\n3 up\n4 down @Start/Vibration\n5 key back\n6 focus 0\n", "s.txt");
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].kind, host::PointerEvent::Kind::Down);
  EXPECT_EQ(events[0].position, host::Vec2(540, 960));
  EXPECT_EQ(events[1].position, host::Vec2(10.5f, 20));
  EXPECT_EQ(events[3].uiPath, "Start/Vibration");
  EXPECT_EQ(events[4].kind, host::PointerEvent::Kind::Back);
  EXPECT_FALSE(events[5].focused);
  EXPECT_EQ(events[5].line, 8);
}

class PointerScriptErrors : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(PointerScriptErrors, NameTheLine) {
  try {
    host::parsePointerScript(GetParam().first, "input.txt");
    FAIL() << "no error for " << GetParam().first;
  } catch (const host::PointerScriptError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().second);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointerScriptErrors,
    ::testing::Values(
        std::pair{"0 down 1 2\nx up", "input.txt: line 2: expected a frame number first in \"x up\""},
        std::pair{"0 tap 1 2", "input.txt: line 1: unknown action \"tap\" in \"0 tap 1 2\""},
        std::pair{"0 down 1", "input.txt: line 1: \"down\" takes 2 argument(s) in \"0 down 1\""},
        std::pair{"0 move a b", "input.txt: line 1: expected pixel numbers X Y in \"0 move a b\""},
        std::pair{"5 up\n3 down 1 1", "input.txt: line 2: frame 3 comes before frame 5 in \"3 down 1 1\""},
        std::pair{"0 key home", "input.txt: line 1: unknown key \"home\" (only back) in \"0 key home\""},
        std::pair{"0 focus 2", "input.txt: line 1: focus takes 0 or 1 in \"0 focus 2\""},
        std::pair{"7", "input.txt: line 1: missing action (down, move, up, key, focus) in \"7\""},
        std::pair{"1 down nan nan", "input.txt: line 1: pixel numbers must be finite in \"1 down nan nan\""},
        std::pair{"1 move 5 -inf", "input.txt: line 1: pixel numbers must be finite in \"1 move 5 -inf\""},
        std::pair{"0 \x1b]0;owned\x07", "input.txt: line 1: unknown action \"\\x1b]0;owned\\x07\" in \"0 \\x1b]0;owned\\x07\""}));

TEST(PointerScript, PointerStateAcrossPressHoldAndRelease) {
  test::HeadlessEngine h;
  h.engine.addModule(std::make_unique<host::PointerScriptPlayer>(
      host::parsePointerScript("1 down 100 200\n3 move 150 250\n4 up\n", "s"), "s"));
  struct State {
    bool down, held, up;
    host::Vec2 at;
  };
  std::vector<State> seen;
  for (int i = 0; i < 6; ++i) {
    h.engine.runFrame();
    const host::Input& in = h.engine.input();
    seen.push_back({in.pointerDown(), in.pointerHeld(), in.pointerUp(), in.pointerPosition()});
  }
  const std::vector<std::tuple<bool, bool, bool>> expected = {
      {false, false, false}, {true, true, false}, {false, true, false},
      {false, true, false},  {false, false, true}, {false, false, false}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(seen[i].down, std::get<0>(expected[i])) << "frame " << i;
    EXPECT_EQ(seen[i].held, std::get<1>(expected[i])) << "frame " << i;
    EXPECT_EQ(seen[i].up, std::get<2>(expected[i])) << "frame " << i;
  }
  EXPECT_EQ(seen[2].at, host::Vec2(100, 200));
  EXPECT_EQ(seen[3].at, host::Vec2(150, 250));
}

// A press by path on a hidden node is skipped with a warning, as for a path that does not exist:
// pressing where the node would be would hit whatever shows there (here the start screen, whose
// tap anywhere starts play).
TEST(PointerScript, PressByPathOnAnInactiveNodeIsAWarningAndNoPress) {
  test::GameRun run("5 down @Retry/Submit\n6 up\n");
  run.frames(20);
  EXPECT_TRUE(run.seen("input.txt: line 1: no active UI node \"Retry/Submit\" to press"));
  EXPECT_FALSE(run.seen("PlayProcess"));
  EXPECT_TRUE(run.at("Start").activeSelf());
}

// Installed after the UI, a player never gets the UI locator: a press by path is an error naming
// the order, not a press silently dropped.
TEST(PointerScript, APlayerInstalledAfterTheUiFailsAtItsFirstPressByPath) {
  test::HeadlessEngine h;
  host::installUi(h.engine);
  h.engine.addModule(std::make_unique<host::PointerScriptPlayer>(host::parsePointerScript("2 down @Start\n", "input.txt"),
                                                                 "input.txt"));
  h.engine.runFrame();
  h.engine.runFrame();
  try {
    h.engine.runFrame();
    FAIL() << "the press by path was dropped";
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "input.txt: line 1: \"down @Start\" needs the UI installed after the pointer-script player (host::installUi)");
  }
}

}  // namespace
