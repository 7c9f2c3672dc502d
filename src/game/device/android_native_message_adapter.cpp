#include "game/device/android_native_message_adapter.h"

#include <array>

#include "host/node.h"
#include "platform/platform_sdks.h"

namespace game::NativeUtils {

void AndroidNativeMessageAdapter::ShowToast(const std::string& message) {
  const std::array<std::string, 1> arguments{message};
  platform::PlatformSdks::current().nativeMessages().callStatic("showToast", arguments);
  Dismiss();
}

void AndroidNativeMessageAdapter::ShowAlert(const std::string& message, std::function<void()> onDismiss) {
  callback = std::move(onDismiss);
  const std::array<std::string, 3> arguments{message, node().name(), std::string(METHOD_NAME)};
  platform::PlatformSdks::current().nativeMessages().callStatic("showAlert", arguments);
}

}  // namespace game::NativeUtils
