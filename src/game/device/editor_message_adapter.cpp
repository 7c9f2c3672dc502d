#include "game/device/editor_message_adapter.h"

#include "host/log.h"

namespace game::NativeUtils {

void EditorMessageAdapter::ShowToast(const std::string& message) {
  host::Log::write("ShowToast:" + message);
  Dismiss();
}

void EditorMessageAdapter::ShowAlert(const std::string& message, std::function<void()> onDismiss) {
  callback = std::move(onDismiss);
  host::Log::write("ShowAlert:" + message);
  Dismiss();
}

}  // namespace game::NativeUtils
