// Pointer scripts come from files named on the command line: any text either parses or is
// refused with a PointerScriptError, and parsed events keep the order of their frames.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/pointer_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const auto events = host::parsePointerScript(text, "fuzz.txt");
    for (const host::PointerEvent& e : events)
      if (e.line < 1) std::abort();
    // The parser refuses a frame listed before an earlier one, so the player can walk in order.
    for (std::size_t i = 1; i < events.size(); ++i)
      if (events[i].frame < events[i - 1].frame) std::abort();
  } catch (const host::PointerScriptError&) {
  }
  return 0;
}
