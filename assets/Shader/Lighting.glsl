// The light model of every lit mesh, tuned for a flat, bright look: a key light from the scene's
// Light wrapped past the terminator (round shapes shade all the way round, no black side), a
// hemisphere ambient (a cool sky from above, a warm bounce from below), shade that deepens the
// surface's own hue instead of greying it, a small highlight and a soft rim on silhouettes.
uniform vec3 uLightDirection;  // unit, the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbientColor;
uniform vec3 uCameraPosition;
uniform float uRim;            // 0: no rim

const float kWrap = 0.6;                         // how far past 90 degrees the key light reaches
const vec3 kSkyTint = vec3(1.02, 1.04, 1.12);    // ambient from above
const vec3 kGroundTint = vec3(0.98, 0.86, 0.74); // ambient bounced up from a warm table

vec3 litColor(vec3 albedo, vec3 n, vec3 worldPosition) {
  vec3 toLight = -uLightDirection;
  vec3 toEye = normalize(uCameraPosition - worldPosition);
  float key = clamp((dot(n, toLight) + kWrap) / (1.0 + kWrap), 0.0, 1.0);
  key *= key;
  vec3 ambient = uAmbientColor * mix(kGroundTint, kSkyTint, n.y * 0.5 + 0.5) * 1.1;
  // Where the key light fades, the surface colour tends to its own square: darker and more saturated.
  vec3 base = mix(albedo * albedo, albedo, 0.65 + 0.35 * key);
  // Powers by multiplication: pow() is exp2(log2()), a long polynomial on a software renderer.
  float h = max(dot(n, normalize(toLight + toEye)), 0.0);
  h *= h;
  h *= h;
  h *= h;
  h *= h;
  h *= h;  // h^32
  float edge = 1.0 - max(dot(n, toEye), 0.0);
  float highlight = h * 0.16 * key;
  float rim = edge * edge * edge * uRim * (0.4 + 0.6 * key);
  return base * (ambient + uLightColor * key * 0.75) + (highlight + rim * 0.5) * uLightColor;
}
