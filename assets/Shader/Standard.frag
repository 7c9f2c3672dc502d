#version 330 core
// Lit meshes in the standard light model (Lighting.glsl).
precision mediump float;

in vec3 vWorldPosition;
in vec3 vWorldNormal;
flat in vec4 vColor;

#include "Lighting.glsl"

out vec4 fragColor;

void main() {
  fragColor = vec4(litColor(vColor.rgb, normalize(vWorldNormal), vWorldPosition), vColor.a);
}
