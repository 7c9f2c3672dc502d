#include "game/device/device_components.h"

#include "game/device/device_func.h"
#include "game/device/landscape_layout.h"
#include "game/device/safe_area_fit.h"
#include "host/component_registry.h"

namespace game {

// Message carriers are created by NativeMessenger only, so scene data cannot name them.
void registerDeviceComponents() {
  host::ComponentRegistry::instance().add<DeviceFunc>("DeviceFunc");
  host::ComponentRegistry::instance().add<SafeAreaFit>("SafeAreaFit");
  host::ComponentRegistry::instance().add<LandscapeLayout>("LandscapeLayout");
}

}  // namespace game
