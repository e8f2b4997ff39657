/*
 * Turns the vertex and fragment text of a shader pass into a linked GL program with a table of its
 * uniforms. buildProgram puts the keyword defines before both sources, compiles and links them,
 * looks the built-in uniforms up by a fixed name table and files the other active uniforms as
 * material properties, each sampler with its texture unit. It needs the GL context current and
 * leaves the new program in use. When a pass goes, its program ids join a delete queue instead of
 * being deleted on the spot.
 */
#include "platform/render/gl/gl_program.h"

#include "platform/core/log.h"
#include "platform/render/shader.h"

namespace eng {

using namespace gl;

namespace {

// Indexed by Builtin, so the order must match the enum. The assertion below compares only the
// counts: two names swapped would still compile and send values to the wrong uniforms.
const char* kBuiltinNames[] = {
    "uModel",          "uNormalMatrix",   "uViewProj",       "uView",       "uProj",
    "uCameraPos",      "uViewRotInverse", "uTanHalfFov",     "uScreenSize", "uSunDirection",
    "uSunColor",       "uAmbient",        "uFogColor",       "uFogParams",  "uSkyTop",
    "uSkyHorizon",     "uSkyGround",      "uSunSize",        "uShadowMap",  "uShadowMatrix",
    "uShadowStrength", "uShadowTexel",    "uShadowDistance", "uTime"};
static_assert(sizeof(kBuiltinNames) / sizeof(kBuiltinNames[0]) ==
              static_cast<size_t>(Builtin::Count));

// GLSL ES wants #version before anything else, so this text goes first and pass sources must not
// bring their own. Global keyword 2 sits at bit 8 + 2: a set of 1 + 1024 defines SHADOWS and the
// third global name.
std::string header(int keywords) {
    std::string h = "#version 300 es\n";
    if (keywords & kShadows) h += "#define SHADOWS 1\n";
    if (keywords & kShadowsSoft) h += "#define SHADOWS_SOFT 1\n";
    if (keywords & kNoMainTex) h += "#define NO_MAINTEX 1\n";
    if (keywords & kVertexLit) h += "#define VERTEX_LIT 1\n";
    const auto& names = Shader::keywordNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (keywords & (1 << (kGlobalKeywordShift + i))) h += "#define " + names[i] + " 1\n";
    return h;
}

GLuint compile(GLenum type, const std::string& source, const std::string& label) {
    GLuint s = CreateShader(type);
    const char* text = source.c_str();
    ShaderSource(s, 1, &text, nullptr);
    CompileShader(s);
    GLint ok = 0;
    GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        GetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::error("shader " + label + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + log);
        DeleteShader(s);
        return 0;
    }
    return s;
}

bool isSampler(GLenum t) {
    return t == GL_SAMPLER_2D || t == GL_SAMPLER_CUBE || t == GL_SAMPLER_2D_SHADOW;
}

} // namespace

// Only hands the ids over; the renderer deletes them when it next flushes the queue. If the queue
// has expired there is nobody left to take them. Failed variants are null and have no id.
GlPassPrograms::~GlPassPrograms() {
    if (auto q = queue.lock())
        for (auto& [k, p] : variants)
            if (p) q->programs.push_back(p->id);
}

std::unique_ptr<GlProgram> buildProgram(const std::string& vertex, const std::string& fragment,
                                        int keywords, const std::string& label,
                                        const std::map<std::string, std::string>& fallbacks) {
    std::string h = header(keywords);
    GLuint vs = compile(GL_VERTEX_SHADER, h + vertex, label);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, h + fragment, label) : 0;
    if (!vs || !fs) {
        if (vs) DeleteShader(vs);
        return nullptr;
    }
    GLuint id = CreateProgram();
    AttachShader(id, vs);
    AttachShader(id, fs);
    const char* attributes[] = {"aPosition", "aNormal", "aColor", "aTexCoord", "aTexCoord2"};
    // Locations are fixed at link time, so they are bound before LinkProgram. The same numbers in
    // every program let one vertex array serve them all.
    for (GLuint i = 0; i < 5; ++i)
        BindAttribLocation(id, i, attributes[i]);
    LinkProgram(id);
    // Detached, the shader objects go now: attached, the driver would keep their
    // compiled form (several hundred KB each on Mesa) for as long as the program.
    DetachShader(id, vs);
    DetachShader(id, fs);
    DeleteShader(vs);
    DeleteShader(fs);
    GLint ok = 0;
    GetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        GetProgramInfoLog(id, sizeof log, nullptr, log);
        Log::error("shader " + label + " does not link: " + log);
        DeleteProgram(id);
        return nullptr;
    }
    auto p = std::make_unique<GlProgram>();
    p->id = id;
    // Uniform1i writes to the program in use, so this comes before the sampler units are set
    // below.
    UseProgram(id);
    for (int b = 0; b < static_cast<int>(Builtin::Count); ++b)
        p->builtins[b] = GetUniformLocation(id, kBuiltinNames[b]);
    if (p->at(Builtin::ShadowMap) >= 0) Uniform1i(p->at(Builtin::ShadowMap), kShadowUnit);

    GLint count = 0;
    GetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    int nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        GetActiveUniform(id, static_cast<GLuint>(i), sizeof name, &len, &size, &type, name);
        std::string n(name, static_cast<size_t>(len));
        // GL reports an array as "name[0]"; without the suffix it matches the built-in and
        // material names.
        if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n.resize(n.size() - 3);
        bool builtin = false;
        for (const char* b : kBuiltinNames)
            if (n == b) builtin = true;
        if (builtin || n.rfind("gl_", 0) == 0) continue;
        GlUniform u;
        u.name = n;
        u.type = type;
        u.location = GetUniformLocation(id, n.c_str());
        u.isTiling = n.size() > 3 && n.compare(n.size() - 3, 3, "_ST") == 0;
        if (auto it = fallbacks.find(n); it != fallbacks.end()) u.fallback = it->second;
        if (isSampler(type)) {
            // Material samplers take units 0 to 14 in the order GL lists them; 15 belongs to the
            // shadow map.
            if (nextUnit >= kShadowUnit) {
                Log::warning("shader " + label + ": too many textures, " + n + " ignored");
                continue;
            }
            u.unit = nextUnit++;
            Uniform1i(u.location, u.unit);
        }
        p->properties.push_back(std::move(u));
    }
    return p;
}

} // namespace eng
