// Unwraps one face of the RGBM cube map "_CubeStatic" onto the proxy cube's near side,
// decoded to high-dynamic-range colour. The cube is turned so that the point opposite
// the seen side gives the face's directions; the two directions across the face are
// spread so that the middle 0.19 of the picture (an inset of 0.405 each side) is the
// face itself and the rest reaches 79 degrees into its neighbours, for the blur to mix.
// Only what the blur reaches from the middle is drawn (cube.vert).
precision highp float;
in vec3 vObject;
uniform samplerCube _CubeStatic;
out vec4 fragColor;
const float kRange = 6.0;
const float kSpread = 1.0 / 0.19;
void main() {
    vec3 a = abs(vObject);
    vec3 major = step(max(a.yzx, a.zxy), a);
    vec3 dir = -vObject * mix(vec3(kSpread), vec3(1.0), major);
    vec4 rgbm = texture(_CubeStatic, dir);
    fragColor = vec4(rgbm.rgb * rgbm.a * kRange, 1.0);
}
