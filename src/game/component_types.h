#pragma once
// Every component type that scene data may name: the host's (physics, rendering, UI) and the
// game's. Runs and tools that load scenes call this once; later calls do nothing.

namespace game {

void registerAllComponentTypes();

}  // namespace game
