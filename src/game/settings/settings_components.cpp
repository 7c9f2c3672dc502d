#include "game/settings/settings_components.h"

#include "game/settings/game_setting.h"
#include "host/component_registry.h"

namespace game {

void registerSettingsComponents() { host::ComponentRegistry::instance().add<GameSetting>("GameSetting"); }

}  // namespace game
