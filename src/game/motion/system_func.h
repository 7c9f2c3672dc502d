#pragma once
// SystemFunc: the game's library of reusable timed motions and effects. It keeps no state; every
// operation is a free function in namespace game::SystemFunc, one header per concept:
//
//   motion_rules.h       EaseType, BenchMark, the eased fraction and the duration rules
//   node_queries.h       ActiveCheck, GetAllObjects, GetAllChildren
//   value_conversions.h  ColorConvert, CalculateTime
//   bezier.h             BezierPoint, BezierLength
//   multi_coroutine.h    MultiCoroutine, the parallel runner (and Members to build its array)
//   transform_tweens.h   MovePosition, RotateDirection
//   camera_shake.h       SwingCamera
//   ui_tweens.h          GageChange, BarChange, TextColoring, ImageColoring
//   particle_effects.h   ParticleDestroy, ParticleActivate
//
// The idle and entrance motions of scene and UI nodes build on these in the same namespace
// (object_standby.h, object_activate.h, ui_standby.h, ui_activate.h).
//
// Timed operations return a new host::Sequence and do nothing until the caller starts it on one of
// its own components (component.start(...)) or hands it to MultiCoroutine. The first step runs inside
// the start and writes the operation's log line, "Name(arguments)"; every step does one frame's work
// and waits one frame, so every motion also runs at its normal pace inside a runner. All arithmetic
// is single precision.
//
//   using namespace game::SystemFunc;
//   start(MultiCoroutine(Members(MovePosition(chef, BenchMark::Speed, 30, EaseType::EaseIn, {restPosition}),
//                                RotateDirection(chef, BenchMark::Speed, 30, EaseType::EaseIn, {0, 0, 1}))));

#include "game/motion/bezier.h"
#include "game/motion/camera_shake.h"
#include "game/motion/motion_rules.h"
#include "game/motion/multi_coroutine.h"
#include "game/motion/node_queries.h"
#include "game/motion/particle_effects.h"
#include "game/motion/transform_tweens.h"
#include "game/motion/ui_tweens.h"
#include "game/motion/value_conversions.h"
