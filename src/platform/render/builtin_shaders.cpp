// The built-in shaders, in GLSL ES 3.00. The renderer puts "#version 300 es" and the
// keyword defines (SHADOWS, SHADOWS_SOFT) before each source.
#include "platform/render/shader.h"

namespace eng {

namespace {

// Fog and shadow fade are worked out per vertex: cheaper on the software renderer,
// and terrain triangles are small enough for it not to show.
// The fog of the scene's settings at d metres: how much of a surface's colour is left.
const char* kFogFactor = R"(
uniform vec4 uFogParams;
float fogFactor(float d) {
    int mode = int(uFogParams.x + 0.5);
    if (mode == 1) return clamp((uFogParams.w - d) / max(uFogParams.w - uFogParams.z, 1e-4), 0.0, 1.0);
    if (mode == 2) return exp(-uFogParams.y * d);
    if (mode == 3) { float k = uFogParams.y * d; return exp(-k * k); }
    return 1.0;
}
)";

// Declarations come first so that the surface's vertex hook, pasted in after them, can read the
// attributes and uniforms. uShadowTexel carries two measures: y is a length in world units for the
// normal offset, while x is the step in shadow map coordinates that the soft lookup uses.
const char* kSurfaceVertexHead = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
in vec2 aTexCoord;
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

)";

// After the surface's own vertex hook.
const char* kSurfaceVertexMain = R"(
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vColor = aColor;
    float d = length(world.xyz - uCameraPos);
    surfaceVertex(world.xyz, d);
    vFogShadow.x = fogFactor(d);
#ifdef SHADOWS
    // Offset along the normal by a texel or so, against self-shadowing stripes.
    vShadowPos = (uShadowMatrix * vec4(world.xyz + vNormal * (uShadowTexel.y * 1.5), 1.0)).xyz;
    vFogShadow.y = clamp((uShadowDistance - d) / (uShadowDistance * 0.15), 0.0, 1.0);
#else
    vFogShadow.y = 0.0;
#endif
    gl_Position = uViewProj * world;
}
)";

// The texture transform scales by xy and then shifts by zw: with scale 2 and offset 0.5, a
// coordinate of 0.25 becomes 1.0. Any other vertex hook must define surfaceVertex with this same
// signature, because the shared main calls it.
const char* kMeshUV = R"(
uniform vec4 _MainTex_ST;
out vec2 vUV;
void surfaceVertex(vec3 world, float eyeDistance) { vUV = aTexCoord * _MainTex_ST.xy + _MainTex_ST.zw; }
)";

// Terrain tiles its detail texture by world position (metres).
const char* kWorldUV = R"(
uniform vec4 _MainTex_ST;
out vec2 vUV;
void surfaceVertex(vec3 world, float eyeDistance) { vUV = world.xz * _MainTex_ST.xy + _MainTex_ST.zw; }
)";

// An untextured material skips the texture fetch (NO_MAINTEX, set by the renderer).
#define ENG_MAIN_TEX                                                                               \
    "#ifdef NO_MAINTEX\n#define MAIN_TEX(uv) vec4(1.0)\n#else\n#define MAIN_TEX(uv) "              \
    "texture(_MainTex, uv)\n#endif\n"

// The sun's shadow lookup: 1 lit .. 0 in full shadow.
const char* kSunShadow = R"(
#ifdef SHADOWS
in vec3 vShadowPos;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
float sunShadow() {
    vec3 p = vShadowPos;
    if (vFogShadow.y <= 0.0 || p.z >= 1.0) return 1.0;
#ifdef SHADOWS_SOFT
    float t = uShadowTexel.x;
    float s = texture(uShadowMap, vec3(p.xy + vec2(-0.75, -0.75) * t, p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(0.75, -0.75) * t, p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(-0.75, 0.75) * t, p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(0.75, 0.75) * t, p.z));
    s *= 0.25;
#else
    float s = texture(uShadowMap, p); // one filtered tap: 2x2 PCF
#endif
    return 1.0 - uShadowStrength * vFogShadow.y * (1.0 - s);
}
#else
float sunShadow() { return 1.0; }
#endif
)";

