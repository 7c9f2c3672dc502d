#include "game/localize/localize_components.h"

#include "game/localize/localize_setting.h"
#include "game/localize/text_converter.h"
#include "host/component_registry.h"

namespace game {

void registerLocalizeComponents() {
  auto& registry = host::ComponentRegistry::instance();
  registry.add<LocalizeSetting>("LocalizeSetting");
  registry.add<TextConverter>("TextConverter");
}

}  // namespace game
