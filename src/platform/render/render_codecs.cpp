/*
 * Turns scene JSON into textures, shaders, render textures, materials, meshes and camera enums,
 * and back into JSON. Overloads of readValue and writeValue do this for each type, and material
 * parsing reuses the texture and shader lookups. Bad input goes to ctx.fail, whose error carries
 * the path built up by nested PathScope objects; the code after such a call relies on it not
 * returning. Assets named by a string are shared, while an inline material or unnamed render
 * texture object builds a new one. Material::load keeps a cache that lives as long as the process.
 */
#include "platform/render/render_codecs.h"

#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "platform/data/json.h"
#include "platform/data/object_builder.h"
#include "platform/render/cube_texture.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader_asset.h"
#include "platform/render/texture.h"

#include <map>

namespace eng {

namespace {

// One row of a table that serves both directions: the reader looks up the value by name, the
// writer the name by value.
template <class E>
struct EnumName {
    const char* name;
    E value;
};

// Accepts a name, matched exactly and with case, or an integer equal to the value of some row. An
// integer outside the table fails just like an unknown name, so no undefined enum value gets in. A
// number with a fraction part, such as 1.0, is not an integer to the JSON library and fails too.
// On failure v is left as it was. N is deduced from the table, so a new row needs no other change
// here.
template <class E, size_t N>
void readNamedEnum(const Json& j, E& v, LoadContext& ctx, const EnumName<E> (&names)[N],
                   const char* what) {
    if (j.is_string()) {
        for (auto& n : names)
            if (j.get<std::string>() == n.name) {
                v = n.value;
                return;
            }
    } else if (j.is_number_integer()) {
        for (auto& n : names)
            if (j.get<int>() == static_cast<int>(n.value)) {
                v = n.value;
                return;
            }
    }
    ctx.fail(what, j);
}

// A value without a row is written as its plain number, so that writing cannot fail.
template <class E, size_t N>
Json writeNamedEnum(E v, const EnumName<E> (&names)[N]) {
    for (auto& n : names)
        if (n.value == v) return n.name;
    return static_cast<int>(v);
}

const EnumName<Camera::ClearFlags> kClearFlags[] = {{"Skybox", Camera::ClearFlags::Skybox},
                                                    {"SolidColor", Camera::ClearFlags::SolidColor},
                                                    {"Depth", Camera::ClearFlags::Depth},
                                                    {"Nothing", Camera::ClearFlags::Nothing}};
const EnumName<Camera::RenderingPath> kPaths[] = {
    {"UsePlayerSettings", Camera::RenderingPath::UsePlayerSettings},
    {"VertexLit", Camera::RenderingPath::VertexLit},
    {"Forward", Camera::RenderingPath::Forward},
    {"DeferredLighting", Camera::RenderingPath::DeferredLighting},
    {"DeferredShading", Camera::RenderingPath::DeferredShading}};
const EnumName<RenderTextureFormat> kFormats[] = {{"Default", RenderTextureFormat::Default},
                                                  {"ARGB32", RenderTextureFormat::ARGB32},
                                                  {"ARGBHalf", RenderTextureFormat::ARGBHalf}};

// Splits a material's texture string by its prefix; whatever has no known prefix goes to
// Texture::fromSource. Null gives an empty pointer, which is a valid result and not an error.
std::shared_ptr<TextureBase> textureFromSource(const Json& j, LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (!j.is_string())
        ctx.fail("a texture path, \"solid:#rrggbb\", \"cube:#rrggbbaa\", \"rt:NAME\" or null", j);
    std::string s = j.get<std::string>();
    // rfind with position 0 can match only at the start, so this is a prefix test. "rt:mirror"
    // asks for the render texture "mirror".
    if (s.rfind("rt:", 0) == 0) return RenderTexture::named(s.substr(3));
    if (s.rfind("cube:", 0) == 0) {
        // A cube map of one colour (e.g. a blank reflection).
        Color c;
        readValue(Json(s.substr(5)), c, ctx);
        // The callback gives the same colour for every direction, so a size of 1 loses nothing.
        auto cube = CubeTexture::generate(1, [c](Vec3) { return c; });
        // The whole source string becomes the name, because writeValue writes a cube map by its
        // name; "cube:#ff0000" therefore reads back as the same colour.
        cube->setName(s);
        return cube;
    }
    auto t = Texture::fromSource(s);
    if (!t) ctx.fail("an existing texture asset or \"solid:#rrggbb\"", j);
    return t;
}

// Chooses the kind of property from the JSON type alone; the key's name plays no part. Opens its
// own path scope for the key, so the caller must not have the same key open.
void readProperty(Material& m, const std::string& key, const Json& value, LoadContext& ctx) {
    PathScope s(ctx, key);
    if (value.is_number()) {
        m.setFloat(key, value.get<float>());
    } else if (value.is_string() && !value.get<std::string>().empty() &&
               value.get<std::string>()[0] == '#') {
        Color c;
        readValue(value, c, ctx);
        m.setColor(key, c);
    } else if (value.is_string() || value.is_null()) {
        m.setTexture(key, textureFromSource(value, ctx));
    } else if (value.is_array() && value.size() >= 2 && value.size() <= 4) {
        // Missing components are 0, except that three numbers get a fourth of 1, as a colour
        // without alpha would need. [2, 3] gives (2, 3, 0, 0) and [1, 0, 0] gives (1, 0, 0, 1).
        std::array<float, 4> v{0, 0, 0, value.size() == 3 ? 1.0f : 0.0f};
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) {
                // Adds the index to the path, so the error points at the bad element and not at
                // the whole array.
                PathScope si(ctx, i);
                ctx.fail("a number", value[i]);
            }
            v[i] = value[i].get<float>();
        }
        m.setVector(key, v);
    } else {
        ctx.fail("a number, a colour, a vector or a texture", value);
    }
}

} // namespace

