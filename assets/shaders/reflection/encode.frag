// RGBM: colour / (M x range) in rgb, M in alpha, so values up to the range fit 8 bits.
// The stored colour is gamma-encoded either way: a linear image is converted first.
precision highp float;
in vec2 vUV;
uniform sampler2D _MainTex;
out vec4 fragColor;
const float kRange = 6.0;
void main() {
    vec3 c = max(texture(_MainTex, vUV).rgb, vec3(0.0));
#ifdef LINEAR_INPUT
    c = pow(c, vec3(1.0 / 2.2));
#endif
    c /= kRange;
    float m = clamp(max(max(c.r, c.g), max(c.b, 1e-6)), 0.0, 1.0);
    m = ceil(m * 255.0) / 255.0;
    fragColor = vec4(clamp(c / m, 0.0, 1.0), m);
}
