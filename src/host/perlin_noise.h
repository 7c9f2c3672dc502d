#pragma once
// Two-dimensional gradient (Perlin) noise for shakes, wobbles and other organic motion.
// Smooth (continuous with a continuous gradient), repeating every 256 units on each axis,
// values about 0..1 with a mean of 0.5; exactly 0.5 on whole-number lattice points.
// The same inputs give the same output on every machine and run.

namespace host {

float perlinNoise(float x, float y);

}  // namespace host
