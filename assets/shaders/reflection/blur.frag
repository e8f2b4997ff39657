// Three-tap blur along one axis, "blurSize" (the step in texture coordinates) apart;
// bilinear filtering between the texels widens each tap, and the controller's four
// passes add up to a soft Gaussian. Only the middle of the unwrapped face is ever
// stored (its inset is 0.405 a side), so pixels beyond it and the reach of the four
// passes are skipped.
precision highp float;
in vec2 vUV;
uniform sampler2D _MainTex;
uniform float blurSize;
out vec4 fragColor;
const float kKept = 0.16; // of the image, each way from its middle
void main() {
    if (any(greaterThan(abs(vUV - 0.5), vec2(kKept)))) discard;
#ifdef VERTICAL
    vec2 d = vec2(0.0, blurSize);
#else
    vec2 d = vec2(blurSize, 0.0);
#endif
    fragColor = texture(_MainTex, vUV) * 0.5 +
                (texture(_MainTex, vUV + d) + texture(_MainTex, vUV - d)) * 0.25;
}
