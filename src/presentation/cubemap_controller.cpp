#include "presentation/cubemap_controller.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/fields.h"
#include "platform/render/cube_texture.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"
#include "platform/render/render_codecs.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader.h"
#include "platform/render/system_info.h"
#include "presentation/cubemap_face.h"

#include <string>

namespace offroad {

namespace {

// Per face (the engine's cube face order): the scene capture's world rotation, Euler
// degrees, and the proxy cube's scale (long along the face's axis).
const eng::Vec3 kFaceRotation[6] = {{0, 90, 0}, {0, 270, 0}, {270, 0, 0},
                                    {90, 0, 0}, {0, 0, 0},   {180, 0, 180}};
const eng::Vec3 kFaceScale[6] = {{2, 1, 1}, {2, 1, 1}, {1, 2, 1}, {1, 2, 1}, {1, 1, 2}, {1, 1, 2}};

constexpr int kDownFace = 3;
constexpr int kBlurSize = 256;       // pixels a side of the blur targets
constexpr int kBlurCubeSize = 128;   // pixels a side of the blurred cube map
constexpr float kBlurStep = 1.66f;   // pixels of the blur target per blur tap
constexpr float kBlurInset = 0.405f; // of the unwrapped image, each side: the face itself

// Only the middle of the unwrapped image becomes the blurred face, so the blur and its
// encoding draw just that part. The encoding covers the face's inset with a texel of
// the bilinear reads around it; the blur reaches two texels a pass further out, so after
// four passes what lies within kBlurKept - 8 texels is untouched by the undefined pixels
// beyond kBlurKept.
constexpr float kFaceTexel = 1.0f / kBlurSize;
constexpr float kEncodeKept = 0.5f - kBlurInset + 2 * kFaceTexel; // each way from the middle
constexpr float kBlurKept = kEncodeKept + 10 * kFaceTexel;
constexpr eng::Rect middle(float halfWidth) {
    return {0.5f - halfWidth, 0.5f - halfWidth, 2 * halfWidth, 2 * halfWidth};
}

std::shared_ptr<eng::Material> materialOf(const std::shared_ptr<eng::Shader>& shader) {
    return std::make_shared<eng::Material>(shader);
}

// A hidden child at the object's origin, unrotated, named after its instance number.
eng::Object* hiddenChild(eng::Component& owner, const char* prefix) {
    // Created without a name because the name contains the instance number, which is known only
    // once the object exists.
    eng::Object* o = owner.engine().createObject("", &owner.transform());
    o->setName(prefix + std::to_string(o->instanceId()));
    o->setHideAndDontSave(true);
    o->transform().setLocalPosition({});
    o->transform().setLocalRotation(eng::Quat::identity());
    return o;
}

} // namespace

void CubemapController::describe(eng::Fields<CubemapController>& f) {
    using C = CubemapController;
    // The size is allocated four times (two targets, two cubes); the rate is faces per
    // frame (none below 1), at most ten whole cubes.
    f.field("stopUpdate", &C::stopUpdate)
        .field("cubemapSize", &C::cubemapSize)
        .range(1, 2048)
        .field("refreshRate", &C::refreshRate)
        .range(-60, 60)
        .field("farClip", &C::farClip)
        .field("nearClip", &C::nearClip)
        .field("renderingPath", &C::renderingPath)
        .field("colorSpace", &C::colorSpace)
        .field("cullingMask", &C::cullingMask)
        .field("shadowed", &C::shadowed)
        .field("blankCubemap", &C::blankCubemap)
        .field("antialiasingShader", &C::antialiasingShader)
        .field("encodeShader", &C::encodeShader)
        .field("cubeShader", &C::cubeShader)
        .field("quadShader", &C::quadShader)
        .field("blurShader", &C::blurShader)
        .field("shadowShader", &C::shadowShader);
    f.operation("UpdateCubemap", &C::UpdateCubemap);
}

void CubemapController::onEnable() {
    eng::SystemInfo* info = eng::SystemInfo::of(engine());
    if (!cubeShader || !encodeShader || !quadShader) return refuse("Not all shaders");
    if (!info || info->graphicsShaderLevel() < 30) return refuse("Not supported Shader Model 3.0");
    if (!info->supportsRenderTextures()) return refuse("Not supported Render Textures");
    if (!info->supportsRenderTextureFormat(eng::RenderTextureFormat::ARGBHalf))
        return refuse("Not supported ARGBHalf(Floating-point) Render Textures");

    encodeMat = materialOf(encodeShader);
    cubeMat = materialOf(cubeShader);
    quadMat = materialOf(quadShader);
    blurMat = materialOf(blurShader);
    shadowMat = materialOf(shadowShader);

    using Format = eng::RenderTextureFormat;
    rtHdr = std::make_shared<eng::RenderTexture>(cubemapSize, cubemapSize, 24, Format::ARGBHalf);
    rtEncode = std::make_shared<eng::RenderTexture>(cubemapSize, cubemapSize, 24, Format::ARGB32);
    rtBlurHdr = std::make_shared<eng::RenderTexture>(kBlurSize, kBlurSize, 0, Format::ARGBHalf);
    rtBlurEncode = std::make_shared<eng::RenderTexture>(kBlurSize, kBlurSize, 24, Format::ARGB32);
    rtHdr->setName("rtHdr");
    rtEncode->setName("rtEncode");
    rtBlurHdr->setName("rtBlurHdr");
    rtBlurEncode->setName("rtBlurEncode");
    // The capture and its encoding are only ever read texel for texel (same size, the
    // whole target), where a nearest read gives what a filtered one would, at half of
    // a software renderer's cost.
    rtHdr->filter = eng::Texture::Filter::Point;
    rtEncode->filter = eng::Texture::Filter::Point;

    eng::Object* capture = hiddenChild(*this, "cubemapCamera_");
    eng::Camera* cam = capture->addComponent<eng::Camera>();
    cam->fieldOfView = 90;
    cam->setAspect(1);
    cam->backgroundColor = eng::Color::black();
    cam->allowHDR = true;
    cam->targetTexture = rtHdr;
    cam->setEnabled(false); // renders only when told to
    cubemapCamera.reset(cam);

    eng::Object* writer = hiddenChild(*this, "cubemapCameraRgbm_");
    writer->setLayer(object().layer());
    eng::Camera* wcam = writer->addComponent<eng::Camera>();
    wcam->cullingMask = 1 << object().layer();
    wcam->clearFlags = eng::Camera::ClearFlags::Nothing;
    wcam->fieldOfView = 45;
    wcam->setAspect(1);
    wcam->renderingPath = eng::Camera::RenderingPath::VertexLit;
    wcam->setEnabled(false);
    wcam->targetTexture = rtEncode;
    wcam->depth = 24;
    cubemapCameraEncode.reset(wcam);
    CubemapFace* face = writer->addComponent<CubemapFace>();
    face->matCube = cubeMat;
    face->matQuad = quadMat;
    face->Create();
    cubemapFace.reset(face);

    cubemapLdr = std::make_shared<eng::CubeRenderTexture>(cubemapSize, 24);
    cubemap = std::make_shared<eng::CubeRenderTexture>(cubemapSize, 24);
    cubemapBlur = std::make_shared<eng::CubeRenderTexture>(kBlurCubeSize, 24);
    cubemapLdr->setName("cubemapLdr");
    cubemap->setName("cubemap");
    cubemapBlur->setName("cubemapBlur");

    publish(cubemapLdr, cubemap, cubemapBlur);
    if (antialiasingShader) aaMat = materialOf(antialiasingShader);
    cubeMat->setTexture("_CubeStatic", cubemap);
}

void CubemapController::onFrame() {
    // Evaluated before the stop test, so the pass follows colorSpace even while updates are
    // stopped. A value other than -1, 0 or 1 keeps the previous pass.
    if (colorSpace == -1 || colorSpace == 0)
        encodeMatPass = 0;
    else if (colorSpace == 1)
        encodeMatPass = 1;
    if (stopUpdate || static_cast<int>(refreshRate) < 1) return;
    // The position carries over between frames. Starting at face 1 with Medium (2), the frames
    // render faces 1 and 2, then 3 and 4, then 5 and 0, so the whole cube is renewed every three
    // frames.
    for (int i = 0; i < static_cast<int>(refreshRate); ++i) {
        UpdateCubemap(faceToRender);
        faceToRender = faceToRender >= 5 ? 0 : faceToRender + 1;
    }
}

void CubemapController::UpdateCubemap(int face) {
    bool known = face >= 0 && face < 6;
    eng::Vec3 rotation = known ? kFaceRotation[face] : eng::Vec3{};
    eng::Engine& e = engine();
    if (eng::Camera* cam = cubemapCamera.get()) {
        cam->farClipPlane = farClip;
        cam->nearClipPlane = nearClip;
        cam->cullingMask = cullingMask;
        cam->renderingPath = renderingPath;
        cam->transform().setRotation(eng::Quat::euler(rotation));
        cam->render();
    }
    if (aaMat) eng::Graphics::blit(e, rtHdr.get(), rtHdr.get(), aaMat.get());
    if (face == kDownFace && shadowed && shadowMat)
        eng::Graphics::blit(e, rtHdr.get(), rtHdr.get(), shadowMat.get());

    CubemapFace* writer = cubemapFace.get();
    eng::Camera* writerCam = cubemapCameraEncode.get();
    if (!writer || !writerCam) return;
    if (eng::Transform* cube = writer->cube.get()) {
        cube->setLocalRotation(eng::Quat::euler(rotation + eng::Vec3{0, 0, 180}));
        cube->setLocalScale(known ? kFaceScale[face] : eng::Vec3::one());
    }
    int mask = 1 << face;

    writer->renderQuad = true;
    quadMat->setTexture("_MainTex", rtHdr);
    writerCam->renderToCubemap(*cubemapLdr, mask);
    writer->renderQuad = false;

    eng::Graphics::blit(e, rtHdr.get(), rtEncode.get(), encodeMat.get(), encodeMatPass);
    writer->renderQuad = true;
    quadMat->setTexture("_MainTex", rtEncode);
    writerCam->renderToCubemap(*cubemap, mask);
    writer->renderQuad = false;

    // Unwrap: the proxy cube, drawn from the fresh RGBM cube, fills the writer's view.
    writerCam->targetTexture = rtBlurHdr;
    writerCam->render();

    blurMat->setFloat("blurSize", kBlurStep / static_cast<float>(rtBlurHdr->width()));
    for (int i = 0; i < 2; ++i) {
        eng::Graphics::blit(e, rtBlurHdr.get(), rtBlurHdr.get(), blurMat.get(), 0,
                            middle(kBlurKept));
        eng::Graphics::blit(e, rtBlurHdr.get(), rtBlurHdr.get(), blurMat.get(), 1,
                            middle(kBlurKept));
    }
    eng::Graphics::blit(e, rtBlurHdr.get(), rtBlurEncode.get(), encodeMat.get(), encodeMatPass,
                        middle(kEncodeKept));

    quadMat->setTexture("_MainTex", rtBlurEncode);
    writer->offset = kBlurInset;
    writer->renderBlurQuad = true;
    writer->renderQuad = true;
    writerCam->renderToCubemap(*cubemapBlur, mask);
    writer->renderQuad = false;
    writer->renderBlurQuad = false;
}

void CubemapController::onDisable() {
    // Comes first so that the globals stop pointing at the cubes before these are released. The
    // whole method also works when enabling was refused, since references are tested and resetting
    // an empty pointer does nothing.
    publish(blankCubemap, blankCubemap, blankCubemap);
    rtHdr.reset();
    rtBlurHdr.reset();
    rtEncode.reset();
    rtBlurEncode.reset();
    // The proxy cube is reached through the face component, so it is destroyed before the writer
    // object and before that reference is cleared.
    if (CubemapFace* face = cubemapFace.get())
        if (eng::Transform* cube = face->cube.get()) engine().destroyImmediate(&cube->object());
    quadMat.reset();
    if (eng::Camera* cam = cubemapCamera.get()) engine().destroy(&cam->object());
    if (eng::Camera* cam = cubemapCameraEncode.get()) engine().destroy(&cam->object());
    cubemapCamera.reset();
    cubemapCameraEncode.reset();
    cubemapFace.reset();
    cubemapLdr.reset();
    cubemap.reset();
    cubemapBlur.reset();
    aaMat.reset();
    encodeMat.reset();
    cubeMat.reset();
    blurMat.reset();
    shadowMat.reset();
}

void CubemapController::refuse(const char* reason) {
    // Turning the controller off does not stop the caller, so onEnable returns straight after this
    // call.
    eng::Log::info(reason);
    setEnabled(false);
}

void CubemapController::publish(const std::shared_ptr<eng::TextureBase>& plain,
                                const std::shared_ptr<eng::TextureBase>& hdr,
                                const std::shared_ptr<eng::TextureBase>& blur) {
    // These names are the link to the shaders; renaming one here means renaming it in each shader
    // that samples it.
    eng::Shader::setGlobalTexture("_Cube", plain);
    eng::Shader::setGlobalTexture("_CubeHDR", hdr);
    eng::Shader::setGlobalTexture("_CubeBlurHDR", blur);
}

} // namespace offroad
