#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/immediate.h"

#include <memory>
#include <vector>

namespace eng {
template <class C>
class Fields;
class Material;
} // namespace eng

namespace offroad {

// Lives on the reflection controller's hidden face-writer camera. Create builds the
// proxy cube in front of it; after the camera renders (into a cube face, or the
// unwrap target) a full-face quad through `matQuad` is drawn while `renderQuad` is
// set: pass 0 copies the image as it is, pass 1 (with `renderBlurQuad`) spreads the
// centre of the blurred image, inset by `offset`, over the face.
class CubemapFace : public eng::Component {
public:
    static void describe(eng::Fields<CubemapFace>& f);

    std::shared_ptr<eng::Material> matCube; // the proxy cube's material
    std::shared_ptr<eng::Material> matQuad; // the full-face quad's material
    bool renderQuad = false;
    bool renderBlurQuad = false;
    eng::Ref<eng::Transform> cube; // the proxy cube
    float offset = 0;              // texture-coordinate inset of the blur quad

    void onCameraRendered(eng::Camera& camera) override;

    // Builds the proxy cube: a unit cube of eight shared corners, 2.207 m in front.
    void Create();

private:
    std::vector<eng::ImmediateRenderer::Vertex> corners_ =
        std::vector<eng::ImmediateRenderer::Vertex>(4);
};

} // namespace offroad
