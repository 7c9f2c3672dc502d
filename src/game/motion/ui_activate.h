#pragma once
// Entrances and exits of a UI node: slides by half the screen, scales, a full turn, or a fade.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/node.h"
#include "host/sequence.h"

namespace game::SystemFunc {

enum class UiActivateType : std::int32_t {
  SlideRight = 0,
  SlideLeft = 1,
  SlideUp = 2,
  SlideDown = 3,
  Scale = 4,
  ScaleWidth = 5,
  ScaleHeight = 6,
  Rotate = 7,
  RotateBack = 8,
  Transparent = 9,
};

inline constexpr std::array<std::string_view, 10> kUiActivateTypeNames{
    "SlideRight", "SlideLeft", "SlideUp", "SlideDown", "Scale", "ScaleWidth", "ScaleHeight", "Rotate", "RotateBack",
    "Transparent"};
// "SlideRight", ...; the number for a value outside the enumeration.
std::string UiActivateTypeText(UiActivateType activateType);

// Returns a sequence that, once started, logs "UiActivate(Name (Node), True, SlideUp)", captures
// the start value of the property the type moves, switches the node on when `query` is true, and
// animates it for D seconds of scaled game time: pi/2 s with s = sin(time), 1 s for Transparent.
// Appear (`query` true) brings the node into its start state; disappear moves it away, then
// switches it off. Both end by writing back the start value, so entrances and exits can follow one
// another on the same node. W and H are the screen size in pixels, read every frame.
//   SlideRight/Left/Up/Down  local position: appear start - dir x (W or H)/2 x (1 - s), disappear
//                            start + dir x (W or H)/2 x s (right and left use W, up and down H)
//   Scale, ScaleWidth,       local scale (all, x only, y only) x s when appearing, x (1 - s) when
//   ScaleHeight              disappearing; the other components keep their start values
//   Rotate                   local rotation = start x Euler(0, 0, 360 x (1 - s)) appearing and
//                            start x Euler(0, 0, -360 x s) disappearing: a clockwise turn
//   RotateBack               the same with the angles negated: a counter-clockwise turn
//   Transparent              every image, then every text of the subtree (gathered before the
//                            switch-on, so none for a node that was off): alpha = start alpha x
//                            time appearing, x (1 - time) disappearing; other channels untouched
// Every type but Transparent needs the node's UiRect; without one the sequence ends after the log
// line, the node untouched, as it does for a type outside the enumeration. A node inactive at an
// update (a parent off, say) skips to the final write-back.
host::Sequence UiActivate(host::NodeRef target, bool query, UiActivateType activateType);

}  // namespace game::SystemFunc
