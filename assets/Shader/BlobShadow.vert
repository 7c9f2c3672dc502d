#version 330 core
// Blob shadows: one level quad per instance on a receiver's top face (GLSL ES 3.00 subset).
//
// Its outputs are laid out as the lit meshes' (Standard.vert says why), and it draws without a
// polygon offset, which would need triangle set-up code of its own too.
layout(location = 0) in vec2 aCorner;   // -1..1
layout(location = 1) in vec3 aCenter;   // per instance, world
layout(location = 2) in vec2 aRadii;    // per instance, half widths along world x and z
layout(location = 3) in vec4 aColor;    // per instance, the shade and its opacity at the centre

uniform mat4 uViewProjection;

out vec3 vOffset;  // the corner (-1..1), then 1.0
flat out vec4 vColor;

// Pulled towards the camera in depth, so the blob wins over the face it lies on: about 0.003 world
// units at the play camera's distance. Moving clip z alone leaves the blob's pixels where they are.
const float kDepthPull = 2.0e-5;

void main() {
  vOffset = vec3(aCorner, step(0.0, aRadii.x));
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aCenter + vec3(aCorner.x * aRadii.x, 0.0, aCorner.y * aRadii.y), 1.0);
  gl_Position.z -= kDepthPull * gl_Position.w;
}
