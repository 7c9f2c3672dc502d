#version 330 core
// Lit meshes, lit per vertex in the standard light model (Lighting.glsl). Written to the GLSL ES
// 3.00 subset: a phone build swaps only the version line.
//
// Per vertex, not per pixel: on a software renderer each pixel's shading and each interpolated
// value are the frame's largest cost, and the light of these smooth, finely segmented shapes and of
// flat faces under a directional light changes slowly enough between vertices that the picture is
// the same to the eye. The fragment stage is left with one interpolated colour.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
// Per instance: the renderer's model matrix, normal matrix and colour.
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;

uniform mat4 uViewProjection;

#include "Lighting.glsl"

// The fragment inputs of this program, the UI's, the blob shadows' and the particles' are laid out
// alike: a smooth vec3, then a flat vec4, every component read. A software renderer generates
// triangle set-up code for each layout of the fragment inputs (down to which components are read),
// on every launch, so programs that share one layout share that code: one compile instead of one
// per program before the first frame. A component written as a constant would be folded into the
// fragment stage, which then reads fewer components; so a 1.0 is written as step(0.0, x) of a
// value that is never negative, here and in BlobShadow.vert.
out vec3 vLitColor;
flat out vec4 vTint;  // white, at the instance's opacity

void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vLitColor = litColor(aColor.rgb, normalize(aNormalMatrix * aNormal), world.xyz);
  vTint = vec4(step(0.0, aColor.rgb), aColor.a);
  gl_Position = uViewProjection * world;
}
