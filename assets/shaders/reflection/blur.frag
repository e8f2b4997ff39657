// Nine-tap Gaussian along one axis; "blurSize" is the step in texture coordinates.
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
    vec4 c = texture(_MainTex, vUV) * 0.2270;
    c += (texture(_MainTex, vUV + d) + texture(_MainTex, vUV - d)) * 0.1945;
    c += (texture(_MainTex, vUV + 2.0 * d) + texture(_MainTex, vUV - 2.0 * d)) * 0.1216;
    c += (texture(_MainTex, vUV + 3.0 * d) + texture(_MainTex, vUV - 3.0 * d)) * 0.0540;
    c += (texture(_MainTex, vUV + 4.0 * d) + texture(_MainTex, vUV - 4.0 * d)) * 0.0162;
    fragColor = c;
}
