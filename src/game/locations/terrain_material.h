#pragma once

#include "game/locations/terrain_mesh.h"

#include <memory>

namespace eng {
class Material;
class Texture;
} // namespace eng

namespace offroad {

// The terrain's material: the "offroad/terrain" shader, which mixes five detail
// textures (grass, mud, snow, rock, sand: images/tex_*.png) by weights in the
// mesh's texture coordinates (uv: channels 1 and 2 of the layout; uv2: channel 3 and
// the fifth slot; channel 0 takes the rest) and multiplies them with the vertex
// colour, lit by the sun with fog and shadows like the built-in terrain shader. A
// layout without a fifth slot draws with "offroad/terrain_four_grains", one texture
// lookup a pixel fewer.
std::shared_ptr<eng::Material> makeTerrainMaterial(const GrainLayout& layout = {});

// The same ground for chunks where the fifth slot has no weight: the four-grain shader
// with the same textures and values.
std::shared_ptr<eng::Material> withoutFifthGrain(const eng::Material& terrain);

// The grain of a detail texture: its brightness pattern in grey around 0.5 (the
// shader doubles it), `contrast` times as strong; the vertex colours give the hue.
// Shared while someone holds it; nullptr when the image is missing.
std::shared_ptr<eng::Texture> neutralDetailTexture(const char* assetPath, float contrast);

} // namespace offroad
