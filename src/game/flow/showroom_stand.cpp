#include "game/flow/showroom_stand.h"

#include "game/flow/stored_settings.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/data/fields.h"
#include "platform/data/object_builder.h"
#include "platform/gui/gui.h"
#include "platform/math/rect.h"
#include "platform/packages/ads/advertisement.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/screen.h"
#include "presentation/change_colors.h"
#include "vehicles/jeep_resources.h"

namespace offroad {

namespace {

// Lives outside the component so that it outlasts the showroom scene; -1 means no return is
// pending.
int returnJeep = -1;

std::shared_ptr<eng::Material> jeepMaterial(eng::Engine& engine, int jeep, const char* part) {
    // Jeeps count from 0 but material names from 1: jeep 0 with "paint" loads "jeep1_paint".
    return eng::Material::load("jeep" + std::to_string(jeep + 1) + "_" + part, engine);
}

} // namespace

int takeShowroomReturnJeep() {
    const int jeep = returnJeep;
    // Cleared on reading, so a later garage start that does not come from the showroom keeps its
    // own index.
    returnJeep = -1;
    return jeep;
}

void ShowroomStand::describe(eng::Fields<ShowroomStand>& f) {
    f.field("back", &ShowroomStand::back).field("standTop", &ShowroomStand::standTop);
    f.operation("Back", &ShowroomStand::Back);
}

void ShowroomStand::onStart() {
    // The garage's banner would stay up here, over the editor's help labels at the top
    // left of small screens; the garage shows it again on the way back.
    if (auto* ads = eng::ads::Advertisement::of(engine())) ads->hideBanner();
    jeep_ = storedCarIndex(engine());
    if (const eng::Prefab* prefab = eng::loadPrefab(jeepPrefabPath(jeep_))) {
        const eng::Transform& top = standTop ? *standTop : transform();
        eng::Object* car = eng::instantiate(engine(), *prefab, top.position(), top.rotation());
        car->setName("ShowroomJeep");
        // Held on the stand: a jeep left to its physics creeps off the stand's edge.
        if (auto* body = car->getComponent<eng::RigidBody>()) body->isKinematic = true;
    }
    if (auto* editor = object().getComponent<ChangeColors>()) {
        editor->carpaint = jeepMaterial(engine(), jeep_, "paint");
        editor->paint1 = jeepMaterial(engine(), jeep_, "accent1");
        editor->paint2 = jeepMaterial(engine(), jeep_, "accent2");
        editor->paint3 = jeepMaterial(engine(), jeep_, "accent3");
        editor->illumMat = jeepMaterial(engine(), jeep_, "lamps");
        editor->illumMat2 = jeepMaterial(engine(), jeep_, "dashboard");
    }
}

void ShowroomStand::onGui() {
    eng::Gui* gui = eng::Gui::of(engine());
    const eng::Screen* screen = eng::Screen::of(engine());
    if (!gui) return;
    // Screen pixels like the editor's controls, below the banner inset.
    const float w = screen ? float(screen->width()) : 480.0f;
    const float top = screen ? screen->topInset() : 0.0f;
    // On a 1280 pixel wide screen the button spans x 1170 to 1270, 10 pixels from the edge.
    if (gui->button(eng::Rect(w - 110, top + 10, 100, 30), textIn(back, storedLanguage(engine()))))
        Back();
}

void ShowroomStand::Back() {
    // The variable selects the jeep and the stored 1 the jeep screen. Both are set before the load
    // because the garage's onStart reads them.
    returnJeep = jeep_;
    engine().store().setInt("scene", 1);
    engine().loadScene("garage");
}

} // namespace offroad