// ---- textures

void readValue(const Json& j, std::shared_ptr<Texture>& v, LoadContext& ctx) {
    // Null clears the slot, so a value that v held before does not survive.
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_string()) ctx.fail("a texture path, \"solid:#rrggbb\" or null", j);
    v = Texture::fromSource(j.get<std::string>());
    if (!v) ctx.fail("an existing texture asset or \"solid:#rrggbb\"", j);
}

void writeValue(const std::shared_ptr<Texture>& v, Json& out) {
    if (!v) {
        out = nullptr;
        return;
    }
    // A texture without a source, such as one made in code, is written by its name instead.
    out = v->source().empty() ? Json(v->name()) : Json(v->source());
}

void readValue(const Json& j, std::shared_ptr<TextureBase>& v, LoadContext& ctx) {
    v = textureFromSource(j, ctx);
}

void writeValue(const std::shared_ptr<TextureBase>& v, Json& out) {
    if (!v) {
        out = nullptr;
        return;
    }
    if (v->kind() == TextureBase::Kind::Texture2D) {
        // The kind check above is what makes this static cast valid; the cast pointer then selects
        // the Texture overload.
        writeValue(std::static_pointer_cast<Texture>(v), out);
        return;
    }
    if (v->kind() == TextureBase::Kind::RenderTexture2D) {
        out = "rt:" + v->name();
        return;
    }
    // For a cube map from textureFromSource the name is the full "cube:" string.
    out = v->name();
}

// ---- shaders

void readValue(const Json& j, std::shared_ptr<Shader>& v, LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_string()) ctx.fail("a shader name or null", j);
    v = findOrLoadShader(j.get<std::string>());
    if (!v) ctx.fail("a built-in shader or one of assets/shaders/", j);
}

void writeValue(const std::shared_ptr<Shader>& v, Json& out) {
    if (!v) {
        out = nullptr;
        return;
    }
    out = v->name();
}

// ---- render textures

