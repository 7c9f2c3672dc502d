#version 330 core
// The UI draw list: positions in screen pixels, mapped by an orthographic uViewProjection.
//
// Its outputs are laid out as the lit meshes' (Standard.vert says why). Every element of the list
// has one colour, so the colour is flat.
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform mat4 uViewProjection;
uniform int uAlphaTexture;  // 1: the texture is alpha-only (the glyph atlas) and gives coverage

out vec3 vUvAlpha;  // the texture coordinates, then 1.0 for an alpha-only texture
flat out vec4 vColor;

void main() {
  vUvAlpha = vec3(aUv, uAlphaTexture == 1 ? 1.0 : 0.0);
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 0.0, 1.0);
}
