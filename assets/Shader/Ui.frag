#version 330 core
// Textured, coloured UI triangles. Alpha-only textures (the glyph atlas) give coverage, and the
// colour comes from the vertex.
precision mediump float;

in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;
uniform int uAlphaTexture;

out vec4 fragColor;

void main() {
  vec4 texel = texture(uTexture, vUv);
  fragColor = uAlphaTexture == 1 ? vec4(vColor.rgb, vColor.a * texel.r) : vColor * texel;
}
