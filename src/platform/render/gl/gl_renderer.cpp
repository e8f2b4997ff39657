/*
 * Draws frames with OpenGL ES: camera views, full-screen filters and pixel read-back, with draw
 * counts and optional pass timings. renderView goes from the shadow map to the target, the clear,
 * the opaque list, the sky and the transparent list; a draw picks a program variant, brings its
 * uniforms up to date, sets the GL state and issues the call. Repeated GL calls are skipped by
 * comparing with remembered values, so code that changes GL directly must update or void those.
 * Immediate quads collect separately and have to be flushed before the target changes or the frame
 * ends.
 */
#include "platform/render/gl/gl_renderer.h"

#include "platform/core/log.h"
#include "platform/render/cube_texture.h"
#include "platform/render/gl/gl_immediate.h"
#include "platform/render/gl/gl_shadow_map.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace eng {

using namespace gl;

namespace {

constexpr GLenum kMaxAnisotropyLimit = 0x84FF; // GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT

// Ids count up from 1 and are not handed out twice, so GPU data made by an earlier renderer fails
// the owner check in program() and is built anew.
uint64_t nextRendererId() {
    static std::atomic<uint64_t> id{1};
    return id++;
}

// A location of -1 means the linked program does not use the uniform. GL_FALSE passes the floats
// on untransposed, so m.data() has to be in column order.
void uniformMatrix(GLint loc, const Mat4& m) {
    if (loc >= 0) UniformMatrix4fv(loc, 1, GL_FALSE, m.data());
}

// Keeps the first three entries of the first three m.m groups and drops the rest, which leaves the
// 3x3 part for directions and normals.
void uniformMatrix3(GLint loc, const Mat4& m) {
    if (loc < 0) return;
    float n[9] = {m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1],
                  m.m[1][2], m.m[2][0], m.m[2][1], m.m[2][2]};
    UniformMatrix3fv(loc, 1, GL_FALSE, n);
}

void uniformColor3(GLint loc, Color c) {
    if (loc >= 0) Uniform3f(loc, c.r, c.g, c.b);
}

// Compares whole names, so an extension whose name merely begins with the one asked for does not
// count. GL answers only with a context current.
bool hasExtension(const std::string& name) {
    GLint n = 0;
    GetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i) {
        const char* e =
            reinterpret_cast<const char*>(GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e && name == e) return true;
    }
    return false;
}

// The threads llvmpipe draws with: LP_NUM_THREADS, else one a core; counted up to 16
// (its limit in older versions), since by then a view is only a few batches anyway.
int softwareRasterThreads() {
    constexpr int kMost = 16;
    if (const char* n = std::getenv("LP_NUM_THREADS")) return std::clamp(std::atoi(n), 0, kMost);
    // hardware_concurrency() may return 0 when the count is unknown; that is taken as one thread.
    return std::min(kMost, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}

} // namespace

// The order matters: no GL call works before load(), the capabilities decide what GlResources is
// told about half-float targets, and the delete queue has to exist before GlResources shares it.
// ok_ is set last, so a failed load leaves a renderer whose destructor does nothing.
GlRenderer::GlRenderer() : id_(nextRendererId()) {
    const char* missing = nullptr;
    if (!gl::load(&missing)) {
        Log::error(std::string("OpenGL ES entry point missing: ") + (missing ? missing : "?"));
        return;
    }
    detectCapabilities();
    deletes_ = std::make_shared<GlDeleteQueue>();
    res_ = std::make_unique<GlResources>(id_, deletes_, caps_.supportsHalfFloatTargets);
    immediate_ = std::make_unique<GlImmediate>(*this);
    GenVertexArrays(1, &emptyVao_);
    white_ = Texture::solid(Color::white());
    white_->setName("(white)");
    whiteCube_ = std::make_shared<CubeTexture>(1);
    shadowMap_ = std::make_unique<GlShadowMap>(*this);
    ClearDepthf(1.0f);
    // Setting the variable at all turns the timings on; its number is how many frames to skip
    // first. Text that is no number reads as 0, so counting starts at the first frame.
    if (const char* warm = std::getenv("OFFROAD_PASS_TIMES")) {
        clock_.on = true;
        clock_.warmup = std::max(0, std::atoi(warm));
        clock_.mark = std::chrono::steady_clock::now();
    }
    ok_ = true;
}

GlRenderer::~GlRenderer() {
    // After a failed load the GL entry points may be null, so none may be called here.
    if (!ok_) return;
    if (clock_.on) printPassTimes();
    // The fence of the last unpresented frame is owned here and has no other place to be deleted
    // at shutdown.
    if (lastFrame_) DeleteSync(lastFrame_);
    immediate_.reset();
    deletes_->flush();
    // GPU data still held by meshes and textures stays unfreed until they go; the
    // context goes with the window, and with it every GL object.
    shadowMap_.reset();
    DeleteVertexArrays(1, &emptyVao_);
}

