#pragma once
// Registers the ads-and-analytics subsystem's scene component types ("AdManager", "AnalyticsManager").

namespace game {
void registerServiceComponents();
}
