#version 330 core
// A soft round dot (uLook 0) or a flat square (uLook 1, confetti).
precision mediump float;

in vec2 vUv;
in vec4 vColor;

uniform int uLook;

out vec4 fragColor;

void main() {
  float coverage = 1.0;
  if (uLook == 0) coverage = 1.0 - smoothstep(0.6, 1.0, length(vUv * 2.0 - 1.0));
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
