#version 330 core
// Blob shadows: one level quad per instance on a receiver's top face (GLSL ES 3.00 subset).
layout(location = 0) in vec2 aCorner;   // -1..1
layout(location = 1) in vec3 aCenter;   // per instance, world
layout(location = 2) in vec2 aRadii;    // per instance, half widths along world x and z
layout(location = 3) in float aOpacity; // per instance, at the centre

uniform mat4 uViewProjection;

out vec2 vOffset;
flat out float vOpacity;

void main() {
  vOffset = aCorner;
  vOpacity = aOpacity;
  gl_Position = uViewProjection * vec4(aCenter + vec3(aCorner.x * aRadii.x, 0.0, aCorner.y * aRadii.y), 1.0);
}
