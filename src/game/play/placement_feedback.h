#pragma once
// What a player sees when a piece lands, beside the flash and the money label: on a board the piece
// squashes and settles and coins fly from it to the money counter; on the bare lane it breaks
// apart. All are looks only: they touch neither the piece's collider nor the money, and they log
// nothing.

#include <functional>
#include <optional>

#include "host/math.h"
#include "host/node.h"
#include "host/sequence.h"

namespace game {

// Squashes the piece's model (its first child; the piece node keeps its collider as it is) flat
// against its underside and lets it spring back and settle over about 0.45 s of game time.
// `underside` is the model's lowest local y, the point that stays on the board.
host::Sequence SquashAndSettle(host::NodeRef piece, float underside);

// How many coins fly for one piece.
inline constexpr int kFlyingCoins = 5;
// Called as coin `arrived` (1 to kFlyingCoins) reaches the counter.
using CoinArrival = std::function<void(int arrived)>;

// Coins that rise from the piece's place on the screen and fly to `target` (a UI node, the money
// counter's coin), shrinking as they arrive, then go. Created under `uiParent`. `onArrive` hears of
// every coin exactly once, in order, whatever happens: coins that cannot fly (no camera, the piece
// behind it, a node gone) arrive at once, so whatever counts them always comes to its end.
host::Sequence FlyCoins(host::NodeRef piece, host::NodeRef uiParent, host::NodeRef target, CoinArrival onArrive = {});

// The pixel (origin bottom left, the UI's world units) where a world point shows through the main
// camera; none without a camera or behind it.
std::optional<host::Vec2> ScreenPoint(host::Vec3 world);

// The piece's parts (the children of its model, its first child) fly apart from where it lies,
// tumbling and shrinking away over about 0.7 s of game time. The piece node and its collider stay.
host::Sequence BreakApart(host::NodeRef piece);

}  // namespace game
