#include "game/device/device_func.h"

#include "host/log.h"
#include "host/text_form.h"
#include "platform/platform_sdks.h"

namespace game {

void DeviceFunc::Vibrate(VibrateType vibrateType) {
  host::Log::write("Vibrate(" + host::enumText(static_cast<std::int32_t>(vibrateType), {"Short", "Long"}) + ")");
  platform::Vibrator& vibrator = platform::PlatformSdks::current().vibrator();
  if (!vibrator.canVibrate()) return;
  switch (vibrateType) {
    case VibrateType::Long:
      vibrator.vibrate(kLongMilliseconds);
      break;
    case VibrateType::Short:
      vibrator.vibrate(kShortMilliseconds);
      break;
  }
}

}  // namespace game