// MAIN_TEX names _MainTex only where it is used, so it can stand ahead of the sampler's
// declaration in the colour hook. sampler2DShadow has no default precision in GLSL ES and needs
// the explicit line. highp float matches the vertex stage's default, as uniforms declared in both
// stages, such as uShadowTexel, must agree in precision for the program to link.
const char* kLightingHead = ENG_MAIN_TEX R"(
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
out vec4 fragColor;
)";

// uSunDirection points the way the light travels, hence the minus. Surfaces turned away from the
// sun skip the shadow lookup, which could not change their result, and ambient light is never
// shadowed. In applyFog a factor of 1 keeps the surface colour and 0 leaves pure fog.
const char* kLightingTail = R"(
vec3 sunLight(vec3 n) {
    float ndl = max(dot(n, -uSunDirection), 0.0);
    return uAmbient + uSunColor * (ndl > 0.0 ? ndl * sunShadow() : 0.0);
}
vec3 applyFog(vec3 c) { return mix(uFogColor, c, vFogShadow.x); }
)";

// After the surface's own colour hook.
const char* kSurfaceFragmentMain = R"(
void main() {
    vec4 c = surfaceColor();
    fragColor = vec4(applyFog(c.rgb), c.a);
}
)";

// Back faces take their own tint and a flipped normal, so both sides of a thin sheet are lit from
// the side that is seen. The _IllumColor term is added after the lighting, so shadow does not dim
// it, but fog still covers it because applyFog runs later in main.
const char* kLitColor = R"(
in vec2 vUV;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _BackColor;
uniform vec4 _IllumColor;
uniform float _IllumAmount;
vec4 surfaceColor() {
    vec4 tint = gl_FrontFacing ? _Color : _BackColor;
    vec4 base = MAIN_TEX(vUV) * vColor * tint;
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    return vec4(base.rgb * sunLight(n) + _IllumColor.rgb * _IllumAmount, base.a);
}
)";

// Alpha is fixed at 1, so the alpha of the vertex colour, tint and texture has no effect here.
// Unlike kLitColor, the normal is not flipped for back faces.
const char* kTerrainColor = R"(
in vec2 vUV;
uniform sampler2D _MainTex;
uniform vec4 _Color;
vec4 surfaceColor() {
    vec3 base = vColor.rgb * _Color.rgb * MAIN_TEX(vUV).rgb;
    return vec4(base * sunLight(normalize(vNormal)), 1.0);
}
)";

// Shared by the unlit and particle passes. It has no normal, fog or shadow outputs, so those
// surfaces keep their full colour at any distance.
const char* kSimpleVertex = R"(
in vec3 aPosition;
in vec4 aColor;
in vec2 aTexCoord;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec4 _MainTex_ST;
out vec4 vColor;
out vec2 vUV;
void main() {
    vColor = aColor;
    vUV = aTexCoord * _MainTex_ST.xy + _MainTex_ST.zw;
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

// With NO_MAINTEX defined, MAIN_TEX gives white and the result is just vertex colour times _Color.
const char* kUnlitFragment = ENG_MAIN_TEX R"(
precision highp float;
in vec4 vColor;
in vec2 vUV;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
void main() { fragColor = MAIN_TEX(vUV) * vColor * _Color; }
)";

// The texture is fetched in every case, as there is no NO_MAINTEX branch. The tint is read from
// _TintColor, so setting _Color on a particle material changes nothing in this stage.
const char* kParticleFragment = R"(
precision highp float;
in vec4 vColor;
in vec2 vUV;
uniform sampler2D _MainTex;
uniform vec4 _TintColor;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUV) * vColor * _TintColor; }
)";

// Immediate drawing: positions arrive already in the projection's units.
const char* kGuiVertex = R"(
in vec3 aPosition;
in vec4 aColor;
in vec2 aTexCoord;
uniform mat4 uProj;
out vec4 vColor;
out vec2 vUV;
void main() {
    vColor = aColor;
    vUV = aTexCoord;
    gl_Position = uProj * vec4(aPosition, 1.0);
}
)";

// There is no tint uniform: colour and opacity have to be put in the vertices.
const char* kGuiFragment = R"(
precision highp float;
in vec4 vColor;
in vec2 vUV;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUV) * vColor; }
)";

