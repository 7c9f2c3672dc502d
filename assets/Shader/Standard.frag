#version 330 core
// Soft casual lighting: a sky-to-ground ambient, wrapped diffuse from one directional light (no
// black terminator, so the dark side stays readable), a faint highlight and an optional rim.
precision mediump float;

in vec3 vWorldPosition;
in vec3 vWorldNormal;
flat in vec4 vColor;

uniform vec3 uLightDirection;  // unit, the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbientColor;
uniform vec3 uCameraPosition;
uniform float uRim;            // 0: no rim

out vec4 fragColor;

void main() {
  vec3 n = normalize(vWorldNormal);
  vec3 toLight = -uLightDirection;
  vec3 toEye = normalize(uCameraPosition - vWorldPosition);

  float wrapped = dot(n, toLight) * 0.5 + 0.5;
  float diffuse = wrapped * wrapped;
  vec3 ambient = uAmbientColor * mix(0.8, 1.1, n.y * 0.5 + 0.5);
  float highlight = pow(max(dot(n, normalize(toLight + toEye)), 0.0), 24.0) * 0.12;
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * uRim;

  vec3 lit = vColor.rgb * (ambient + uLightColor * diffuse * 0.7) + (highlight + rim * 0.6) * uLightColor;
  fragColor = vec4(lit, vColor.a);
}
