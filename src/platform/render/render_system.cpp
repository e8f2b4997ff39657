#include "platform/render/render_system.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/immediate.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/png_writer.h"
#include "platform/render/render_texture.h"
#include "platform/render/view_builder.h"
#include "platform/render/window.h"

#include <cmath>

namespace eng {

namespace {

// The screen's alpha is whatever blending left; a picture of it is opaque.
void makeOpaque(Image& img) {
    for (size_t i = 3; i < img.rgba.size(); i += 4)
        img.rgba[i] = 255;
}

} // namespace

RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<Window> window,
                           std::unique_ptr<Renderer> renderer, int qualityLevel)
    : engine_(engine), window_(std::move(window)), renderer_(std::move(renderer)) {
    info_ = std::make_unique<SystemInfo>(renderer_.get());
    const RenderCapabilities& caps = renderer_->capabilities();
    // Anisotropic filtering costs a software rasteriser most of its frame rate.
    quality_.anisotropyAllowed = caps.supportsAnisotropicFiltering && !caps.softwareRenderer;
    quality_.setLevel(qualityLevel);
    // The handler only asks the window to change. The state that Screen reports follows at the
    // next refreshScreen, from what the window says.
    screen_.setFullScreenHandler([this](bool on) {
        if (window_) window_->setFullscreen(on);
    });
    refreshScreen();
    engine.setService<RenderSystem>(this);
    engine.setService<Renderer>(renderer_.get());
    engine.setService<ImmediateRenderer>(&renderer_->immediate());
    engine.setService<Screen>(&screen_);
    engine.setService<QualitySettings>(&quality_);
    engine.setService<SystemInfo>(info_.get());
    engine.setService<RenderScene>(&scene_);
    engine.setService<Window>(window_.get());
}

// Unhooks the system and clears each service the constructor set before the renderer goes, so a
// lookup during teardown gets null and not a dangling pointer.
RenderSystem::~RenderSystem() {
    engine_.removeSystem(this);
    engine_.setService<RenderSystem>(nullptr);
    engine_.setService<Renderer>(nullptr);
    engine_.setService<ImmediateRenderer>(nullptr);
    engine_.setService<Screen>(nullptr);
    engine_.setService<QualitySettings>(nullptr);
    engine_.setService<SystemInfo>(nullptr);
    engine_.setService<RenderScene>(nullptr);
    engine_.setService<Window>(nullptr);
    scaled_.reset();
    if (window_) window_->makeCurrent();
    renderer_.reset(); // before the window takes the context away
}

RenderSystem* RenderSystem::of(const Engine& engine) {
    return engine.service<RenderSystem>();
}

RenderScene* RenderScene::of(const Engine& engine) {
    return engine.service<RenderScene>();
}

void RenderSystem::refreshScreen() {
    if (!window_) return;
    screen_.setSize(window_->drawableWidth(), window_->drawableHeight());
    screen_.setDpi(window_->dpi());
    screen_.setOrientation(window_->orientation());
    screen_.setFullScreenState(window_->isFullscreen());
}

void RenderSystem::onFrameBegin(Engine&) {
    // Another engine's window may have made its context current meanwhile (tools, tests).
    if (window_) window_->makeCurrent();
    refreshScreen();
    // Begun here, so that what components render during their frame steps (reflection
    // captures) belongs to this frame and its statistics.
    renderer_->beginFrame(screen_.width(), screen_.height());
}

void RenderSystem::presentDueFrame() {
    if (!swapDue_) return;
    swapDue_ = false;
    renderer_->presenting();
    window_->swap();
    renderer_->presented();
}

void RenderSystem::onSceneUnloading(Engine&) {
    if (window_) window_->makeCurrent();
    presentDueFrame();
}

void RenderSystem::onRender(Engine& engine) {
    if (window_) window_->makeCurrent();
    renderer_->setAnisotropy(quality_.effectiveAnisotropy());
    float scale = quality_.current().resolutionScale;
    useScaled_ = !isNullBackend() && scale < 0.999f;
    if (useScaled_) {
        int w = std::max(1, static_cast<int>(std::lround(screen_.width() * scale)));
        int h = std::max(1, static_cast<int>(std::lround(screen_.height() * scale)));
        if (!scaled_) {
            scaled_ = std::make_shared<RenderTexture>(w, h, 24, RenderTextureFormat::ARGB32);
            scaled_->setName("(scaled screen)");
        }
        scaled_->setSize(w, h);
    }
    levels_.step(scene_.renderers, *renderer_, engine_.time().time);
    uploadStaticMeshes();
    // The last frame is shown before this one draws into the screen: its swap waited
    // until this frame's game logic (physics, scripts, reflection captures) had run
    // while the device was still drawing it.
    presentDueFrame();
    std::vector<Camera*> cameras = Camera::allCameras(engine);
    // Black behind the views, unless one covers the whole screen and clears it anyway.
    bool covered = useScaled_;
    for (Camera* c : cameras)
        if (!c->targetTexture && c->rect.x <= 0 && c->rect.y <= 0 && c->rect.xMax() >= 1 &&
            c->rect.yMax() >= 1 &&
            (c->clearFlags == Camera::ClearFlags::Skybox ||
             c->clearFlags == Camera::ClearFlags::SolidColor))
            covered = true;
    if (!covered) renderer_->clearScreen(Color::black());
    for (Camera* c : cameras)
        renderInto(*c);
    if (useScaled_) {
        RenderTarget screen;
        renderer_->blit(scaled_.get(), screen, nullptr, -1, Rect{0, 0, 1, 1});
    }
    renderer_->bindScreen();
}

