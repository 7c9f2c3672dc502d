#version 330 core
// Lit meshes that burn away and re-form: the standard vertex stage, plus the object-space
// position, so the burn pattern stays on the model wherever it moves (GLSL ES 3.00 subset).
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
// Per instance: the renderer's model matrix, normal matrix and colour.
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;

uniform mat4 uViewProjection;

out vec3 vWorldPosition;
out vec3 vWorldNormal;
flat out vec4 vColor;
out vec3 vObjectPosition;

void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vWorldNormal = aNormalMatrix * aNormal;
  vColor = aColor;
  vObjectPosition = aPosition;
  gl_Position = uViewProjection * world;
}
