// Softens hard edges of a capture: where the four diagonal neighbours differ in
// brightness, the pixel takes their mean.
precision highp float;
in vec2 vUV;
uniform sampler2D _MainTex;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec2 t = 1.0 / vec2(textureSize(_MainTex, 0));
    vec4 m = texture(_MainTex, vUV);
    vec3 a = texture(_MainTex, vUV + vec2(-t.x, -t.y)).rgb;
    vec3 b = texture(_MainTex, vUV + vec2(t.x, -t.y)).rgb;
    vec3 c = texture(_MainTex, vUV + vec2(-t.x, t.y)).rgb;
    vec3 d = texture(_MainTex, vUV + vec2(t.x, t.y)).rgb;
    float lo = min(min(luma(a), luma(b)), min(luma(c), luma(d)));
    float hi = max(max(luma(a), luma(b)), max(luma(c), luma(d)));
    float edge = smoothstep(0.05, 0.25, hi - lo);
    vec3 mean = (a + b + c + d + m.rgb * 2.0) / 6.0;
    fragColor = vec4(mix(m.rgb, mean, edge), m.a);
}