void readValue(const Json& j, std::shared_ptr<RenderTexture>& v, LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // The prefix is optional here, as the type already says what is meant: "rt:mirror" and
        // "mirror" give the same texture.
        if (s.rfind("rt:", 0) == 0) s = s.substr(3);
        if (s.empty()) ctx.fail("a render texture name", j);
        v = RenderTexture::named(s);
        return;
    }
    if (!j.is_object()) ctx.fail("a render texture name or {\"width\", \"height\", ...}", j);
    // Keys left out keep these values: {"width": 512} describes 512 × 256 with 24 depth bits.
    int w = 256, h = 256, depth = 24;
    RenderTextureFormat format = RenderTextureFormat::Default;
    std::string name;
    for (auto& [key, value] : j.items()) {
        PathScope s(ctx, key);
        if (key == "width")
            readValue(value, w, ctx);
        else if (key == "height")
            readValue(value, h, ctx);
        else if (key == "depth")
            readValue(value, depth, ctx);
        else if (key == "name")
            readValue(value, name, ctx);
        else if (key == "format")
            readNamedEnum(value, format, ctx, kFormats, "\"ARGB32\", \"ARGBHalf\" or \"Default\"");
        else
            ctx.fail("one of name, width, height, depth, format", Json(key));
    }
    // Checked after the loop, when both sides are known whatever the order of the keys. The error
    // shows the pair, though its path names only "width".
    if (w < 1 || h < 1 || w > 8192 || h > 8192) {
        PathScope s(ctx, "width");
        ctx.fail("a size of 1 to 8192 pixels", Json::array({w, h}));
    }
    if (name.empty()) {
        v = std::make_shared<RenderTexture>(w, h, depth, format);
    } else {
        // The texture is shared, so everyone who holds this name sees the new size and format, and
        // the object read last wins. Keys left out are applied as defaults too: {"name": "mirror"}
        // sets 256 × 256, while the plain string "mirror" leaves the size alone.
        v = RenderTexture::named(name);
        v->setSize(w, h);
        v->setDepthBits(depth);
        v->setFormat(format);
    }
}

void writeValue(const std::shared_ptr<RenderTexture>& v, Json& out) {
    if (!v) {
        out = nullptr;
        return;
    }
    // Always the object form, so size, depth and format are kept; an empty name reads back as a
    // separate, unshared texture.
    out = Json{{"name", v->name()},
               {"width", v->width()},
               {"height", v->height()},
               {"depth", v->depthBits()},
               {"format", formatName(v->format())}};
}

// ---- materials

std::shared_ptr<Material> materialFromJson(const Json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.fail("a material {\"shader\": ...}", j);
    std::string shaderName = "lit";
    if (j.contains("shader")) {
        PathScope s(ctx, "shader");
        readValue(j["shader"], shaderName, ctx);
    }
    auto shader = findOrLoadShader(shaderName);
    if (!shader) {
        PathScope s(ctx, "shader");
        ctx.fail(
            "a shader name (" +
                [] {
                    std::string all;
                    for (auto& n : Shader::names())
                        all += (all.empty() ? "" : ", ") + n;
                    return all;
                }() +
                ")",
            j["shader"]);
    }
    auto m = std::make_shared<Material>(shader);
    for (auto& [key, value] : j.items()) {
        if (key == "shader" || key == "keep") continue; // "keep": see Material::load
        PathScope s(ctx, key);
        if (key == "name") {
            std::string n;
            readValue(value, n, ctx);
            m->setName(n);
        } else if (key == "color") {
            Color c;
            readValue(value, c, ctx);
            m->setColor(c);
        } else if (key == "texture") {
            m->setMainTexture(textureFromSource(value, ctx));
        } else if (key == "textureScale") {
            Vec2 sc;
            readValue(value, sc, ctx);
            m->setTextureScale("_MainTex", sc);
        } else if (key == "textureOffset") {
            Vec2 off;
            readValue(value, off, ctx);
            m->setTextureOffset("_MainTex", off);
        } else if (key == "queue") {
            int q = 0;
            readValue(value, q, ctx);
            m->setRenderQueue(q);
        } else if (key == "transparent") {
            bool t = false;
            readValue(value, t, ctx);
            m->setTransparent(t);
        } else if (!key.empty() && key[0] == '_') {
            // The scope above has already put this key on the path and readProperty adds it again,
            // so it is taken off first; otherwise an error would name the key twice. It is put
            // back afterwards because the scope's destructor removes one entry.
            ctx.pop();
            readProperty(*m, key, value, ctx);
            ctx.push(key);
        } else {
            ctx.fail("shader, name, color, texture, textureScale, textureOffset, queue, "
                     "transparent or a \"_Property\"",
                     Json(key));
        }
    }
    return m;
}

