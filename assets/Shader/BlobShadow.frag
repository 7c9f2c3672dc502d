#version 330 core
// A soft ellipse of cool shade: full out to about half its radius (the part beside a caster
// resting on the surface, as a steep camera sees it), gone at the quad's rim. Tinted, not black, so
// the surface under it keeps its colour.
precision mediump float;

in vec2 vOffset;
flat in float vOpacity;

out vec4 fragColor;

const vec3 kShade = vec3(0.16, 0.12, 0.26);

void main() {
  float d = length(vOffset);
  fragColor = vec4(kShade, vOpacity * (1.0 - smoothstep(0.5, 1.0, d)));
}
