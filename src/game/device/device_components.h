#pragma once
// Registers the device subsystem's scene component types ("DeviceFunc").

namespace game {
void registerDeviceComponents();
}
