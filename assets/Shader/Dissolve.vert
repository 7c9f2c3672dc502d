#version 330 core
// Lit meshes that burn away and re-form: the standard vertex stage, plus the object-space
// position, so the burn pattern stays on the model wherever it moves (GLSL ES 3.00 subset).
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;

uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;

out vec3 vWorldPosition;
out vec3 vWorldNormal;
out vec3 vObjectPosition;

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vWorldNormal = uNormalMatrix * aNormal;
  vObjectPosition = aPosition;
  gl_Position = uViewProjection * world;
}
