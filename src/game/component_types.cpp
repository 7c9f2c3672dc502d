#include "game/component_types.h"

#include "game/character/character_components.h"
#include "game/device/device_components.h"
#include "game/flow/scene_keeper.h"
#include "game/gallery/gallery_components.h"
#include "game/input/input_components.h"
#include "game/localize/localize_components.h"
#include "game/play/play_manager.h"
#include "game/services/service_components.h"
#include "game/settings/settings_components.h"
#include "host/physics/physics.h"
#include "host/render/render_setup.h"
#include "host/ui/ui_setup.h"

namespace game {

void registerAllComponentTypes() {
  // Once for the process, whichever thread starts the first run; the registry is only read after.
  static const bool registered = [] {
    host::registerPhysicsComponents();
    host::registerUiComponents();
    host::registerRenderComponents();
    registerDeviceComponents();
    registerInputComponents();
    registerServiceComponents();
    registerLocalizeComponents();
    registerSettingsComponents();
    registerFlowComponents();
    registerPlayComponents();
    registerCharacterComponents();
    registerGalleryComponents();
    return true;
  }();
  (void)registered;
}

}  // namespace game
