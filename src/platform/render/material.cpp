/*
 * Holds a material's shader, queue and blend overrides and property tables, and takes a new
 * version from one shared counter whenever any of these is set. Colours, texture scales and
 * texture offsets all end in setVector, which stores the value and takes the version for them. The
 * getters leave the version alone and answer missing names with defaults.
 */
#include "platform/render/material.h"

#include "platform/core/log.h"
#include "platform/render/shader_asset.h"

#include <atomic>

namespace eng {

namespace {
// Versions are unique across materials, so a renderer that remembers (material, version)
// never mistakes a new material at a reused address for the old one.
uint64_t nextVersion() {
    // Atomic, so materials changed on different threads still get different numbers.
    static std::atomic<uint64_t> v{1};
    return v++;
}
} // namespace

Material::Material(std::shared_ptr<Shader> shader)
    : shader_(std::move(shader)), version_(nextVersion()) {}

// The tables are copied, but the shader and textures are shared pointers to the same objects. The
// version is new rather than o's, because the two materials can differ from here on.
Material::Material(const Material& o)
    : name_(o.name_), shader_(o.shader_), queue_(o.queue_), blend_(o.blend_), floats_(o.floats_),
      vectors_(o.vectors_), textures_(o.textures_), version_(nextVersion()) {}

std::shared_ptr<Material> Material::create(const std::string& shaderName) {
    auto s = findOrLoadShader(shaderName);
    if (!s) {
        Log::error("no shader named '" + shaderName + "'");
        return nullptr;
    }
    return std::make_shared<Material>(s);
}

void Material::setShader(std::shared_ptr<Shader> s) {
    shader_ = std::move(s);
    version_ = nextVersion();
}

int Material::renderQueue() const {
    // A queue set by hand wins even over transparency, and 0 counts as set. Next comes the alpha
    // override, then the shader's own queue.
    if (queue_ >= 0) return queue_;
    if (isTransparent()) return kQueueTransparent;
    return shader_ ? shader_->renderQueue() : kQueueGeometry;
}

void Material::setRenderQueue(int q) {
    // Any negative value is stored as -1, the mark for unset.
    queue_ = q < 0 ? -1 : q;
    version_ = nextVersion();
}

void Material::setTransparent(bool on) {
    // Turning it off clears the override instead of storing Opaque, so the shader pass's own
    // blending applies again.
    if (on)
        blend_ = BlendMode::Alpha;
    else
        blend_.reset();
    version_ = nextVersion();
}

void Material::setFloat(const std::string& name, float v) {
    floats_[name] = v;
    // The version moves even when the value is the same as before, so setting it every frame makes
    // the material look changed every frame.
    version_ = nextVersion();
}
void Material::setColor(const std::string& name, Color c) {
    setVector(name, {c.r, c.g, c.b, c.a});
}
void Material::setVector(const std::string& name, std::array<float, 4> v) {
    vectors_[name] = v;
    version_ = nextVersion();
}
void Material::setTexture(const std::string& name, std::shared_ptr<TextureBase> t) {
    textures_[name] = std::move(t);
    version_ = nextVersion();
}

float Material::getFloat(const std::string& name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}
Color Material::getColor(const std::string& name) const {
    auto it = vectors_.find(name);
    if (it == vectors_.end()) return Color::white();
    return {it->second[0], it->second[1], it->second[2], it->second[3]};
}
std::array<float, 4> Material::getVector(const std::string& name) const {
    auto it = vectors_.find(name);
    // Zeros for a missing name, where getColor gives white for the same one.
    return it == vectors_.end() ? std::array<float, 4>{0, 0, 0, 0} : it->second;
}
std::shared_ptr<TextureBase> Material::getTexture(const std::string& name) const {
    auto it = textures_.find(name);
    // A stored null and a missing name look alike here; hasTexture tells them apart.
    return it == textures_.end() ? nullptr : it->second;
}

void Material::setTextureScale(const std::string& name, Vec2 scale) {
    // The vector holds the scale in its first two places and the offset in the last two, so each
    // setter keeps the other's half.
    auto st = hasVector(name + "_ST") ? getVector(name + "_ST") : std::array<float, 4>{1, 1, 0, 0};
    st[0] = scale.x;
    st[1] = scale.y;
    setVector(name + "_ST", st);
}
void Material::setTextureOffset(const std::string& name, Vec2 offset) {
    // An unset vector starts from scale 1, not from getVector's zeros, which would shrink the
    // texture coordinates to a point. An offset of (0.5, 0) alone gives {1, 1, 0.5, 0}.
    auto st = hasVector(name + "_ST") ? getVector(name + "_ST") : std::array<float, 4>{1, 1, 0, 0};
    st[2] = offset.x;
    st[3] = offset.y;
    setVector(name + "_ST", st);
}

} // namespace eng