// Fills caps_ from the current context. The constructor calls it before anything reads caps_,
// since the resources and setAnisotropy() depend on the answers.
void GlRenderer::detectCapabilities() {
    auto str = [](GLenum e) {
        const char* s = reinterpret_cast<const char*>(GetString(e));
        return std::string(s ? s : "");
    };
    caps_.deviceName = str(GL_RENDERER);
    caps_.deviceVersion = str(GL_VERSION);
    GLint major = 3, minor = 0;
    GetIntegerv(GL_MAJOR_VERSION, &major);
    GetIntegerv(GL_MINOR_VERSION, &minor);
    // Version 3.2 becomes 32. The defaults above stand if the queries write nothing.
    caps_.graphicsShaderLevel = major * 10 + minor;
    caps_.supportsRenderTextures = true;
    caps_.supportsCubeRenderTextures = true;
    caps_.supportsFloatTargets = hasExtension("GL_EXT_color_buffer_float");
    // The full float extension covers 16-bit targets too, so either of the two is enough.
    caps_.supportsHalfFloatTargets =
        caps_.supportsFloatTargets || hasExtension("GL_EXT_color_buffer_half_float");
    caps_.supportsShadows = true;
    caps_.supportsAnisotropicFiltering = hasExtension("GL_EXT_texture_filter_anisotropic");
    // Asked only when the extension is there; otherwise the enum is unknown to GL and the query
    // would raise an error.
    if (caps_.supportsAnisotropicFiltering) GetFloatv(kMaxAnisotropyLimit, &caps_.maxAnisotropy);
    GLint maxSize = 2048;
    GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    caps_.maxTextureSize = maxSize;
    std::string dev = caps_.deviceName;
    caps_.softwareRenderer = dev.find("llvmpipe") != std::string::npos ||
                             dev.find("softpipe") != std::string::npos ||
                             dev.find("SwiftShader") != std::string::npos;
    // Worked out on every device, but paceSoftwareRasteriser() reads it only for a software
    // renderer.
    batch_ = softwareBatchFor(softwareRasterThreads());
}

// ---------------------------------------------------------------- frame

void GlRenderer::timePass(Pass next) {
    if (!clock_.on) return;
    // Repeated calls for one pass run on as a single span. Gui and Present close the span even
    // when already current, so the work so far is booked at each of those calls.
    if (next == clock_.current && next != Pass::Gui && next != Pass::Present) return;
    using Ms = std::chrono::duration<double, std::milli>;
    auto submitted = std::chrono::steady_clock::now();
    // Waiting for the GPU splits the time in two. With the mark at 0 ms, submission done at 3 and
    // the GPU idle at 8, the pass gets 3 ms submit and 5 ms drain, and the next span starts at 8.
    // The wait also stops CPU and GPU from overlapping, so timed frames run slower than normal
    // ones.
    Finish();
    auto drained = std::chrono::steady_clock::now();
    // beginFrame() has already counted this frame: with a warm-up of 10, frame 11 is the first one
    // booked. Everything a reflection view draws goes under Reflection, whichever pass it belongs
    // to.
    if (clock_.frames > clock_.warmup) {
        int i = static_cast<int>(inReflection_ && clock_.current != Pass::Gui ? Pass::Reflection
                                                                              : clock_.current);
        clock_.submit[i] += Ms(submitted - clock_.mark).count();
        clock_.drain[i] += Ms(drained - submitted).count();
        clock_.passDraws[i] += stats_.drawCalls - clock_.markDraws;
        clock_.passTriangles[i] += stats_.triangles - clock_.markTriangles;
    }
    // stats_ runs on through the frame, so each span is the difference from these marks. They move
    // during warm-up as well, or the first booked span would take in earlier draws.
    clock_.markDraws = stats_.drawCalls;
    clock_.markTriangles = stats_.triangles;
    clock_.mark = drained;
    clock_.current = next;
}

void GlRenderer::printPassTimes() const {
    // Indexed by Pass, so the order must follow that enum.
    static const char* names[] = {"shadow",     "opaque", "transparent", "particles",
                                  "reflection", "blit",   "gui",         "present"};
    // Frames after the warm-up: 30 frames with 10 skipped gives averages over 20. At least 1, so a
    // run that ends during warm-up does not divide by zero.
    int counted = std::max(1, clock_.frames - clock_.warmup);
    std::fprintf(stderr, "pass-times frames %d (ms per frame, submit + drain; draws, triangles)\n",
                 counted);
    double submit = 0, drain = 0;
    for (int i = 0; i < static_cast<int>(Pass::Count); ++i) {
        std::fprintf(stderr, "pass-times %-11s %7.2f + %7.2f %6lld %8lld\n", names[i],
                     clock_.submit[i] / counted, clock_.drain[i] / counted,
                     clock_.passDraws[i] / counted, clock_.passTriangles[i] / counted);
        submit += clock_.submit[i];
        drain += clock_.drain[i];
    }
    std::fprintf(stderr, "pass-times %-11s %7.2f + %7.2f\n", "total", submit / counted,
                 drain / counted);
    std::fprintf(stderr, "pass-times draws %.0f (shadow %.0f) triangles %.0f per frame\n",
                 static_cast<double>(clock_.drawCalls) / counted,
                 static_cast<double>(clock_.shadowDraws) / counted,
                 static_cast<double>(clock_.triangles) / counted);
}

void GlRenderer::beginFrame(int screenWidth, int screenHeight) {
    if (clock_.on) {
        ++clock_.frames;
        clock_.mark = std::chrono::steady_clock::now(); // game logic ran since the last frame
        clock_.current = Pass::Gui;
    }
    // Frees the GL objects whose owners went since the last flush. Destructors only queue ids, so
    // the deletion happens here, at a known point with the context in use.
    deletes_->flush();
    stats_ = {};
    // The marks are positions in stats_, which has just gone back to zero. Left at their old
    // values they would make the first differences of the frame negative.
    clock_.markDraws = clock_.markTriangles = 0;
    res_->uploads = 0;
    screenW_ = screenWidth;
    screenH_ = screenHeight;
    // Comes after the size is stored, because the viewport, the target size and the immediate
    // projection are all taken from it.
    bindScreen();
}

