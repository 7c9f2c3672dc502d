#pragma once
// Registers the motion gallery's scene component types ("MotionShowcase", "WorldLabel",
// "CharacterShowcase"), used by assets/Scenes/Gallery.json.

namespace game {
void registerGalleryComponents();
}