// One triangle over the whole target, from the vertex number alone.
const char* kFullScreenVertex = R"(
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The three vertices of kFullScreenVertex get vUV (0, 0), (2, 0) and (0, 2), at clip positions
// (-1, -1), (3, -1) and (-1, 3). The part inside the target therefore sees vUV run from 0 to 1. A
// white _Color copies the texture unchanged.
const char* kBlitFragment = R"(
precision highp float;
in vec2 vUV;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUV) * _Color; }
)";

// The sky sits at the far plane and is drawn after opaque geometry, so only the
// pixels nothing covers pay for it. A CPU rasteriser runs the fragment stage for
// every pixel, so what is the same for all of them (the disc's edge) is worked out
// per vertex, and the powers are square roots and squarings.
const char* kSkyVertex = R"(
uniform mat3 uViewRotInverse;
uniform vec2 uTanHalfFov;
uniform float uSunSize;
out vec3 vDir;
flat out vec2 vDiscEdge; // cosines of the disc's outer and inner edge
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vDir = uViewRotInverse * vec3(p.x * uTanHalfFov.x, p.y * uTanHalfFov.y, 1.0);
    vDiscEdge = vec2(cos(uSunSize), cos(uSunSize * 0.8));
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The square root makes the sky leave the horizon colour quickly, and the ground colour is
// complete at d.y = -0.25, where -d.y * 4 reaches 1. A larger cosine means closer to the sun, so
// smoothstep rises from the outer edge to the inner one. Six squarings give the glow its power of
// 64. The step cuts disc and glow off below d.y = -0.02, so the sun does not shine through the
// ground.
const char* kSkyFragment = R"(
precision highp float;
in vec3 vDir;
flat in vec2 vDiscEdge;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uSunColor;
uniform vec3 uSunDirection;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vDir);
    vec3 c = d.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, sqrt(d.y))
                        : mix(uSkyHorizon, uSkyGround, sqrt(min(-d.y * 4.0, 1.0)));
    float cosA = dot(d, -uSunDirection);
    float disc = smoothstep(vDiscEdge.x, vDiscEdge.y, cosA);
    float g = max(cosA, 0.0);
    g *= g; // to the 64th power
    g *= g;
    g *= g;
    g *= g;
    g *= g;
    g *= g;
    c += uSunColor * (disc * 2.0 + g * 0.35) * step(0.0, d.y + 0.02);
    fragColor = vec4(c, 1.0);
}
)";

// Fills in only the name and sources; blend, depth and cull state keep the ShaderPass defaults
// until the caller changes them.
ShaderPass pass(const char* name, std::string vertex, std::string fragment) {
    ShaderPass p;
    p.name = name;
    p.vertexSource = std::move(vertex);
    p.fragmentSource = std::move(fragment);
    return p;
}

// Both variants share the same GLSL and differ only in pass state, queue and shadow casting.
std::shared_ptr<Shader> lit(const std::string& name, bool transparent) {
    ShaderPass p = surfacePass({kMeshUV, kLitColor});
    if (transparent) {
        p.blend = BlendMode::Alpha;
        // A blended surface that wrote depth would hide whatever is drawn behind it later, though
        // it should show through.
        p.zWrite = false;
    }
    // The braced list copies p, so the pass state has to be set before this line; later changes to
    // p would not reach the shader.
    auto s = std::make_shared<Shader>(name, std::vector<ShaderPass>{p},
                                      transparent ? kQueueTransparent : kQueueGeometry);
    s->receivesShadows = true;
    s->castsShadows = !transparent;
    s->propertyFallbacks["_BackColor"] = "_Color";
    return s;
}

// Follows the same opaque and transparent split as lit, but the GLSL contains no shadow lookup, so
// receivesShadows is not touched.
std::shared_ptr<Shader> unlit(const std::string& name, bool transparent) {
    ShaderPass p = pass("Unlit", kSimpleVertex, kUnlitFragment);
    if (transparent) {
        p.blend = BlendMode::Alpha;
        p.zWrite = false;
    }
    auto s = std::make_shared<Shader>(name, std::vector<ShaderPass>{p},
                                      transparent ? kQueueTransparent : kQueueGeometry);
    s->castsShadows = !transparent;
    return s;
}

