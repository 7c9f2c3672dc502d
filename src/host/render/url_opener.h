#pragma once
// Opens a web address in the system's browser through SDL (windowed runs: the application's
// URL opener). A failure is an error line, never an exception: a link that does not open must
// not end the run.

#include <string>

namespace host {

void openUrlWithSystem(const std::string& url);

}  // namespace host
