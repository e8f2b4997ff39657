#pragma once

#include <memory>

namespace eng {
class Material;
class Texture;
} // namespace eng

namespace offroad {

// The terrain's material: the "offroad/terrain" shader, which mixes five detail
// textures (grass, mud, snow, rock, sand: images/tex_*.png) by weights in the
// mesh's texture coordinates (uv: mud, snow; uv2: rock, sand; grass takes the
// rest) and multiplies them with the vertex colour, lit by the sun with fog and
// shadows like the built-in terrain shader.
std::shared_ptr<eng::Material> makeTerrainMaterial();

// The grain of a detail texture: its brightness pattern in grey around 0.5 (the
// shader doubles it), `contrast` times as strong; the vertex colours give the hue.
// Shared while someone holds it; nullptr when the image is missing.
std::shared_ptr<eng::Texture> neutralDetailTexture(const char* assetPath, float contrast);

} // namespace offroad
