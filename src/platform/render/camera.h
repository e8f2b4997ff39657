#pragma once

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/mat4.h"
#include "platform/math/ray.h"
#include "platform/math/rect.h"

#include <memory>
#include <vector>

namespace eng {

template <class T>
class Fields;
class RenderTexture;
class CubeRenderTexture;

// A view into the world. Every enabled camera renders each frame, those with a
// target texture first, then by depth (lower first); after each one the components
// on its object get onCameraRendered, and immediate drawing goes into its target.
// Looks along its object's forward (z); screen positions are pixels from the bottom left.
class Camera : public Component {
public:
    enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
    enum class RenderingPath {
        UsePlayerSettings = -1,
        VertexLit = 0,
        Forward = 1,
        DeferredLighting = 2,
        DeferredShading = 3
    };

    // ---- designer fields
    float fieldOfView = 60;     // vertical, degrees
    float nearClipPlane = 0.3f; // metres
    float farClipPlane = 1000;  // metres
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
    ClearFlags clearFlags = ClearFlags::Skybox;
    int cullingMask = -1;                         // bit n renders objects of layer n
    float depth = 0;                              // order among cameras, lower first
    Rect rect{0, 0, 1, 1};                        // normalised viewport, origin bottom left
    std::shared_ptr<RenderTexture> targetTexture; // null: the screen
    // We draw forward either way; vertex-lit views draw without the sun's shadow map.
    RenderingPath renderingPath = RenderingPath::UsePlayerSettings;
    bool allowHDR = false; // a Default-format target becomes half float where supported
    bool orthographic = false;
    float orthographicSize = 5; // half the view's height in metres when orthographic
    bool fog = true;            // draws the scene's fog (a map view from high above does not)

    static void describe(Fields<Camera>& f);

    // ---- moments
    void onEnable() override;
    void onDisable() override;

    // ---- queries
    // Width over height: from the pixel rect unless set.
    float aspect() const;
    void setAspect(float a) { aspect_ = a; }
    void resetAspect() { aspect_ = 0; }
    // The viewport in pixels of the target (the screen unless a target texture is set).
    Rect pixelRect() const;
    void setPixelRect(const Rect& r);
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    bool rendersLayer(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(cullingMask) >> layer) & 1u);
    }

    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;
    // A ray from the near plane through a screen point (pixels, bottom left; z ignored).
    Ray screenPointToRay(Vec3 screenPoint) const;
    // Pixels from the bottom left, and z = metres in front of the camera.
    Vec3 worldToScreenPoint(Vec3 world) const;
    // The inverse: a screen point with z metres in front of the camera.
    Vec3 screenToWorldPoint(Vec3 screenPoint) const;
    // Like worldToScreenPoint, in 0..1 of the viewport.
    Vec3 worldToViewportPoint(Vec3 world) const;

    // ---- operations
    // Renders this camera now (it need not be enabled).
    void render();
    // Renders into the faces of a cube target chosen by faceMask (bit n = CubeFace n),
    // from this camera's position with a 90-degree view per face. False when the device
    // cannot or no renderer runs.
    bool renderToCubemap(CubeRenderTexture& cube, int faceMask = 63);

    // The enabled camera tagged "MainCamera" (the first one), or nullptr.
    static Camera* main(const Engine& engine);
    // Every enabled camera, in render order.
    static std::vector<Camera*> allCameras(const Engine& engine);

private:
    float aspect_ = 0; // 0: from the pixel rect
};

} // namespace eng
