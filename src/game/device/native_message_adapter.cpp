#include "game/device/native_message_adapter.h"

#include <utility>

#include "host/node.h"
#include "host/scene.h"

namespace game::NativeUtils {

NativeMessageAdapter::NativeMessageAdapter() {
  exposeOperation(std::string(METHOD_NAME), [this](std::string_view) { Dismiss(); });
}

void NativeMessageAdapter::Dismiss() {
  // Taken out first: a second reply before the node is gone must not run the callback again.
  if (auto run = std::exchange(callback, {})) run();
  node().scene()->destroy(node());
}

}  // namespace game::NativeUtils
