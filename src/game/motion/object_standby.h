#pragma once
// Idle motions of a scene node: a spin, a hop, a shake, a float, a swing or a wobble that runs for
// as long as the node stays active.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/node.h"
#include "host/sequence.h"

namespace game::SystemFunc {

enum class ObjectStandbyType : std::int32_t { Spin = 0, Bounce = 1, Vibration = 2, Float = 3, Swing = 4, Fluid = 5 };

inline constexpr std::array<std::string_view, 6> kObjectStandbyTypeNames{"Spin",  "Bounce", "Vibration",
                                                                         "Float", "Swing",  "Fluid"};
// "Spin", ...; the number for a value outside the enumeration.
std::string ObjectStandbyTypeText(ObjectStandbyType standbyType);

// Returns a sequence that animates `target` every frame until the first frame in which it is
// inactive or gone, then puts back what it changed (Bounce excepted) and ends. Nothing happens
// before the sequence is started; its first step logs "ObjectStandby(Name (Node), Spin)", captures
// the start values and does the first frame's write.
//
// The size of the hops and drifts, the amplitude, is the length of ExtendedSystem::MeshBounds'
// size of the node, measured once at the start: a node without meshes keeps still. t is the
// scaled game time, dt the frame's scaled delta time, noise the host's Perlin noise (0..1).
//   Spin       local rotation = start x Euler(0, elapsed x 360, 0): one turn per second about the
//              node's own vertical axis. End: start rotation.
//   Bounce     world position = start + up x amplitude x sin(phase), phase += dt x pi, and set back
//              to 0 once past pi: hops of one second. End: none; the node stays where it is.
//   Vibration  world position = start + offset(k 30, divisors 50, 50, 50), about +-amplitude/100.
//   Float      world position = start + offset(k 0.5, forward 8, right 8, up 4).
//   Fluid      world position = start + offset(k 0.25, divisors 4, 4, 4), and local scale =
//              start scale + the same offset. End (all three): start position (and scale).
//   Swing      local rotation = start x Euler((noise(0.5t, seed.x) - 0.5) x 60, 0,
//              (noise(0.5t, seed.y) - 0.5) x 60): up to about +-30 degrees. End: start rotation.
// offset = amplitude x (noise(k t, seed.y) - 0.5) / right, (noise(k t, seed.z) - 0.5) / up,
// (noise(k t, seed.x) - 0.5) / forward, with seed components 256 x uniform 0..1 drawn x, y, z.
// A type outside the enumeration ends the sequence after the log line, the node untouched.
host::Sequence ObjectStandby(host::NodeRef target, ObjectStandbyType standbyType);

}  // namespace game::SystemFunc
