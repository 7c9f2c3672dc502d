#pragma once
// A piece placed on a board comes to rest there within about a second, and from then on only rides
// along. The board moves every step, so a resting body on it would never sleep: the physics step
// would keep solving its four contacts with the board to hold it where it lies. Once it has lain
// still for a while it becomes kinematic instead and rides as part of the board, at the place it
// came to rest; it still blocks a drop and a falling piece, but costs the step nothing but its
// bounds.

#include "host/node.h"
#include "host/sequence.h"

namespace game {

// Slower than these, a piece lies still (world units and radians per second); a resting piece's
// jitter is some ten times smaller, a piece still settling some ten times larger.
inline constexpr float kRestingSpeed = 0.01f;
inline constexpr float kRestingTurn = 0.05f;
// How long a piece lies still before it rides as part of its board (game time).
inline constexpr float kRestingSeconds = 0.5f;

// Watches the piece's Rigidbody from the landing on and makes it kinematic once it has lain still
// for kRestingSeconds. Ends then, or when the piece, its body or the body's dynamic mode goes.
host::Sequence RideOnceAtRest(host::NodeRef piece);

}  // namespace game
