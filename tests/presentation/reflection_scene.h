#pragma once

#include "platform/data/json.h"
#include "platform/render/shader.h"
#include "presentation/cubemap_controller.h"
#include "render/render_fixture.h"

#include <string>

namespace offroad::testing {

// Layer of the reflecting object (and so of the proxy cube), which the scene's cameras
// and the capture leave out.
constexpr int kReflectionLayer = 8;
constexpr int kAllButReflection = ~(1 << kReflectionLayer);

// A probe carrying a CubemapController with our shaders, and a main camera that does
// not see the probe's layer. `fields` adds to or overrides the controller's fields.
inline std::string reflectionScene(const eng::Json& fields = eng::Json::object(),
                                   const eng::Json& moreObjects = eng::Json::array()) {
    using eng::Json;
    Json f = {{"blankCubemap", "cube:#8090a010"}, {"encodeShader", "reflection/encode"},
              {"cubeShader", "reflection/cube"},  {"quadShader", "reflection/quad"},
              {"blurShader", "reflection/blur"},  {"shadowShader", "reflection/shadow"},
              {"cullingMask", kAllButReflection}, {"cubemapSize", 32}};
    for (auto& [k, v] : fields.items())
        f[k] = v;
    Json objects =
        Json::array({{{"name", "Cam"},
                      {"tag", "MainCamera"},
                      {"position", {0, 2, -10}},
                      {"components",
                       {{{"class", "Camera"}, {"fields", {{"cullingMask", kAllButReflection}}}}}}},
                     {{"name", "Probe"},
                      {"layer", kReflectionLayer},
                      {"components", {{{"class", "CubemapController"}, {"fields", f}}}}}});
    for (auto& o : moreObjects)
        objects.push_back(o);
    return Json{{"objects", objects}}.dump();
}

class ReflectionFixture : public RenderFixture {
protected:
    CubemapController* controller() { return find("Probe")->getComponent<CubemapController>(); }
    // The faces whose plain cube map was written this frame, in order.
    std::vector<int> facesRendered() {
        std::vector<int> out;
        for (auto& v : null().views())
            if (v.target.rfind("cube:cubemapLdr/", 0) == 0)
                out.push_back(std::stoi(v.target.substr(16)));
        return out;
    }
    static bool globalsShow(const eng::TextureBase* t) {
        return eng::Shader::globalTexture("_Cube").get() == t &&
               eng::Shader::globalTexture("_CubeHDR").get() == t &&
               eng::Shader::globalTexture("_CubeBlurHDR").get() == t;
    }
};

} // namespace offroad::testing
