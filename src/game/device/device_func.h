#pragma once
// Short and long buzzes through the phone's vibration plug-in. Callers check the player's
// vibration option first; this never looks at it.

#include <cstdint>
#include <string_view>

#include "host/component.h"

namespace game {

class DeviceFunc : public host::Component {
 public:
  enum class VibrateType : std::int32_t { Short = 0, Long = 1 };
  // Buzz lengths in milliseconds.
  static constexpr std::int32_t kShortMilliseconds = 50;
  static constexpr std::int32_t kLongMilliseconds = 500;

  // Logs "Vibrate(Short)" (a value outside the enumeration as its number), then buzzes unless the
  // device has no vibration motor.
  static void Vibrate(VibrateType vibrateType);

  std::string_view typeName() const override { return "DeviceFunc"; }
};

}  // namespace game
