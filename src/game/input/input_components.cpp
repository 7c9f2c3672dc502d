#include "game/input/input_components.h"

#include "game/input/input_setting.h"
#include "host/component_registry.h"

namespace game {

void registerInputComponents() { host::ComponentRegistry::instance().add<InputSetting>("InputSetting"); }

}  // namespace game
