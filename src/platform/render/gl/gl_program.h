#pragma once

#include "platform/render/gl/gl_resources.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Uniforms the renderer itself sets (see ShaderPass in shader.h).
enum class Builtin {
    Model,
    NormalMatrix,
    ViewProj,
    View,
    Proj,
    CameraPos,
    ViewRotInverse,
    TanHalfFov,
    ScreenSize,
    SunDirection,
    SunColor,
    Ambient,
    FogColor,
    FogParams,
    SkyTop,
    SkyHorizon,
    SkyGround,
    SunSize,
    ShadowMap,
    ShadowMatrix,
    ShadowStrength,
    ShadowTexel,
    ShadowDistance,
    Time,
    Count
};

// Keyword defines a program variant is compiled with.
// kVertexLit is kept only for passes whose sources name VERTEX_LIT (the rest would
// compile a second, identical program).
enum Keyword : int { kShadows = 1, kShadowsSoft = 2, kNoMainTex = 4, kVertexLit = 8 };
// Global keywords (Shader::enableKeyword) take the bits from here up: keyword i is
// bit kGlobalKeywordShift + i.
constexpr int kGlobalKeywordShift = 8;

// The texture unit kept for the shadow map; material samplers use the ones below it.
constexpr int kShadowUnit = 15;

// A material or global uniform of a program.
struct GlUniform {
    std::string name;
    std::string fallback; // the shader's property fallback, if any
    GLenum type = 0;
    GLint location = -1;
    int unit = -1;         // texture unit of a sampler
    bool isTiling = false; // a NAME_ST vector (defaults to scale 1, offset 0)
};

struct GlProgram {
    GLuint id = 0;
    GLint builtins[static_cast<int>(Builtin::Count)];
    std::vector<GlUniform> properties;
    uint64_t viewStamp = 0; // the view whose values it holds
    GLint at(Builtin b) const { return builtins[static_cast<int>(b)]; }
};

// The compiled variants of one shader pass.
struct GlPassPrograms final : GlData {
    std::map<int, std::unique_ptr<GlProgram>> variants; // by keyword set; null: failed
    // Of the global keywords looked for so far, those the pass's sources name.
    uint32_t keywordsChecked = 0, keywordsNamed = 0;
    int namesVertexLit = -1; // whether the sources name VERTEX_LIT; -1 not looked yet
    ~GlPassPrograms() override;
};

// Compiles and links a program from a pass's sources with the keyword defines; nullptr
// (after logging the driver's messages under `label`) on failure.
std::unique_ptr<GlProgram> buildProgram(const std::string& vertex, const std::string& fragment,
                                        int keywords, const std::string& label,
                                        const std::map<std::string, std::string>& fallbacks);

} // namespace eng
