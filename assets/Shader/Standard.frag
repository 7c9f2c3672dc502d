#version 330 core
// Lit meshes: the colour their vertices were lit to (Standard.vert).
precision mediump float;

in vec3 vLitColor;
flat in float vAlpha;

out vec4 fragColor;

void main() {
  fragColor = vec4(vLitColor, vAlpha);
}
