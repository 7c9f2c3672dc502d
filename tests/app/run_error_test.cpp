// Every kind of failure maps to one exit code and a message that keeps what the thrower said.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <system_error>

#include "app/command_line.h"
#include "app/run_error.h"
#include "host/render/screenshot.h"
#include "host/render/window_module.h"
#include "host/scene_data_error.h"
#include "host/ui/font_library.h"

namespace {

using app::ExitCode;

struct ErrorCase {
  const char* name;
  std::function<void()> raise;
  ExitCode code;
  const char* message;  // a part of the mapped message
};

TEST(RunError, EachKindMapsToItsCodeAndKeepsItsMessage) {
  const ErrorCase cases[] = {
      {"command line", [] { throw app::CommandLineError("--frames: not a number"); }, ExitCode::BadRequest, "--frames: not a number"},
      {"screenshot", [] { throw host::ScreenshotError("shot.png: is a FIFO"); }, ExitCode::BadRequest, "shot.png: is a FIFO"},
      {"scene data", [] { throw host::SceneDataError("Scenes/Main.json", "/nodes/0", "bad"); }, ExitCode::BrokenData, "Scenes/Main.json: /nodes/0: bad"},
      {"font", [] { throw host::FontError("no font"); }, ExitCode::BrokenData, "no font"},
      {"window", [] { throw host::WindowError("no display"); }, ExitCode::NoWindow, "no display"},
      {"memory", [] { throw std::bad_alloc(); }, ExitCode::BrokenData, "out of memory"},
      {"system", [] { throw std::system_error(EMFILE, std::generic_category(), "balance: pipe"); }, ExitCode::BrokenData, "balance: pipe"},
      {"other", [] { throw std::logic_error("broken invariant"); }, ExitCode::BrokenData, "broken invariant"},
      {"not an exception", [] { throw 42; }, ExitCode::BrokenData, "unexpected error of an unknown kind"},
  };
  for (const ErrorCase& c : cases) {
    testing::internal::CaptureStderr();
    const int code = app::runReportingErrors([&] {
      c.raise();
      return 0;
    });
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, static_cast<int>(c.code)) << c.name;
    EXPECT_NE(printed.find(std::string("sushi: ") + c.message), std::string::npos) << c.name << ": " << printed;
  }
}

TEST(RunError, AFinishedBodyKeepsItsOwnCodeAndPrintsNothing) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(app::runReportingErrors([] { return 1; }), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
