#version 330 core
// The standard light model (Lighting.glsl) with a dissolve that runs by itself: over a cycle of kCycleSeconds of
// scaled game time the model burns away from scattered spots until most of it is
// gone, then grows back, with a glowing band along the cut. Fragments whose noise value lies below
// the dissolved share are cut away.
precision mediump float;

in vec3 vWorldPosition;
in vec3 vWorldNormal;
flat in vec4 vColor;
in vec3 vObjectPosition;

#include "Lighting.glsl"

uniform float uTime;  // scaled game time, seconds

out vec4 fragColor;

const float kCycleSeconds = 4.0;
const float kDeepest = 0.8;        // share cut away at the middle of a cycle
const float kBandWidth = 0.06;     // noise units of the glowing band along the cut
const vec3 kEmber = vec3(1.0, 0.55, 0.15) * 1.6;

float hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

// Value noise on a lattice of 1/6 object units, smooth enough for a burning edge.
float noise(vec3 p) {
  vec3 cell = floor(p * 6.0);
  vec3 f = fract(p * 6.0);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(hash(cell), hash(cell + vec3(1, 0, 0)), f.x),
                 mix(hash(cell + vec3(0, 1, 0)), hash(cell + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(hash(cell + vec3(0, 0, 1)), hash(cell + vec3(1, 0, 1)), f.x),
                 mix(hash(cell + vec3(0, 1, 1)), hash(cell + vec3(1, 1, 1)), f.x), f.y), f.z);
}

void main() {
  float dissolved = kDeepest * (0.5 - 0.5 * cos(uTime * 6.2831853 / kCycleSeconds));
  float value = noise(vObjectPosition);
  if (value < dissolved) discard;

  vec3 lit = litColor(vColor.rgb, normalize(vWorldNormal), vWorldPosition);

  float edge = dissolved > 0.0 ? 1.0 - smoothstep(0.0, kBandWidth, value - dissolved) : 0.0;
  fragColor = vec4(mix(lit, kEmber, edge), vColor.a);
}
