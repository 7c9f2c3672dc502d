#pragma once
// A shake of the main camera around where it stands.

#include "host/sequence.h"

namespace game::SystemFunc {

// Shakes the main camera for `time` seconds of game time: each step offsets it from its rest
// position (its world position when the shake starts) by smooth noise of about +-0.5 per axis,
// times `velocity` (world units), times the share of the shake time still left, so the shake
// fades linearly to nothing. The step that finds no time left puts the camera back exactly at its
// rest position. A `time` of 0 or less only logs. Each shake draws three seeds from the game's
// random source, so every axis and every shake follows its own track. The scene must have a main
// camera. Logs "SwingCamera(0.5, 0.5)".
host::Sequence SwingCamera(float velocity, float time);

}  // namespace game::SystemFunc
