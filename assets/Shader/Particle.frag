#version 330 core
// A soft round dot or a flat square (confetti), as Particle.vert's look says.
precision mediump float;

in vec3 vUvLook;
flat in vec4 vColor;

out vec4 fragColor;

void main() {
  float coverage = 1.0;
  if (vUvLook.z < 0.5) coverage = 1.0 - smoothstep(0.6, 1.0, length(vUvLook.xy * 2.0 - 1.0));
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
