#version 330 core
// One triangle over the whole screen, on the far plane (depth 1, the cleared value): with the
// depth test it shows only where no opaque mesh is.
void main() {
  vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(corner, 1.0, 1.0);
}
