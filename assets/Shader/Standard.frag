#version 330 core
// Lit meshes: the colour their vertices were lit to (Standard.vert).
precision mediump float;

in vec3 vLitColor;
flat in vec4 vTint;

out vec4 fragColor;

void main() {
  fragColor = vTint * vec4(vLitColor, 1.0);
}
