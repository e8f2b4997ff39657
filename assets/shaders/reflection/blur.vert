// One triangle over the middle of the unwrapped face only: its square of kKept a side
// of the centre (the part the blurred face is made from, with the reach of the four
// passes) lies inside it, and the rest of the target is never rasterised.
out vec2 vUV;
const float kKept = 0.16; // of the image, each way from its middle (as blur.frag)
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = vec2(0.5 - kKept) + p * (2.0 * kKept);
    gl_Position = vec4(vUV * 2.0 - 1.0, 0.0, 1.0);
}
