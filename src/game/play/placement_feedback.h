#pragma once
// What a player sees when a piece lands on a board, beside the flash and the money label: the piece
// squashes and settles on the board, and coins fly from it to the money counter. Both are looks
// only: they touch neither the piece's collider nor the money, and they log nothing.

#include "host/node.h"
#include "host/sequence.h"

namespace game {

// Squashes the piece's model (its first child; the piece node keeps its collider as it is) flat
// against its underside and lets it spring back and settle over about 0.45 s of game time.
// `underside` is the model's lowest local y, the point that stays on the board.
host::Sequence SquashAndSettle(host::NodeRef piece, float underside);

// Coins that rise from the piece's place on the screen and fly to `target` (a UI node, the money
// counter's coin), shrinking as they arrive, then go. Created under `uiParent`.
host::Sequence FlyCoins(host::NodeRef piece, host::NodeRef uiParent, host::NodeRef target);

}  // namespace game
