#pragma once

#include "platform/data/value_codec.h"
#include "platform/render/camera.h"

#include <memory>

namespace eng {

class Material;
class Mesh;
class RenderTexture;
class Shader;
class Texture;
class TextureBase;

// Scene-data values of the render module.
//
// Texture: an asset path ("images/button.png") or "solid:#rrggbb(aa)"; null for none.
// A texture slot of a material also takes "rt:NAME", the shared render texture NAME, and
// "cube:#rrggbb(aa)", a cube map of one colour.
void readValue(const Json& j, std::shared_ptr<Texture>& v, LoadContext& ctx);
void writeValue(const std::shared_ptr<Texture>& v, Json& out);
void readValue(const Json& j, std::shared_ptr<TextureBase>& v, LoadContext& ctx);
void writeValue(const std::shared_ptr<TextureBase>& v, Json& out);

// Shader: a built-in shader's name or that of an asset (assets/shaders/NAME.json); null for none.
void readValue(const Json& j, std::shared_ptr<Shader>& v, LoadContext& ctx);
void writeValue(const std::shared_ptr<Shader>& v, Json& out);

// Render texture: "NAME" (shared by name), or {"name", "width", "height", "depth",
// "format": "ARGB32" | "ARGBHalf" | "Default"}; null for none.
void readValue(const Json& j, std::shared_ptr<RenderTexture>& v, LoadContext& ctx);
void writeValue(const std::shared_ptr<RenderTexture>& v, Json& out);

// Material: the name of a material asset (assets/materials/NAME.json), or inline:
//   {"shader": "lit", "color": [r, g, b, a], "texture": "images/x.png",
//    "textureScale": [x, y], "queue": 3000, "transparent": true,
//    "_IllumColor": "#ffcc00", "_IllumAmount": 0.5, "_Detail": "images/y.png"}
// where every "_Name" key sets a property: a number a float, a colour or array a
// vector, a string a texture. A material asset with "keep": true stays loaded for the
// whole run once loaded (its changes outlast the scene).
void readValue(const Json& j, std::shared_ptr<Material>& v, LoadContext& ctx);
void writeValue(const std::shared_ptr<Material>& v, Json& out);
// Builds a material from its JSON description; throws DataError.
std::shared_ptr<Material> materialFromJson(const Json& j, LoadContext& ctx);

// Mesh: a primitive name ("cube", "sphere", "cylinder", "plane", "quad") or null
// (a mesh made by code at run time).
void readValue(const Json& j, std::shared_ptr<Mesh>& v, LoadContext& ctx);
void writeValue(const std::shared_ptr<Mesh>& v, Json& out);

// Camera enums by name ("Skybox", "SolidColor", "Depth", "Nothing"; "Forward" ...) or number.
void readValue(const Json& j, Camera::ClearFlags& v, LoadContext& ctx);
void writeValue(const Camera::ClearFlags& v, Json& out);
void readValue(const Json& j, Camera::RenderingPath& v, LoadContext& ctx);
void writeValue(const Camera::RenderingPath& v, Json& out);

} // namespace eng