// Returns null after logging when the asset is missing or its data is bad. Failures are not
// cached, so a later call tries the file again.
std::shared_ptr<Material> Material::load(const std::string& name, Engine& engine) {
    // Weak pointers: the cache shares a material while someone else holds it but does not keep it
    // alive. Once the last holder lets go, the next load builds it afresh from the file and
    // overwrites the expired entry.
    static std::map<std::string, std::weak_ptr<Material>> cache;
    if (auto it = cache.find(name); it != cache.end())
        if (auto m = it->second.lock()) return m;
    std::string path = "materials/" + name + ".json";
    auto text = Assets::readText(path);
    if (!text) {
        Log::error("material not found: " + path);
        return nullptr;
    }
    try {
        LoadContext ctx(engine, path);
        Json j = parseJsonText(*text, path);
        auto m = materialFromJson(j, ctx);
        if (m->name().empty()) m->setName(name);
        cache[name] = m;
        // A material asset marked "keep" lives for the whole run once loaded, so changes
        // made to it (a jeep's paint) outlast the scene that made them.
        static std::vector<std::shared_ptr<Material>> kept;
        // The strong pointer keeps the cache entry from expiring, so the file is not parsed again
        // and a name is added here once.
        if (j.is_object() && j.value("keep", false)) kept.push_back(m);
        return m;
    } catch (const DataError& e) {
        Log::error(e.what());
        return nullptr;
    }
}

void readValue(const Json& j, std::shared_ptr<Material>& v, LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (j.is_string()) {
        std::string name = j.get<std::string>();
        std::string path = "materials/" + name + ".json";
        // Checked before loading, so a missing file is reported at the place that refers to it and
        // not only logged.
        if (!Assets::resolve(path))
            ctx.fail("the name of a material asset (assets/" + path + " is missing)", j);
        v = Material::load(name, ctx.engine());
        if (!v) {
            // Read it again to report the asset's own error with its file and path.
            LoadContext inner(ctx.engine(), path);
            v = materialFromJson(parseJsonText(*Assets::readText(path), path), inner);
        }
        return;
    }
    // An inline material bypasses the cache: each description read gives its own object, even when
    // two are identical.
    v = materialFromJson(j, ctx);
}

void writeValue(const std::shared_ptr<Material>& v, Json& out) {
    if (!v) {
        out = nullptr;
        return;
    }
    // Writes the inline form even for a material that came from an asset, so its current property
    // values are recorded and not just its name.
    out = Json{{"shader", v->shader() ? v->shader()->name() : ""}};
    if (!v->name().empty()) out["name"] = v->name();
    for (auto& [k, f] : v->floats())
        out[k] = f;
    for (auto& [k, vec] : v->vectors())
        out[k] = Json::array({vec[0], vec[1], vec[2], vec[3]});
    for (auto& [k, t] : v->textures())
        writeValue(t, out[k]);
}

// ---- meshes

void readValue(const Json& j, std::shared_ptr<Mesh>& v, LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    // Points at the string to look up, either the value itself or the one under "primitive", so
    // "cube" and {"primitive": "cube"} mean the same. The last error then shows that string and
    // not the object around it.
    const Json* name = &j;
    if (j.is_object() && j.contains("primitive")) name = &j["primitive"];
    if (!name->is_string()) ctx.fail("a primitive mesh name or null", j);
    v = Mesh::primitive(name->get<std::string>());
    if (!v) ctx.fail("\"cube\", \"sphere\", \"cylinder\", \"plane\" or \"quad\"", *name);
}

void writeValue(const std::shared_ptr<Mesh>& v, Json& out) {
    if (!v) {
        out = nullptr;
        return;
    }
    if (!v->primitiveName().empty()) {
        out = v->primitiveName();
        return;
    }
    // A mesh that is not a primitive has only a label to write, not a description of its geometry.
    out = v->name().empty() ? Json("(built in code)") : Json(v->name());
}

// ---- camera enums

void readValue(const Json& j, Camera::ClearFlags& v, LoadContext& ctx) {
    readNamedEnum(j, v, ctx, kClearFlags, "\"Skybox\", \"SolidColor\", \"Depth\" or \"Nothing\"");
}
void writeValue(const Camera::ClearFlags& v, Json& out) {
    out = writeNamedEnum(v, kClearFlags);
}
void readValue(const Json& j, Camera::RenderingPath& v, LoadContext& ctx) {
    readNamedEnum(j, v, ctx, kPaths, "a rendering path (\"Forward\", \"UsePlayerSettings\" ...)");
}
void writeValue(const Camera::RenderingPath& v, Json& out) {
    out = writeNamedEnum(v, kPaths);
}

} // namespace eng
