// Jeep surfaces: world position and normal for the reflections, fog and shadow fade
// per vertex as the built-in lit shader has them.
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
out vec2 vFogShadow; // x: how much of the surface colour survives the fog; y: shadow fade
#ifdef SHADOWS
uniform mat4 uShadowMatrix;
uniform vec2 uShadowTexel;
uniform float uShadowDistance;
out vec3 vShadowPos;
#endif
#pragma include fog

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vColor = aColor;
    float d = length(world.xyz - uCameraPos);
    vFogShadow.x = fogFactor(d);
#ifdef SHADOWS
    vShadowPos = (uShadowMatrix * vec4(world.xyz + vNormal * (uShadowTexel.y * 1.5), 1.0)).xyz;
    vFogShadow.y = clamp((uShadowDistance - d) / (uShadowDistance * 0.15), 0.0, 1.0);
#else
    vFogShadow.y = 0.0;
#endif
    gl_Position = uViewProj * world;
}
