#version 330 core
// A soft ellipse of cool shade: full out to about half its radius (the part beside a caster
// resting on the surface, as a steep camera sees it), gone at the quad's rim. Tinted, not black, so
// the surface under it keeps its colour.
precision mediump float;

in vec3 vOffset;
flat in vec4 vColor;

out vec4 fragColor;

void main() {
  float d = length(vOffset.xy);
  fragColor = vec4(vColor.rgb, vColor.a * vOffset.z * (1.0 - smoothstep(0.5, 1.0, d)));
}
