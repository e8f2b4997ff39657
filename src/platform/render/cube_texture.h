#pragma once

#include "platform/math/vec3.h"
#include "platform/render/texture.h"

#include <array>
#include <functional>

namespace eng {

// The six faces of a cube map, in GL order: +X, -X, +Y, -Y, +Z, -Z (world axes).
enum class CubeFace { PositiveX, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ };
// Face mask bits for Camera::renderToCubemap: 1 << face; 63 = all six.
constexpr int kAllCubeFaces = 63;

// The world direction through texel (s, t) of a face (s, t in [0, 1], t = 0 the first row
// of the face as the GPU stores it). Sampling the cube in that direction gives that texel.
Vec3 cubeFaceDirection(CubeFace face, float s, float t);

// A cube texture: six square RGBA8 faces kept on the CPU, uploaded when first drawn.
// Shaders sample it by world direction (samplerCube).
class CubeTexture : public TextureBase {
public:
    explicit CubeTexture(int size);
    // Fills every texel with the colour seen in its direction (e.g. a sky).
    static std::shared_ptr<CubeTexture> generate(int size,
                                                 const std::function<Color(Vec3)>& colorOf);

    int width() const override { return size_; }
    int height() const override { return size_; }
    int size() const { return size_; }

    // Face pixels, rows in the GPU's order (row 0 is t = 0), 4 bytes each.
    const std::vector<uint8_t>& face(CubeFace f) const { return faces_[static_cast<int>(f)]; }
    std::vector<uint8_t>& editFace(CubeFace f) {
        ++version_;
        return faces_[static_cast<int>(f)];
    }
    uint64_t version() const { return version_; }

    Filter filter = Filter::Bilinear;

private:
    int size_;
    std::array<std::vector<uint8_t>, 6> faces_;
    uint64_t version_ = 1;
};

} // namespace eng
