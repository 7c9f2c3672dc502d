#pragma once
// Registers the character helper's scene component types ("RemoteController", "IdleBreath").

namespace game {
void registerCharacterComponents();
}
