#pragma once

#include "platform/render/shader.h"

#include <memory>
#include <string>

namespace eng {

// Shaders written as assets: assets/shaders/NAME.json lists the passes and their
// fixed-function state, each pass naming its GLSL ES 3.00 vertex and fragment files
// (paths under assets/). Example:
//
//   {"queue": 2000, "receivesShadows": true, "castsShadows": true,
//    "fallbacks": {"_BackColor": "_Color"},
//    "passes": [{"name": "Forward", "vertex": "shaders/car/surface.vert",
//                "fragment": "shaders/car/paint.frag", "blend": "Opaque",
//                "zWrite": true, "zTest": "LessEqual", "cull": "Back",
//                "defines": ["GLOSSY"]}]}
//
// A source line "#pragma include fog" or "#pragma include sunShadow" takes the engine's
// fogFactorGlsl() or sunShadowGlsl() in its place. The shader is made findable by
// NAME. nullptr (after logging) when the file is missing or bad.
std::shared_ptr<Shader> loadShaderAsset(const std::string& name);

// The shader of that name: built in, added, or loaded from its asset on first use.
std::shared_ptr<Shader> findOrLoadShader(const std::string& name);

} // namespace eng
