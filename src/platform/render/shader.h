#pragma once

#include "platform/math/color.h"
#include "platform/render/gpu_data.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class TextureBase;

enum class BlendMode {
    Opaque,
    Alpha,         // src alpha, one minus src alpha
    Additive,      // one, one
    AdditiveAlpha, // src alpha, one (particles)
    Premultiplied, // one, one minus src alpha
};
enum class CullMode { Off, Front, Back };
enum class CompareFunction { Always, Less, LessEqual, Equal, Greater };

// Draw order of materials: lower queues draw first; from kQueueTransparent up they
// draw back to front.
constexpr int kQueueBackground = 1000;
constexpr int kQueueGeometry = 2000;
constexpr int kQueueAlphaTest = 2450;
constexpr int kQueueTransparent = 3000;
constexpr int kQueueOverlay = 4000;

// One pass of a shader: GLSL ES 3.00 vertex and fragment sources (without the
// #version line, which the renderer puts first with the keyword defines) and the
// fixed-function state it draws with. Keyword defines: SHADOWS and SHADOWS_SOFT (the
// sun's shadow map is on for this draw), NO_MAINTEX (neither the material nor a
// global sets "_MainTex", so a shader may skip sampling it).
//
// What the renderer provides, by name (declare only what you use):
//   attributes  aPosition (vec3), aNormal (vec3), aColor (vec4, white when the mesh
//               has none), aTexCoord (vec2), aTexCoord2 (vec2)
//   per draw    uModel (mat4), uNormalMatrix (mat3)
//   per view    uViewProj, uView, uProj (mat4), uCameraPos (vec3), uViewRotInverse (mat3),
//               uTanHalfFov (vec2), uScreenSize (vec2, pixels of the target)
//   lighting    uSunDirection (vec3, the way the light travels), uSunColor (vec3, colour x
//               intensity), uAmbient (vec3), uFogColor (vec3), uFogParams (vec4: mode 0 off /
//               1 linear / 2 exp / 3 exp2, density, start, end), uSkyTop, uSkyHorizon,
//               uSkyGround (vec3), uSunSize (float, radians)
//   shadows     (when SHADOWS is defined) uShadowMap (sampler2DShadow), uShadowMatrix (mat4),
//               uShadowStrength (float), uShadowTexel (vec2), uShadowDistance (float)
//   time        uTime (float, seconds)
// Every other uniform is a material property of the same name ("_Color", "_MainTex"),
// then a global one (Shader::setGlobal...); a texture's "NAME_ST" (vec4: scale xy, offset
// zw) comes from Material::setTextureScale/Offset. Unset colours read white, floats 0,
// textures white (cube textures: a white cube).
struct ShaderPass {
    std::string name;
    std::string vertexSource;
    std::string fragmentSource;
    BlendMode blend = BlendMode::Opaque;
    bool zWrite = true;
    CompareFunction zTest = CompareFunction::LessEqual;
    CullMode cull = CullMode::Back; // a material's "_Cull" float (0 off, 1 front, 2 back) overrides
    // Renderer-private compiled programs.
    mutable std::shared_ptr<GpuData> gpu;
};

// A named set of passes. Built-in shaders (found by name): "lit", "lit/transparent",
// "unlit", "unlit/transparent", "terrain", "sky", "particles/additive",
// "particles/alpha", "gui", "blit".
class Shader {
public:
    Shader(std::string name, std::vector<ShaderPass> passes, int renderQueue = kQueueGeometry);

    const std::string& name() const { return name_; }
    int passCount() const { return static_cast<int>(passes_.size()); }
    const ShaderPass& pass(int i) const { return passes_.at(static_cast<size_t>(i)); }
    int renderQueue() const { return queue_; }

    // Lit shaders get the sun's shadow map (the SHADOWS define) when shadows are on.
    bool receivesShadows = false;
    // Opaque geometry drawn with it goes into the sun's shadow map.
    bool castsShadows = false;
    // An unset property that reads another one instead (e.g. "_BackColor" -> "_Color").
    std::map<std::string, std::string> propertyFallbacks;

    // The shader of that name (built-in or added), or nullptr.
    static std::shared_ptr<Shader> find(const std::string& name);
    // Makes a shader findable by its name (replacing one of the same name).
    static void add(std::shared_ptr<Shader> shader);
    static std::vector<std::string> names();

    // Values every shader sees when its material does not set them.
    static void setGlobalTexture(const std::string& name, std::shared_ptr<TextureBase> texture);
    static void setGlobalFloat(const std::string& name, float v);
    static void setGlobalColor(const std::string& name, Color c);
    static void setGlobalVector(const std::string& name, std::array<float, 4> v);
    static std::shared_ptr<TextureBase> globalTexture(const std::string& name);
    static const float* globalFloat(const std::string& name);
    static const std::array<float, 4>* globalVector(const std::string& name);
    // Bumped by every global change.
    static uint64_t globalsVersion();

    // Global keywords: a pass whose source names an enabled keyword is compiled with
    // it #defined (its own program, built when first drawn), so a feature that is
    // mostly off costs nothing per pixel while it is off.
    static void enableKeyword(const std::string& name);
    static void disableKeyword(const std::string& name);
    static bool isKeywordEnabled(const std::string& name);
    // Every keyword named so far; keyword i is bit i of keywordMask() (at most 24).
    static const std::vector<std::string>& keywordNames();
    static uint32_t keywordMask();

private:
    std::string name_;
    std::vector<ShaderPass> passes_;
    int queue_;
};

// The built-in shaders' definitions (builtin_shaders.cpp).
std::vector<std::shared_ptr<Shader>> makeBuiltinShaders();

// A lit surface's own part of its forward pass. The engine's part does the rest, the
// same for every surface: position, normal, vertex colour, the fog and the sun's
// shadow coordinates per vertex, the sun's light with its shadow, and the fog per pixel.
struct SurfaceHooks {
    // Vertex GLSL: `void surfaceVertex(vec3 world, float eyeDistance)` (world position,
    // metres to the eye), writing the surface's own outputs, with their declarations.
    // The attributes aPosition, aNormal, aColor and aTexCoord are declared already.
    std::string vertex;
    // Fragment GLSL: `vec4 surfaceColor()`, the lit colour before fog, and alpha. It may
    // read vWorldPos, vNormal, vColor (interpolated) and call `vec3 sunLight(vec3 n)`
    // (ambient plus the shadowed sun on a unit normal) and `float sunShadow()`.
    std::string color;
};

// The forward pass of a lit surface made of the engine's stages around the hooks.
ShaderPass surfacePass(const SurfaceHooks& hooks);

// The engine's snippets on their own, for shader assets that write their whole
// stages: `float sunShadow()` (1 lit .. 0 in full shadow; reads vShadowPos and
// vFogShadow.y, a constant 1 without SHADOWS) and `float fogFactor(float metres)`
// (1 no fog .. 0 all fog) with their uniforms.
const char* sunShadowGlsl();
const char* fogFactorGlsl();

} // namespace eng