void RenderSystem::uploadStaticMeshes() {
    // Static scenery goes to the device before anything draws: its levels of detail
    // that no camera has come near yet would otherwise hold their CPU arrays (and
    // be kept twice, with the driver's copy of the rest) for as long as the scene.
    auto upload = [this](const std::shared_ptr<Mesh>& m) {
        if (m && m->uploadOnly() && !m->released() && m->vertexCount() > 0) renderer_->upload(*m);
    };
    for (MeshRenderer* mr : scene_.renderers) {
        if (MeshFilter* mf = mr->meshFilter()) upload(mf->mesh);
        for (const MeshLod& lod : mr->lods)
            upload(lod.mesh);
    }
}

void RenderSystem::renderInto(Camera& cam) {
    ViewRequest rq;
    rq.camera = &cam;
    if (cam.targetTexture) {
        RenderTexture& rt = *cam.targetTexture;
        // The flag limits this to once per texture: GPU objects made before the request are
        // dropped so that they are made again with it set, and later frames keep them.
        if (cam.allowHDR && rt.format() == RenderTextureFormat::Default && !rt.hdrRequested) {
            rt.hdrRequested = true;
            rt.release();
        }
        rq.target.texture = &rt;
        rq.targetWidth = rt.width();
        rq.targetHeight = rt.height();
    } else if (useScaled_ && scaled_) {
        rq.target.texture = scaled_.get();
        rq.targetWidth = scaled_->width();
        rq.targetHeight = scaled_->height();
    } else {
        rq.targetWidth = screen_.width();
        rq.targetHeight = screen_.height();
    }
    rq.quality = quality_.current();
    rq.caps = &renderer_->capabilities();
    rq.time = engine_.time().time;
    rq.frame = engine_.time().frameCount;
    if (buildsNullViews_ || !isNullBackend()) {
        buildView(engine_, rq, view_);
        renderer_->renderView(view_);
    }
    engine_.sendCameraRendered(cam.object(), cam);
    // Flushed before the next camera picks another target, so that what the hooks drew lands in
    // this camera's view.
    renderer_->immediate().flush();
}

// Runs outside the camera loop, so it has to give the screen back itself; onRender does that once,
// after its last camera.
void RenderSystem::renderCamera(Camera& camera) {
    renderInto(camera);
    renderer_->bindScreen();
}

bool RenderSystem::renderCameraToCube(Camera& camera, CubeRenderTexture& cube, int faceMask) {
    const RenderCapabilities& caps = renderer_->capabilities();
    if (!caps.supportsRenderTextures || !caps.supportsCubeRenderTextures) return false;
    for (int f = 0; f < 6; ++f) {
        // Bit f selects face f, so a mask of 5 draws faces 0 and 2. Bits above the sixth are
        // ignored, and a mask of 0 draws nothing but still returns true.
        if (!(faceMask & (1 << f))) continue;
        ViewRequest rq;
        rq.camera = &camera;
        rq.target.cube = &cube;
        rq.target.face = f;
        rq.targetWidth = rq.targetHeight = cube.size();
        rq.cubeFace = true;
        rq.face = static_cast<CubeFace>(f);
        rq.quality = quality_.current();
        rq.caps = &caps;
        rq.time = engine_.time().time;
        rq.frame = engine_.time().frameCount;
        if (buildsNullViews_ || !isNullBackend()) {
            buildView(engine_, rq, view_);
            renderer_->renderView(view_);
        }
        // After-render hooks draw into the face just rendered.
        engine_.sendCameraRendered(camera.object(), camera);
        renderer_->immediate().flush();
    }
    renderer_->bindScreen();
    return true;
}

bool RenderSystem::readScreen(Image& out) {
    if (!renderer_->readPixels(RenderTarget{}, out)) return false;
    makeOpaque(out);
    renderer_->bindScreen();
    return true;
}

bool RenderSystem::screenshot(const std::string& path) {
    if (isNullBackend()) {
        Log::warning("screenshot " + path + ": the null renderer draws no pixels");
        return false;
    }
    // Without a finished frame waiting, the back buffer is stale or being drawn.
    if (!swapDue_ && !window_->isOffscreen()) {
        pendingShot_ = path;
        return true;
    }
    return writeScreen(path);
}

bool RenderSystem::writeScreen(const std::string& path) {
    // A band of rows at a time, straight into the file: the screen is never held whole
    // (nor its compressed picture), which a full-HD screenshot would add to the peak.
    constexpr int kBandRows = 64;
    const int height = screen_.height();
    PngWriter png(path, screen_.width(), height);
    Image band;
    for (int top = 0; png.ok() && top < height; top += kBandRows) {
        if (!renderer_->readRows(RenderTarget{}, top, kBandRows, band) ||
            band.width != screen_.width())
            break;
        makeOpaque(band);
        for (int y = 0; y < band.height && png.ok(); ++y)
            png.row(&band.rgba[static_cast<size_t>(y) * band.width * 4]);
    }
    renderer_->bindScreen();
    if (!png.finish()) {
        Log::error("cannot write the screenshot " + path);
        return false;
    }
    return true;
}

void RenderSystem::onFrameEnd(Engine&) {
    renderer_->endFrame();
    if (!pendingShot_.empty()) {
        writeScreen(pendingShot_);
        pendingShot_.clear();
    }
    // An offscreen surface is never shown; keeping its buffer lets a screenshot read it.
    // A window swaps when the next frame is about to draw into the screen.
    if (window_ && !window_->isOffscreen()) {
        renderer_->submitFrame();
        swapDue_ = true;
    } else {
        renderer_->endUnpresentedFrame();
        renderer_->presented();
    }
}

} // namespace eng
