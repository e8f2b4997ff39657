// Three-tap blur along one axis, "blurSize" (the step in texture coordinates) apart;
// bilinear filtering between the texels widens each tap, and the controller's four
// passes add up to a soft Gaussian. The controller draws only the middle of the
// unwrapped face, the part the blurred face is made from.
precision highp float;
in vec2 vUV;
uniform sampler2D _MainTex;
uniform float blurSize;
out vec4 fragColor;
void main() {
#ifdef VERTICAL
    vec2 d = vec2(0.0, blurSize);
#else
    vec2 d = vec2(blurSize, 0.0);
#endif
    fragColor = texture(_MainTex, vUV) * 0.5 +
                (texture(_MainTex, vUV + d) + texture(_MainTex, vUV - d)) * 0.25;
}
