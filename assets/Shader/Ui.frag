#version 330 core
// Textured, coloured UI triangles. Alpha-only textures (the glyph atlas) give coverage, and the
// colour comes from the vertex.
precision mediump float;

in vec3 vUvAlpha;
flat in vec4 vColor;

uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
  vec4 texel = texture(uTexture, vUvAlpha.xy);
  fragColor = vUvAlpha.z > 0.5 ? vec4(vColor.rgb, vColor.a * texel.r) : vColor * texel;
}
