#include "game/device/device_components.h"

#include "game/device/device_func.h"
#include "host/component_registry.h"

namespace game {

// Message carriers are created by NativeMessenger only, so scene data cannot name them.
void registerDeviceComponents() { host::ComponentRegistry::instance().add<DeviceFunc>("DeviceFunc"); }

}  // namespace game
