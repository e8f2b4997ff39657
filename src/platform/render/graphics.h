#pragma once

#include "platform/math/rect.h"
#include "platform/render/cube_texture.h"
#include "platform/render/image.h"

namespace eng {

class CubeRenderTexture;
class Engine;
class Material;
class RenderTexture;
class TextureBase;

// Whole-target operations on render textures.
class Graphics {
public:
    // Draws `source` over all of `dest` (nullptr: the screen) through a material pass
    // (-1: every pass); the material sees the source as "_MainTex". No material: a copy.
    static void blit(Engine& engine, const TextureBase* source, RenderTexture* dest,
                     const Material* material = nullptr, int pass = -1);
    // The same over `area` of `dest` only (fractions of its size, from the bottom left),
    // for a filter whose result is read from that part alone: the pixels outside are left
    // undefined (a filter in place swaps in another texture).
    static void blit(Engine& engine, const TextureBase* source, RenderTexture* dest,
                     const Material* material, int pass, const Rect& area);
    // Reads back what a target holds (rows from the top). False without pixels (the
    // null back end).
    static bool readPixels(Engine& engine, RenderTexture& target, Image& out);
    static bool readPixels(Engine& engine, CubeRenderTexture& target, CubeFace face, Image& out);
};

} // namespace eng
