#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"

#include <memory>

namespace eng {
template <class C>
class Fields;
class CubeRenderTexture;
class Material;
class RenderTexture;
class Shader;
class TextureBase;
} // namespace eng

namespace offroad {

class CubemapFace;

// Renders a cube map of its object's surroundings while the game runs, a few faces a
// frame, and publishes it to every shader: the plain render as "_Cube", an RGBM copy
// as "_CubeHDR" and a blurred RGBM copy as "_CubeBlurHDR". Each face is captured by a
// hidden camera into a half-float target, copied into the plain cube, encoded, copied
// into the RGBM cube, then unwrapped from that cube through a proxy cube seen by a
// second hidden camera (the face writer), blurred at 256 and stored at 128.
// A device without the graphics features, or missing shaders, logs one line, turns the
// controller off, and the globals show `blankCubemap`. Everything is made when the
// controller is enabled; a frame allocates nothing.
class CubemapController : public eng::Component {
public:
    static void describe(eng::Fields<CubemapController>& f);

    // Faces rendered per frame.
    enum class RefreshRate { Slow = 1, Medium = 2, Fast = 4, VeryFast = 6 };

    // ---- designer fields
    bool stopUpdate = false; // no face renders; the maps keep their last content
    int cubemapSize = 256;   // pixels a side of the sharp targets
    RefreshRate refreshRate = RefreshRate::Medium;
    float farClip = 100;   // metres, of the scene capture
    float nearClip = 0.1f; // metres
    eng::Camera::RenderingPath renderingPath = eng::Camera::RenderingPath::VertexLit;
    int colorSpace = 0;    // -1 not set, 0 gamma, 1 linear: picks the encoding pass
    int cullingMask = -1;  // layers the scene capture sees
    bool shadowed = false; // darken the downward face through the shadow shader
    std::shared_ptr<eng::TextureBase> blankCubemap;  // published while disabled
    std::shared_ptr<eng::Shader> antialiasingShader; // optional in-place filter
    std::shared_ptr<eng::Shader> encodeShader;       // RGBM encoding, pass 0 gamma, 1 linear
    std::shared_ptr<eng::Shader> cubeShader;         // the proxy cube from "_CubeStatic"
    std::shared_ptr<eng::Shader> quadShader;         // the full-face quad
    std::shared_ptr<eng::Shader> blurShader;         // two passes, "blurSize"
    std::shared_ptr<eng::Shader> shadowShader;       // darkens the downward face

    // ---- moments
    void onEnable() override;
    void onFrame() override;
    void onDisable() override;

    // ---- public operations
    // Renders one face (0 +X, 1 -X, 2 +Y, 3 -Y, 4 +Z, 5 -Z) into all three cube maps.
    void UpdateCubemap(int face);

    // ---- read-only view of the controller's state (tests, tools)
    int nextFace() const { return faceToRender; }
    int encodingPass() const { return encodeMatPass; }
    const eng::RenderTexture* sceneTarget() const { return rtHdr.get(); }
    const eng::RenderTexture* blurTarget() const { return rtBlurHdr.get(); }
    eng::CubeRenderTexture* plainCube() const { return cubemapLdr.get(); }
    eng::CubeRenderTexture* hdrCube() const { return cubemap.get(); }
    eng::CubeRenderTexture* blurCube() const { return cubemapBlur.get(); }
    const eng::Material* shadowMaterial() const { return shadowMat.get(); }
    const eng::Material* encodeMaterial() const { return encodeMat.get(); }
    eng::Camera* sceneCamera() const { return cubemapCamera.get(); }
    eng::Camera* faceWriter() const { return cubemapCameraEncode.get(); }

private:
    // Writes the reason to the log and turns the controller off.
    void refuse(const char* reason);
    void publish(const std::shared_ptr<eng::TextureBase>& plain,
                 const std::shared_ptr<eng::TextureBase>& hdr,
                 const std::shared_ptr<eng::TextureBase>& blur);

    std::shared_ptr<eng::Material> aaMat, encodeMat, cubeMat, quadMat, blurMat, shadowMat;
    std::shared_ptr<eng::CubeRenderTexture> cubemapLdr, cubemap, cubemapBlur;
    std::shared_ptr<eng::RenderTexture> rtHdr, rtBlurHdr, rtEncode, rtBlurEncode;
    eng::Ref<eng::Camera> cubemapCamera;       // scene capture
    eng::Ref<eng::Camera> cubemapCameraEncode; // face writer
    eng::Ref<CubemapFace> cubemapFace;         // on the face writer
    int faceToRender = 1;
    int encodeMatPass = 0;
};

} // namespace offroad
