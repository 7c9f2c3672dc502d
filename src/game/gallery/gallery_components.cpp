#include "game/gallery/gallery_components.h"

#include "game/gallery/character_showcase.h"
#include "game/gallery/motion_showcase.h"
#include "game/gallery/world_label.h"
#include "host/component_registry.h"

namespace game {

void registerGalleryComponents() {
  auto& registry = host::ComponentRegistry::instance();
  registry.add<MotionShowcase>("MotionShowcase");
  registry.add<WorldLabel>("WorldLabel");
  registry.add<CharacterShowcase>("CharacterShowcase");
}

}  // namespace game
