// Chrome: mostly the sharp surroundings ("_CubeHDR", RGBM) tinted by "_Color".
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
    vec3 tint = _Color.rgb * vColor.rgb;
    float ndl = max(dot(n, -uSunDirection), 0.0);
    float lit = ndl > 0.0 ? ndl * sunShadow() : 0.0;
#ifdef VERTEX_LIT
    // Reflection captures: the horizon's colour for the mirrored surroundings.
    vec3 mirror = uSkyHorizon, glint = vec3(0.0);
#else
    vec3 r = reflect(-v, n);
    vec3 mirror = rgbm(texture(_CubeHDR, r));
    vec3 glint = uSunColor * pow(max(dot(r, -uSunDirection), 0.0), 60.0) * (lit > 0.0 ? 1.0 : 0.0);
#endif
    vec3 c = tint * (uAmbient * 0.15 + uSunColor * lit * 0.15) + (mirror * 0.85 + glint) * tint;
    fragColor = vec4(mix(uFogColor, c, vFogShadow.x), 1.0);
}
