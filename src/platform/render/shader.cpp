/*
 * Keeps the process-wide tables behind Shader's static methods: shaders by name, global property
 * values, and keywords as bits of one mask. Each table is built on first use and nothing is ever
 * removed from it, only replaced. Setting a global value bumps one shared version, so a caller can
 * compare numbers to notice a change; switching a keyword shows only in the mask. No locking
 * guards the tables.
 */
#include "platform/render/shader.h"

#include "platform/render/texture.h"

#include <algorithm>
#include <unordered_map>

namespace eng {

namespace {

struct Globals {
    std::unordered_map<std::string, std::shared_ptr<TextureBase>> textures;
    std::unordered_map<std::string, float> floats;
    std::unordered_map<std::string, std::array<float, 4>> vectors;
    uint64_t version = 1;
    std::vector<std::string> keywords;
    uint32_t keywordMask = 0;
};

Globals& globals() {
    static Globals g;
    return g;
}

// Keeps every bit index at 23 or below, within the 32-bit mask.
constexpr size_t kMaxKeywords = 24;

// The bit of a keyword, named for the first time if need be; 0 when there is no room.
uint32_t keywordBit(const std::string& name) {
    // A keyword's place in the list is its bit, so entries must never be reordered or removed: the
    // third name has index 2 and bit 1 << 2 = 4.
    auto& k = globals().keywords;
    auto it = std::find(k.begin(), k.end(), name);
    if (it != k.end()) return 1u << (it - k.begin());
    if (k.size() >= kMaxKeywords || name.empty()) return 0;
    k.push_back(name);
    return 1u << (k.size() - 1);
}

std::map<std::string, std::shared_ptr<Shader>>& registry() {
    // Built-ins go in before the first lookup or add, so an added shader of the same name replaces
    // the built-in.
    static std::map<std::string, std::shared_ptr<Shader>> r = [] {
        std::map<std::string, std::shared_ptr<Shader>> m;
        for (auto& s : makeBuiltinShaders())
            m[s->name()] = s;
        return m;
    }();
    return r;
}

} // namespace

Shader::Shader(std::string name, std::vector<ShaderPass> passes, int renderQueue)
    : name_(std::move(name)), passes_(std::move(passes)), queue_(renderQueue) {}

std::shared_ptr<Shader> Shader::find(const std::string& name) {
    auto& r = registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

void Shader::add(std::shared_ptr<Shader> shader) {
    // std::move is only a cast here; the pointer is emptied by the assignment, after name() was
    // read.
    if (shader) registry()[shader->name()] = std::move(shader);
}

std::vector<std::string> Shader::names() {
    std::vector<std::string> out;
    for (auto& [n, s] : registry())
        out.push_back(n);
    return out;
}

void Shader::setGlobalTexture(const std::string& name, std::shared_ptr<TextureBase> texture) {
    globals().textures[name] = std::move(texture);
    ++globals().version;
}
void Shader::setGlobalFloat(const std::string& name, float v) {
    globals().floats[name] = v;
    ++globals().version;
}
void Shader::setGlobalColor(const std::string& name, Color c) {
    setGlobalVector(name, {c.r, c.g, c.b, c.a});
}
void Shader::setGlobalVector(const std::string& name, std::array<float, 4> v) {
    globals().vectors[name] = v;
    ++globals().version;
}

void Shader::enableKeyword(const std::string& name) {
    globals().keywordMask |= keywordBit(name);
}

void Shader::disableKeyword(const std::string& name) {
    // A 0 bit inverts to all ones, leaving the mask unchanged.
    globals().keywordMask &= ~keywordBit(name);
}

bool Shader::isKeywordEnabled(const std::string& name) {
    uint32_t bit = keywordBit(name);
    return bit && (globals().keywordMask & bit);
}

const std::vector<std::string>& Shader::keywordNames() {
    return globals().keywords;
}

uint32_t Shader::keywordMask() {
    return globals().keywordMask;
}

std::shared_ptr<TextureBase> Shader::globalTexture(const std::string& name) {
    auto& t = globals().textures;
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second;
}
// The pointer stays valid as the map grows, and later sets show through it.
const float* Shader::globalFloat(const std::string& name) {
    auto& f = globals().floats;
    auto it = f.find(name);
    return it == f.end() ? nullptr : &it->second;
}
const std::array<float, 4>* Shader::globalVector(const std::string& name) {
    auto& v = globals().vectors;
    auto it = v.find(name);
    return it == v.end() ? nullptr : &it->second;
}
uint64_t Shader::globalsVersion() {
    return globals().version;
}

} // namespace eng
