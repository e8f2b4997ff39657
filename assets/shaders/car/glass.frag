// Window glass: see-through by the vertex colour's alpha, mirroring the sharp
// surroundings ("_CubeHDR", RGBM) more, and more opaquely, at grazing angles.
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec2 vFogShadow;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec3 uCameraPos;
uniform vec4 _Color;
uniform samplerCube _CubeHDR;
uniform vec3 uSkyHorizon;
out vec4 fragColor;
#pragma include sunShadow
vec3 rgbm(vec4 c) { return c.rgb * c.a * 6.0; }
void main() {
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 v = normalize(uCameraPos - vWorldPos);
    vec4 base = _Color * vColor;
    float facing = clamp(dot(n, v), 0.0, 1.0);
    float ndl = max(dot(n, -uSunDirection), 0.0);
    float lit = ndl > 0.0 ? ndl * sunShadow() : 0.0;
    float f = 0.1 + 0.8 * pow(1.0 - facing, 4.0);
#ifdef VERTEX_LIT
    vec3 mirror = uSkyHorizon; // reflection captures: the horizon for the surroundings
#else
    vec3 mirror = rgbm(texture(_CubeHDR, reflect(-v, n)));
#endif
    vec3 c = base.rgb * (uAmbient + uSunColor * lit) * (1.0 - f) + mirror * f;
    float alpha = clamp(base.a + f * 0.6, 0.0, 1.0);
    fragColor = vec4(mix(uFogColor, c, vFogShadow.x), alpha);
}
