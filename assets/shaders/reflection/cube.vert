// The proxy cube: hands its own (unscaled) corner coordinates to the fragment stage.
in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vObject;
void main() {
    vObject = aPosition;
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
