#pragma once
// Idle motions of a UI node: a heartbeat swell, a rocking tilt, a blink, an outline ripple or a
// typewriter reveal of its texts, for as long as the node stays active.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/node.h"
#include "host/sequence.h"

namespace game::SystemFunc {

enum class UiStandbyType : std::int32_t { Expand = 0, Seesaw = 1, Blink = 2, Spectrum = 3, Scroll = 4 };

inline constexpr std::array<std::string_view, 5> kUiStandbyTypeNames{"Expand", "Seesaw", "Blink", "Spectrum",
                                                                     "Scroll"};
// "Expand", ...; the number for a value outside the enumeration.
std::string UiStandbyTypeText(UiStandbyType standbyType);

// Returns a sequence that animates `target` every frame until the first frame in which it is
// inactive or gone, then puts back everything it changed and ends. Nothing happens before it is
// started; the first step logs "UiStandby(Name (Node), Blink)", captures and does the first write.
// dt is the frame's scaled delta time; phases grow by pi per second.
//   Expand    local scale = start x max(1, 1 + sin(time) / 5): swells to 1.2 x at 0.5 s and back
//             by 1 s, rests for the next second. End: start scale.
//   Seesaw    local rotation = start x Euler(0, 0, 20 x sin(min(2 pi, time))), time set back to 0
//             at 4 pi: one rock of +-20 degrees in 2 s, level for 2 s. End: start rotation.
//   Blink     every image, then every text of the subtree (inactive nodes skipped, listed once):
//             alpha = its start alpha x (cos(time) + 1) x 0.5, gone at 1 s, back at 2 s.
//             End: start alphas; other colour channels are left as they are.
//   Spectrum  adds an Outline to the node, coloured like the node's own image (size = square
//             root of its rectangle's width x height / 5) or, winning over it, its text (size =
//             font size / 5). Every pi/2 s a halo grows from 0 to size while its alpha falls from
//             0.2 to 0. End: the outline is destroyed.
//   Scroll    every text of the subtree gets rich text on and shows its start string as a grey
//             span of the first n UTF-16 units and a transparent span of the rest (so nothing
//             reflows), n growing by one every 0.05 s and starting again after the whole string:
//             "<color=#323232>ab</color><color=#00000000>c</color>". The split counts markup too;
//             a character of two units is shown only once both are. End: start strings and
//             rich-text flags.
// A type outside the enumeration ends the sequence after the log line, the node untouched. A
// sequence stopped by its runner puts nothing back (a Spectrum outline then stays).
host::Sequence UiStandby(host::NodeRef target, UiStandbyType standbyType);

}  // namespace game::SystemFunc
