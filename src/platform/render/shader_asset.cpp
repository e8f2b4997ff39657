/*
 * Turns a JSON description and its GLSL files into a registered Shader. The loader parses the
 * JSON, builds one ShaderPass per entry, and only then creates the shader, sets its flags and adds
 * it to the lookup by name. The helpers report bad data by throwing; loadShaderAsset catches that,
 * logs it with the asset's path and returns nullptr, so a failed load registers nothing.
 */
#include "platform/render/shader_asset.h"

#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "platform/data/json.h"

namespace eng {

namespace {

// This is a plain text search, so a directive is replaced wherever it stands in the source, even
// inside a comment. The search goes on from the start of the inserted text, not its end, so the
// inserted GLSL must not contain its own directive.
std::string expandIncludes(const std::string& source) {
    static const std::pair<const char*, const char*> kIncludes[] = {
        {"#pragma include fog", fogFactorGlsl()},
        {"#pragma include sunShadow", sunShadowGlsl()},
    };
    std::string out = source;
    for (auto& [line, text] : kIncludes)
        for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at))
            out.replace(at, std::string(line).size(), text);
    return out;
}

// An absent key gives the fallback, while a present but unknown name throws, so a misspelt
// "blend": "alpha" fails the load instead of quietly drawing opaque. Matching is case-sensitive.
template <class E>
E pick(const Json& j, const char* key, std::initializer_list<std::pair<const char*, E>> names,
       E fallback) {
    if (!j.contains(key)) return fallback;
    std::string v = j.at(key).get<std::string>();
    for (auto& [n, e] : names)
        if (v == n) return e;
    throw std::runtime_error(std::string("unknown ") + key + " '" + v + "'");
}

ShaderPass readPass(const Json& j) {
    ShaderPass p;
    p.name = j.value("name", "Pass");
    // Collected once and put ahead of both stages' text, so "defines": ["GLOSSY"] makes "#define
    // GLOSSY" the first line of the vertex and the fragment source alike.
    std::string defines;
    if (j.contains("defines"))
        for (const Json& d : j.at("defines"))
            defines += "#define " + d.get<std::string>() + "\n";
    for (auto [key, out] :
         {std::pair{"vertex", &p.vertexSource}, std::pair{"fragment", &p.fragmentSource}}) {
        std::string path = j.at(key).get<std::string>();
        auto text = Assets::readText(path);
        if (!text) throw std::runtime_error("missing " + path);
        *out = defines + expandIncludes(*text);
    }
    p.blend = pick<BlendMode>(j, "blend",
                              {{"Opaque", BlendMode::Opaque},
                               {"Alpha", BlendMode::Alpha},
                               {"Additive", BlendMode::Additive},
                               {"AdditiveAlpha", BlendMode::AdditiveAlpha},
                               {"Premultiplied", BlendMode::Premultiplied}},
                              BlendMode::Opaque);
    p.zWrite = j.value("zWrite", true);
    p.zTest = pick<CompareFunction>(j, "zTest",
                                    {{"Always", CompareFunction::Always},
                                     {"Less", CompareFunction::Less},
                                     {"LessEqual", CompareFunction::LessEqual},
                                     {"Equal", CompareFunction::Equal},
                                     {"Greater", CompareFunction::Greater}},
                                    CompareFunction::LessEqual);
    p.cull = pick<CullMode>(
        j, "cull", {{"Off", CullMode::Off}, {"Front", CullMode::Front}, {"Back", CullMode::Back}},
        CullMode::Back);
    return p;
}

} // namespace

std::shared_ptr<Shader> loadShaderAsset(const std::string& name) {
    std::string path = "shaders/" + name + ".json";
    auto text = Assets::readText(path);
    if (!text) {
        Log::error("shader not found: " + path);
        return nullptr;
    }
    try {
        Json j = Json::parse(*text);
        std::vector<ShaderPass> passes;
        for (const Json& p : j.at("passes"))
            passes.push_back(readPass(p));
        auto s =
            std::make_shared<Shader>(name, std::move(passes), j.value("queue", kQueueGeometry));
        s->receivesShadows = j.value("receivesShadows", false);
        s->castsShadows = j.value("castsShadows", false);
        if (j.contains("fallbacks"))
            for (auto& [k, v] : j.at("fallbacks").items())
                s->propertyFallbacks[k] = v.get<std::string>();
        Shader::add(s);
        return s;
    } catch (const std::exception& e) {
        Log::error(path + ": " + e.what());
        return nullptr;
    }
}

std::shared_ptr<Shader> findOrLoadShader(const std::string& name) {
    if (auto s = Shader::find(name)) return s;
    // Checking for the file first keeps an unknown name quiet: nullptr without the error that
    // loadShaderAsset would log. A broken asset is not remembered, so each call reads it and logs
    // again.
    if (!Assets::resolve("shaders/" + name + ".json")) return nullptr;
    return loadShaderAsset(name);
}

} // namespace eng
