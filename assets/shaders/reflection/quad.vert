// Immediate quads: positions arrive in the projection's units.
in vec3 aPosition;
in vec4 aColor;
in vec2 aTexCoord;
uniform mat4 uProj;
out vec4 vColor;
out vec2 vUV;
void main() {
    vColor = aColor;
    vUV = aTexCoord;
    gl_Position = uProj * vec4(aPosition, 1.0);
}
