/*
 * Turns the demands that views left on each renderer's levels into builds and releases. One pass
 * over the renderers drops levels past their hold time and gathers requests, which are then sorted
 * by distance and built until the count or time limit is reached. Each pass also clears the
 * demands, so a request left over is built later only if a view asks again.
 */
#include "platform/render/level_streamer.h"

#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"

#include <algorithm>

namespace eng {

void LevelStreamer::step(const std::vector<MeshRenderer*>& renderers, Renderer& device,
                         float time) {
    asks_.clear();
    for (MeshRenderer* r : renderers) {
        MeshFilter* mf = r->meshFilter();
        if (!mf || !r->hasLevelsOnDemand(*mf)) continue;
        auto look = [&](LevelDemand& d, bool resident, int level, auto letGoOf) {
            // A level last kept at 10 s stays at exactly 15 s and goes at the first step after
            // that.
            if (resident && time - d.keptAt > kLevelHoldSeconds) {
                letGoOf();
                ++letGo_;
            } else if (!resident && d.asked) {
                asks_.push_back({r, level, d.askDistance});
            }
            d.asked = false;
            d.askDistance = std::numeric_limits<float>::max();
        };
        if (mf->madeOnDemand()) look(r->meshDemand, mf->resident(), 0, [mf] { mf->letGo(); });
        for (size_t i = 0; i < r->lods.size(); ++i) {
            MeshLod& l = r->lods[i];
            if (l.make)
                look(l.demand, l.mesh != nullptr, static_cast<int>(i) + 1,
                     [&l] { l.mesh.reset(); });
        }
    }
    std::sort(asks_.begin(), asks_.end(),
              [](const Ask& a, const Ask& b) { return a.distance < b.distance; });
    const auto start = std::chrono::steady_clock::now();
    int builds = 0;
    for (const Ask& a : asks_) {
        // Time is checked between builds, not during one: the first request runs whatever it
        // costs, and a slow maker can overrun the budget.
        if (builds >= maxBuildsPerStep ||
            (builds > 0 && std::chrono::steady_clock::now() - start > budget))
            break;
        ++builds;
        MeshFilter* mf = a.renderer->meshFilter();
        const MeshMaker& make =
            a.level == 0 ? mf->maker() : a.renderer->lods[static_cast<size_t>(a.level - 1)].make;
        std::shared_ptr<Mesh> mesh = make();
        // A maker that returns null has still used up one of the step's builds, and its level
        // stays unbuilt.
        if (!mesh) continue;
        // To the device now: an upload-only mesh drops its arrays there.
        if (mesh->vertexCount() > 0) device.upload(*mesh);
        LevelDemand& d = a.level == 0 ? a.renderer->meshDemand
                                      : a.renderer->lods[static_cast<size_t>(a.level - 1)].demand;
        // Starts the hold time at the build; with keptAt still at its lowest default, the next
        // step would drop the new mesh unless a view had kept it meanwhile.
        d.keptAt = time;
        if (a.level == 0)
            mf->setMade(std::move(mesh));
        else
            a.renderer->lods[static_cast<size_t>(a.level - 1)].mesh = std::move(mesh);
        ++built_;
    }
}

} // namespace eng
