#pragma once

#include "platform/render/cube_texture.h"
#include "platform/render/quality_settings.h"
#include "platform/render/renderer.h"

namespace eng {

class Camera;
class Engine;

// What one camera view is asked for: where it draws and under which settings.
struct ViewRequest {
    const Camera* camera = nullptr;
    RenderTarget target;
    int targetWidth = 0, targetHeight = 0; // pixels of the target
    bool cubeFace = false;                 // a 90-degree face view of a cube target
    CubeFace face = CubeFace::PositiveX;
    QualityLevel quality;
    const RenderCapabilities* caps = nullptr; // the device's; none: no shadows
    float time = 0;
    long frame = 0;
};

// Builds a camera's view: viewport, matrices, lighting, the visible draws (culled by
// the view volume, layers, enabled flags and draw distance, then sorted) and the sun's
// shadow map setup with its casters.
ViewSetup buildView(const Engine& engine, const ViewRequest& request);
// The same into `out`, whose lists keep their capacity (a frame that renders the same
// views again allocates nothing).
void buildView(const Engine& engine, const ViewRequest& request, ViewSetup& out);

// The view matrix of a cube face seen from `position` (mirrored, as cube maps are).
Mat4 cubeFaceView(CubeFace face, Vec3 position, Mat4* viewRotInverse = nullptr);

} // namespace eng
