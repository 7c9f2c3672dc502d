#version 330 core
// Particle quads, already spread to their corners on the CPU (camera-facing in the scene, flat
// on the screen under a UI canvas). GLSL ES 3.00 subset.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform mat4 uViewProjection;

out vec2 vUv;
out vec4 vColor;

void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
