#include "game/locations/terrain_material.h"

#include "platform/render/material.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"

#include <algorithm>
#include <map>
#include <string>

namespace offroad {

using namespace eng;

namespace {

const char* kShaderName = "offroad/terrain";
// The same without the fifth grain's texture, for locations whose ground uses four.
const char* kFourGrainShaderName = "offroad/terrain_four_grains";

// The ground's own outputs: four detail weights (carried in both UV sets)
// and the distance its grain fades over.
const char* kVertexHook = R"(
in vec2 aTexCoord2;
out vec4 vWeights; // mud, snow, rock, sand; grass is the rest
out float vEyeDistance;
void surfaceVertex(vec3 world, float eyeDistance) {
    vWeights = vec4(aTexCoord, aTexCoord2);
    vEyeDistance = eyeDistance;
}
)";

const char* kColorHook = R"(
in vec4 vWeights;
in float vEyeDistance;
uniform sampler2D _Grain; // the grey grain of four ground slots in r, g, b, a
#ifdef FIFTH_GRAIN
uniform sampler2D _Fifth; // and of a fifth, for the few locations that use all five
#endif
uniform float _DetailScale; // texture repeats per metre
uniform float _DetailFade;  // metres at which the grain has faded out
uniform vec4 _LampPos;      // headlamps (shared values): xyz world position, w range in metres
uniform vec4 _LampDir;      // xyz the beam's axis, w cosine of its edge angle
uniform vec4 _LampColor;    // rgb colour times intensity
uniform float _LampOn;      // 1 while a jeep's headlamps shine (and HEADLAMPS is on)

vec4 surfaceColor() {
#ifdef VERTEX_LIT
    // Reflection captures: the grain averages out in a small, blurred picture, and the
    // lamps' patch lies in front of the jeep; the ground's colour and the sun remain.
    return vec4(vColor.rgb * sunLight(normalize(vNormal)), 1.0);
#else
    vec2 uv = vWorldPos.xz * _DetailScale;
    vec4 w = clamp(vWeights, 0.0, 1.0);
#ifndef FIFTH_GRAIN
    w.w = 0.0;
#endif
    float wg = max(1.0 - w.x - w.y - w.z - w.w, 0.0);
    vec4 g4 = texture(_Grain, uv);
    float g = g4.r * wg + g4.g * w.x + g4.b * w.y + g4.a * w.z;
#ifdef FIFTH_GRAIN
    g += texture(_Fifth, uv).r * w.w;
#endif
    vec3 grain = vec3(g * 2.0 / max(wg + w.x + w.y + w.z + w.w, 1e-3));
    // Far away the grain fades to its average, which hides the tiling.
    grain = mix(grain, vec3(1.0), clamp(vEyeDistance / max(_DetailFade, 1.0), 0.0, 0.75));
    vec3 n = normalize(vNormal);
    vec3 light = sunLight(n);
#ifdef HEADLAMPS
    if (_LampOn > 0.5) {
        vec3 toP = vWorldPos - _LampPos.xyz;
        float dist = length(toP);
        vec3 l = toP / max(dist, 1e-3);
        float cone = smoothstep(_LampDir.w, mix(_LampDir.w, 1.0, 0.6), dot(l, _LampDir.xyz));
        float fall = clamp(1.0 - dist / max(_LampPos.w, 1.0), 0.0, 1.0);
        light += _LampColor.rgb * cone * fall * fall * (0.35 + max(dot(n, -l), 0.0));
    }
#endif
    return vec4(vColor.rgb * grain * light, 1.0);
#endif
}
)";

std::shared_ptr<Shader> terrainShader(bool fifthGrain) {
    const char* name = fifthGrain ? kShaderName : kFourGrainShaderName;
    if (auto s = Shader::find(name)) return s;
    auto s = std::make_shared<Shader>(
        name,
        std::vector<ShaderPass>{surfacePass(
            {kVertexHook, std::string(fifthGrain ? "#define FIFTH_GRAIN\n" : "") + kColorHook})},
        kQueueGeometry);
    s->receivesShadows = true;
    Shader::add(s);
    return s;
}

// The grain (grey) of the layout's four channel slots in the r, g, b and a of one
// texture, at the largest of their sizes; a missing image is plain 0.5.
std::shared_ptr<Texture> packGrains(const std::shared_ptr<Texture> (&grains)[kSlotCount],
                                    const GrainLayout& layout) {
    int w = 1, h = 1;
    for (TerrainSlot slot : layout.channels)
        if (grains[slot]) {
            w = std::max(w, grains[slot]->width());
            h = std::max(h, grains[slot]->height());
        }
    auto out = std::make_shared<Texture>(w, h);
    std::vector<uint8_t>& dst = out->editPixels();
    for (int c = 0; c < 4; ++c) {
        const Texture* t = grains[layout.channels[c]].get();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t v = 128;
                if (t) {
                    int sx = x * t->width() / w, sy = y * t->height() / h;
                    v = t->pixels()[(static_cast<size_t>(sy) * t->width() + sx) * 4];
                }
                dst[(static_cast<size_t>(y) * w + x) * 4 + c] = v;
            }
    }
    out->setName("grain:terrain:" + std::to_string(layout.channels[0]) +
                 std::to_string(layout.channels[1]) + std::to_string(layout.channels[2]) +
                 std::to_string(layout.channels[3]));
    return out;
}

} // namespace

