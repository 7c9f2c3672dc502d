#pragma once
// Short springy scale motions of UI nodes, the game's feel on top of the idle and entrance motions:
// a pop-in that overshoots a little, and a punch (a pulse or a squash) that springs back. Both end
// by writing the node's rest scale of exactly 1, so any number of them may follow one another or
// overlap on one node without it drifting. They log nothing: they are looks, not game events.

#include "host/math.h"
#include "host/node.h"
#include "host/sequence.h"

namespace game::SystemFunc {

// Switches `target` on and grows it from nothing to its rest scale over `seconds` of scaled game time, passing about
// 10% beyond it on the way (a back-out curve).
host::Sequence PopIn(host::NodeRef target, float seconds = 0.35f);

// Kicks `target`'s scale to 1 + `amount` per axis and lets it spring back through a smaller swing
// the other way to rest over `seconds`: (0.3, 0.3, 0) is a pulse, (0.12, -0.15, 0) a squash.
host::Sequence Punch(host::NodeRef target, host::Vec3 amount, float seconds = 0.3f);

// The two curves, of u = elapsed / duration in 0..1; each is 1 at u = 1.
float PopInCurve(float u);
float PunchCurve(float u);  // 1 + this x amount is the scale: 1 at u = 0, 0 at u = 1

}  // namespace game::SystemFunc
