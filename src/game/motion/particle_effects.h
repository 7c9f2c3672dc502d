#pragma once
// Particle effects cleaned up or switched once their particles have died. "Alive" is the host's
// per-system test (emitting, or own particles still live; systems below are asked separately).
// The systems are those on the target and its active descendants when the sequence starts.

#include "host/node.h"
#include "host/sequence.h"

namespace game::SystemFunc {

// Destroys `target` once none of its particle systems is alive: in the step after the first look
// that finds them all dead (at the earliest the second step; a node without systems goes in the
// second step), or at once in a step that finds the target inactive. Logs "ParticleDestroy(Flash (Node))".
host::Sequence ParticleDestroy(host::NodeRef target);

// `query` true: activates `target` and plays every particle system on it and its active descendants;
// ends at once. `query` false: stops their emission (live particles die out) and deactivates
// `target` once none is alive, with the same timing as ParticleDestroy. Logs
// "ParticleActivate(Confetti (Node), False)".
host::Sequence ParticleActivate(host::NodeRef target, bool query);

}  // namespace game::SystemFunc
