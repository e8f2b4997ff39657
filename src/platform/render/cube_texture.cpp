/*
 * Builds cube maps on the CPU by asking a colour function about the direction through each texel.
 * cubeFaceDirection supplies that direction, so pictures made here line up with what a shader
 * samples.
 */
#include "platform/render/cube_texture.h"

namespace eng {

Vec3 cubeFaceDirection(CubeFace face, float s, float t) {
    // The GPU's cube lookup picks the major axis and reads (sc, tc) as below; this inverts it.
    float sc = s * 2.0f - 1.0f, tc = t * 2.0f - 1.0f;
    // The middle of PositiveX, s = t = 0.5, gives sc = tc = 0 and so (1, 0, 0).
    switch (face) {
    case CubeFace::PositiveX:
        return Vec3{1, -tc, -sc}.normalized();
    case CubeFace::NegativeX:
        return Vec3{-1, -tc, sc}.normalized();
    case CubeFace::PositiveY:
        return Vec3{sc, 1, tc}.normalized();
    case CubeFace::NegativeY:
        return Vec3{sc, -1, -tc}.normalized();
    case CubeFace::PositiveZ:
        return Vec3{sc, -tc, 1}.normalized();
    case CubeFace::NegativeZ:
        return Vec3{-sc, -tc, -1}.normalized();
    }
    // Reached only by a value outside the enum.
    return Vec3::forward();
}

// A size below 1 becomes 1; faces start opaque white.
CubeTexture::CubeTexture(int size) : TextureBase(Kind::Cube), size_(std::max(size, 1)) {
    for (auto& f : faces_)
        f.assign(static_cast<size_t>(size_) * size_ * 4, 255);
}

std::shared_ptr<CubeTexture> CubeTexture::generate(int size,
                                                   const std::function<Color(Vec3)>& colorOf) {
    auto cube = std::make_shared<CubeTexture>(size);
    int n = cube->size_;
    for (int f = 0; f < 6; ++f) {
        auto& px = cube->faces_[f];
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // The half steps aim at texel centres: with n = 2 they are 0.25 and 0.75.
                Vec3 d =
                    cubeFaceDirection(static_cast<CubeFace>(f), (x + 0.5f) / n, (y + 0.5f) / n);
                Color c = colorOf(d);
                uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
                // Adding 0.5 rounds to nearest, since the cast cuts off: 0.5 becomes 128.
                p[0] = static_cast<uint8_t>(clamp01(c.r) * 255 + 0.5f);
                p[1] = static_cast<uint8_t>(clamp01(c.g) * 255 + 0.5f);
                p[2] = static_cast<uint8_t>(clamp01(c.b) * 255 + 0.5f);
                p[3] = static_cast<uint8_t>(clamp01(c.a) * 255 + 0.5f);
            }
    }
    return cube;
}

} // namespace eng
