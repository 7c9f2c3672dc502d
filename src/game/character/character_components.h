#pragma once
// Registers the character helper's scene component types ("RemoteController").

namespace game {
void registerCharacterComponents();
}
