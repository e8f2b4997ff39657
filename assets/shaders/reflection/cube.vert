// The proxy cube: hands its own (unscaled) corner coordinates to the fragment stage.
// Only the middle of the side facing the face writer is ever read (the blur draws
// 0.142 of the picture each way from its middle and reads two texels further), so the
// two short axes (the long one, scaled 2, points along the view) are drawn in to that
// middle: the side keeps its mapping from screen to cube coordinates, and the rest of
// the view is never rasterised. In the writer's 90-degree views into the
// cube faces the full-face quad covers everything anyway, so there the cube is moved
// outside the clip volume.
in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec2 uTanHalfFov;
out vec3 vObject;
const float kDrawn = 0.16; // half width drawn across the short axes
void main() {
    vec3 scale = vec3(length(uModel[0].xyz), length(uModel[1].xyz), length(uModel[2].xyz));
    vec3 p = aPosition * mix(vec3(kDrawn / 0.5), vec3(1.0), step(1.5, scale));
    vObject = p;
    gl_Position = uTanHalfFov.y > 0.7 ? vec4(2.0, 2.0, 2.0, 1.0)
                                      : uViewProj * (uModel * vec4(p, 1.0));
}
