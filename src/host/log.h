#pragma once
// The log console: one global switch for the game's log lines, errors that always show,
// and an optional capture that tests and tools use to read what was written.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Log {
 public:
  using Sink = std::function<void(std::string_view line)>;

  // The game's own lines; dropped while the switch is off (the default).
  static void write(std::string_view line);
  // Problems a developer or player must see (damaged store, broken scene file):
  // always written to stderr, whatever the switch says, and also passed to the capture.
  static void error(std::string_view line);

  static void setEnabled(bool on);
  static bool enabled();
  // Set for a run whose command line asked for the log (`--log`): the scene's own switch must not
  // turn it off again. setEnabled ignores it; code that switches the log from scene data asks it.
  static void setForcedOn(bool on);
  static bool forcedOn();

  // With the prefix on, each line starts with the frame number and a tab.
  static void setFramePrefix(bool on);
  static void setFrame(std::uint64_t frame);

  // Replaces stdout/stderr output by the given sink (tests); an empty sink restores it.
  static void setCapture(Sink sink);
};

// Installs a capture for its lifetime and collects every written line.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view line) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

}  // namespace host
