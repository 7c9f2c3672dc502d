#include "host/pointer_script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "host/engine.h"
#include "host/input_excerpt.h"
#include "host/log.h"
#include "host/regular_file.h"

namespace host {
namespace {

template <class T>
bool parseNumber(const std::string& word, T& out) {
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc{} && end == word.data() + word.size();
}

}  // namespace

std::vector<PointerEvent> parsePointerScript(const std::string& text, const std::string& source) {
  std::vector<PointerEvent> events;
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  std::uint64_t lastFrame = 0;
  while (std::getline(in, raw)) {
    ++lineNumber;
    const std::string line = raw.substr(0, raw.find('#'));
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    auto fail = [&](const std::string& what) -> PointerScriptError {
      return PointerScriptError(source + ": line " + std::to_string(lineNumber) + ": " + what + " in " + quotedExcerpt(raw));
    };
    PointerEvent e;
    e.line = lineNumber;
    if (!parseNumber(w[0], e.frame)) throw fail("expected a frame number first");
    if (e.frame < lastFrame) throw fail("frame " + w[0] + " comes before frame " + std::to_string(lastFrame));
    lastFrame = e.frame;
    if (w.size() < 2) throw fail("missing action (down, move, up, key, focus)");
    const std::string& action = w[1];
    auto needArgs = [&](std::size_t n) {
      if (w.size() != n + 2) throw fail("\"" + action + "\" takes " + std::to_string(n) + " argument(s)");
    };
    auto readXY = [&] {
      needArgs(2);
      if (!parseNumber(w[2], e.position.x) || !parseNumber(w[3], e.position.y)) throw fail("expected pixel numbers X Y");
      // from_chars reads "nan" and "inf": a press nowhere on the screen.
      if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) throw fail("pixel numbers must be finite");
    };
    if (action == "down") {
      e.kind = PointerEvent::Kind::Down;
      if (w.size() == 3 && w[2].size() > 1 && w[2][0] == '@')
        e.uiPath = w[2].substr(1);
      else
        readXY();
    } else if (action == "move") {
      e.kind = PointerEvent::Kind::Move;
      readXY();
    } else if (action == "up") {
      e.kind = PointerEvent::Kind::Up;
      needArgs(0);
    } else if (action == "key") {
      needArgs(1);
      if (w[2] != "back") throw fail("unknown key " + quotedExcerpt(w[2]) + " (only back)");
      e.kind = PointerEvent::Kind::Back;
    } else if (action == "focus") {
      needArgs(1);
      if (w[2] != "0" && w[2] != "1") throw fail("focus takes 0 or 1");
      e.kind = PointerEvent::Kind::Focus;
      e.focused = w[2] == "1";
    } else {
      throw fail("unknown action " + quotedExcerpt(action));
    }
    events.push_back(std::move(e));
  }
  return events;
}

std::string readPointerScriptFile(const std::filesystem::path& file) {
  try {
    return readRegularFile(file, kMaxPointerScriptBytes);
  } catch (const FileReadError& e) {
    throw PointerScriptError("cannot read \"" + file.string() + "\": " + e.what());
  }
}

PointerScriptPlayer::PointerScriptPlayer(std::vector<PointerEvent> events, std::string source)
    : events_(std::move(events)), source_(std::move(source)) {}

void PointerScriptPlayer::pollEvents(Engine& engine) {
  // The frame about to run is frameCount() (counted from 0 before the clock advances).
  const std::uint64_t frame = engine.clock().frameCount();
  Input& input = engine.input();
  for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
    const PointerEvent& e = events_[next_];
    switch (e.kind) {
      case PointerEvent::Kind::Down: {
        Vec2 at = e.position;
        if (!e.uiPath.empty()) {
          // installUi hands the locator to a player installed before it; one installed after it
          // would drop every such press with a misleading "no active UI node".
          if (!locator_)
            throw std::logic_error(source_ + ": line " + std::to_string(e.line) + ": \"down @" + e.uiPath +
                                   "\" needs the UI installed after the pointer-script player (host::installUi)");
          const std::optional<Vec2> found = locator_(e.uiPath);
          if (!found) {
            Log::error(source_ + ": line " + std::to_string(e.line) + ": no active UI node \"" + e.uiPath +
                       "\" to press");
            continue;
          }
          at = *found;
        }
        input.press(at);
        break;
      }
      case PointerEvent::Kind::Move:
        input.move(e.position);
        break;
      case PointerEvent::Kind::Up:
        input.release();
        break;
      case PointerEvent::Kind::Back:
        input.pressBack();
        break;
      case PointerEvent::Kind::Focus:
        engine.notifyFocus(e.focused);
        break;
    }
  }
}

}  // namespace host
