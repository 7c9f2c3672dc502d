#pragma once
// Registers the localization subsystem's scene component types ("LocalizeSetting", "TextConverter").

namespace game {
void registerLocalizeComponents();
}
