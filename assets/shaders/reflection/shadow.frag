// The ground under the jeep, seen by the downward face: darker towards the middle,
// where the jeep itself would shade it.
precision highp float;
in vec2 vUV;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, vUV);
    float r = length(vUV - 0.5);
    float shade = mix(0.3, 1.0, smoothstep(0.12, 0.5, r));
    fragColor = vec4(c.rgb * shade, c.a);
}
