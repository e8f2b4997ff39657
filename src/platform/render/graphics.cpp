/*
 * Forwards whole-target copies and pixel reads to the engine's renderer, wrapping the texture or
 * cube face in a RenderTarget. Without a render system a blit does nothing and a read returns
 * false.
 */
#include "platform/render/graphics.h"

#include "platform/render/render_system.h"

namespace eng {

void Graphics::blit(Engine& engine, const TextureBase* source, RenderTexture* dest,
                    const Material* material, int pass) {
    blit(engine, source, dest, material, pass, Rect{0, 0, 1, 1});
}

void Graphics::blit(Engine& engine, const TextureBase* source, RenderTexture* dest,
                    const Material* material, int pass, const Rect& area) {
    auto* rs = RenderSystem::of(engine);
    if (!rs) return;
    RenderTarget t;
    t.texture = dest;
    rs->renderer().blit(source, t, material, pass, area);
    // The blit leaves its destination behind as the target, so the screen is bound again for
    // whatever draws next.
    rs->renderer().bindScreen();
}

bool Graphics::readPixels(Engine& engine, RenderTexture& target, Image& out) {
    auto* rs = RenderSystem::of(engine);
    if (!rs) return false;
    RenderTarget t;
    t.texture = &target;
    // The result is held until the screen is bound again, so a failed read restores the target
    // too.
    bool ok = rs->renderer().readPixels(t, out);
    rs->renderer().bindScreen();
    return ok;
}

bool Graphics::readPixels(Engine& engine, CubeRenderTexture& target, CubeFace face, Image& out) {
    auto* rs = RenderSystem::of(engine);
    if (!rs) return false;
    RenderTarget t;
    t.cube = &target;
    t.face = static_cast<int>(face);
    bool ok = rs->renderer().readPixels(t, out);
    rs->renderer().bindScreen();
    return ok;
}

} // namespace eng
