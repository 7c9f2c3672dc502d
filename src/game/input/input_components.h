#pragma once

namespace game {
// Registers the input subsystem's component types with the host's registry.
void registerInputComponents();
}  // namespace game
