// Two-tone car paint: "_Color" where the surface faces the viewer, turning to
// "_BackColor" towards grazing angles, lit by the sun and the blurred surroundings
// ("_CubeBlurHDR"), under a clear coat that mirrors the sharp surroundings
// ("_CubeHDR") more the flatter it is seen. Both cube maps hold RGBM colour.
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
uniform vec4 _BackColor;
uniform samplerCube _CubeHDR;
uniform samplerCube _CubeBlurHDR;
out vec4 fragColor;
#pragma include sunShadow
vec3 rgbm(vec4 c) { return c.rgb * c.a * 6.0; }
void main() {
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 v = normalize(uCameraPos - vWorldPos);
    float facing = clamp(dot(n, v), 0.0, 1.0);
    vec3 paint = mix(_BackColor.rgb, _Color.rgb, facing * facing) * vColor.rgb;
    float ndl = max(dot(n, -uSunDirection), 0.0);
    float lit = ndl > 0.0 ? ndl * sunShadow() : 0.0;
#ifdef VERTEX_LIT
    // Reflection captures (of a rival): no reflections of reflections, and the sky's
    // share of the light is the ambient's.
    fragColor = vec4(mix(uFogColor, paint * (uAmbient + uSunColor * lit), vFogShadow.x), 1.0);
    return;
#endif
    vec3 sky = rgbm(texture(_CubeBlurHDR, n));
    vec3 diffuse = paint * (uAmbient * 0.55 + sky * 0.45 + uSunColor * lit);
    vec3 r = reflect(-v, n);
    float coat = 0.05 + 0.55 * pow(1.0 - facing, 5.0);
    vec3 mirror = rgbm(texture(_CubeHDR, r));
    vec3 glint = uSunColor * pow(max(dot(r, -uSunDirection), 0.0), 120.0) * (lit > 0.0 ? 1.0 : 0.0);
    vec3 c = diffuse + (mirror + glint) * coat;
    fragColor = vec4(mix(uFogColor, c, vFogShadow.x), 1.0);
}
