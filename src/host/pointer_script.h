#pragma once
// Pointer scripts: recorded input for tests and `--input`. One event per line,
// "FRAME ACTION [ARGS]", frames counted from 0, '#' starts a comment. Actions:
//   down X Y | move X Y | up      pixels, origin bottom left, y up
//   down @Path                    press at the centre of the UI node at Path below the UI root
//   key back | focus 0|1
// A press counts in the frame it is listed for; the pointer stays held until "up".

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/frame_module.h"
#include "host/math.h"
#include "host/regular_file.h"

namespace host {

struct PointerEvent {
  enum class Kind { Down, Move, Up, Back, Focus };
  std::uint64_t frame = 0;
  Kind kind = Kind::Down;
  Vec2 position{0, 0};
  std::string uiPath;  // set for "down @Path"
  bool focused = true;
  int line = 0;
};

class PointerScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws PointerScriptError naming the source and the line for anything it cannot read.
std::vector<PointerEvent> parsePointerScript(const std::string& text, const std::string& source);

// The text of a script file. Throws PointerScriptError naming the file when it is not a regular
// file (a folder, a device such as /dev/zero, a pipe), cannot be read, or is larger than
// kMaxPointerScriptBytes (host/regular_file.h).
std::string readPointerScriptFile(const std::filesystem::path& file);

// Feeds a parsed script into Input in step 1 of each frame. Install it before the UI
// (host::installUi gives it the UI locator that "down @Path" needs); a press by path with no
// locator throws std::logic_error naming the line.
class PointerScriptPlayer final : public FrameModule {
 public:
  // Finds the screen position of a UI node by its path below the UI root; none if it is missing.
  using UiLocator = std::function<std::optional<Vec2>(const std::string& path)>;

  PointerScriptPlayer(std::vector<PointerEvent> events, std::string source);
  void setUiLocator(UiLocator locator) { locator_ = std::move(locator); }
  void pollEvents(Engine& engine) override;

 private:
  std::vector<PointerEvent> events_;
  std::string source_;
  std::size_t next_ = 0;
  UiLocator locator_;
};

}  // namespace host
