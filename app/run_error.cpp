#include "run_error.h"

#include <cstdio>
#include <exception>
#include <new>
#include <system_error>

#include "command_line.h"
#include "host/render/screenshot.h"
#include "host/render/window_module.h"
#include "host/scene_data_error.h"
#include "host/ui/font_library.h"

namespace app {

RunError describeCurrentError() {
  try {
    throw;
  } catch (const CommandLineError& e) {
    return {ExitCode::BadRequest, e.what()};
  } catch (const host::ScreenshotError& e) {
    return {ExitCode::BadRequest, e.what()};
  } catch (const host::SceneDataError& e) {
    return {ExitCode::BrokenData, e.what()};
  } catch (const host::FontError& e) {
    return {ExitCode::BrokenData, e.what()};
  } catch (const host::WindowError& e) {
    return {ExitCode::NoWindow, e.what()};
  } catch (const std::bad_alloc&) {
    return {ExitCode::BrokenData, "out of memory"};
  } catch (const std::system_error& e) {
    // Running out of processes, pipes or file handles: the call and the system's reason.
    return {ExitCode::BrokenData, e.what()};
  } catch (const std::exception& e) {
    return {ExitCode::BrokenData, e.what()};
  } catch (...) {
    return {ExitCode::BrokenData, "unexpected error of an unknown kind"};
  }
}

void printRunError(const RunError& error) { std::fprintf(stderr, "sushi: %s\n", error.message.c_str()); }

int runReportingErrors(const std::function<int()>& body) {
  try {
    return body();
  } catch (...) {
    const RunError error = describeCurrentError();
    printRunError(error);
    return static_cast<int>(error.code);
  }
}

}  // namespace app
