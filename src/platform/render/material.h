#pragma once

#include "platform/math/color.h"
#include "platform/math/vec2.h"
#include "platform/render/shader.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace eng {

class Engine;
class TextureBase;

// How a surface looks: a shader and the values of its properties, by name
// ("_Color", "_BackColor", "_IllumColor", "_IllumAmount", "_MainTex" ...).
// Colours and vectors share one table (a colour is a vector of r, g, b, a).
class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader);
    // A copy with the same shader and values (an instance one renderer can change).
    Material(const Material& o);
    Material& operator=(const Material&) = delete;

    // A material of the named shader; nullptr (after logging) when there is no such shader.
    static std::shared_ptr<Material> create(const std::string& shaderName);
    // The material asset assets/materials/NAME.json (same fields as an inline material
    // in scene data), shared by everyone who loads it; nullptr (after logging) when bad.
    static std::shared_ptr<Material> load(const std::string& name, Engine& engine);

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void setShader(std::shared_ptr<Shader> s);
    int passCount() const { return shader_ ? shader_->passCount() : 0; }

    // The draw queue: the shader's unless set; -1 goes back to the shader's.
    int renderQueue() const;
    void setRenderQueue(int q);
    // Alpha blending without depth writes, drawn back to front after opaque geometry.
    void setTransparent(bool on);
    bool isTransparent() const { return blend_.has_value() && *blend_ != BlendMode::Opaque; }
    // Blend state instead of the shader pass's, when set.
    const std::optional<BlendMode>& blendOverride() const { return blend_; }

    void setFloat(const std::string& name, float v);
    void setColor(const std::string& name, Color c);
    void setVector(const std::string& name, std::array<float, 4> v);
    void setTexture(const std::string& name, std::shared_ptr<TextureBase> t);
    float getFloat(const std::string& name, float fallback = 0) const;
    Color getColor(const std::string& name) const; // white when unset
    std::array<float, 4> getVector(const std::string& name) const;
    std::shared_ptr<TextureBase> getTexture(const std::string& name) const;
    bool hasFloat(const std::string& name) const { return floats_.count(name) > 0; }
    bool hasVector(const std::string& name) const { return vectors_.count(name) > 0; }
    bool hasTexture(const std::string& name) const { return textures_.count(name) > 0; }
    // Tiling of a texture property: sets "NAME_ST".
    void setTextureScale(const std::string& name, Vec2 scale);
    void setTextureOffset(const std::string& name, Vec2 offset);

    // "_Color" and "_MainTex".
    Color color() const { return getColor("_Color"); }
    void setColor(Color c) { setColor("_Color", c); }
    std::shared_ptr<TextureBase> mainTexture() const { return getTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<TextureBase> t) { setTexture("_MainTex", std::move(t)); }

    const std::unordered_map<std::string, float>& floats() const { return floats_; }
    const std::unordered_map<std::string, std::array<float, 4>>& vectors() const {
        return vectors_;
    }
    const std::unordered_map<std::string, std::shared_ptr<TextureBase>>& textures() const {
        return textures_;
    }
    // Bumped by every change, so the renderer re-sends the values only then.
    uint64_t version() const { return version_; }

private:
    std::string name_;
    std::shared_ptr<Shader> shader_;
    int queue_ = -1;
    std::optional<BlendMode> blend_;
    std::unordered_map<std::string, float> floats_;
    std::unordered_map<std::string, std::array<float, 4>> vectors_;
    std::unordered_map<std::string, std::shared_ptr<TextureBase>> textures_;
    uint64_t version_;
};

} // namespace eng