// Only the blend mode varies between the particle shaders. Depth is not written, so overlapping
// particles do not cut each other out, and culling is off so that they show from either side.
std::shared_ptr<Shader> particles(const std::string& name, BlendMode blend) {
    ShaderPass p = pass("Particles", kSimpleVertex, kParticleFragment);
    p.blend = blend;
    p.zWrite = false;
    p.cull = CullMode::Off;
    return std::make_shared<Shader>(name, std::vector<ShaderPass>{p}, kQueueTransparent);
}

} // namespace

// The text reads vFogShadow without declaring it, so a shader that pastes it in must declare that
// input first, along with precisions for float and sampler2DShadow. Without SHADOWS it still
// defines sunShadow, returning 1, so callers need no conditional of their own.
const char* sunShadowGlsl() {
    return kSunShadow;
}
// The text declares uFogParams itself. Mode 1 is linear from z to w: with z = 100 and w = 300, a
// distance of 150 leaves (300 - 150) / 200 = 0.75 of the colour. Modes 2 and 3 use y as a density,
// and any other mode means no fog.
const char* fogFactorGlsl() {
    return kFogFactor;
}

// The order matters, as GLSL needs a function declared before it is called. The vertex main uses
// fogFactor and the hook's surfaceVertex; the colour hook may use sunLight, which in turn needs
// sunShadow; the fragment main comes last and calls surfaceColor. A hook must declare its own
// varyings, such as vUV, alike in both parts.
ShaderPass surfacePass(const SurfaceHooks& hooks) {
    return pass("Forward",
                std::string(kSurfaceVertexHead) + kFogFactor + hooks.vertex + kSurfaceVertexMain,
                std::string(kLightingHead) + kSunShadow + kLightingTail + hooks.color +
                    kSurfaceFragmentMain);
}

// Builds new Shader objects on each call; the names given here are the only identifiers set on
// them.
std::vector<std::shared_ptr<Shader>> makeBuiltinShaders() {
    std::vector<std::shared_ptr<Shader>> out;
    out.push_back(lit("lit", false));
    out.push_back(lit("lit/transparent", true));
    out.push_back(unlit("unlit", false));
    out.push_back(unlit("unlit/transparent", true));

    // Terrain is a surface pass like lit, with the hooks swapped for world-position texturing and
    // an opaque colour.
    auto terrain = std::make_shared<Shader>(
        "terrain", std::vector<ShaderPass>{surfacePass({kWorldUV, kTerrainColor})}, kQueueGeometry);
    terrain->receivesShadows = true;
    out.push_back(terrain);

    // The depth test is left alone here, unlike in gui and blit: it is what keeps the sky off
    // pixels already covered by nearer geometry.
    ShaderPass sky = pass("Sky", kSkyVertex, kSkyFragment);
    sky.zWrite = false;
    sky.cull = CullMode::Off;
    out.push_back(std::make_shared<Shader>("sky", std::vector<ShaderPass>{sky}, kQueueBackground));

    out.push_back(particles("particles/additive", BlendMode::AdditiveAlpha));
    out.push_back(particles("particles/alpha", BlendMode::Alpha));

    ShaderPass gui = pass("Gui", kGuiVertex, kGuiFragment);
    gui.blend = BlendMode::Alpha;
    gui.zWrite = false;
    // Interface drawing ignores scene depth and writes none, so among its own pieces the later one
    // ends up on top.
    gui.zTest = CompareFunction::Always;
    gui.cull = CullMode::Off;
    out.push_back(std::make_shared<Shader>("gui", std::vector<ShaderPass>{gui}, kQueueOverlay));

    // The vertex stage reads no attributes, only gl_VertexID, so a draw of three vertices needs no
    // vertex data. Depth is neither tested nor written, so what the target's depth buffer holds
    // cannot block the copy.
    ShaderPass blit = pass("Blit", kFullScreenVertex, kBlitFragment);
    blit.zWrite = false;
    blit.zTest = CompareFunction::Always;
    blit.cull = CullMode::Off;
    out.push_back(std::make_shared<Shader>("blit", std::vector<ShaderPass>{blit}, kQueueOverlay));
    return out;
}

} // namespace eng
