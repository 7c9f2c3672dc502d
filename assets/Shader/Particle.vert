#version 330 core
// Particle quads, already spread to their corners on the CPU (camera-facing in the scene, flat
// on the screen under a UI canvas). GLSL ES 3.00 subset.
//
// Its outputs are laid out as the lit meshes' (Standard.vert says why). A particle's four corners
// have its one colour, so the colour is flat.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform mat4 uViewProjection;
uniform int uLook;  // 0: a soft round dot, 1: a flat square (confetti)

out vec3 vUvLook;  // the quad's coordinates (0..1), then 1.0 for a square
flat out vec4 vColor;

void main() {
  vUvLook = vec3(aUv, uLook == 1 ? 1.0 : 0.0);
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
