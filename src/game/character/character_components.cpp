#include "game/character/character_components.h"

#include "game/character/idle_breath.h"
#include "game/character/paddle_hold.h"
#include "game/character/remote_controller.h"
#include "host/component_registry.h"

namespace game {

void registerCharacterComponents() {
  host::ComponentRegistry::instance().add<RemoteController>("RemoteController");
  host::ComponentRegistry::instance().add<IdleBreath>("IdleBreath");
  host::ComponentRegistry::instance().add<PaddleHold>("PaddleHold");
}

}  // namespace game