std::shared_ptr<Texture> neutralDetailTexture(const char* assetPath, float contrast) {
    // Weak pointers let the cache share a texture without keeping it alive. The contrast is part
    // of the key because it changes the pixels.
    static std::map<std::string, std::weak_ptr<Texture>> cache;
    const std::string key = std::string(assetPath) + "@" + std::to_string(contrast);
    // An unknown key is inserted here as an empty pointer, so new and expired entries both go on
    // to load the image. After a failed load the entry stays empty and the next call tries again.
    if (auto held = cache[key].lock()) return held;
    std::shared_ptr<Texture> source = Texture::load(assetPath);
    if (!source || source->width() <= 0) return nullptr;
    const std::vector<uint8_t>& px = source->pixels();
    const size_t count = px.size() / 4;
    std::vector<float> lum(count);
    double sum = 0;
    for (size_t i = 0; i < count; ++i) {
        // The three weights add up to 1, so the brightness stays within 0 to 255 like the
        // channels.
        lum[i] = 0.3f * px[i * 4] + 0.59f * px[i * 4 + 1] + 0.11f * px[i * 4 + 2];
        sum += lum[i];
    }
    // Dividing by the image's own mean makes dark and light images average out alike. The floor of
    // 1 keeps a black image from dividing by zero.
    const float mean = static_cast<float>(std::max(sum / count, 1.0));
    auto out = std::make_shared<Texture>(source->width(), source->height());
    std::vector<uint8_t>& dst = out->editPixels();
    for (size_t i = 0; i < count; ++i) {
        // Grey grain around 0.5: the brightness pattern of the image, none of its hue.
        float v = std::clamp(0.5f + (lum[i] / mean - 1.0f) * 0.5f * contrast, 0.0f, 1.0f);
        // Adding 0.5 rounds to the nearest byte. With a mean of 100 and a contrast of 0.9, a pixel
        // of brightness 150 gives 0.725 and is stored as 185, while a pixel at the mean gives 128.
        uint8_t g = static_cast<uint8_t>(v * 255.0f + 0.5f);
        dst[i * 4] = dst[i * 4 + 1] = dst[i * 4 + 2] = g;
        dst[i * 4 + 3] = 255;
    }
    out->setName("grain:" + key);
    cache[key] = out;
    return out;
}

std::shared_ptr<Material> withoutFifthGrain(const Material& terrain) {
    auto m = std::make_shared<Material>(terrain);
    m->setShader(terrainShader(false));
    return m;
}

std::shared_ptr<Material> makeTerrainMaterial(const GrainLayout& layout) {
    auto m = std::make_shared<Material>(terrainShader(layout.fifth >= 0));
    m->setName("terrain");
    struct Slot {
        const char* image;
        float contrast; // how much of the image's light and dark the grain keeps
    } slots[] = {{"images/tex_grass.png", 0.9f},
                 {"images/tex_mud.png", 0.7f},
                 {"images/tex_snow.png", 1.4f},
                 {"images/tex_rock.png", 0.9f},
                 {"images/tex_sand.png", 1.2f}};
    std::shared_ptr<Texture> grains[kSlotCount];
    for (int i = 0; i < kSlotCount; ++i)
        grains[i] = neutralDetailTexture(slots[i].image, slots[i].contrast);
    // Four grey grains share one texture, a channel each: one lookup instead of
    // four on every terrain pixel.
    auto packed = packGrains(grains, layout);
    packed->filter = Texture::Filter::Bilinear;
    m->setTexture("_Grain", packed);
    if (layout.fifth >= 0) {
        // Without the image the ground is plain: 0.5 is the grain's average.
        auto fifth = grains[layout.fifth] ? grains[layout.fifth]
                                          : Texture::solid(Color(0.5f, 0.5f, 0.5f, 1));
        fifth->filter = Texture::Filter::Bilinear;
        m->setTexture("_Fifth", fifth);
    }
    // The nearest mipmap level, not a blend of two: a fine grey grain that fades with
    // distance shows no seam between levels, and the blend cost the software renderer
    // about 5% of a race frame's CPU time.
    m->setFloat("_DetailScale", 1.0f / 6.0f);
    m->setFloat("_DetailFade", 140.0f);
    return m;
}

} // namespace offroad
