#pragma once

#include "fake_input.h"
#include "platform/core/engine.h"
#include "platform/data/json.h"
#include "presentation/car_cameras.h"
#include "support/scene_fixture.h"

#include <string>

namespace offroad::testing {

// A jeep stand-in with the rig's marker children, and a camera carrying the rig.
// The jeep's direct children, in order:
//   0, 1  "Main_Camera_OnBoard" twice (the later one is the marker)
//   2     tagged "Main_Camera_WheelRL", named otherwise
//   3     "Main_Camera_Bottom_Right"
//   4     "Body", whose own child "Main_Camera_OnBoard" is not a direct child
struct CameraSceneOptions {
    float setupDistance = 6.5f;                // the jeep's CameraSetup.distance
    float setupHeight = 1.6f;                  // the jeep's CameraSetup.height
    bool withSetup = true;                     // the jeep carries a CameraSetup
    bool withTarget = true;                    // the rig's target names the jeep
    bool withBottomRight = true;               // the jeep has its "bottom right" marker
    bool withModeKey = false;                  // the camera also carries a cameraModeKey
    eng::Json rigFields = eng::Json::object(); // more fields of the rig
    eng::Vec3 jeepPosition{10, 0.5f, 20};
    float jeepYaw = 30;
    eng::Vec3 cameraPosition{0, 5, 0};
    eng::Vec3 cameraEuler{10, 0, 0};
};

inline std::string cameraScene(const CameraSceneOptions& o) {
    using eng::Json;
    auto vec = [](eng::Vec3 v) { return Json::array({v.x, v.y, v.z}); };
    Json children = Json::array({
        {{"name", "Main_Camera_OnBoard"}, {"position", {0, 1.2, 0.3}}},
        {{"name", "Main_Camera_OnBoard"}, {"position", {0.4, 1.3, 0.2}}, {"rotation", {5, 10, 0}}},
        {{"name", "RearLeftCam"},
         {"tag", "Main_Camera_WheelRL"},
         {"position", {-1, 0.4, -1.5}},
         {"rotation", {15, 200, 0}}},
        {{"name", o.withBottomRight ? "Main_Camera_Bottom_Right" : "Spare"},
         {"position", {1, 0.2, 1}},
         {"rotation", {0, -20, 5}}},
        {{"name", "Body"},
         {"children",
          Json::array({{{"name", "Main_Camera_Bottom_Right"}, {"position", {3, 3, 3}}}})}},
    });
    Json jeep = {{"name", "Jeep"},
                 {"position", vec(o.jeepPosition)},
                 {"rotation", {0, o.jeepYaw, 0}},
                 {"children", children}};
    if (o.withSetup)
        jeep["components"] =
            Json::array({{{"class", "CameraSetup"},
                          {"fields", {{"distance", o.setupDistance}, {"height", o.setupHeight}}}}});
    Json rigFields = o.rigFields;
    if (o.withTarget) rigFields["target"] = "Jeep";
    Json components = Json::array({{{"class", "CarCameras"}, {"fields", rigFields}}});
    if (o.withModeKey) components.push_back({{"class", "cameraModeKey"}});
    Json camera = {{"name", "Camera"},
                   {"position", vec(o.cameraPosition)},
                   {"rotation", vec(o.cameraEuler)},
                   {"components", components}};
    return Json{{"objects", Json::array({jeep, camera})}}.dump();
}

// Loads the scene (its first frame runs the rig's start and one placement) and
// installs a fake input service.
class CameraFixture : public SceneFixture {
protected:
    // The fake goes before the engine does: hand the engine its own input back.
    ~CameraFixture() override { engine().setService<eng::Input>(realInput_); }

    void load(const CameraSceneOptions& o = {}) {
        if (engine().service<eng::Input>() != &input) realInput_ = engine().service<eng::Input>();
        engine().setService<eng::Input>(&input);
        loadInline(cameraScene(o));
        ASSERT_NE(find("Camera"), nullptr);
        rig_ = find("Camera")->getComponent<CarCameras>();
        ASSERT_NE(rig_, nullptr);
    }
    CarCameras& rig() { return *rig_; }
    eng::Transform& camera() { return rig_->transform(); }
    eng::Transform& jeep() { return find("Jeep")->transform(); }
    eng::Transform& marker(int childIndex) { return *jeep().child(childIndex); }

    FakeInput input;

private:
    CarCameras* rig_ = nullptr;
    eng::Input* realInput_ = nullptr; // the host's input service, while the fake stands in
};

} // namespace offroad::testing
