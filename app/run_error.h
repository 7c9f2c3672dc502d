#pragma once
// What ends a run early, as the one line a person reads and the process's exit code. Every way
// into the game (the command line, the balance runner's workers, the browser's callbacks) maps
// what it caught through here, so one kind of failure reads and exits the same everywhere. A new
// kind of error gets its row in describeCurrentError, and a new code its value in ExitCode.

#include <functional>
#include <string>

namespace app {

enum class ExitCode : int {
  Ok = 0,
  BrokenData = 1,   // a scene, template, asset or table that is broken; a run that ran out of memory
  BadRequest = 2,   // the command line, or a file it names that cannot be read or written
  NoWindow = 3,     // no window or GL context could be made
};

struct RunError {
  ExitCode code = ExitCode::BrokenData;
  std::string message;  // without the program's "sushi: " prefix
};

// The exception in flight as a message and exit code; call it only inside a catch block. An
// exception of no kind listed (a game that ended in an error, a fault of ours) is BrokenData with
// its own text, so the run still ends with a line that says what happened instead of an abort.
RunError describeCurrentError();

// Writes "sushi: MESSAGE" to stderr.
void printRunError(const RunError& error);

// Runs `body` and returns its exit code; what it throws is printed and mapped as above.
int runReportingErrors(const std::function<int()>& body);

}  // namespace app
