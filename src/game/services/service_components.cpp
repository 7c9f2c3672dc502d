#include "game/services/service_components.h"

#include "game/services/ad_manager.h"
#include "game/services/analytics_manager.h"
#include "host/component_registry.h"

namespace game {

void registerServiceComponents() {
  auto& registry = host::ComponentRegistry::instance();
  registry.add<AdManager>("AdManager");
  registry.add<AnalyticsManager>("AnalyticsManager");
}

}  // namespace game
