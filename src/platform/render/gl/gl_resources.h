#pragma once

#include "platform/render/gl/gl_api.h"
#include "platform/render/gpu_data.h"
#include "platform/render/render_texture.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class CubeTexture;
class Mesh;
class Texture;

// GL object names waiting to be deleted by their renderer (with its context current).
struct GlDeleteQueue {
    std::vector<GLuint> buffers, textures, framebuffers, renderbuffers, vertexArrays, programs;
    void flush();
};

// Base of the GL back end's GPU data: hands its names to the renderer's queue when the
// resource goes (if the renderer is still there).
struct GlData : GpuData {
    std::weak_ptr<GlDeleteQueue> queue;
};

// An index buffer. Upload-only meshes with the same indices share one (every terrain
// chunk of a level of detail has the same grid).
struct GlIndexBuffer final : GlData {
    GLuint name = 0;
    size_t bytes = 0;
    ~GlIndexBuffer() override;
};

struct GlMesh final : GlData {
    GLuint vao = 0, vbo = 0;
    std::shared_ptr<GlIndexBuffer> ibo;
    GLenum indexType = GL_UNSIGNED_SHORT;
    struct Range {
        size_t offset; // bytes into the index buffer
        GLsizei count;
    };
    std::vector<Range> submeshes;
    ~GlMesh() override;
};

struct GlTexture final : GlData {
    GLuint name = 0;
    GLenum target = GL_TEXTURE_2D;
    int anisotropy = 1;
    ~GlTexture() override;
};

// A 2D render target, or a cube one (one framebuffer, faces attached as needed).
struct GlTarget final : GlData {
    GLuint fbo = 0, color = 0, depth = 0;
    GLenum colorTarget = GL_TEXTURE_2D;
    int width = 0, height = 0;
    bool halfFloat = false;
    int attachedFace = -1;
    ~GlTarget() override;
};

// Upload and creation helpers of the GL back end. `owner` is the renderer's id.
class GlResources {
public:
    GlResources(uint64_t owner, std::shared_ptr<GlDeleteQueue> queue, bool halfFloatTargets)
        : owner_(owner), queue_(std::move(queue)), halfFloat_(halfFloatTargets) {}

    // Current GPU data for the resource, uploading or recreating as needed.
    GlMesh* mesh(const Mesh& m);
    GlTexture* texture(const Texture& t, int anisotropy);
    GlTexture* cubeTexture(const CubeTexture& t);
    GlTarget* renderTexture(RenderTexture& rt);
    GlTarget* cubeTarget(CubeRenderTexture& rt);
    // The GL texture name and target to sample for any texture kind (0 when unusable).
    GLuint sampleName(const TextureBase& t, GLenum& target, int anisotropy);

    int uploads = 0; // meshes and textures sent this frame
    // Bumped whenever an upload changed GL bindings (textures, buffers, framebuffers), so
    // the renderer forgets what it thinks is bound.
    uint64_t epoch = 0;

private:
    template <class T>
    T* fresh(const std::shared_ptr<GpuData>& slot) const;
    // The shared buffer holding exactly these indices, made when there is none.
    std::shared_ptr<GlIndexBuffer> sharedIndices(const std::vector<uint8_t>& indices);
    // Shared index buffers by a hash of their contents (expired ones are dropped).
    std::unordered_multimap<uint64_t, std::weak_ptr<GlIndexBuffer>> sharedIndices_;
    uint64_t owner_;
    std::shared_ptr<GlDeleteQueue> queue_;
    bool halfFloat_;
};

} // namespace eng