void GlRenderer::clearScreen(Color c) {
    bindScreen();
    // Clear leaves the depth buffer alone while the depth mask is off, and the last draw may have
    // turned it off. The remembered state is set along with it so that applyState() still knows
    // the truth.
    DepthMask(GL_TRUE);
    state_.zWrite = 1;
    ClearColor(c.r, c.g, c.b, c.a);
    Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::endFrame() {
    // Quads still waiting must reach GL before the timing closes, so that their draws are counted
    // in this frame.
    immediate_->flush();
    if (clock_.on) {
        timePass(Pass::Present);
        // presented() measures from here, so the bookkeeping between the two marks stays out of
        // the swap time.
        clock_.mark = std::chrono::steady_clock::now();
        if (clock_.frames > clock_.warmup) {
            clock_.drawCalls += stats_.drawCalls;
            clock_.shadowDraws += stats_.shadowDraws;
            clock_.triangles += stats_.triangles;
        }
    }
}

void GlRenderer::presented() {
    if (!clock_.on) return;
    // The swap (or the final wait) is all the driver's.
    clock_.current = Pass::Present;
    using Ms = std::chrono::duration<double, std::milli>;
    if (clock_.frames > clock_.warmup)
        clock_.drain[static_cast<int>(Pass::Present)] +=
            Ms(std::chrono::steady_clock::now() - clock_.mark).count();
}

// Pushes the commands to the driver without waiting for them; finish() is the one that waits until
// the GPU is done.
void GlRenderer::submitFrame() {
    immediate_->flush();
    Flush();
}

void GlRenderer::presenting() {
    timePass(Pass::Present);
}

void GlRenderer::finish() {
    immediate_->flush();
    Finish();
}

void GlRenderer::upload(const Mesh& mesh) {
    res_->mesh(mesh);
    vao_ = static_cast<GLuint>(-1); // uploading binds vertex arrays of its own
}

void GlRenderer::endUnpresentedFrame() {
    immediate_->flush();
    if (clock_.on) {
        Finish(); // the pass timings book every frame's own drawing
        return;
    }
    // Without a swap nothing holds the CPU back, so fences do. Frame N sets its own fence and then
    // waits for that of frame N - 1, which keeps the CPU at most about one frame ahead while the
    // GPU still has work in hand.
    GLsync done = FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Sends the new fence on its way. A fence that stays in the command queue would not signal
    // until something else flushed it.
    Flush();
    if (lastFrame_) {
        constexpr GLuint64 kWaitNs = 2'000'000'000; // a stuck driver does not hang the game
        ClientWaitSync(lastFrame_, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNs);
        DeleteSync(lastFrame_);
    }
    lastFrame_ = done;
}

void GlRenderer::bindScreen() {
    // Collected quads belong to the target still bound, so they are drawn before the binding
    // changes.
    immediate_->flush();
    if (clock_.on) {
        inReflection_ = false;
        timePass(Pass::Gui);
    }
    BindFramebuffer(GL_FRAMEBUFFER, 0);
    Viewport(0, 0, screenW_, screenH_);
    targetW_ = screenW_;
    targetH_ = screenH_;
    immediate_->reset(screenW_, screenH_);
}

ImmediateRenderer& GlRenderer::immediate() {
    return *immediate_;
}

void GlRenderer::setAnisotropy(int level) {
    // Kept between 1 and what the device offers: 16 asked for on a device with 8 gives 8, and 0
    // gives 1. Without the extension the level is 1.
    anisotropy_ = std::max(1, std::min(level, static_cast<int>(caps_.maxAnisotropy)));
    if (!caps_.supportsAnisotropicFiltering) anisotropy_ = 1;
}

void GlRenderer::syncEpoch() {
    // The resources raise their epoch when bindings made here can no longer be relied on. Both
    // caches are then voided: -1 matches no real vertex array, and a null material makes
    // applyMaterial() run in full.
    if (res_->epoch == epoch_) return;
    epoch_ = res_->epoch;
    vao_ = static_cast<GLuint>(-1);
    material_ = nullptr;
}

void GlRenderer::bindVertexArray(GLuint vao) {
    // First, since vao_ may be out of date and would wrongly skip the bind.
    syncEpoch();
    if (vao == vao_) return;
    BindVertexArray(vao);
    vao_ = vao;
}

// Binds the target and reports its size through w and h. A texture goes before a cube, and with
// neither set the target is the screen. GL_FRAMEBUFFER sets the draw and the read binding
// together, which blit() and readRows() rely on.
void GlRenderer::bindTarget(const RenderTarget& t, int& w, int& h) {
    if (t.texture) {
        GlTarget* g = res_->renderTexture(*t.texture);
        BindFramebuffer(GL_FRAMEBUFFER, g->fbo);
        w = g->width;
        h = g->height;
    } else if (t.cube) {
        GlTarget* g = res_->cubeTarget(*t.cube);
        BindFramebuffer(GL_FRAMEBUFFER, g->fbo);
        // All six faces share one framebuffer; only a change of face attaches another. Drawing the
        // same face twice running costs no attach and no completeness check.
        if (g->attachedFace != t.face) {
            FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                 GL_TEXTURE_CUBE_MAP_POSITIVE_X + t.face, g->color, 0);
            g->attachedFace = t.face;
            if (CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
                Log::error("cube render texture " + t.cube->name() + " face is incomplete");
        }
        w = h = g->width;
    } else {
        BindFramebuffer(GL_FRAMEBUFFER, 0);
        w = screenW_;
        h = screenH_;
    }
    targetW_ = w;
    targetH_ = h;
}

// ---------------------------------------------------------------- programs and state

GlProgram* GlRenderer::program(const ShaderPass& pass, int keywords, const Shader& shader) {
    // GPU data of another renderer is not used: its program ids mean nothing in this context. The
    // replacement carries this renderer's id and queue, so its programs are deleted through the
    // right one.
    auto* progs =
        pass.gpu && pass.gpu->owner == id_ ? static_cast<GlPassPrograms*>(pass.gpu.get()) : nullptr;
    if (!progs) {
        auto made = std::make_shared<GlPassPrograms>();
        made->owner = id_;
        made->queue = deletes_;
        pass.gpu = made;
        progs = made.get();
    }
    // The sources are searched once per pass. When neither names VERTEX_LIT the bit is dropped,
    // and vertex-lit views share the normal variant.
    if (keywords & kVertexLit) {
        if (progs->namesVertexLit < 0)
            progs->namesVertexLit = pass.vertexSource.find("VERTEX_LIT") != std::string::npos ||
                                    pass.fragmentSource.find("VERTEX_LIT") != std::string::npos;
        if (!progs->namesVertexLit) keywords &= ~kVertexLit;
    }
    if (uint32_t global = Shader::keywordMask()) {
        // Only the keywords the pass names make a program of their own.
        for (uint32_t fresh = global & ~progs->keywordsChecked; fresh; fresh &= fresh - 1) {
            // Takes the lowest bit not looked at yet, and the loop step clears it. With mask 5 and
            // bit 0 already checked, fresh is 4 and i is 2; each keyword is thus searched for once
            // per pass however often it is switched.
            int i = __builtin_ctz(fresh);
            const std::string& name = Shader::keywordNames()[static_cast<size_t>(i)];
            // A plain text search: a name inside a comment or a longer word counts as well, which
            // costs at most an extra variant.
            if (pass.vertexSource.find(name) != std::string::npos ||
                pass.fragmentSource.find(name) != std::string::npos)
                progs->keywordsNamed |= 1u << i;
            progs->keywordsChecked |= 1u << i;
        }
        // Keyword 2, if named, becomes bit 10 of the variant key, the same bit header() tests.
        keywords |= static_cast<int>((global & progs->keywordsNamed) << kGlobalKeywordShift);
    }
    auto it = progs->variants.find(keywords);
    if (it == progs->variants.end()) {
        // A failed build is stored as null too, so its error is logged once and not at every draw.
        // Callers have to test the result before use.
        auto p = buildProgram(pass.vertexSource, pass.fragmentSource, keywords,
                              shader.name() + "/" + pass.name, shader.propertyFallbacks);
        it = progs->variants.emplace(keywords, std::move(p)).first;
        program_ = nullptr; // linking made it current
    }
    return it->second.get();
}

// p must not be null. The stamp is compared even when the program stays the same, since a new view
// may begin without a program change; returning to a program within one view sends no view values
// again.
void GlRenderer::use(GlProgram* p) {
    if (p != program_) {
        UseProgram(p->id);
        program_ = p;
        // Uniform values belong to a program, so what was last applied to the old one says nothing
        // about the new one.
        material_ = nullptr;
    }
    if (p->viewStamp != viewStamp_) setViewUniforms(*p);
}

// For draws that bring their own projection: the view values are left alone, and the stamp too, so
// a later use() still sees them as stale.
void GlRenderer::useWithoutView(GlProgram* p) {
    if (p == program_) return;
    UseProgram(p->id);
    program_ = p;
    material_ = nullptr;
}

void GlRenderer::setViewUniforms(GlProgram& p) {
    p.viewStamp = viewStamp_;
    // Outside a view, as in blit(), there is only the matrix to set; camera, light and fog values
    // would come from a view that does not apply.
    if (!view_) {
        uniformMatrix(p.at(Builtin::ViewProj), viewProj_);
        return;
    }
    const ViewSetup& v = *view_;
    const LightingSetup& l = v.lighting;
    uniformMatrix(p.at(Builtin::ViewProj), viewProj_);
    uniformMatrix(p.at(Builtin::View), v.view);
    uniformMatrix(p.at(Builtin::Proj), v.proj);
    if (p.at(Builtin::CameraPos) >= 0)
        Uniform3f(p.at(Builtin::CameraPos), v.cameraPos.x, v.cameraPos.y, v.cameraPos.z);
    uniformMatrix3(p.at(Builtin::ViewRotInverse), v.viewRotInverse);
    if (p.at(Builtin::TanHalfFov) >= 0)
        Uniform2f(p.at(Builtin::TanHalfFov), v.tanHalfFov.x, v.tanHalfFov.y);
    if (p.at(Builtin::ScreenSize) >= 0)
        Uniform2f(p.at(Builtin::ScreenSize), static_cast<float>(v.viewportWidth),
                  static_cast<float>(v.viewportHeight));
    if (p.at(Builtin::SunDirection) >= 0)
        Uniform3f(p.at(Builtin::SunDirection), l.sunDirection.x, l.sunDirection.y,
                  l.sunDirection.z);
    uniformColor3(p.at(Builtin::SunColor), l.sunColor);
    uniformColor3(p.at(Builtin::Ambient), l.ambient);
    uniformColor3(p.at(Builtin::FogColor), l.fogColor);
    if (p.at(Builtin::FogParams) >= 0)
        Uniform4f(p.at(Builtin::FogParams), static_cast<float>(l.fogMode), l.fogDensity, l.fogStart,
                  l.fogEnd);
    uniformColor3(p.at(Builtin::SkyTop), l.skyTop);
    uniformColor3(p.at(Builtin::SkyHorizon), l.skyHorizon);
    uniformColor3(p.at(Builtin::SkyGround), l.skyGround);
    if (p.at(Builtin::SunSize) >= 0) Uniform1f(p.at(Builtin::SunSize), l.sunSize);
    if (p.at(Builtin::Time) >= 0) Uniform1f(p.at(Builtin::Time), v.time);
    const ShadowSetup& s = v.shadows;
    uniformMatrix(p.at(Builtin::ShadowMatrix), shadowMatrix_);
    if (p.at(Builtin::ShadowStrength) >= 0) Uniform1f(p.at(Builtin::ShadowStrength), s.strength);
    // x is the size of one texel in map coordinates, 1/2048 for a map of 2048, and y its size in
    // the world. The lower bound of 1 avoids a division by zero when there is no map.
    if (p.at(Builtin::ShadowTexel) >= 0)
        Uniform2f(p.at(Builtin::ShadowTexel), 1.0f / static_cast<float>(std::max(s.mapSize, 1)),
                  s.texelWorld);
    if (p.at(Builtin::ShadowDistance) >= 0) Uniform1f(p.at(Builtin::ShadowDistance), s.distance);
}

// Sends material, fallback and global values to the program in use, so use() has to come first. A
// repeated material is skipped only while its own version, the globals version and the resource
// epoch all stand still. mainOverride replaces _MainTex and always takes the full path.
void GlRenderer::applyMaterial(GlProgram& p, const Material* m, const TextureBase* mainOverride) {
    uint64_t globals = Shader::globalsVersion();
    syncEpoch();
    if (!mainOverride && m == material_ && m && m->version() == materialVersion_ &&
        globals == globalsVersion_)
        return;
    // Textures first: an upload may disturb what is bound.
    struct Bound {
        GLenum target;
        GLuint name;
    };
    // One slot for each unit below the shadow map's; buildProgram() gives out no others. The first
    // loop collects every texture name and the second one binds, so that all uploads are over
    // before the first bind.
    Bound bound[kShadowUnit];
    for (const GlUniform& u : p.properties) {
        if (u.unit < 0) continue;
        const TextureBase* t = nullptr;
        // The order is override, material, the shader's fallback property, then the global
        // texture. The shared_ptr outside the branch keeps a global texture alive until its name
        // has been taken.
        if (mainOverride && u.name == "_MainTex") t = mainOverride;
        if (!t && m) t = m->getTexture(u.name).get();
        if (!t && m && !u.fallback.empty()) t = m->getTexture(u.fallback).get();
        std::shared_ptr<TextureBase> global;
        if (!t) {
            global = Shader::globalTexture(u.name);
            t = global.get();
        }
        bool wantCube = u.type == GL_SAMPLER_CUBE;
        // A texture of the wrong shape cannot go to the sampler, so a missing or mismatched one
        // becomes plain white, which leaves a multiplied colour unchanged.
        if (!t || t->isCube() != wantCube)
            t = wantCube ? static_cast<const TextureBase*>(whiteCube_.get()) : white_.get();
        GLenum target = GL_TEXTURE_2D;
        GLuint name = res_->sampleName(*t, target, anisotropy_);
        bound[u.unit] = {target, name};
    }
    for (const GlUniform& u : p.properties) {
        if (u.unit >= 0) {
            ActiveTexture(GL_TEXTURE0 + u.unit);
            BindTexture(bound[u.unit].target, bound[u.unit].name);
            continue;
        }
        // Vectors follow the same order as textures. With nothing set, a tiling vector becomes
        // scale 1 and offset 0 and any other becomes all ones.
        auto vectorOf = [&](std::array<float, 4>& out) {
            if (m && m->hasVector(u.name)) {
                out = m->getVector(u.name);
            } else if (m && !u.fallback.empty() && m->hasVector(u.fallback)) {
                out = m->getVector(u.fallback);
            } else if (auto* g = Shader::globalVector(u.name)) {
                out = *g;
            } else {
                out = u.isTiling ? std::array<float, 4>{1, 1, 0, 0}
                                 : std::array<float, 4>{1, 1, 1, 1};
            }
        };
        switch (u.type) {
        case GL_FLOAT: {
            // A float set nowhere is 0, unlike a vector, which falls back to ones.
            float v = 0;
            if (m && m->hasFloat(u.name))
                v = m->getFloat(u.name);
            else if (m && !u.fallback.empty() && m->hasFloat(u.fallback))
                v = m->getFloat(u.fallback);
            else if (const float* g = Shader::globalFloat(u.name))
                v = *g;
            Uniform1f(u.location, v);
            break;
        }
        case GL_FLOAT_VEC2: {
            std::array<float, 4> v;
            vectorOf(v);
            Uniform2f(u.location, v[0], v[1]);
            break;
        }
        case GL_FLOAT_VEC3: {
            std::array<float, 4> v;
            vectorOf(v);
            Uniform3f(u.location, v[0], v[1], v[2]);
            break;
        }
        case GL_FLOAT_VEC4: {
            std::array<float, 4> v;
            vectorOf(v);
            Uniform4fv(u.location, 1, v.data());
            break;
        }
        default:
            break; // other types are not material properties
        }
    }
    // An override is not part of the material, so the next call must not take this one for a
    // match.
    material_ = mainOverride ? nullptr : m;
    materialVersion_ = m ? m->version() : 0;
    globalsVersion_ = globals;
}

// Each setting is compared with its remembered value and sent only when it differs. Any code that
// calls these GL functions directly must update state_, as the clears do, or a needed change will
// be skipped here.
void GlRenderer::applyState(BlendMode blend, bool zWrite, CompareFunction zTest, CullMode cull,
                            bool invertCulling) {
    int b = static_cast<int>(blend);
    if (b != state_.blend) {
        if (blend == BlendMode::Opaque) {
            Disable(GL_BLEND);
        } else {
            Enable(GL_BLEND);
            switch (blend) {
            case BlendMode::Alpha:
                BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Additive:
                BlendFunc(GL_ONE, GL_ONE);
                break;
            case BlendMode::AdditiveAlpha:
                BlendFunc(GL_SRC_ALPHA, GL_ONE);
                break;
            case BlendMode::Premultiplied:
                BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Opaque:
                break;
            }
        }
        state_.blend = b;
    }
    if (int zw = zWrite ? 1 : 0; zw != state_.zWrite) {
        DepthMask(zWrite ? GL_TRUE : GL_FALSE);
        state_.zWrite = zw;
    }
    if (int zt = static_cast<int>(zTest); zt != state_.zTest) {
        // Always is done by turning the test off, so the depth function stays as it was. Leaving
        // Always sets the function again.
        if (zTest == CompareFunction::Always) {
            Disable(GL_DEPTH_TEST);
        } else {
            Enable(GL_DEPTH_TEST);
            GLenum f = GL_LEQUAL;
            switch (zTest) {
            case CompareFunction::Less:
                f = GL_LESS;
                break;
            case CompareFunction::LessEqual:
                f = GL_LEQUAL;
                break;
            case CompareFunction::Equal:
                f = GL_EQUAL;
                break;
            case CompareFunction::Greater:
                f = GL_GREATER;
                break;
            case CompareFunction::Always:
                break;
            }
            DepthFunc(f);
        }
        state_.zTest = zt;
    }
    if (int c = static_cast<int>(cull); c != state_.cull) {
        if (cull == CullMode::Off) {
            Disable(GL_CULL_FACE);
        } else {
            Enable(GL_CULL_FACE);
            CullFace(cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
        state_.cull = c;
    }
    // Our fronts wind clockwise; a mirrored view turns them over.
    if (int ff = invertCulling ? 1 : 0; ff != state_.frontFace) {
        FrontFace(invertCulling ? GL_CCW : GL_CW);
        state_.frontFace = ff;
    }
}

// ---------------------------------------------------------------- views

void GlRenderer::drawList(const std::vector<DrawItem>& items) {
    const ViewSetup& v = *view_;
    // The soft bit goes along with the plain shadow bit, so a soft variant defines both SHADOWS
    // and SHADOWS_SOFT.
    int shadowKeywords = v.shadows.enabled ? (kShadows | (v.shadows.soft ? kShadowsSoft : 0)) : 0;
    for (const DrawItem& d : items) {
        const Material& mat = *d.material;
        const Shader& shader = *mat.shader();
        // Tells the lists apart by address: only the view's own transparent list is split into
        // particles and the rest, by the name of the shader's first pass.
        if (clock_.on && &items == &v.transparent)
            timePass(shader.passCount() > 0 && shader.pass(0).name == "Particles"
                         ? Pass::Particles
                         : Pass::Transparent);
        int keywords = (d.receiveShadows ? shadowKeywords : 0) | (v.vertexLit ? kVertexLit : 0);
        // A global _MainTex counts as present, because applyMaterial() would find it too.
        if (!mat.hasTexture("_MainTex") && !Shader::globalTexture("_MainTex"))
            keywords |= kNoMainTex;
        for (int pi = 0; pi < shader.passCount(); ++pi) {
            const ShaderPass& pass = shader.pass(pi);
            GlProgram* p = program(pass, keywords, shader);
            // The variant failed to build; the other passes of the item are still drawn.
            if (!p) continue;
            GlMesh* m = res_->mesh(*d.mesh);
            use(p);
            applyMaterial(*p, &mat, nullptr);
            BlendMode blend = mat.blendOverride() ? *mat.blendOverride() : pass.blend;
            // An override to a blending mode also stops depth writes, so what lies behind can
            // still be drawn later. An override to Opaque, or none, leaves the choice to the pass.
            bool zWrite = mat.blendOverride() && *mat.blendOverride() != BlendMode::Opaque
                              ? false
                              : pass.zWrite;
            CullMode cull = pass.cull;
            // A material's own _Cull wins over the pass. It is clamped to 0..2 before the cast, so
            // 7 becomes 2 and no value falls outside the range.
            if (mat.hasFloat("_Cull"))
                cull = static_cast<CullMode>(clamp(static_cast<int>(mat.getFloat("_Cull")), 0, 2));
            applyState(blend, zWrite, pass.zTest, cull, v.invertCulling);
            uniformMatrix(p->at(Builtin::Model), d.model);
            uniformMatrix3(p->at(Builtin::NormalMatrix), d.normalMatrix);
            bindVertexArray(m->vao);
            const auto& r = m->submeshes[static_cast<size_t>(d.submesh)];
            // With a vertex array's index buffer bound, the pointer argument is a byte offset into
            // that buffer.
            DrawElements(GL_TRIANGLES, r.count, m->indexType, reinterpret_cast<void*>(r.offset));
            ++stats_.drawCalls;
            stats_.triangles += r.count / 3;
            paceSoftwareRasteriser(r.count / 3);
        }
    }
}

GlRenderer::SoftwareBatch GlRenderer::softwareBatchFor(int rasterThreads) {
    // Two threads draw a batch of 6000 triangles in about the time it takes to submit
    // the next one. Each batch costs llvmpipe a wake-up and two gatherings of all its
    // threads (about 25 us a thread on a virtual machine), while the batch's own pixel
    // work shrinks with more threads: so the batch grows with the threads.
    int scale = std::max(1, rasterThreads / 2);
    // Two threads give 6000 triangles or 16 draws, eight give 24000 or 64. Zero or one thread
    // still counts as scale 1.
    return {6000 * scale, 16 * scale};
}

void GlRenderer::paceSoftwareRasteriser(int triangles) {
    // A software rasteriser starts drawing a batch only when it is flushed; handing it
    // work every few thousand triangles lets its threads draw while we go on
    // submitting (about a third off the frame time on llvmpipe). A GPU needs no help.
    if (!caps_.softwareRenderer) return;
    pendingTriangles_ += triangles;
    // Whichever limit is reached first flushes, and both counts start again. Many tiny draws are
    // therefore handed over too, after 16 of them at scale 1.
    if (pendingTriangles_ >= batch_.triangles || ++pendingDraws_ >= batch_.draws) {
        Flush();
        pendingTriangles_ = pendingDraws_ = 0;
    }
}

void GlRenderer::drawSky() {
    auto sky = Shader::find("sky");
    if (!sky) return;
    // The sky has no shadow or texture keywords, but it follows the view's vertex-lit choice like
    // the other items.
    GlProgram* p = program(sky->pass(0), view_ && view_->vertexLit ? kVertexLit : 0, *sky);
    if (!p) return;
    use(p);
    applyMaterial(*p, nullptr, nullptr);
    // Drawn after the opaque items, so LessEqual hides it behind them, while a sky at the far
    // plane still passes against a cleared depth of 1. It writes no depth itself.
    applyState(BlendMode::Opaque, false, CompareFunction::LessEqual, CullMode::Off, false);
    bindVertexArray(emptyVao_);
    // No vertex buffer is set up for this array: the shader has to place the three corners itself,
    // from the vertex number.
    DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    ++stats_.triangles;
}

void GlRenderer::renderView(const ViewSetup& v) {
    // Quads gathered so far go to the old target, beneath whatever this view draws.
    immediate_->flush();
    if (clock_.on) {
        // Closes the span of whatever ran before, while inReflection_ still describes that work;
        // only then does the flag change to this view.
        timePass(Pass::Opaque);
        inReflection_ = v.target.cube != nullptr || v.target.texture != nullptr;
    }
    ++stats_.camerasRendered;
    view_ = &v;
    // Before bindTarget(), because the shadow map is drawn to a target of its own and the view's
    // target and viewport must be the last ones set.
    if (v.shadows.enabled) shadowMap_->render(v.shadows);
    // From world to shadow-map texture space: clip space scaled into 0..1.
    shadowMatrix_ = Mat4::translation({0.5f, 0.5f, 0.5f}) * Mat4::scale({0.5f, 0.5f, 0.5f}) *
                    v.shadows.lightViewProj;

    int w = 0, h = 0;
    bindTarget(v.target, w, h);
    Viewport(v.viewportX, v.viewportY, v.viewportWidth, v.viewportHeight);
    bool partial =
        v.viewportX > 0 || v.viewportY > 0 || v.viewportWidth < w || v.viewportHeight < h;
    GLbitfield clear =
        (v.clearColor ? GL_COLOR_BUFFER_BIT : 0) | (v.clearDepth ? GL_DEPTH_BUFFER_BIT : 0);
    if (clear) {
        // Clear ignores the viewport and would wipe the whole target, so a view that covers only
        // part of it is fenced in by the scissor box. It is switched off straight after, or later
        // draws would be cut as well.
        if (partial) {
            Enable(GL_SCISSOR_TEST);
            Scissor(v.viewportX, v.viewportY, v.viewportWidth, v.viewportHeight);
        }
        ClearColor(v.background.r, v.background.g, v.background.b, v.background.a);
        // The depth mask has to be on for the depth clear to take effect.
        DepthMask(GL_TRUE);
        state_.zWrite = 1;
        Clear(clear);
        if (partial) Disable(GL_SCISSOR_TEST);
    }
    // The new stamp makes every program fetch the view values at its first use, so viewProj_ must
    // be final before the first draw.
    ++viewStamp_;
    viewProj_ = v.proj * v.view;
    timePass(Pass::Opaque);
    drawList(v.opaque);
    if (v.drawSky) drawSky();
    drawList(v.transparent);
    // Immediate drawing that follows goes to this viewport and not to the whole target, and is
    // told whether the target is a cube.
    immediate_->reset(v.viewportWidth, v.viewportHeight, v.target.cube != nullptr);
}

// Finds or makes a render texture of the same size, format, HDR request, depth, filter and wrap.
// All of these must match, because blit() trades the GPU objects of the two; a new property that
// shapes the GPU object belongs in this test as well.
RenderTexture* GlRenderer::scratchLike(const RenderTexture& rt) {
    for (auto& s : scratch_)
        if (s->width() == rt.width() && s->height() == rt.height() && s->format() == rt.format() &&
            s->hdrRequested == rt.hdrRequested && s->depthBits() == rt.depthBits() &&
            s->filter == rt.filter && s->wrap == rt.wrap)
            return s.get();
    auto s = std::make_shared<RenderTexture>(rt.width(), rt.height(), rt.depthBits(), rt.format());
    s->hdrRequested = rt.hdrRequested;
    s->filter = rt.filter;
    s->wrap = rt.wrap;
    s->setName("(in-place blit twin)");
    scratch_.push_back(s);
    return s.get();
}

void GlRenderer::blit(const TextureBase* source, const RenderTarget& dest, const Material* material,
                      int pass, const Rect& area) {
    immediate_->flush();
    timePass(Pass::Blit);
    if (source && source == dest.texture) {
        if (!material) return; // a copy onto itself
        // A target cannot be sampled while it is drawn into: filter it into a twin of the
        // same kind, then let the two trade their GPU objects (no copy back).
        RenderTexture& target = *dest.texture;
        RenderTexture* twin = scratchLike(target);
        // Makes sure the target has its GPU object before it is sampled and traded.
        res_->renderTexture(target);
        RenderTarget into;
        into.texture = twin;
        // The twin is a different texture, so this inner call does not come back to this branch.
        blit(source, into, material, pass, area);
        std::swap(target.gpu, twin->gpu);
        // Each GPU object takes on the version of its new owner; otherwise it would look out of
        // date and could be made again, losing the picture.
        target.gpu->version = target.version();
        twin->gpu->version = twin->version();
        ++res_->epoch; // texture names bound for materials are stale
        return;
    }
    int w = 0, h = 0;
    if (!material && source && source->kind() == TextureBase::Kind::RenderTexture2D && !dest.cube) {
        // A plain copy between framebuffers needs no shader (GL copies only between
        // targets that are both float or both fixed point).
        GlTarget* src = res_->renderTexture(
            const_cast<RenderTexture&>(static_cast<const RenderTexture&>(*source)));
        // Asked before any binding, since fetching a target may create it. The screen counts as
        // fixed point.
        bool destHalf = dest.texture && res_->renderTexture(*dest.texture)->halfFloat;
        if (src->halfFloat == destHalf) {
            bindTarget(dest, w, h);
            BindFramebuffer(GL_READ_FRAMEBUFFER, src->fbo);
            BlitFramebuffer(0, 0, src->width, src->height, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                            GL_LINEAR);
            // Binds the destination for reading as well, which replaces the source left on the
            // read side.
            bindTarget(dest, w, h);
            ++stats_.drawCalls;
            immediate_->reset(w, h);
            return;
        }
    }
    bindTarget(dest, w, h);
    Viewport(0, 0, w, h);
    static std::shared_ptr<Material> copy;
    if (!copy) copy = Material::create("blit");
    // A material without a shader is treated like none and gives way to the plain copy material.
    const Material* m = material && material->shader() ? material : copy.get();
    const Shader& shader = *m->shader();
    // A negative pass runs them all in order, and one too high means the last: with 3 passes, -1
    // draws 0 to 2 and 5 draws only 2.
    int first = pass >= 0 ? std::min(pass, shader.passCount() - 1) : 0;
    int last = pass >= 0 ? first : shader.passCount() - 1;
    const ViewSetup* keep = view_;
    // With no view, setViewUniforms() sends only the matrix. The raised stamp makes programs that
    // still hold the last view's values go through it.
    view_ = nullptr;
    ++viewStamp_;
    // Part of the target: the pixels it touches, rounded outwards.
    int x0 = std::max(0, static_cast<int>(std::floor(area.x * static_cast<float>(w))));
    // On a target 101 wide, an area from 0.25 to 0.5 spans 25.25 to 50.5, so pixels 25 up to 51
    // are open to drawing, 26 in all. An area reaching past the edge is cut to the target.
    int y0 = std::max(0, static_cast<int>(std::floor(area.y * static_cast<float>(h))));
    int x1 = std::min(w, static_cast<int>(std::ceil(area.xMax() * static_cast<float>(w))));
    int y1 = std::min(h, static_cast<int>(std::ceil(area.yMax() * static_cast<float>(h))));
    bool partial = x0 > 0 || y0 > 0 || x1 < w || y1 < h;
    if (partial) {
        Enable(GL_SCISSOR_TEST);
        Scissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    }
    for (int i = first; i <= last; ++i) {
        const ShaderPass& sp = shader.pass(i);
        GlProgram* p = program(sp, 0, shader);
        if (!p) continue;
        use(p);
        // Every pass reads the original source and not the result of the pass before; without a
        // source it reads white.
        applyMaterial(*p, m, source ? source : white_.get());
        applyState(m->blendOverride() ? *m->blendOverride() : sp.blend, false,
                   CompareFunction::Always, CullMode::Off, false);
        bindVertexArray(emptyVao_);
        DrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        ++stats_.triangles;
    }
    if (partial) Disable(GL_SCISSOR_TEST);
    // The caller's view comes back, as a blit may happen while one is set.
    view_ = keep;
    immediate_->reset(w, h);
}

// Reads rows counted from the top of the target into out as 8-bit RGBA. A negative or too large
// count means everything down to the bottom edge. False means either nothing to read, with out
// untouched, or a GL error, when out has already been resized.
bool GlRenderer::readRows(const RenderTarget& target, int top, int rows, Image& out) {
    immediate_->flush();
    int w = 0, h = 0;
    bool half = false;
    if (target.texture) {
        // Fetched before bindTarget(), because making the GPU object may change the framebuffer
        // binding.
        GlTarget* g = res_->renderTexture(*target.texture);
        half = g->halfFloat;
    } else if (target.cube) {
        half = res_->cubeTarget(*target.cube)->halfFloat;
    }
    bindTarget(target, w, h);
    top = std::max(top, 0);
    if (rows < 0 || rows > h - top) rows = h - top;
    if (w <= 0 || rows <= 0) return false;
    out.width = w;
    out.height = rows;
    const size_t row = static_cast<size_t>(w) * 4;
    out.rgba.assign(row * rows, 0);
    PixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL's first row is the bottom one.
    const int bottom = h - top - rows;
    if (half) {
        std::vector<float> f(static_cast<size_t>(w) * rows * 4);
        // GL reads float targets as floats, so they pass through a temporary buffer four times the
        // size of the result. Values are cut to 0..1 and rounded: 0.5 gives 128, and 1 or more
        // gives 255.
        ReadPixels(0, bottom, w, rows, GL_RGBA, GL_FLOAT, f.data());
        for (size_t i = 0; i < f.size(); ++i)
            out.rgba[i] = static_cast<uint8_t>(clamp01(f[i]) * 255.0f + 0.5f);
    } else {
        ReadPixels(0, bottom, w, rows, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    }
    // Images run from the top. Turned over in place, so a screenshot holds one copy.
    std::vector<uint8_t> spare(row);
    // Swaps from both ends towards the middle. With 5 rows, 0 trades with 4 and 1 with 3, and row
    // 2 stays where it is.
    for (int y = 0; y < rows / 2; ++y) {
        uint8_t* a = &out.rgba[static_cast<size_t>(y) * row];
        uint8_t* b = &out.rgba[static_cast<size_t>(rows - 1 - y) * row];
        std::memcpy(spare.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, spare.data(), row);
    }
    GLenum err = GetError();
    if (err != GL_NO_ERROR) {
        Log::error("reading pixels failed (GL error " + std::to_string(err) + ")");
        return false;
    }
    return true;
}

} // namespace eng
