#include "game/device/native_messenger.h"

#include "game/device/android_native_message_adapter.h"
#include "game/device/editor_message_adapter.h"
#include "host/engine.h"

namespace game::NativeUtils {

NativeMessageAdapter* NativeMessenger::factory() {
  const std::int32_t number = counter++;
  host::Engine& engine = host::Engine::current();
  host::Node& carrier =
      engine.scene().createNode(std::string(NativeMessageAdapter::OBJECT_NAME) + "_" + std::to_string(number));
  if (engine.app().platform() == host::PlatformKind::Desktop) return &carrier.addComponent<EditorMessageAdapter>();
  return &carrier.addComponent<AndroidNativeMessageAdapter>();
}

void NativeMessenger::ShowToast(const std::string& message) {
  factory()->ShowToast(message);
}

void NativeMessenger::ShowAlert(const std::string& message, std::function<void()> callback) {
  factory()->ShowAlert(message, std::move(callback));
}

}  // namespace game::NativeUtils
