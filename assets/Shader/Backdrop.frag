#version 330 core
// The backdrop's screen-sized picture, one texel per pixel: no filtering, no blending.
precision highp float;

uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
  fragColor = texelFetch(uTexture, ivec2(gl_FragCoord.xy), 0);
}
