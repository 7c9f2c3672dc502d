#pragma once
// Registers the developer settings' scene component type ("GameSetting").

namespace game {
void registerSettingsComponents();
}
